/*
 * Forwards a component's calls to the scene and engine reached through its object, so the
 * component must already be on one. The scene holds the timed sequences, filed under the behaviour
 * and a name.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace prowl {

Scene& Component::scene() const {
    return object().scene();
}
Engine& Component::engine() const {
    return object().scene().engine();
}
std::string Component::describe() const {
    return std::string(className_) + " on '" + object().name() + "'";
}

// The steps are dropped unrun when the name is already pending; the first sequence keeps its
// delay.
bool Behaviour::startOnce(std::string_view name, float delay, std::function<void()> steps) {
    if (pending(name)) return false;
    scene().startSequence(*this, std::string(name), delay, std::move(steps));
    return true;
}

void Behaviour::start(float delay, std::function<void()> steps) {
    start(std::string_view(), delay, std::move(steps));
}

// Makes no pending check, so several sequences may wait under one name.
void Behaviour::start(std::string_view name, float delay, std::function<void()> steps) {
    scene().startSequence(*this, std::string(name), delay, std::move(steps));
}

bool Behaviour::pending(std::string_view name) const {
    return scene().sequencePending(*this, name);
}

float Behaviour::deltaTime() const {
    return engine().deltaTime();
}

}  // namespace prowl
