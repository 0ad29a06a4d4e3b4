/*
 * Keeps one entry in playing_ for each source that has started or been stopped, and matches it to
 * a mixer voice once a frame. An entry outlives its voice: its presence, even with voice 0, tells
 * update() that playOnStart has had its turn. It goes when the source is switched off or
 * disappears, or on stopAll(). Event sounds come in through playOnce() and have no entry, so they
 * play out by themselves.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/engine/Scene.h"

namespace prowl {

AudioSystem::~AudioSystem() {
    stopAll();
}

void AudioSystem::stopAll() {
    for (const Playing& p : playing_) mixer_.stop(p.voice);
    playing_.clear();
}

void AudioSystem::step(Scene& scene) {
    Engine& engine = scene.engine();
    scene.each<AudioSource>([&](AudioSource& source) { update(source, find(source.handle()), engine); });
    // Sources whose objects went away this frame, or with the last scene.
    std::erase_if(playing_, [&](const Playing& p) {
        if (engine.registry().find(p.source)) return false;
        mixer_.stop(p.voice);
        return true;
    });
    events_.step(scene, *this);
    device_->update(mixer_, engine.clock().frameSeconds);
}

void AudioSystem::update(AudioSource& source, Playing* playing, Engine& engine) {
    // Taken before the active check, so a play() made while the source is off is dropped, not
    // saved for later.
    const AudioSource::Request request = source.takeRequest();
    if (!source.activeAndEnabled()) {
        // Switched off: silent, and a fresh start when switched on again.
        if (playing) {
            mixer_.stop(playing->voice);
            // Copied because `playing` points into the vector that erase_if is about to shift.
            const Handle gone = playing->source;
            std::erase_if(playing_, [&](const Playing& p) { return p.source == gone; });
        }
        return;
    }
    // A sound that has played to its end still has its entry, so playOnStart does not repeat it;
    // an explicit play() does.
    if (request == AudioSource::Request::Play ||
        (!playing && source.playOnStart && request != AudioSource::Request::Stop)) {
        start(source, playing, engine);
    } else if (request == AudioSource::Request::Stop) {
        if (playing) {
            mixer_.stop(playing->voice);
            playing->voice = 0;
        } else {
            // Stopped before it ever started: the empty entry keeps playOnStart from starting it
            // next frame.
            playing_.push_back({source.handle(), 0});
        }
    } else if (playing) {
        mixer_.setGain(playing->voice, source.mute ? 0.0f : source.volume);
    }
}

void AudioSystem::start(AudioSource& source, Playing* playing, Engine& engine) {
    const SoundRecipe* sound = soundOrSay(source.sound, source.describe(), engine);
    if (playing) mixer_.stop(playing->voice);  // first, so the new voice can take its place
    const VoiceId voice =
        sound ? mixer_.play(*sound, sound->bus, source.loop, source.mute ? 0.0f : source.volume) : 0;
    if (voice) note(sound->id, source.describe(), engine);
    // Recorded even when no voice was had, so an unknown id or a full mixer is not tried again
    // every frame.
    if (playing)
        playing->voice = voice;
    else
        playing_.push_back({source.handle(), voice});
}

VoiceId AudioSystem::playOnce(std::string_view id, float gain, std::string_view event, Engine& engine) {
    const SoundRecipe* sound = soundOrSay(id, event, engine);
    const VoiceId voice = sound ? mixer_.play(*sound, sound->bus, false, gain) : 0;
    if (voice) note(sound->id, event, engine);
    return voice;
}

const SoundRecipe* AudioSystem::soundOrSay(std::string_view id, std::string_view who, Engine& engine) {
    const SoundRecipe* sound = findSound(id);
    // emplace() reports true only for an id's first insertion, so later callers with the same id
    // add no line.
    if (!sound && unknownSounds_.emplace(id).second)
        engine.log().write(std::string(who) + ": no sound \"" + std::string(id) + "\"; it stays silent");
    return sound;
}

void AudioSystem::note(std::string_view sound, std::string_view event, const Engine& engine) {
    // A full log hands its oldest entry's strings on to the new one, room and all.
    PlayedSound entry;
    if (played_.size() == kPlayLogSize) {
        entry = std::move(played_.front());
        played_.pop_front();
    }
    entry.frame = engine.clock().frame;
    entry.sound.assign(sound);
    entry.event.assign(event);
    played_.push_back(std::move(entry));
}

AudioSystem::Playing* AudioSystem::find(Handle source) {
    auto it =
        std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.source == source; });
    // Points into playing_, so it holds only until an entry is added or erased.
    return it == playing_.end() ? nullptr : &*it;
}

VoiceId AudioSystem::voiceOf(const AudioSource& source) const {
    // The entry may hold the id of a voice that has ended, so the mixer is asked before it is
    // handed out.
    for (const Playing& p : playing_)
        if (p.source == source.handle()) return mixer_.playing(p.voice) ? p.voice : 0;
    return 0;
}

}  // namespace prowl
