#pragma once
// Reading one content file's bytes: the only way content reaches the disk, so every scene, prefab
// and asset file passes the same checks. Only a regular file is read (a device, a FIFO or a folder
// would never end or never start), and only up to limits::kMaxFileBytes.

#include <filesystem>
#include <string>

namespace prowl {

// The whole file at `path`; throws ContentError "<path>: <why>" when it cannot be read or is no
// regular file within the size limit.
std::string readContentFile(const std::filesystem::path& path);

}  // namespace prowl
