#pragma once
// Outside links in the browser (web build only): a new tab through window.open. Store links
// ("market://") become the store's web page. Browsers open a tab only shortly after the player's
// tap (the button's click comes at the next frame, well within that); a blocked tab is logged.

#include <string>
#include <string_view>

#include "platform/engine/DevLog.h"
#include "platform/services/LinkOpener.h"

namespace prowl {

class WebLinkOpener final : public LinkOpener {
  public:
    explicit WebLinkOpener(DevLog& log) : log_(log) {}

  protected:
    // False when the browser blocked the new tab.
    bool handOn(std::string_view url) override;
    void refused(std::string_view url) override;

  private:
    DevLog& log_;
};

}  // namespace prowl
