/*
 * Plays clips through one AudioSource, found or added on the first sound and then kept in
 * audioSource, at the volume held in bkValue.
 */
#include "game/ProjectBase/Music/MusicMgr.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/ProjectBase/Res/ResMgr.h"
#include "game/UserData.h"

void MusicMgr::Play(const std::string& name) {
    if (auto* m = MusicMgr::GetInstance()) m->PlaySoundOneShot(name);
}

void MusicMgr::Start() {
    // Replaces whatever bkValue the scene supplied through Describe with the saved sound setting.
    bkValue = UserData::Instance().data.isSoundOn ? 1.0f : 0.0f;
}

void MusicMgr::PlaySoundOneShot(const std::string& name) {
    if (!audioSource) {
        audioSource = GetComponent<engine::AudioSource>();
        if (!audioSource) {
            auto* source = gameObject().AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
            audioSource = source;
        }
    }
    // ChangeSoundValue only stores bkValue; the source takes it over here, so a change takes
    // effect with the next sound.
    audioSource->volume = bkValue;
    // A missing clip plays nothing (the store logs it).
    audioSource->PlayOneShot(ResMgr::GetInstance()->Load<engine::AudioClip>("Music/" + name));
}
