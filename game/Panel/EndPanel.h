#pragma once
// The win panel: shows the level reward, pays it once (or five times after a rewarded ad), flies coins to
// the money counter and then moves the game to the next level.
#include <string>

#include "engine/serialize/Fields.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Panel/PanelFx.h"
#include "game/ProjectBase/Base/SingletonMono.h"

class EndPanel : public SingletonMono<EndPanel> {
public:
    static void Describe(engine::Fields<EndPanel>& f) {
        f.Add("frame", &EndPanel::frame)
            .Add("winFX", &EndPanel::winFX)
            .Add("bgLight", &EndPanel::bgLight)
            .Add("icon", &EndPanel::icon)
            .Add("nowMoney", &EndPanel::nowMoney)
            .Add("rewardMoney", &EndPanel::rewardMoney)
            .Add("btnClaim", &EndPanel::btnClaim)
            .Add("btnAds", &EndPanel::btnAds);
    }

    void Show();
    void Hide();
    void UpdateMoney();
    void DelayNext();
    // The buttons' operations.
    void Claim();
    void FiveTimes();
    void FiveTimesReward();

    // The level reward's random base, 10..13 (both included).
    static int RandomBase();

    engine::Ref<engine::Transform> frame;
    engine::Ref<engine::Object> winFX;
    engine::Ref<engine::Transform> bgLight;
    engine::Ref<engine::Transform> icon;
    engine::Ref<engine::ui::Text> nowMoney;
    engine::Ref<engine::ui::Text> rewardMoney;
    engine::Ref<engine::ui::Button> btnClaim;
    engine::Ref<engine::ui::Button> btnAds;
    int reward = 0;
    bool isClick = false;
    panelfx::Images childImages;

    int showCount = 0;
    bool shown = false;

protected:
    void Start() override;
    void Update() override;

private:
    void Pay(int amount);
    void FlyCoins();
};
