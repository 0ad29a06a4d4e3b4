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

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/DevLog.h"
#include "platform/store/MemoryStore.h"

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

class WebStore : public IntStore {
  public:
    static constexpr std::string_view kPrefix = "prowl:";

    // Reads the items under `prefix` now; `log` gets the lines about odd items and refused writes
    // and must outlive the store.
    WebStore(DevLog& log, std::unique_ptr<ItemStorage> items, std::string prefix = std::string(kPrefix));
    // Writes what endOfFrame has not written yet.
    ~WebStore() override;
    WebStore(const WebStore&) = delete;
    WebStore& operator=(const WebStore&) = delete;

    // The value under `key`, or 0.
    int get(std::string_view key) const override;
    std::optional<int> find(std::string_view key) const override;
    // Stores `value` in memory; it reaches the browser at the next endOfFrame or flush.
    void set(std::string_view key, int value) override;
    // Writes every value the browser does not hold yet; retries a write that was refused.
    void flush() override;
    // Writes when something changed since the last attempt; otherwise costs nothing.
    void endOfFrame() override;
    // A copy of every key and value, sorted by key.
    std::vector<std::pair<std::string, int>> entries() const override;

  private:
    void load();
    void save();

    DevLog& log_;
    std::unique_ptr<ItemStorage> items_;
    std::string prefix_;
    MemoryStore values_;
    std::map<std::string, int, std::less<>> written_;  // what the browser holds, as far as we know
    std::uint64_t writtenRevision_ = 0;
    std::uint64_t attemptedRevision_ = 0;
    bool failing_ = false;  // the last write was refused and was logged
};

}  // namespace prowl
