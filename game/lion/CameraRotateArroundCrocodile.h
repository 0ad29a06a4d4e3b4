#pragma once
// CameraRotateArroundCrocodile: the same orbit under a second name, for scenes that carry it; no
// code switches it, so it orbits from the first frame it is enabled.

#include <string_view>

#include "game/lion/OrbitCamera.h"

namespace prowl::game {

class CameraRotateArroundCrocodile final : public OrbitCamera {
  public:
    static constexpr std::string_view kClassName = "CameraRotateArroundCrocodile";
};

}  // namespace prowl::game
