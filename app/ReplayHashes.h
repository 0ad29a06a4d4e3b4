#pragma once
// A replay run to its end in this process, as `prowl --headless --replay FILE --hash-every N
// --hash-dump F` runs it, with the lines it prints collected instead: the browser build's hook
// for the test that compares its hashes with the native build's, frame by frame.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prowl {

struct ReplayHashRequest {
    std::string_view replay;              // the replay file's text
    std::string_view buildId;             // this build's: a replay of another one is refused
    std::uint64_t every = 1;              // a "hash FRAME HEX" line every this many frames
    std::optional<std::uint64_t> dump{};  // the frame whose "hash-part" lines are added
    std::string contentDir{};             // empty: the default content folder
};

// The "hash" and "hash-part" lines of the run, each with its line break; or "error: ..." when
// the replay cannot be played. The run keeps its store in memory, and the process-wide values are
// those a new process starts with during the run and what they were again afterwards, so a page
// that runs this beside its own game goes on as it was.
std::string replayHashes(const ReplayHashRequest& request);

}  // namespace prowl
