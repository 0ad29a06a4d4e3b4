#pragma once
// A writer process killed with SIGKILL at a chosen moment (no destructor, no flush), for the tests
// of what a save file holds after a crash.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/engine/DevLog.h"
#include "platform/store/FileStore.h"

namespace prowl::test {

// What a killed writer had done.
struct KilledWriter {
    bool finishedOne = false;  // it finished a frame before the kill
    int lastFinished = 0;      // the last frame it said it finished
};

// Sends `frame` down `acks` once the frame has reached the file; ends the writer if nobody reads.
inline void acknowledge(int acks, int frame) {
    if (::write(acks, &frame, sizeof frame) != sizeof frame) ::_exit(1);
}

// The writer of a game's frames until it is killed: a FileStore at `path` that on each frame
// stores the frame's number under every one of `keys`, ends the frame, then acknowledges it. It
// goes on from the frame the file holds under the first key, and gives up after `maxFrames` should
// nobody kill it.
template <class Keys>
[[noreturn]] void writeFramesUntilKilled(const std::filesystem::path& path, const Keys& keys, int maxFrames,
                                         int acks) {
    DevLog log;
    FileStore store(log, path);
    int frame = store.get(*std::begin(keys));
    for (int i = 0; i < maxFrames; ++i) {
        ++frame;
        for (const auto& key : keys) store.set(key, frame);
        store.endOfFrame();
        acknowledge(acks, frame);
    }
    ::_exit(0);
}

// Forks a writer that runs `write(acks)`, which must end in _exit and acknowledge() each frame it
// finishes; once the first frame is in, kills it `microseconds` later and reads what it finished.
template <class Write>
KilledWriter killWriterAfter(Write write, int microseconds) {
    KilledWriter killed;
    int acks[2];
    if (::pipe(acks) != 0) return killed;
    const pid_t writer = ::fork();
    if (writer < 0) return killed;
    if (writer == 0) {
        ::close(acks[0]);
        write(acks[1]);
    }
    ::close(acks[1]);
    int frame = 0;
    killed.finishedOne = ::read(acks[0], &frame, sizeof frame) == sizeof frame;
    killed.lastFinished = frame;
    ::usleep(static_cast<useconds_t>(microseconds));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    while (::read(acks[0], &frame, sizeof frame) == sizeof frame)
        killed.lastFinished = std::max(killed.lastFinished, frame);
    ::close(acks[0]);
    return killed;
}

}  // namespace prowl::test
