#pragma once
// The store without storage: values live as long as the object. Used by tests, by headless runs
// without a file, and by FileStore as its in-memory copy.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/engine/DevLog.h"
#include "platform/store/IntStore.h"

namespace prowl {

class MemoryStore : public IntStore {
  public:
    // `log` receives one line per distinct invalid key and must outlive the store.
    explicit MemoryStore(DevLog& log);
    // A store whose lines about invalid keys go to a log of its own (tests that need no log).
    MemoryStore() : log_(&ownLog_) {}
    MemoryStore(const MemoryStore&) = delete;
    MemoryStore& operator=(const MemoryStore&) = delete;

    // The value under `key`, or 0.
    int get(std::string_view key) const override;
    std::optional<int> find(std::string_view key) const override;
    // Stores `value`; setting the value a key already has is not a change.
    void set(std::string_view key, int value) override;
    // Nothing to write: memory is all there is.
    void flush() override {}
    // Nothing to write: memory is all there is.
    void endOfFrame() override {}
    // A copy of every key and value, sorted by key.
    std::vector<std::pair<std::string, int>> entries() const override;

    // Counts the sets that changed something since construction; a backend that writes compares
    // it with the count it last wrote.
    std::uint64_t revision() const override { return revision_; }

  private:
    // True when `key` is valid; otherwise logs it the first time it is seen.
    bool accept(std::string_view key) const;

    DevLog ownLog_;  // used only when no log is given
    DevLog* log_;
    std::map<std::string, int, std::less<>> values_;
    std::uint64_t revision_ = 0;
    mutable std::set<std::string, std::less<>> rejected_;
};

}  // namespace prowl
