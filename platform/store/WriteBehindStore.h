#pragma once
// The cache every store with storage behind it keeps (the file on a desktop, localStorage in the
// browser): values live in memory for get and set, and what changed is written behind at the end of
// the frame that changed it, or at flush. A backend gives only persist().
//
// - persist gets the keys set since the last write that succeeded, with their values now, so a
//   backend can write those alone (one item each, or on top of what another game wrote meanwhile).
// - endOfFrame writes only when a value changed since the last attempt, so a storage that refuses
//   is asked again at the next change, not on every frame; flush retries any write still missing.
// - A refused write keeps every value in memory and logs one line until a write succeeds again.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/DevLog.h"
#include "platform/store/MemoryStore.h"

namespace prowl {

class WriteBehindStore : public IntStore {
  public:
    WriteBehindStore(const WriteBehindStore&) = delete;
    WriteBehindStore& operator=(const WriteBehindStore&) = delete;

    // The value under `key`, or 0.
    int get(std::string_view key) const override;
    // The value under `key`, or nullopt when there is none.
    std::optional<int> find(std::string_view key) const override;
    // Stores `value` in memory; it reaches storage at the next endOfFrame or flush.
    void set(std::string_view key, int value) override;
    // Writes now unless storage already holds every change; retries a write that failed.
    void flush() override;
    // Writes when something changed since the last attempt; otherwise costs nothing.
    void endOfFrame() override;
    // A copy of every key and value, sorted by key.
    std::vector<std::pair<std::string, int>> entries() const override;
    // Every value, loaded or set, goes through the cache in memory, whose count this is.
    std::uint64_t revision() const override { return values_.revision(); }

  protected:
    using Changes = std::map<std::string, int, std::less<>>;

    // `log` gets the lines about refused writes and must outlive the store.
    explicit WriteBehindStore(DevLog& log);
    // Writes `changes` to storage. Nothing when that worked; otherwise the line for the log (empty
    // when the backend has already said why it cannot write).
    virtual std::optional<std::string> persist(const Changes& changes) = 0;
    // For the backend's destructor (a base destructor cannot call persist): writes what the last
    // frame did not; out of memory, what the last frame wrote is what remains.
    void flushBeforeDestruction() noexcept;
    // While loading: storage already holds `value` under `key`, so it is no change.
    void loaded(std::string_view key, int value);
    DevLog& log() const { return log_; }

  private:
    void save();

    DevLog& log_;
    MemoryStore values_;
    Changes changed_;                      // set since the last write that succeeded
    std::uint64_t attemptedRevision_ = 0;  // the values the last write tried to store
    bool failing_ = false;                 // the last write failed and was logged
};

}  // namespace prowl
