/*
 * Turns one index into the whole showroom display. The arrow handlers only change `count`; the
 * next onFrame picks the anchor for that index and applies its table row to the models, labels,
 * textures and roar, and onAfterFrame then moves the camera towards that anchor. The row is
 * applied again on each frame, so the handlers have nothing to refresh. The table is indexed
 * directly, which needs `count` to stay within 0..3.
 */
#include "game/frontend/SmoothFollowLionCam.h"

#include <array>
#include <cassert>
#include <optional>
#include <string>

#include "game/frontend/ContentGuards.h"
#include "platform/audio/AudioSource.h"

namespace prowl::game {
namespace {

// What the showroom shows for each index. The model, the anchor and the body texture are the
// entries of the index itself.
struct ShowroomLion {
    std::string_view name;
    std::string_view speed;
    std::string_view logLine;
    std::optional<std::size_t> mane;  // entry of Hairtextures1; none leaves the mane as it was
    bool roarMuted;
};

constexpr std::array<ShowroomLion, 4> kShowroomLions = {{
    {"ACHASHVEROSH", "50km/h", "Simple Lion", 0, false},
    {"ANBESSA", "60km/h", "Brown Tiger", std::nullopt, true},
    {"ARIEH", "70km/h", "Black Lion", 1, false},
    {"ARTACHSHASHTA", "80km/h", "White Tiger", std::nullopt, false},
}};
// An int like `count`, so the wrap tests compare signed values; 4 rows give 3.
constexpr int kLastLion = static_cast<int>(kShowroomLions.size()) - 1;
// The rows name mane entries 0 and 1 only. A row naming a higher entry needs this raised, or the
// start check accepts a list that is too short.
constexpr std::size_t kManeTexturesUsed = 2;

}  // namespace

void SmoothFollowLionCam::onStart() {
    reportShortList(*this, selectAnimal, "selectAnimal", kShowroomLions.size());
    reportShortList(*this, SelectLion, "SelectLion", kShowroomLions.size());
    reportShortList(*this, Bodytextures1, "Bodytextures1", kShowroomLions.size());
    reportShortList(*this, Hairtextures1, "Hairtextures1", kManeTexturesUsed);
    // `target` is not set here; the first onFrame does that before the camera step needs it.
    showLion(0, false);
}

void SmoothFollowLionCam::onFrame() {
    const auto lion = static_cast<std::size_t>(count);
    withEntry(*this, selectAnimal, lion, "selectAnimal", [&](SceneObject& anchor) { target = anchor; });
    showLion(lion, true);
}

void SmoothFollowLionCam::onAfterFrame() {
    const SceneObject* anchor = target.get();
    if (!anchor) return;  // the per-frame step has written why
    SceneObject& camera = object();
    const Vec3 anchorPosition = anchor->position();
    const Vec3 anchorUp = anchor->up();
    const Vec3 cameraPosition = camera.position();
    const Quat cameraRotation = camera.rotation();
    // With the anchor at the origin, up (0,1,0), forward (0,0,1), height 2 and distance 5, this
    // gives (0,2,-5).
    const Vec3 wanted = anchorPosition + anchorUp * height - anchor->forward() * distance;
    // Aimed from where the camera stands before this frame's move.
    const Quat look = lookRotation(anchorPosition - cameraPosition, anchorUp);
    const float dt = deltaTime();
    camera.setPosition(moveTowards(cameraPosition, wanted, positionDamping * dt));
    camera.setRotation(rotateTowards(cameraRotation, look, rotationDamping * dt));
}

void SmoothFollowLionCam::RightArrow() {
    count = count < kLastLion ? count + 1 : 0;
    engine().log().write(std::to_string(count));
}

void SmoothFollowLionCam::LeftArrow() {
    // Tested before subtracting, so 0 goes to 3 and never to -1, which onFrame's cast to
    // std::size_t would turn into a huge index.
    count = count == 0 ? kLastLion : count - 1;
    engine().log().write(std::to_string(count));
}

void SmoothFollowLionCam::showLion(std::size_t lion, bool writeLogLine) {
    assert(lion < kShowroomLions.size() && "the showroom shows one of its lions");
    const ShowroomLion& row = kShowroomLions[lion];
    // Visits every model, so the one shown before goes off without being remembered.
    for (std::size_t i = 0; i < kShowroomLions.size(); ++i)
        withEntry(*this, SelectLion, i, "SelectLion",
                  [&](SceneObject& model) { model.setActive(i == lion); });
    setLabel(LIonName, row.name, "name label");
    setLabel(LionSpeed, row.speed, "speed label");
    if (writeLogLine) engine().log().write(row.logLine);
    setTexture(LionforBodychangeTexture1, Bodytextures1, lion, "Bodytextures1");
    // The materials keep their last texture, so the mane at index 1 depends on the way there: from
    // 0 it is entry 0, from 2 it is entry 1.
    if (row.mane) setTexture(LionforHAirChangeTexrure, Hairtextures1, *row.mane, "Hairtextures1");
    setRoarMuted(row.roarMuted);
}

void SmoothFollowLionCam::setLabel(const Ref<Label>& label, std::string_view text, std::string_view what) {
    guardedPiece(*this, what, [&] { label->setText(std::string(text)); });
}

void SmoothFollowLionCam::setTexture(const AssetRef<Material>& material, const AssetList<Texture>& textures,
                                     std::size_t entry, std::string_view field) {
    withEntry(*this, textures, entry, field, [&](Texture&) { material->setMainTexture(textures[entry]); });
}

void SmoothFollowLionCam::setRoarMuted(bool muted) {
    guardedPiece(*this, "roar", [&] {
        SceneObject& roar = LionRoarSound.require();
        auto* source = roar.get<AudioSource>();
        // Raised inside the guarded call, with the object's name, instead of writing through a
        // null pointer.
        if (!source)
            throw MissingReference("SmoothFollowLionCam.LionRoarSound '" + roar.name() +
                                   "' has no AudioSource");
        source->mute = muted;
    });
}

}  // namespace prowl::game
