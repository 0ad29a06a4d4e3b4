#pragma once
// The drawing components content may place, with their fields by name:
//   ModelRenderer: model, materials, castShadow (ModelRenderer.h)
//   Camera: fieldOfView, nearPlane, farPlane, depth (Camera.h)
//   Sun: color, intensity, skyColor, groundColor, fogColor, fogStart, fogEnd (Camera.h)

#include "platform/engine/Reflection.h"

namespace prowl {

void registerRenderClasses(ClassRegistry& classes);

}  // namespace prowl
