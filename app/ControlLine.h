#pragma once
// The control line of --headless --control: one JSON command a line in, one JSON answer a line
// out, so a program (a test, a playtesting bot) plays closed-loop.
//   {"step": F, "stick": [x, y], "press": ["Class.Handler", ...]}
//       the stick and the presses go in as input events, then F frames run (0 to 36000; the
//       stick and press are optional); the answer is the state, as --summary prints it, and in
//       a level each prey's name, position, distance to the lion and state (roaming, fleeing or
//       caught)
//   {"load": N, "mode": M, "seed": S}   starts scene N afresh (mode and seed optional); the state
//   {"quit": true}                      ends the run; the answer is {"quit": true}
// A line that is no such command gets {"error": "..."} and the run goes on.

#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"

namespace prowl {

class ControlLine {
  public:
    explicit ControlLine(App& app) : app_(app) {}
    // The answer to one line of input.
    nlohmann::json answer(const std::string& line);
    bool quitAsked() const { return quit_; }

  private:
    nlohmann::json step(const nlohmann::json& command);
    nlohmann::json load(const nlohmann::json& command);
    nlohmann::json state();

    App& app_;
    bool quit_ = false;
};

}  // namespace prowl
