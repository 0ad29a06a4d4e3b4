#pragma once
// The host of --headless --control: a headless host that runs no frame of its own. Each line of
// standard input is a command (ControlLine.h), answered on standard output, until {"quit": true}
// or the end of the input. Apart from HeadlessHost so the browser build, which runs headless only
// for the replay-hash hook, links no control line.

#include <memory>

#include "app/ControlLine.h"
#include "app/HeadlessHost.h"

namespace prowl {

class ControlHost final : public Host {
  public:
    bool init(App& app, std::string& error) override;
    // One command; false when the run is over.
    bool frame() override;
    void shutdown() override { headless_.shutdown(); }
    void event(InputEvent e) override { headless_.event(std::move(e)); }
    int exitCode() const override { return headless_.exitCode(); }

  private:
    HeadlessHost headless_;
    std::unique_ptr<ControlLine> control_;
};

}  // namespace prowl
