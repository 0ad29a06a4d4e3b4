#include "app/World.h"

#include <cstdlib>

#include "game/GameClasses.h"
#include "platform/ai/AiClasses.h"
#include "platform/anim/AnimAssets.h"
#include "platform/anim/AnimClasses.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/KeyShortcut.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderClasses.h"
#include "platform/scenery/SceneryClasses.h"
#include "platform/ui/UiClasses.h"

#ifndef PROWL_SOURCE_CONTENT
#define PROWL_SOURCE_CONTENT "content"
#endif

namespace prowl {

// Every change to the store reaches storage within the frame it was made in.
class World::StoreCommit final : public System {
  public:
    explicit StoreCommit(IntStore& store) : store_(store) {}
    void step(Scene&) override { store_.endOfFrame(); }

  private:
    IntStore& store_;
};

// The player's settings that the platform follows, applied on every frame so a change shows and
// is heard at once: the sound switch silences everything, then the master, effects and ambience
// volumes; the text size scales every label; high contrast changes how the UI is drawn. A player
// away from the window hears nothing either.
class World::SettingsBinding final : public System {
  public:
    SettingsBinding(const PlayerSettings& settings, const bool& playerAway, Mixer& mixer, TextScale& text,
                    UiContrast& contrast)
        : settings_(settings), playerAway_(playerAway), mixer_(mixer), text_(text), contrast_(contrast) {}
    void step(Scene&) override {
        const bool heard = settings_.on(Setting::Sound) && !playerAway_;
        const float master = heard ? settings_.fraction(Setting::MasterVolume) : 0.0f;
        mixer_.setVolume(Bus::Master, master);
        mixer_.setVolume(Bus::Effects, settings_.fraction(Setting::EffectsVolume));
        mixer_.setVolume(Bus::Ambience, settings_.fraction(Setting::AmbienceVolume));
        text_.set(settings_.fraction(Setting::TextSize));
        contrast_.set(settings_.on(Setting::HighContrast));
    }

  private:
    const PlayerSettings& settings_;
    const bool& playerAway_;
    Mixer& mixer_;
    TextScale& text_;
    UiContrast& contrast_;
};

std::filesystem::path WorldOptions::defaultContentRoot() {
    if (const char* env = std::getenv("PROWL_CONTENT"); env && *env) return env;
    // An installed game keeps its content in share/prowl/ beside bin/, wherever the prefix is, so
    // a .deb, an install prefix and a moved folder all find it; a build-tree run reads the sources.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path installed = executable.parent_path().parent_path() / "share/prowl/content";
        if (std::filesystem::is_directory(installed, error)) return installed;
    }
    return PROWL_SOURCE_CONTENT;
}

World::World(IntStore& store, const WorldOptions& options)
    : engine_({.frameSeconds = options.frameSeconds, .seed = options.seed}),
      content_(engine_, options.contentRoot, options.parsedFiles),
      store_(store),
      settings_(store, engine_.log()),
      ads_(engine_.log()),
      recording_(std::make_unique<RecordingLinkOpener>()),
      audioDevice_(std::make_unique<NullAudioDevice>()),
      audio_(*audioDevice_),
      storeCommit_(std::make_unique<StoreCommit>(store)),
      settingsBinding_(
          std::make_unique<SettingsBinding>(settings_, playerAway_, audio_.mixer(), textScale_, contrast_)) {
    ClassRegistry& classes = engine_.classes();
    registerUiClasses(classes);
    registerAnimClasses(classes);
    registerRenderClasses(classes);
    registerPhysicsClasses(classes);
    registerAiClasses(classes);
    registerInputClasses(classes);
    registerDeviceInputClasses(classes);
    registerAudioClasses(classes);
    registerSceneryClasses(classes);
    game::registerGameClasses(classes);

    engine_.provide<IntStore>(store_);
    engine_.provide<PlayerSettings>(settings_);
    engine_.provide<AdService>(ads_);
    engine_.provide<LinkOpener>(*recording_);
    engine_.provide<Haptics>(recordedHaptics_);
    engine_.provide<TextScale>(textScale_);
    engine_.provide<UiContrast>(contrast_);
    engine_.provide<ObstacleMap>(obstacles_);
    registerRenderAssets(content_);
    registerAnimAssets(content_);
    engine_.setSceneSource(content_.sceneSource());

    // The devices first: the joystick moves by this frame's stick.
    engine_.addSystem(Phase::Input, controls_);
    engine_.addSystem(Phase::Input, devices_);
    engine_.addSystem(Phase::Input, joysticks_);
    // The obstacles first: the prey steer round them.
    engine_.addSystem(Phase::Ai, obstacleSystem_);
    engine_.addSystem(Phase::Ai, ai_);
    // Grounding first: contacts see everything where it stands after this frame's moves.
    engine_.addSystem(Phase::Contacts, ground_);
    engine_.addSystem(Phase::Contacts, contacts_);
    engine_.addSystem(Phase::Animate, tweens_);
    engine_.addSystem(Phase::Animate, animation_);
    engine_.addSystem(Phase::EndOfFrame, *settingsBinding_);
    engine_.addSystem(Phase::EndOfFrame, audio_);
    engine_.addSystem(Phase::EndOfFrame, *storeCommit_);
}

World::~World() = default;

void World::useAudioDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) device = std::make_unique<NullAudioDevice>();
    audio_.setDevice(*device);
    audioDevice_ = std::move(device);
}

void World::useLinks(std::unique_ptr<LinkOpener> links) {
    links_ = std::move(links);
    engine_.provide<LinkOpener>(links_ ? *links_ : static_cast<LinkOpener&>(*recording_));
}

void World::useHaptics(std::unique_ptr<Haptics> haptics) {
    haptics_ = std::move(haptics);
    engine_.provide<Haptics>(haptics_ ? *haptics_ : static_cast<Haptics&>(recordedHaptics_));
}

}  // namespace prowl
