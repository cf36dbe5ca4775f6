#pragma once
// Sound and vibration switches: saved in the record and applied to the sounds and the haptics switch.
#include "engine/object/Transform.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Selectable.h"
#include "game/ProjectBase/Base/SingletonMono.h"

class SettingPanel : public SingletonMono<SettingPanel> {
public:
    static void Describe(engine::Fields<SettingPanel>& f) {
        f.Add("frame", &SettingPanel::frame)
            .Add("toggleSound", &SettingPanel::toggleSound)
            .Add("toggleVib", &SettingPanel::toggleVib)
            .Add("btnClose", &SettingPanel::btnClose);
    }

    void Show();
    void Hide();
    void UpdateToggle();
    // The toggles' change reports (a tap, or a shown state set from the record that differs).
    void OnSoundToggle(bool v);
    void OnVibToggle(bool v);
    void OnClose();

    engine::Ref<engine::Transform> frame;
    engine::Ref<engine::ui::Toggle> toggleSound;
    engine::Ref<engine::ui::Toggle> toggleVib;
    engine::Ref<engine::ui::Button> btnClose;

protected:
    void Start() override;
};
