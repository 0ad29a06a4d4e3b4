#pragma once
// A sound on an object: a sound id ("ambience/savanna", "lion/roar"; Sounds.h lists them), looping
// or not, a volume and a mute flag. It plays while its object is active: from its beginning when
// the object first is (if playOnStart), or when play() asks. A muted source keeps playing
// silently, so unmuting brings it back where it is. The AudioSystem does the playing.

#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"

namespace prowl {

class AudioSource : public Component {
  public:
    static constexpr std::string_view kClassName = "AudioSource";
    std::string sound;
    bool loop = true;
    bool playOnStart = true;
    float volume = 1.0f;  // 0..1
    bool mute = false;

    // Plays the sound from its beginning at the end of this frame, again if it is playing.
    void play() { request_ = Request::Play; }
    // Silences it at the end of this frame until play() is called.
    void stop() { request_ = Request::Stop; }

    enum class Request { None, Play, Stop };
    // The request since the last audio step, cleared as it is read (by the AudioSystem).
    Request takeRequest() { return std::exchange(request_, Request::None); }

  private:
    Request request_ = Request::None;
};

void registerAudioClasses(ClassRegistry& classes);

}  // namespace prowl
