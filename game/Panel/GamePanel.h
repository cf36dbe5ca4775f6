#pragma once
// The in-game HUD: level number, last-seconds countdown, restart / settings / shop buttons and the rewarded
// skip offer with its delayed cancel. Also takes the cross-promotion daily reward into the money.
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ProjectBase/Base/SingletonMono.h"

class GamePanel : public SingletonMono<GamePanel> {
public:
    static void Describe(engine::Fields<GamePanel>& f) {
        f.Add("txtLevel", &GamePanel::txtLevel)
            .Add("reset", &GamePanel::reset)
            .Add("txtResetNum", &GamePanel::txtResetNum)
            .Add("btnRestart", &GamePanel::btnRestart)
            .Add("btnSet", &GamePanel::btnSet)
            .Add("btnShop", &GamePanel::btnShop)
            .Add("btnSkip", &GamePanel::btnSkip)
            .Add("btnCancel", &GamePanel::btnCancel);
    }

    // Countdown group: shown in the last 3 s of an attempt.
    void ShowRest();
    void HideReset();
    // Shows the seconds left, rounded to a whole number.
    void UpdateResetNum(float time);
    void ShowSkipButton();
    void HideSkipButton();
    void DelayShowCancelBtn();
    // The settings and shop buttons, hidden from "GameStart" until the level restarts or advances.
    void ShowSetAndShop();
    void HideSetAndShop();
    // "Level " + the level number.
    void UpdateText();

    // The cross-promotion reward: each claimed item's amount text is added to the money, in order; the
    // record is written once after the list so a claimed daily reward survives the app ending. A text that
    // is not a whole number is skipped with a warning.
    static void OnGetReward(const std::vector<std::string>& itemRewardNums);

    engine::Ref<engine::ui::Text> txtLevel;
    engine::Ref<engine::Object> reset;
    engine::Ref<engine::ui::Text> txtResetNum;
    engine::Ref<engine::ui::Button> btnRestart;
    engine::Ref<engine::ui::Button> btnSet;
    engine::Ref<engine::ui::Button> btnShop;
    engine::Ref<engine::ui::Button> btnSkip;
    engine::Ref<engine::ui::Button> btnCancel;

    // What the HUD shows, readable without the scene objects.
    bool resetShown = false;
    int resetNum = 0;
    bool skipShown = false;
    bool setAndShopShown = true;
    std::string levelText;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnRestart();
    void OnSet();
    void OnShop();
    void OnSkip();
    void OnCancel();
    static void SetShown(const engine::Ref<engine::ui::Button>& b, bool on);
};
