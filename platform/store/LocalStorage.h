#pragma once
// The browser's localStorage as the items of a WebStore (web build only).

#include "platform/store/WebStore.h"

namespace prowl {

class LocalStorage final : public ItemStorage {
  public:
    // nullopt when the page may not use localStorage (storage switched off, a sandboxed frame).
    std::optional<Items> itemsStartingWith(const std::string& prefix) const override;
    // False when the browser refuses the item (storage full or switched off).
    bool write(const std::string& name, const std::string& text) override;
};

}  // namespace prowl
