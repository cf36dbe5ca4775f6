/*
 * Keeps the two switches, the saved record and the live sound and haptics state in step. Start
 * wires the handlers and hides the panel; Show copies the record into the toggles, and a toggle
 * that changes runs its handler, which writes the value back and saves it.
 */
#include "game/Panel/SettingPanel.h"

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"
#include "game/ProjectBase/Music/MusicMgr.h"
#include "game/UserData.h"

void SettingPanel::Start() {
    if (btnClose) btnClose->onClick.Add(engine::Bind(this, &SettingPanel::OnClose));
    if (toggleSound) toggleSound->onValueChanged.Add(engine::Bind(this, &SettingPanel::OnSoundToggle));
    if (toggleVib) toggleVib->onValueChanged.Add(engine::Bind(this, &SettingPanel::OnVibToggle));
    // Hidden after the handlers are added, so the panel waits for Show.
    gameObject().SetActive(false);
}

void SettingPanel::OnClose() {
    MusicMgr::Play("ButtonUI");
    Hide();
}

void SettingPanel::Show() {
    gameObject().SetActive(true);
    UpdateToggle();
    if (frame) engine::tween::Scale(*frame, 1.0f, 0.3f).From(1.5f).SetEase(engine::Ease::Linear);
}

void SettingPanel::Hide() {
    if (!frame) {
        gameObject().SetActive(false);
        return;
    }
    engine::Object* self = &gameObject();
    // The frame swells from 1.0 to 1.1 in 0.1 s and shrinks to 0 in 0.2 s; the object is switched
    // off after that, since doing it sooner would cut the motion short.
    engine::tween::NewSequence()
        .Append(engine::tween::Scale(*frame, 1.1f, 0.1f).From(1.0f).SetEase(engine::Ease::Linear))
        .Append(engine::tween::Scale(*frame, 0.0f, 0.2f).SetEase(engine::Ease::Linear))
        .AppendCallback([self] { self->SetActive(false); })
        .SetTarget(frame.get());
}

void SettingPanel::UpdateToggle() {
    const Data& d = UserData::Instance().data;
    // A shown state that changes reports the change like a tap, so the handlers run.
    if (toggleSound) toggleSound->SetIsOn(d.isSoundOn);
    if (toggleVib) toggleVib->SetIsOn(d.isVibOn);
}

void SettingPanel::OnSoundToggle(bool v) {
    engine::Log::Info(std::string("SettingPanel: sound ") + (v ? "on" : "off"));
    MusicMgr::Play("ButtonUI");  // at the volume before the change
    UserData::Instance().data.isSoundOn = v;
    UserData::Instance().WriteData();
    // The switch acts as a volume of 1 or 0.
    if (auto* m = MusicMgr::GetInstance()) m->bkValue = v ? 1.0f : 0.0f;
}

void SettingPanel::OnVibToggle(bool v) {
    if (v) engine::Haptics::MediumPulse();
    MusicMgr::Play("ButtonUI");
    UserData::Instance().data.isVibOn = v;
    engine::Haptics::SetEnabled(v);
    UserData::Instance().WriteData();
}
