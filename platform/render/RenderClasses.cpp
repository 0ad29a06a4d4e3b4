/*
 * Binds the names content uses to members of the drawing components, with one chained registration
 * per class.
 */
#include "platform/render/RenderClasses.h"

#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"

namespace prowl {

void registerRenderClasses(ClassRegistry& classes) {
    // The model goes through a setter, unlike the plain fields, because assigning it directly
    // would leave the pose sized for the previous model's joints.
    classes.add<ModelRenderer>()
        .setter("model", &ModelRenderer::setModel)
        .field("materials", &ModelRenderer::materials)
        .field("castShadow", &ModelRenderer::castShadow);
    classes.add<Camera>()
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearPlane", &Camera::nearPlane)
        .field("farPlane", &Camera::farPlane)
        .field("depth", &Camera::depth);
    classes.add<Sun>()
        .field("color", &Sun::color)
        .field("intensity", &Sun::intensity)
        .field("skyColor", &Sun::skyColor)
        .field("groundColor", &Sun::groundColor)
        .field("fogColor", &Sun::fogColor)
        .field("fogStart", &Sun::fogStart)
        .field("fogEnd", &Sun::fogEnd);
}

}  // namespace prowl
