/*
 * Every play ends in the PlayOneShot that takes a reference, where mute and volume are applied;
 * the pointer forms turn a null clip into a warning.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"

namespace engine {

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("AudioSource on '" + name() + "': no clip to play");
        return;
    }
    PlayOneShot(*clip, 1);
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) {
        Log::Warning("AudioSource on '" + name() + "': PlayOneShot without a clip");
        return;
    }
    PlayOneShot(*c, volumeScale);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    // Mute drops new plays; it does not stop ones already sounding.
    if (mute) return;
    Audio::PlayOneShot(c, volume * volumeScale);
}

}  // namespace engine
