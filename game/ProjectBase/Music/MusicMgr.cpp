#include "game/ProjectBase/Music/MusicMgr.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/UserData.h"

namespace {
std::map<std::string, std::shared_ptr<engine::AudioClip>>& Clips() {
    static std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
    return clips;
}
}  // namespace

std::shared_ptr<engine::AudioClip> MusicMgr::Clip(const std::string& name) {
    auto& clips = Clips();
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    std::shared_ptr<engine::AudioClip> clip;
    if (auto file = engine::Resources::Resolve("Music/" + name, {".wav", ".ogg"}))
        clip = engine::AudioClip::LoadFile(*file, name);
    if (!clip) engine::Log::Warning("MusicMgr: no sound \"Music/" + name + "\"");
    clips[name] = clip;  // a missing clip is not looked for again
    return clip;
}

void MusicMgr::Play(const std::string& name) {
    if (auto* m = MusicMgr::GetInstance()) m->PlaySoundOneShot(name);
}

void MusicMgr::Start() {
    bkValue = UserData::Instance().data.isSoundOn ? 1.0f : 0.0f;
}

void MusicMgr::PlaySoundOneShot(const std::string& name) {
    if (auto clip = Clip(name)) engine::Audio::PlayOneShot(*clip, bkValue);
}
