#pragma once
// A sound source on an object: plays clips once at its volume, overlapping whatever already sounds.
#include "engine/audio/AudioAssets.h"
#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;  // 0..1
    // Plays `clip` whenever the source is enabled (when it is built, too).
    bool playOnAwake = true;
    bool mute = false;

    static void Describe(Fields<AudioSource>& f) {
        f.Add("clip", &AudioSource::clip)
            .Add("volume", &AudioSource::volume)
            .Add("playOnAwake", &AudioSource::playOnAwake)
            .Add("mute", &AudioSource::mute);
    }

    // Plays `clip` once at `volume`.
    void Play();
    // Plays `clip` once at `volume` × `volumeScale`; a missing clip plays nothing.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);

protected:
    void OnEnable() override;
};

}  // namespace engine
