#pragma once
// Outside links: the store page, the publisher's list, the social page, the privacy pages.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/DevLog.h"

namespace prowl {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Opens `url` outside the game; returns whether it was handed on.
    virtual bool open(std::string_view url) = 0;
};

// Whether `url` is one the game may hand on: a known scheme (https, http, market, mailto) and no
// spaces or control characters.
bool isOpenableLink(std::string_view url);

// Keeps every address, opens nothing; for headless runs and tests.
class RecordingLinkOpener final : public LinkOpener {
public:
    bool open(std::string_view url) override {
        opened_.emplace_back(url);
        return true;
    }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

// Starts the desktop's opener (xdg-open) with an argument vector, never a shell, for known
// schemes only. Store links ("market://") become the store's web page.
class DesktopLinkOpener final : public LinkOpener {
public:
    explicit DesktopLinkOpener(DevLog& log) : log_(log) {}
    bool open(std::string_view url) override;

private:
    DevLog& log_;
};

// "market://details?id=X" as the store's web address; other links unchanged.
std::string webAddressOf(std::string_view url);

}  // namespace prowl
