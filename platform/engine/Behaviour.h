#pragma once
// Behaviours: the components the engine calls at its six steps. Every call is guarded: a
// MissingReference thrown inside ends that one call, the engine writes one log line, and the frame
// goes on. Timed sequences run steps once after a wait in game time; they belong to the behaviour's
// object and are dropped with it.

#include <functional>
#include <string_view>

#include "platform/engine/Component.h"

namespace prowl {

class Behaviour : public Component {
  public:
    // Creation step: once, when the object is first active; all creation steps of a loaded scene
    // run before any start step.
    virtual void onCreate() {}
    // Start step: once, at the start of the first frame on which the behaviour is enabled on an
    // active object, before its first per-frame step.
    virtual void onStart() {}
    // Per-frame step (frame order step 5), also while the time scale is 0.
    virtual void onFrame() { hasNoFrameStep_ = true; }
    // After-frame step (step 7), after every per-frame step of the frame.
    virtual void onAfterFrame() { hasNoAfterFrameStep_ = true; }
    // The two above, as given here, note that the class has no step of its own there, and the
    // engine calls it there no more: an override must not call them.
    // Another object's trigger volume started or stopped overlapping this object's (step 4).
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerLeave(SceneObject& /*other*/) {}

    // Starts the named sequence unless one of that name, started by this behaviour, is pending.
    // Returns whether it started. `delay` is in seconds of game time.
    bool startOnce(std::string_view name, float delay, std::function<void()> steps);
    // Always starts another sequence; the named form lets pending() and the log name it.
    void start(float delay, std::function<void()> steps);
    void start(std::string_view name, float delay, std::function<void()> steps);
    // Whether a sequence of that name started by this behaviour is waiting.
    bool pending(std::string_view name) const;

    // The frame's time step in game time, seconds (0 while the time scale is 0).
    float deltaTime() const;

    bool created() const { return created_; }
    bool started() const { return started_; }

  private:
    friend class Scene;
    friend class Engine;
    bool created_ = false;
    bool started_ = false;
    bool hasNoFrameStep_ = false;
    bool hasNoAfterFrameStep_ = false;
};

}  // namespace prowl
