#pragma once
// The store in the browser: one localStorage item per key, named "prowl:<key>" and holding the
// value in decimal ("prowl:GDPR" = "1"), so a player's progress survives a reload and a closed tab.
//
// - Reading happens once, in the constructor: every item under the prefix. An item whose name is
//   not a valid key or whose text is not a decimal int32 (edited by hand, written by something
//   else) is logged once and reads as absent; it stays where it is until the game sets that key.
// - Writing puts only the items whose value changed since they were last written. A browser that
//   refuses (storage full, storage switched off for the site) keeps values in memory for this
//   visit, logs one line until a write succeeds again, and the next change tries again.
//
// The items themselves live behind ItemStorage, so the rules above run the same in native tests.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/DevLog.h"
#include "platform/store/WriteBehindStore.h"

namespace prowl {

// Named text items, as the browser's localStorage holds them.
class ItemStorage {
  public:
    using Items = std::vector<std::pair<std::string, std::string>>;
    virtual ~ItemStorage() = default;
    // Every item whose name starts with `prefix`, or nullopt when the storage cannot be read.
    virtual std::optional<Items> itemsStartingWith(const std::string& prefix) const = 0;
    // Writes one item; false when the storage refused it.
    virtual bool write(const std::string& name, const std::string& text) = 0;
};

class WebStore final : public WriteBehindStore {
  public:
    static constexpr std::string_view kPrefix = "prowl:";

    // Reads the items under `prefix` now; `log` gets the lines about odd items and refused writes
    // and must outlive the store.
    WebStore(DevLog& log, std::unique_ptr<ItemStorage> items, std::string prefix = std::string(kPrefix));
    // Writes what endOfFrame has not written yet.
    ~WebStore() override;

  private:
    void load();
    // One item per changed key.
    std::optional<std::string> persist(const Changes& changes) override;

    std::unique_ptr<ItemStorage> items_;
    std::string prefix_;
};

}  // namespace prowl
