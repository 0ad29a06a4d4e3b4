#pragma once
// A sound on an object: a sound id ("ambience/savanna", "lion/roar"), looping or not, a volume and
// a mute flag. A muted source keeps playing silently, so unmuting brings it back where it is.

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"

namespace prowl {

class AudioSource : public Component {
public:
    static constexpr std::string_view kClassName = "AudioSource";
    std::string sound;
    bool loop = true;
    bool playOnStart = true;
    float volume = 1.0f;
    bool mute = false;
};

void registerAudioClasses(ClassRegistry& classes);

}  // namespace prowl
