#pragma once
// Short sounds played once, overlapping, at full or zero volume. Clips are "Music/" + name.
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/serialize/Fields.h"
#include "game/ProjectBase/Base/SingletonMono.h"

class MusicMgr : public SingletonMono<MusicMgr> {
public:
    static void Describe(engine::Fields<MusicMgr>& f) { f.Add("bkValue", &MusicMgr::bkValue); }

    void PlaySoundOneShot(const std::string& name);
    void ChangeSoundValue(bool isValueOn) { bkValue = isValueOn ? 1.0f : 0.0f; }

    engine::Ref<engine::AudioSource> audioSource;
    float bkValue = 1;
    engine::Ref<engine::Object> soundObj;

    // Plays through the scene's MusicMgr when there is one.
    static void Play(const std::string& name);

protected:
    void Start() override;
};
