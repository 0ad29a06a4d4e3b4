#pragma once
// Outside links: the store page, the publisher's list, the social page, the privacy pages.
// Every opener hands on only links of a known scheme without spaces or control characters; the
// check is made once, here, so the desktop, the browser and the recording opener refuse alike.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/DevLog.h"

namespace prowl {

// Whether `url` is one the game may hand on: a known scheme (https, http, market, mailto) and no
// spaces or control characters, or one of the game's own pages.
bool isOpenableLink(std::string_view url);

// The file name of a page shipped with the game ("page:privacy.html" is "privacy.html"; the
// pages are content/pages/*.html), or empty when `url` is not one: only lower-case letters,
// digits and dashes before ".html", so it names a file of that folder and nothing else.
std::string_view gamePageOf(std::string_view url);

// The application store's page of an application: this prefix and its id.
inline constexpr std::string_view kStoreDetailsLink = "market://details?id=";

// "market://details?id=X" as the store's web address; other links unchanged.
std::string webAddressOf(std::string_view url);

class LinkOpener {
  public:
    static constexpr std::string_view kServiceName = "LinkOpener";  // as the engine names it
    virtual ~LinkOpener() = default;
    // Opens `url` outside the game; returns whether it was handed on. A link that is not
    // openable (isOpenableLink) is refused and reaches no backend.
    bool open(std::string_view url);

  protected:
    // The backend's part, for openable links only.
    virtual bool handOn(std::string_view url) = 0;
    // Told of each refused link, to report it where the backend reports things.
    virtual void refused(std::string_view /*url*/) {}
};

// Keeps every address it is handed, and every one it refused, opens nothing; for headless runs
// and tests.
class RecordingLinkOpener final : public LinkOpener {
  public:
    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& refusedLinks() const { return refused_; }

  protected:
    bool handOn(std::string_view url) override {
        opened_.emplace_back(url);
        return true;
    }
    void refused(std::string_view url) override { refused_.emplace_back(url); }

  private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

// Starts the desktop's opener (xdg-open, or `program`) with an argument vector, never a shell.
// Store links ("market://") become the store's web page, the game's own pages their file in
// `pages`. Each opener started is reaped when it ends, so none is left behind as a zombie process.
class DesktopLinkOpener final : public LinkOpener {
  public:
    DesktopLinkOpener(DevLog& log, std::filesystem::path pages, std::string program = "xdg-open")
        : log_(log), pages_(std::move(pages)), program_(std::move(program)) {}

  protected:
    bool handOn(std::string_view url) override;
    void refused(std::string_view url) override;

  private:
    DevLog& log_;
    std::filesystem::path pages_;
    std::string program_;
};

}  // namespace prowl
