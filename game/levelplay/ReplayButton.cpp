/*
 * Each press looks the saver up afresh and ends in one log line and one label text, replacing what
 * an earlier press showed.
 */
#include "game/levelplay/ReplayButton.h"

#include "platform/engine/Engine.h"
#include "platform/services/ReplaySaver.h"

namespace prowl::game {

void ReplayButton::Save() {
    ReplaySaver* saver = engine().findService<ReplaySaver>();
    if (!saver) {
        engine().log().write("replay: this run keeps no replay to save");
        label->text = "NO REPLAY";
        return;
    }
    std::string failure;
    const std::string where = saver->saveReplay(failure);
    // An empty result alone decides that the save failed; `failure` only supplies the log's
    // reason.
    if (where.empty()) {
        engine().log().write("replay: could not save the replay: " + failure);
        label->text = "NO REPLAY";
        return;
    }
    engine().log().write("replay: saved as " + where);
    label->text = "SAVED";
}

}  // namespace prowl::game
