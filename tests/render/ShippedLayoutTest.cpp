// The shipped screens as a player sees them, on a phone, a monitor, a tall phone's full
// resolution, a tablet and an upright desktop window, at each text size: every label fits inside
// its widget (never drawn smaller than at 100%), no two buttons on screen at once overlap, and
// every button is at least 9 mm across on a 6-inch phone of that shape (for the landscape ones).
// In a level, the touch controls cover neither the minimap nor another in-play widget, in either
// hand and at every stick size. And the level's start-of-level hint never shows through the pause
// and end screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/World.h"
#include "game/GameClasses.h"
#include "game/frontend/SmoothFollowLionCam.h"
#include "game/levelplay/GamePlay.h"
#include "platform/input/Joystick.h"
#include "platform/render/LabelLayout.h"
#include "platform/render/UiPainter.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/TextScale.h"
#include "platform/ui/UiInput.h"
#include "tests/support/ScreenStates.h"

namespace prowl {
namespace {

constexpr int kSceneCount = 13;
constexpr float kTextSizes[] = {1.0f, 1.25f, 1.5f};
constexpr float kPhoneDiagonalMm = 6.0f * 25.4f;
constexpr float kSmallestButtonMm = 9.0f;

// The least side, in UI units, of a button 9 mm across on a 6-inch screen of these pixels; none
// for a screen taller than wide, which is no phone's (a phone is played sideways).
float smallestButtonUnits(test_support::ScreenSize s) {
    if (s.height > s.width) return 0.0f;
    const float shortSideMm = kPhoneDiagonalMm * std::min(s.width, s.height) / std::hypot(s.width, s.height);
    const Vec2 units = UiScreen::ofPixels(s.width, s.height).size;
    return kSmallestButtonMm / shortSideMm * std::min(units.x, units.y);
}

// The box a label is drawn in: its own Widget's, or the nearest one above it.
const Widget* boxOf(const Label& label) {
    for (const SceneObject* o = &label.object(); o; o = o->parent())
        if (const Widget* w = o->get<Widget>(); w && w->enabled()) return w;
    return nullptr;
}

// A button is on screen when a tap at its middle reaches it; one hidden under another screen's card
// is not.
bool onScreen(const Button& b, const Scene& scene, const UiScreen& screen) {
    const Widget* w = b.object().get<Widget>();
    return b.activeAndEnabled() && w && UiInput::topmostAt(scene, w->rect(screen).centre(), screen) == w;
}

bool overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class ShippedLayout : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        if (atlas.empty()) GTEST_SKIP() << "no DejaVu font on this machine (fonts-dejavu-core)";
        game::resetGameStatics();
        world = std::make_unique<World>(store);
        Engine& engine = world->engine();
        ASSERT_TRUE(engine.loadSceneNow(GetParam())) << engine.loadError();
        engine.runFrames(60);  // the start steps have set the texts; slid-in buttons are at rest
    }

    // Every label at every text size, as the scene's texts stand now.
    void checkLabels(std::set<std::string>& faults) {
        Scene& scene = world->engine().scene();
        for (float textSize : kTextSizes) {
            scene.each<Label>([&](Label& label) {
                const Widget* box = boxOf(label);
                if (label.text.empty() || !box) return;
                const PlacedLabel placed = placeLabel(atlas, label, box->rect(UiScreen{}), textSize);
                std::ostringstream at;
                at << label.object().path() << " \"" << label.text << "\" at " << textSize * 100 << "%: ";
                if (!placed.fits)
                    faults.insert(at.str() + "runs out of its widget");
                else if (placed.fontSize < label.fontSize)
                    faults.insert(at.str() + "only fits smaller than at 100%");
            });
        }
    }

    MemoryStore store;
    std::unique_ptr<World> world;
    GlyphAtlas atlas{FontFiles{}, log};
    DevLog log;
};

std::string joined(const std::set<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

TEST_P(ShippedLayout, EveryLabelFitsItsWidgetAtEveryTextSize) {
    std::set<std::string> faults;
    checkLabels(faults);
    // The showroom's name and speed change with each lion.
    Scene& scene = world->engine().scene();
    if (auto* showroom = scene.findComponent<game::SmoothFollowLionCam>())
        for (std::size_t lion = 1; lion < showroom->SelectLion.size(); ++lion) {
            showroom->RightArrow();
            checkLabels(faults);
        }
    EXPECT_TRUE(faults.empty()) << scene.name() << ":" << joined(faults);
}

TEST_P(ShippedLayout, ButtonsAreFingertipSizedAndNeverOverlap) {
    Scene& scene = world->engine().scene();
    std::set<std::string> faults;
    for (const test_support::ScreenSize size : test_support::kShippedScreens) {
        const UiScreen screen = UiScreen::ofPixels(size.width, size.height);
        const float smallest = smallestButtonUnits(size);
        std::ostringstream on;
        on << " on " << size.width << " x " << size.height;
        test_support::forEveryScreenState(scene, [&] {
            std::vector<const Button*> shown;
            scene.each<Button>([&](Button& b) {
                if (onScreen(b, scene, screen)) shown.push_back(&b);
            });
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const UiRect a = shown[i]->object().get<Widget>()->rect(screen);
                if (std::min(a.size().x, a.size().y) < smallest)
                    faults.insert(shown[i]->object().path() + " is under 9 mm" + on.str());
                for (std::size_t k = i + 1; k < shown.size(); ++k)
                    if (overlap(a, shown[k]->object().get<Widget>()->rect(screen)))
                        faults.insert(shown[i]->object().path() + " overlaps " + shown[k]->object().path() +
                                      on.str());
            }
        });
    }
    EXPECT_TRUE(faults.empty()) << scene.name() << ":" << joined(faults);
}

// What a thumb covers in play: the stick at rest and the buttons under the thumbs (the jump
// button) must leave the minimap and the other in-play widgets (hunger, counter, sound, pause)
// in sight, whichever hand the player steers with and however large the stick is set; and those
// widgets leave each other in sight.
TEST_P(ShippedLayout, TheTouchControlsCoverNoOtherWidgetInEitherHand) {
    Scene& scene = world->engine().scene();
    if (!scene.findComponent<game::GamePlay>()) GTEST_SKIP() << "the menu has no touch controls";
    const SceneObject* panel = scene.find("GamePlayPanel");
    ASSERT_NE(panel, nullptr);
    std::vector<const Widget*> controls, others;
    for (const SceneObject* child : panel->children()) {
        const Widget* w = child->get<Widget>();
        if (!w) continue;
        (w->handed || child->get<Joystick>() ? controls : others).push_back(w);
    }
    scene.each<Minimap>([&](Minimap& m) {
        if (const Widget* w = m.object().get<Widget>()) others.push_back(w);
    });
    ASSERT_FALSE(controls.empty());
    std::set<std::string> faults;
    const SettingInfo& stickSize = infoOf(Setting::StickSize);
    for (int leftHanded : {0, 1}) {
        for (int size = stickSize.min; size <= stickSize.max; size += stickSize.step) {
            store.set(infoOf(Setting::LeftHanded).key, leftHanded);
            store.set(stickSize.key, size);
            world->engine().runFrames(1);  // the controls follow the settings at the next input step
            for (const test_support::ScreenSize screenSize : test_support::kShippedScreens) {
                const UiScreen screen = UiScreen::ofPixels(screenSize.width, screenSize.height);
                const std::string on = (leftHanded ? " left-handed" : " right-handed") +
                                       std::string(", stick at ") + std::to_string(size) + "% on " +
                                       std::to_string(static_cast<int>(screenSize.width)) + " x " +
                                       std::to_string(static_cast<int>(screenSize.height));
                for (const Widget* control : controls)
                    for (const Widget* other : others)
                        if (overlap(control->rect(screen), other->rect(screen)))
                            faults.insert(control->object().path() + " covers " + other->object().path() +
                                          on);
                // Of the sound switch's two buttons in one place, one is on at a time.
                const auto shown = [](const Widget* w) { return w->object().activeInHierarchy(); };
                for (std::size_t i = 0; i < others.size(); ++i)
                    for (std::size_t k = i + 1; k < others.size(); ++k)
                        if (shown(others[i]) && shown(others[k]) &&
                            overlap(others[i]->rect(screen), others[k]->rect(screen)))
                            faults.insert(others[i]->object().path() + " covers " +
                                          others[k]->object().path() + on);
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << scene.name() << ":" << joined(faults);
}

// The level's screens over the game hide the hint banner, which is up for the level's first 4 s.
TEST_P(ShippedLayout, TheHintBannerDoesNotShowThroughTheScreensOverTheGame) {
    Scene& scene = world->engine().scene();
    if (!scene.findComponent<game::GamePlay>()) GTEST_SKIP() << "the menu has no hint";
    const SceneObject* hint = scene.find("CloudeHintPanel");
    ASSERT_NE(hint, nullptr);
    const Label* text = nullptr;
    scene.each<Label>([&](Label& l) {
        for (const SceneObject* o = &l.object(); o; o = o->parent())
            if (o == hint) text = &l;
    });
    ASSERT_NE(text, nullptr);
    const UiScreen screen = UiScreen::ofPixels(844.0f, 390.0f);
    UiPainter painter(atlas, log);
    // Whether a letter in the hint's colour is drawn.
    const auto hintShows = [&] {
        std::vector<UiVertex> vertices;
        painter.paint(scene, screen, 1.0f, vertices);
        return std::any_of(vertices.begin(), vertices.end(), [&](const UiVertex& v) {
            return static_cast<UiShape>(static_cast<int>(v.kind)) == UiShape::Glyph &&
                   glm::distance(Vec3(v.color), text->color) < 1e-4f;
        });
    };
    ASSERT_TRUE(hintShows()) << "the hint is drawn in play";
    for (const char* over : {"PausedPanel", "LaveledFailed", "LaveledSuccess"}) {
        SCOPED_TRACE(over);
        scene.each<Panel>([&](Panel& p) {
            const std::string& name = p.object().name();
            p.alpha = name == over || name == hint->name() ? 1.0f : 0.0f;
        });
        EXPECT_FALSE(hintShows());
    }
}

std::string sceneName(const ::testing::TestParamInfo<int>& info) {
    return "Scene" + std::to_string(info.param);
}
INSTANTIATE_TEST_SUITE_P(AllScenes, ShippedLayout, ::testing::Range(0, kSceneCount), sceneName);

}  // namespace
}  // namespace prowl
