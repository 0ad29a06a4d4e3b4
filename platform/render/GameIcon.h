#pragma once
// The game's icon, a lion's face on the savanna's evening green, drawn in code from the same shapes
// as web/icon.svg so the window can show it without reading an image file.

#include <cstdint>
#include <vector>

namespace prowl {

// The icon as side x side RGBA pixels, rows from the top, each pixel smoothed from 4 x 4 samples.
std::vector<std::uint8_t> drawGameIcon(int side);

}  // namespace prowl
