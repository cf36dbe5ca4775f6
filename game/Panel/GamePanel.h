#pragma once
// The HUD as the level flow sees it. The full HUD (level text, countdown group, buttons) is built on top of
// these operations; until then they keep the state the flow sets, so runs and tests can read it.
#include "engine/serialize/Fields.h"
#include "game/ProjectBase/Base/SingletonMono.h"

class GamePanel : public SingletonMono<GamePanel> {
public:
    static void Describe(engine::Fields<GamePanel>&) {}

    // Countdown group: shown in the last 3 s of an attempt.
    void ShowRest();
    void HideReset();
    // Shows the seconds left, rounded to a whole number.
    void UpdateResetNum(float time);
    void ShowSkipButton();
    void HideSkipButton();
    // The settings and shop buttons, hidden from "GameStart" until the level restarts or advances.
    void ShowSetAndShop();
    void HideSetAndShop();
    // "Level " + the level number.
    void UpdateText();

    bool resetShown = false;
    int resetNum = 0;
    bool skipShown = false;
    bool setAndShopShown = true;
    std::string levelText;

protected:
    void Start() override;
    void OnDestroy() override;
};
