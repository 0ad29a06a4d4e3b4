#pragma once
// The game world as every host runs it: the engine with every class of the platform and the game
// registered, the content loader with its asset kinds, the systems in their phases and the
// services the game calls. The window, web and headless hosts and the tests all build this.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/ai/AiSystem.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/ControlLayout.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Joystick.h"
#include "platform/physics/ContactSystem.h"
#include "platform/physics/Grounded.h"
#include "platform/physics/ObstacleMap.h"
#include "platform/services/AdService.h"
#include "platform/services/Haptics.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/IntStore.h"
#include "platform/store/PlayerSettings.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/TextScale.h"
#include "platform/ui/UiContrast.h"

namespace prowl {

struct WorldOptions {
    double frameSeconds = kFrameSeconds;
    std::uint64_t seed = kDefaultSeed;
    std::filesystem::path contentRoot = defaultContentRoot();
    // Parsed content files shared with other worlds (none: this world parses what it reads).
    std::shared_ptr<ParsedFiles> parsedFiles = nullptr;

    // $PROWL_CONTENT when set, else the content folder of the source tree this was built from.
    static std::filesystem::path defaultContentRoot();
};

class World {
  public:
    // `store` must outlive the world.
    explicit World(IntStore& store, const WorldOptions& options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() { return engine_; }
    Content& content() { return content_; }
    IntStore& store() { return store_; }
    // The player's settings, kept in the store.
    PlayerSettings& settings() { return settings_; }
    LocalAdService& ads() { return ads_; }
    // The outside-link service; recording by default, a host may put in the desktop's opener.
    LinkOpener& links() { return engine_.service<LinkOpener>(); }
    RecordingLinkOpener* recordedLinks() { return recording_.get(); }
    void useLinks(std::unique_ptr<LinkOpener> links);
    // The phone's buzz: recorded (nothing buzzes) unless a host puts in its own (the web page's).
    RecordingHaptics& recordedHaptics() { return recordedHaptics_; }
    void useHaptics(std::unique_ptr<Haptics> haptics);
    // The player's keys, pointer and gamepad, as a host reports them; applied at the next frame.
    DeviceInput& devices() { return devices_; }
    // The audio step with the game's one mixer (audio().mixer(): the master, effects and ambience
    // volumes) and its device: a silent NullAudioDevice until a host puts in its own
    // (openDefaultAudioDevice); the mixer's voices play on on the new device.
    AudioSystem& audio() { return audio_; }
    void useAudioDevice(std::unique_ptr<AudioDevice> device);
    // While the player is away from the window (its focus gone, or minimised) the game is not
    // heard, in the menu as in a level; the window host says when, from the next frame on. Only
    // the master volume follows it: nothing of the game's state does.
    void setPlayerAway(bool away) { playerAway_ = away; }
    // The size the UI draws its text at (1 to 1.5 of the labels' own), also the engine's service.
    TextScale& textScale() { return textScale_; }

  private:
    class StoreCommit;
    class SettingsBinding;

    Engine engine_;
    Content content_;
    IntStore& store_;
    PlayerSettings settings_;
    LocalAdService ads_;
    std::unique_ptr<RecordingLinkOpener> recording_;
    RecordingHaptics recordedHaptics_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<LinkOpener> links_;
    ControlLayout controls_;
    DeviceInput devices_;
    TextScale textScale_;
    UiContrast contrast_;
    JoystickSystem joysticks_;
    ObstacleMap obstacles_;
    ObstacleSystem obstacleSystem_{obstacles_};
    AiSystem ai_;
    GroundSystem ground_;
    ContactSystem contacts_;
    TweenSystem tweens_;
    AnimationSystem animation_;
    std::unique_ptr<AudioDevice> audioDevice_;
    AudioSystem audio_;
    std::unique_ptr<StoreCommit> storeCommit_;
    bool playerAway_ = false;
    std::unique_ptr<SettingsBinding> settingsBinding_;
};

}  // namespace prowl
