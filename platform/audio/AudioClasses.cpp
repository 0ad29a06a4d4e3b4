#include "platform/audio/AudioSource.h"

namespace prowl {

void registerAudioClasses(ClassRegistry& classes) {
    classes.add<AudioSource>()
        .field("sound", &AudioSource::sound)
        .field("loop", &AudioSource::loop)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("volume", &AudioSource::volume)
        .field("mute", &AudioSource::mute);
}

}  // namespace prowl
