#pragma once
// CAMRotateArroundLion: the orbit of a level's main camera around the lion at the level's end.

#include <string_view>

#include "game/lion/OrbitCamera.h"

namespace prowl::game {

class CAMRotateArroundLion final : public OrbitCamera {
  public:
    static constexpr std::string_view kClassName = "CAMRotateArroundLion";
};

}  // namespace prowl::game
