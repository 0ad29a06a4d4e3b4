// The default sound device of a build without OpenAL (the headless build): there is none.

#include "platform/audio/AudioDevice.h"

namespace prowl {

std::unique_ptr<AudioDevice> openDefaultAudioDevice(DevLog& log) {
    log.write("sound: this build has no sound device; the game plays silently");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace prowl
