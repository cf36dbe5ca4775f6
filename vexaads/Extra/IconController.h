#pragma once
// The icon ad's coin reward. A slider fills over 100 s of game time; when it is full a spinning glow and a
// close-style button appear and a reward is claimable. The icon ad's next tap opens the reward panel; its
// button pays the amount into the current level's collected coins (100 for the first claim, 100 more for
// each later one, at most 800) and restarts the timer. Main thread only.
#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace VexaAds {

class IconController : public engine::Component {
public:
    static void Describe(engine::Fields<IconController>& f);

    engine::Ref<engine::ui::Image> showImage;
    engine::Ref<engine::Object> counter;
    engine::Ref<engine::ui::Button> fakeCloseButton;
    engine::Ref<engine::ui::Slider> cashGetTimerDisplay;
    engine::Ref<engine::Object> awardPanelGObj;
    bool canReceiveAward = false;  // not a scene field

    // What the next claim pays.
    int CurrentShouldReceiveMoney() const { return RewardFor(_currentReceiveIndex); }
    // Shows the panel with the amount of the next claim.
    void OpenRewardPanel();
    // Pays a claimable reward, if any, then restarts the timer. Throws, before anything changes, when a
    // reward is claimable and the game manager is missing.
    void ResetTimer();
    void ContinueActiveTimer() { _canTimer = true; }
    void StopAndRefreshTimer();

    float currentTimer() const { return _currentTimer; }
    int currentReceiveIndex() const { return _currentReceiveIndex; }

    static constexpr float TimerDuration = 100.0f;
    static constexpr int MaxMoneyPer = 800;
    static constexpr int BasicMoney = 100;

    static constexpr const char* kRewardNumPath = "RewardPanel/CenterContent/RewardNum";
    static constexpr const char* kChanceValuePath = "VexaIcon/Counter/ChanceValue";

protected:
    void Start() override;
    void Update() override { UpdateTimerDisplay(); }

private:
    void UpdateTimerDisplay();
    void TimerComplete();
    // The reward panel's button.
    void Claim();
    void ShowClaimable(bool shown);
    static int RewardFor(int index);

    float _currentTimer = 0;
    bool _canTimer = true;
    int _currentReceiveIndex = 0;
    engine::TweenHandle spin_;
};

}  // namespace VexaAds
