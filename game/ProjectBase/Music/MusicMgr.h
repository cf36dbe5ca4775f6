#pragma once
// Short sounds played once, overlapping, at full or zero volume. Clips are "Music/" + name.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/serialize/Fields.h"
#include "game/ProjectBase/Base/SingletonMono.h"

class MusicMgr : public SingletonMono<MusicMgr> {
public:
    static void Describe(engine::Fields<MusicMgr>& f) { f.Add("bkValue", &MusicMgr::bkValue); }

    void PlaySoundOneShot(const std::string& name);
    void ChangeSoundValue(bool isValueOn) { bkValue = isValueOn ? 1.0f : 0.0f; }

    float bkValue = 1;

    // The clip "Music/" + name, loaded once; nullptr (logged once) when missing or unreadable.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name);
    // Plays through the scene's MusicMgr when there is one.
    static void Play(const std::string& name);

protected:
    void Start() override;
};
