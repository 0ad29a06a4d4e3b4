#pragma once
// The developer log: one sink of plain lines, no level and no format. The game writes a few lines
// (a prey's "run=true" on every frame, " Enemy Caught" at each catch); the engine writes a line for
// each call that a content fault stopped. Hosts attach writers (standard error, a file); tests attach
// a capture.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace prowl {

class DevLog {
  public:
    using Writer = std::function<void(std::string_view line)>;

    // Appends one line. Cheap when no writer is attached: only the count moves.
    void write(std::string_view line);
    // Adds a writer that sees every later line; returns an id for removeWriter.
    int addWriter(Writer writer);
    void removeWriter(int id);
    // Total lines written since the process started or since resetCount.
    std::uint64_t lineCount() const { return count_; }
    void resetCount() { count_ = 0; }

  private:
    struct Entry {
        int id;
        Writer writer;
    };
    std::vector<Entry> writers_;
    std::uint64_t count_ = 0;
    int nextId_ = 1;
};

// Keeps every line written while it lives; for tests and the headless summary.
class LogCapture {
  public:
    explicit LogCapture(DevLog& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Number of captured lines equal to `line`.
    std::size_t count(std::string_view line) const;
    // Number of captured lines containing `part`.
    std::size_t countContaining(std::string_view part) const;
    void clear() { lines_.clear(); }

  private:
    DevLog& log_;
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace prowl
