/*
 * Reads are answered from values_, while changed_ collects what storage still lacks. save passes
 * changed_ to the backend's persist and empties it only on success. endOfFrame decides by
 * revision, flush by whether changed_ holds anything.
 */
#include "platform/store/WriteBehindStore.h"

namespace prowl {

WriteBehindStore::WriteBehindStore(DevLog& log) : log_(log), values_(log) {}

int WriteBehindStore::get(std::string_view key) const {
    return values_.get(key);
}

std::optional<int> WriteBehindStore::find(std::string_view key) const {
    return values_.find(key);
}

void WriteBehindStore::set(std::string_view key, int value) {
    const std::uint64_t before = values_.revision();
    values_.set(key, value);
    if (values_.revision() != before) changed_.insert_or_assign(std::string(key), value);
}

std::vector<std::pair<std::string, int>> WriteBehindStore::entries() const {
    return values_.entries();
}

void WriteBehindStore::flush() {
    if (!changed_.empty()) save();
}

void WriteBehindStore::endOfFrame() {
    if (values_.revision() != attemptedRevision_) save();
}

void WriteBehindStore::flushBeforeDestruction() noexcept {
    try {
        flush();
    } catch (...) {
        // Out of memory while shutting down: the values written at the last frame are what remains.
    }
}

void WriteBehindStore::loaded(std::string_view key, int value) {
    values_.set(key, value);
    // Load before the first set: a change still pending here would no longer be noticed by
    // endOfFrame, only by flush.
    attemptedRevision_ = values_.revision();
}

void WriteBehindStore::save() {
    // Noted before persist runs, so a write that fails or throws still counts as attempted and
    // endOfFrame waits for a new revision.
    attemptedRevision_ = values_.revision();
    const std::optional<std::string> failure = persist(changed_);
    if (!failure) {
        changed_.clear();
        failing_ = false;
        return;
    }
    // An empty failure also sets failing_, so later failures stay unlogged until a write succeeds.
    if (!failing_ && !failure->empty()) log_.write(*failure);
    failing_ = true;
}

}  // namespace prowl
