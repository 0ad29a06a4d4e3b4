#pragma once
// The game's only persistent state: named 32-bit signed integers (levels reached, consent given).
// FileStore keeps them in a file on native builds, MemoryStore keeps them for tests and headless
// runs; every backend keeps the same promises, written on each function below.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace prowl {

class IntStore {
  public:
    static constexpr std::string_view kServiceName = "IntStore";  // as the engine names it
    virtual ~IntStore() = default;

    // The value stored under `key`, or 0 when there is none (or the key is invalid).
    virtual int get(std::string_view key) const = 0;
    // The value stored under `key`, or nullopt when there is none (a setting then reads as its default).
    virtual std::optional<int> find(std::string_view key) const = 0;
    // Stores `value` under `key` for every later get of this run; an invalid key is logged once and ignored.
    virtual void set(std::string_view key, int value) = 0;
    // Writes every value to persistent storage now; returns once the write is done or has failed.
    virtual void flush() = 0;
    // Called by the engine at the end of every frame: a change since the last write reaches storage now.
    virtual void endOfFrame() = 0;
    // A copy of every key and value, sorted by key (for the headless summary).
    virtual std::vector<std::pair<std::string, int>> entries() const = 0;
    // A count that moves whenever a value may have changed, so a reader may keep what it read
    // until it does; kNoRevision from a store that cannot tell, whose readers ask it every time.
    static constexpr std::uint64_t kNoRevision = std::numeric_limits<std::uint64_t>::max();
    virtual std::uint64_t revision() const { return kNoRevision; }

    // True for a key every backend can keep: non-empty printable ASCII without spaces or '='.
    static bool validKey(std::string_view key);
};

}  // namespace prowl
