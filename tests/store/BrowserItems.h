#pragma once
// A stand-in for the browser's localStorage: named text items that a test can inspect, edit by
// hand, make unreadable or make refuse writes. The items are shared, so they outlive the stores
// that read them, as localStorage outlives a page.

#include <map>
#include <memory>
#include <string>

#include "platform/store/WebStore.h"

namespace prowl::test {

struct BrowserItems {
    std::map<std::string, std::string> items;
    bool readable = true;
    bool writable = true;
    int writes = 0;  // accepted writes
};

class BrowserItemStorage final : public ItemStorage {
  public:
    explicit BrowserItemStorage(std::shared_ptr<BrowserItems> browser) : browser_(std::move(browser)) {}

    std::optional<Items> itemsStartingWith(const std::string& prefix) const override {
        if (!browser_->readable) return std::nullopt;
        Items found;
        for (const auto& [name, text] : browser_->items)
            if (name.starts_with(prefix)) found.emplace_back(name, text);
        return found;
    }
    bool write(const std::string& name, const std::string& text) override {
        if (!browser_->writable) return false;
        browser_->items[name] = text;
        ++browser_->writes;
        return true;
    }

  private:
    std::shared_ptr<BrowserItems> browser_;
};

}  // namespace prowl::test
