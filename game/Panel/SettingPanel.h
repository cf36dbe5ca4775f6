#pragma once
// Sound and vibration switches: saved in the record and applied to the sounds and the haptics switch.
#include "engine/object/Transform.h"
#include "engine/serialize/Fields.h"
#include "game/ProjectBase/Base/SingletonMono.h"

class SettingPanel : public SingletonMono<SettingPanel> {
public:
    static void Describe(engine::Fields<SettingPanel>& f) {
        f.Add("frame", &SettingPanel::frame)
            .Add("soundToggleOn", &SettingPanel::soundToggleOn)
            .Add("vibToggleOn", &SettingPanel::vibToggleOn);
    }

    void Show();
    void Hide();
    void UpdateToggle();
    // A toggle's change report (a tap, or a shown state set from the record that differs).
    void OnSoundToggle(bool v);
    void OnVibToggle(bool v);
    // Sets a toggle's shown state as a tap would: the handler runs when the state changes.
    void SetSoundToggle(bool v);
    void SetVibToggle(bool v);

    engine::Ref<engine::Transform> frame;
    bool soundToggleOn = true;
    bool vibToggleOn = true;

protected:
    void Start() override;
};
