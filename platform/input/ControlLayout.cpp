/*
 * Each step compares the settings with those last applied and, on a difference, lays the widgets
 * out from their remembered homes, so repeated changes do not add up.
 */
#include "platform/input/ControlLayout.h"

#include "platform/input/Joystick.h"
#include "platform/store/PlayerSettings.h"

namespace prowl {

void ControlLayout::sceneLoaded(Scene&) {
    // Empty makes the next step take the homes again and apply the settings even if they are
    // unchanged.
    applied_.reset();
    homes_.clear();
}

void ControlLayout::rememberHomes(Scene& scene) {
    scene.each<Widget>([&](Widget& w) {
        const bool stick = w.object().get<Joystick>() != nullptr;
        if (stick || w.handed) homes_.push_back({w, w.anchor, w.offset, w.size, stick});
    });
}

void ControlLayout::step(Scene& scene) {
    const PlayerSettings* settings = scene.engine().findService<PlayerSettings>();
    if (!settings) return;
    const Applied now{settings->get(Setting::StickSize), settings->get(Setting::StickDeadZone),
                      settings->on(Setting::LeftHanded), settings->on(Setting::FloatingStick)};
    if (applied_ == now) return;
    // Taken before the first change only: homes read later would already be mirrored or scaled.
    if (!applied_) rememberHomes(scene);
    applied_ = now;
    for (const Home& home : homes_) {
        Widget* w = home.widget.get();
        if (!w) continue;
        // Left-handed, an anchor x of 0.25 with offset 30 becomes 0.75 with -30.
        w->anchor = {now.leftHanded ? 1.0f - home.anchor.x : home.anchor.x, home.anchor.y};
        w->offset = {now.leftHanded ? -home.offset.x : home.offset.x, home.offset.y};
        if (home.stick) w->size = home.size * (static_cast<float>(now.stickSize) / 100.0f);
    }
    scene.each<Joystick>([&](Joystick& joystick) {
        joystick.deadZone = static_cast<float>(now.deadZone) / 100.0f;
        joystick.floating = now.floating;
    });
}

}  // namespace prowl
