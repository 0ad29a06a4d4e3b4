#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/engine/Scene.h"

namespace prowl {

AudioSystem::~AudioSystem() {
    stopAll();
}

void AudioSystem::setDevice(AudioDevice& device) {
    stopAll();
    device_ = &device;
}

void AudioSystem::stopAll() {
    for (const Playing& p : playing_) device_->stop(p.voice);
    playing_.clear();
}

void AudioSystem::step(Scene& scene) {
    Engine& engine = scene.engine();
    scene.each<AudioSource>([&](AudioSource& source) { update(source, find(source.handle()), engine); });
    // Sources whose objects went away this frame, or with the last scene.
    std::erase_if(playing_, [&](const Playing& p) {
        if (engine.registry().find(p.source)) return false;
        device_->stop(p.voice);
        return true;
    });
    device_->update(static_cast<float>(engine.clock().frameSeconds));
}

void AudioSystem::update(AudioSource& source, Playing* playing, Engine& engine) {
    const AudioSource::Request request = source.takeRequest();
    if (!source.activeAndEnabled()) {
        // Switched off: silent, and a fresh start when switched on again.
        if (playing) {
            device_->stop(playing->voice);
            const Handle gone = playing->source;
            std::erase_if(playing_, [&](const Playing& p) { return p.source == gone; });
        }
        return;
    }
    if (request == AudioSource::Request::Play ||
        (!playing && source.playOnStart && request != AudioSource::Request::Stop)) {
        start(source, playing, engine);
    } else if (request == AudioSource::Request::Stop) {
        if (playing) {
            device_->stop(playing->voice);
            playing->voice = 0;
        } else {
            playing_.push_back({source.handle(), 0});
        }
    } else if (playing) {
        device_->setGain(playing->voice, source.mute ? 0.0f : source.volume);
    }
}

void AudioSystem::start(AudioSource& source, Playing* playing, Engine& engine) {
    const SoundSpec* sound = findSound(source.sound);
    if (!sound && unknownSounds_.insert(source.sound).second)
        engine.log().write(source.describe() + ": no sound \"" + source.sound + "\"; it stays silent");
    if (playing) device_->stop(playing->voice);  // first, so the new voice can take its place
    const VoiceId voice = sound ? device_->play(*sound, source.loop, source.mute ? 0.0f : source.volume) : 0;
    if (playing)
        playing->voice = voice;
    else
        playing_.push_back({source.handle(), voice});
}

AudioSystem::Playing* AudioSystem::find(Handle source) {
    auto it =
        std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.source == source; });
    return it == playing_.end() ? nullptr : &*it;
}

VoiceId AudioSystem::voiceOf(const AudioSource& source) const {
    for (const Playing& p : playing_)
        if (p.source == source.handle()) return device_->playing(p.voice) ? p.voice : 0;
    return 0;
}

}  // namespace prowl
