#pragma once
// SmoothFollowLionCam: the lion showroom of the menu scene, on the showroom's camera. It keeps a
// showroom index 0..3 that the two arrow buttons step through, wrapping round. Every frame it shows
// the lion model of that index, writes the lion's name and top speed, logs the lion's line and puts
// the lion's body and mane textures on the two materials the models share. After the frame's other
// steps it glides the camera towards a viewpoint above and behind the lion's anchor, at most
// `positionDamping` units and `rotationDamping` degrees per second, turning to keep the anchor ahead.
// The index is the showroom's own: it never sets the mode, which only the menu's lion buttons do.

#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/render/Material.h"
#include "platform/ui/Label.h"

namespace prowl::game {

class SmoothFollowLionCam : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "SmoothFollowLionCam";

    Ref<SceneObject> target;            // the anchor followed; set every frame from selectAnimal
    float height = 0.0f;                // of the viewpoint above the anchor, along the anchor's up axis
    RefList<SceneObject> selectAnimal;  // the camera anchor of each index
    RefList<SceneObject> SelectLion;    // the lion model of each index; only the current one is on
    float positionDamping = 0.0f;       // the camera's top speed, units per second
    Ref<Label> LIonName;
    Ref<Label> LionSpeed;
    AssetRef<Material> LionforBodychangeTexture1;  // shared by the models: the body
    AssetRef<Material> LionforHAirChangeTexrure;   // shared by the models: the mane
    AssetList<Texture> Bodytextures1;              // body texture of each index
    AssetList<Texture> Hairtextures1;              // mane textures: entry 0 for index 0, entry 1 for index 2
    Ref<SceneObject> LionRoarSound;                // its AudioSource is muted for index 1 only
    float rotationDamping = 0.0f;                  // the camera's top turn rate, degrees per second
    float distance = 0.0f;  // of the viewpoint behind the anchor, along its forward axis

    void onStart() override;
    void onFrame() override;
    void onAfterFrame() override;

    void RightArrow();
    void LeftArrow();

    // The showroom index, 0..3.
    int index() const { return count; }

  private:
    // Applies the showroom's row for `lion`: model, labels, log line (when asked), textures, roar.
    void showLion(std::size_t lion, bool writeLogLine);
    void setLabel(const Ref<Label>& label, std::string_view text, std::string_view what);
    void setTexture(const AssetRef<Material>& material, const AssetList<Texture>& textures, std::size_t entry,
                    std::string_view field);
    void setRoarMuted(bool muted);

    int count = 0;
};

}  // namespace prowl::game
