/*
 * Registers the audio components and ties field names to their members. AudioListener gets none:
 * the clip cues need just its object's position to work out loudness.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/EventSounds.h"

namespace prowl {

void registerAudioClasses(ClassRegistry& classes) {
    classes.add<AudioSource>()
        .field("sound", &AudioSource::sound)
        .field("loop", &AudioSource::loop)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("volume", &AudioSource::volume)
        .field("mute", &AudioSource::mute);
    classes.add<AudioListener>();
    classes.add<PanelSound>().field("sound", &PanelSound::sound).field("volume", &PanelSound::volume);
}

}  // namespace prowl
