#pragma once
// The engine: one frame at a time, in this order.
//   1. a scene switch requested during the previous frame is carried out (the old scene goes, the
//      new one is built and the creation steps of all its objects run), then the start step of
//      every enabled behaviour on an active object that has not started yet;
//   2. input systems; 3. AI systems; 4. trigger contacts;
//   5. per-frame steps; 6. timed sequences and delayed destroys whose wait is over;
//   7. after-frame steps; then animation systems; 8. drawing systems;
//   9. end of frame: systems hear of the objects about to go (System::beforeRemoval), destroyed
//      objects go away, end-of-frame systems (the store) run.
// Every call into game code goes through Engine::call: a MissingReference (a fault of the scene
// content) ends that one call, writes one line to the developer log, and the frame goes on. Any
// other exception is a fault of the code: the release build treats it the same way, so a player's
// game goes on, but the dev build (tests, sanitizers) logs it and throws it on, so it fails there.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/DevLog.h"
#include "platform/engine/Random.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Scene.h"

namespace prowl {

enum class Phase { Input, Ai, Contacts, Animate, Draw, EndOfFrame };
inline constexpr std::size_t kPhaseCount = 6;

// A subsystem the engine steps once per frame in its phase (physics, AI, input, drawing...).
class System {
  public:
    virtual ~System() = default;
    virtual void step(Scene& scene) = 0;
    // A new scene has been built and its creation steps have run.
    virtual void sceneLoaded(Scene& /*scene*/) {}
    // End of frame, just before the objects queued for destruction go away: they are still alive,
    // so a system can let go of them (contacts give their leave steps here). Runs only on frames
    // that destroy something.
    virtual void beforeRemoval(Scene& /*scene*/) {}
};

// Builds scene `index` of the build list. Returns nullptr and fills `error` when it cannot.
using SceneSource = std::function<std::unique_ptr<Scene>(Engine& engine, int index, std::string& error)>;

struct EngineConfig {
    double frameSeconds = kFrameSeconds;
    std::uint64_t seed = kDefaultSeed;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Registry& registry() { return registry_; }
    DevLog& log() { return log_; }
    Random& random() { return random_; }
    ClassRegistry& classes() { return classes_; }
    const Clock& clock() const { return clock_; }
    float deltaTime() const { return clock_.deltaTime; }
    float timeScale() const { return clock_.timeScale; }
    // The global time scale; the next frame's time step is frameSeconds x scale.
    void setTimeScale(float scale);

    // The loaded scene (an empty one with index -1 before the first load).
    Scene& scene() { return *scene_; }
    void setSceneSource(SceneSource source) { source_ = std::move(source); }
    // Asks for scene `index`; the switch happens at the start of the next frame. A later request
    // in the same frame replaces an earlier one.
    void loadScene(int index);
    bool switchPending() const { return pendingScene_.has_value(); }
    // Builds scene `index` at once and runs its creation steps; for hosts at start-up. Returns
    // false (keeping an empty scene and the message in loadError) when the content is broken.
    bool loadSceneNow(int index);
    // Puts in a scene built elsewhere (a scene file) at once and runs its creation steps.
    void adoptScene(std::unique_ptr<Scene> scene);
    // Replaces the scene with an empty one made in code, for tests and tools.
    Scene& resetScene(int buildIndex, std::string name = "scene");
    // The message of the last scene that failed to load, empty when the last load succeeded.
    const std::string& loadError() const { return loadError_; }

    // The player asked to leave the game (a quit button, Ctrl+Q): hosts end their loop after the
    // frame in which it was asked, as they do at the end of a run.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Whether this platform offers the player a way out: a desktop does, a browser's page (which
    // the player leaves as any page) does not. The host says so before the first scene loads.
    bool canQuit() const { return canQuit_; }
    void setCanQuit(bool canQuit) { canQuit_ = canQuit; }

    // Runs one frame of frameSeconds of real time.
    void runFrame();
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) runFrame();
    }

    void addSystem(Phase phase, System& system);
    void removeSystem(System& system);

    // Services the platform provides to the game (store, advertising, links...), by interface:
    // T is named (provide<IntStore>(store)), never deduced from the implementation. A service
    // interface names itself in kServiceName. The engine does not own the service, which must
    // outlive it or be provided again.
    template <class T>
    void provide(std::type_identity_t<T>& service) {
        const std::size_t id = serviceId<T>();
        if (services_.size() <= id) services_.resize(id + 1, nullptr);
        services_[id] = &service;
    }
    template <class T>
    T* findService() const {
        const std::size_t id = serviceId<T>();
        return id < services_.size() ? static_cast<T*>(services_[id]) : nullptr;
    }
    // The service; throws MissingReference when the host provides none.
    template <class T>
    T& service() const {
        if (T* s = findService<T>()) return *s;
        throw MissingReference("no service " + std::string(T::kServiceName) + " is provided");
    }

    // Runs f as a call into game code on behalf of `who` at `step`. Returns false when a fault
    // stopped it; the fault is written to the log once per distinct message.
    template <class F>
    bool call(const Entity& who, std::string_view step, F&& f) {
        try {
            f();
            return true;
        } catch (const MissingReference& e) {
            reportFault(who, step, "MissingReference", faultText(who, e));
        } catch (const std::exception& e) {
            reportFault(who, step, "error", e.what());
            if (kRethrowCodeFaults) throw;
        }
        return false;
    }
    // Calls a registered handler by name on a component, guarded. Returns whether it ran to its end.
    bool invokeHandler(Component& component, std::string_view handler);
    // Calls stopped by faults since the engine started.
    std::uint64_t faultCount() const { return faults_; }

#ifdef NDEBUG
    static constexpr bool kRethrowCodeFaults = false;
#else
    static constexpr bool kRethrowCodeFaults = true;
#endif

  private:
    void switchScene();
    void install(std::unique_ptr<Scene> scene);
    void stepSystems(Phase phase);
    void notifyRemoval();
    void reportFault(const Entity& who, std::string_view step, std::string_view kind, std::string_view what);
    // The fault's message, with the name of the field when it is about a registered field of a
    // component: of `who`'s object first, else of any object of the scene.
    std::string faultText(const Entity& who, const MissingReference& fault) const;
    std::optional<std::string> fieldAt(const SceneObject& object, const void* where) const;

    // A small number per service interface, taken the first time the interface is named: the
    // service's slot in services_.
    template <class T>
    static std::size_t serviceId() {
        static const std::size_t id = nextServiceId_++;
        return id;
    }
    static inline std::size_t nextServiceId_ = 0;

    EngineConfig config_;
    Registry registry_;
    DevLog log_;
    Random random_;
    ClassRegistry classes_;
    Clock clock_;
    std::unique_ptr<Scene> scene_;
    SceneSource source_;
    std::optional<int> pendingScene_;
    std::string loadError_;
    std::array<std::vector<System*>, kPhaseCount> systems_;
    std::vector<void*> services_;  // by serviceId
    std::set<std::string> reportedFaults_;
    std::uint64_t faults_ = 0;
    bool quitRequested_ = false;
    bool canQuit_ = true;
};

}  // namespace prowl
