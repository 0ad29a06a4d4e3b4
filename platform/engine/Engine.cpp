/*
 * Runs the game frame by frame: it swaps in a requested scene, moves the clock, then steps the
 * scene and the registered systems in a fixed order. A scene asked for by index waits in
 * `pendingScene_` until a switch takes it; if it does not load, a bare scene takes its place, so
 * `scene_` can still be stepped. Faults are turned into text that names the empty field where it
 * can be found, then counted and logged.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

namespace prowl {

Engine::Engine(EngineConfig config)
    : config_(config), random_(config.seed), scene_(std::make_unique<Scene>(*this, -1, "none")) {
    clock_.frameSeconds = config.frameSeconds;
}

// The scene goes while the engine's other members still exist, because its components reach the
// engine through it.
Engine::~Engine() {
    scene_.reset();
}

void Engine::setTimeScale(float scale) {
    clock_.timeScale = scale < 0.0f ? 0.0f : scale;
}

void Engine::loadScene(int index) {
    pendingScene_ = index;
}

bool Engine::loadSceneNow(int index) {
    pendingScene_ = index;
    switchScene();
    return loadError_.empty();
}

Scene& Engine::resetScene(int buildIndex, std::string name) {
    adoptScene(std::make_unique<Scene>(*this, buildIndex, std::move(name)));
    return *scene_;
}

void Engine::install(std::unique_ptr<Scene> scene) {
    scene_.reset();  // the old scene and its sequences go first
    scene_ = std::move(scene);
}

void Engine::switchScene() {
    const int index = *pendingScene_;
    // Cleared before the new scene is built, so a loadScene call from its creation steps stays
    // pending for the next frame.
    pendingScene_.reset();
    std::string error;
    std::unique_ptr<Scene> next = source_ ? source_(*this, index, error) : nullptr;
    if (!next) {
        if (error.empty()) error = "scene " + std::to_string(index) + " is not in the build list";
        loadError_ = error;
        log_.write("scene " + std::to_string(index) + " did not load: " + error);
        install(std::make_unique<Scene>(*this, index, "broken"));
        return;
    }
    adoptScene(std::move(next));
}

void Engine::adoptScene(std::unique_ptr<Scene> scene) {
    loadError_.clear();
    install(std::move(scene));
    scene_->runPendingCreates();
    for (auto& list : systems_)
        for (System* s : list) s->sceneLoaded(*scene_);
}

void Engine::runFrame() {
    // 1. scene switch, creation steps of new objects, start steps.
    if (pendingScene_) switchScene();
    ++clock_.frame;
    // Worked out after the switch, so a scale set while a scene loads already counts here. At 60
    // frames a second and scale 0.5 the step is about 0.0083 s.
    clock_.deltaTime = static_cast<float>(clock_.frameSeconds) * clock_.timeScale;
    clock_.gameTime += static_cast<double>(clock_.deltaTime);
    scene_->runPendingCreates();
    scene_->runPendingStarts();
    // 2-4. input, AI, trigger contacts.
    stepSystems(Phase::Input);
    stepSystems(Phase::Ai);
    stepSystems(Phase::Contacts);
    // 5-7. per-frame steps, due sequences and destroys, after-frame steps.
    scene_->runFrameSteps();
    scene_->runDueTimers();
    scene_->runAfterFrameSteps();
    // 8. animation and drawing.
    stepSystems(Phase::Animate);
    stepSystems(Phase::Draw);
    // 9. end of frame.
    notifyRemoval();
    scene_->removeDestroyed();
    stepSystems(Phase::EndOfFrame);
}

// The engine keeps only a pointer, so a system must be removed before it dies. A system added to
// two phases hears sceneLoaded and beforeRemoval twice.
void Engine::addSystem(Phase phase, System& system) {
    systems_[static_cast<std::size_t>(phase)].push_back(&system);
}

void Engine::removeSystem(System& system) {
    for (auto& list : systems_) std::erase(list, &system);
}

// Must run before removeDestroyed, while systems can still look at the objects about to go.
void Engine::notifyRemoval() {
    if (!scene_->removalPending()) return;
    for (auto& list : systems_)
        for (System* s : list) s->beforeRemoval(*scene_);
}

void Engine::stepSystems(Phase phase) {
    for (System* s : systems_[static_cast<std::size_t>(phase)]) s->step(*scene_);
}

bool Engine::invokeHandler(Component& component, std::string_view handler) {
    const ClassInfo* info = classes_.find(component.className());
    const HandlerInfo* h = info ? info->handler(handler) : nullptr;
    if (!h) {
        log_.write("no handler " + std::string(component.className()) + "." + std::string(handler) + " on '" +
                   component.object().name() + "'");
        return false;
    }
    return call(component, std::string(handler), [&] { h->call(component); });
}

// Looks for the empty reference's address in the faulting object first, then in the scene's other
// objects, since code may use another object's field. Without an address or a match, the fault's
// own text is returned.
std::string Engine::faultText(const Entity& who, const MissingReference& fault) const {
    if (!fault.where()) return fault.what();
    std::optional<std::string> field;
    const auto* component = dynamic_cast<const Component*>(&who);
    const auto* own = component ? &component->object() : dynamic_cast<const SceneObject*>(&who);
    if (own) field = fieldAt(*own, fault.where());
    for (std::size_t i = 0; !field && i < scene_->objects().size(); ++i)
        if (scene_->objects()[i].get() != own) field = fieldAt(*scene_->objects()[i], fault.where());
    return field ? *field + fault.problem() : fault.what();
}

std::optional<std::string> Engine::fieldAt(const SceneObject& object, const void* where) const {
    for (const auto& c : object.components())
        if (auto field = classes_.fieldAt(*c, where)) return field;
    return std::nullopt;
}

void Engine::reportFault(const Entity& who, std::string_view step, std::string_view kind,
                         std::string_view what) {
    ++faults_;
    std::string line =
        std::string(kind) + " in " + who.describe() + " (" + std::string(step) + "): " + std::string(what);
    // A fault repeated on 60 frames adds 60 to the count but writes one line.
    if (reportedFaults_.insert(line).second) log_.write(line);
}

}  // namespace prowl
