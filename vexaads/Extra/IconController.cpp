/*
 * Runs a repeating cycle of filling, claimable and paid. Update adds frame time until the slider
 * is full, TimerComplete stops the clock and sets canReceiveAward, and the panel's button calls
 * Claim, which pays through ResetTimer and starts the next round. ResetTimer clears
 * canReceiveAward as it pays, so a full slider pays once however often the button is pressed.
 */
#include "vexaads/Extra/IconController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"
#include "game/Game/GameManager.h"

namespace VexaAds {

namespace {

engine::ui::Text* TextAt(engine::Object* root, const char* path) {
    if (root == nullptr) return nullptr;
    engine::Transform* t = root->transform().Find(path);
    return t != nullptr ? t->gameObject().GetComponent<engine::ui::Text>() : nullptr;
}

void SetShown(engine::Component* c, bool shown) {
    if (c != nullptr) c->gameObject().SetActive(shown);
}

}  // namespace

void IconController::Describe(engine::Fields<IconController>& f) {
    f.Add("showImage", &IconController::showImage)
        .Add("counter", &IconController::counter)
        .Add("fakeCloseButton", &IconController::fakeCloseButton)
        .Add("cashGetTimerDisplay", &IconController::cashGetTimerDisplay)
        .Add("awardPanelGObj", &IconController::awardPanelGObj);
}

// Index 0 gives 100, 1 gives 200 and 7 gives 800; from 8 on the early return answers, which also
// keeps the multiplication from overflowing. A negative index gives 100.
int IconController::RewardFor(int index) {
    // Capped before multiplying: the index only grows.
    if (index >= MaxMoneyPer / BasicMoney) return MaxMoneyPer;
    return std::clamp(BasicMoney * (std::max(index, 0) + 1), BasicMoney, MaxMoneyPer);
}

void IconController::Start() {
    // Only an active panel's button is found: the scene hides the panel after this start.
    engine::ui::Button* claim =
        awardPanelGObj ? awardPanelGObj->GetComponentInChildren<engine::ui::Button>() : nullptr;
    if (claim != nullptr) {
        // The listener looks the controller up through its Ref on every click, as the button may
        // outlive it.
        claim->onClick.Add([self = engine::Ref<IconController>(this)] {
            if (IconController* me = self.get()) me->Claim();
        });
    } else {
        engine::Log::Error("IconController: the reward panel has no active button");
    }
    ShowClaimable(false);
    ResetTimer();
    if (engine::ui::Image* glow = showImage.get()) {
        spin_ = engine::tween::Rotate(glow->transform(), engine::Vec3{0, 0, 360}, 2.0f,
                                      engine::RotateMode::FastBeyond360)
                    .Loops(-1, engine::LoopType::Restart);
    }
}

void IconController::ShowClaimable(bool shown) {
    SetShown(fakeCloseButton.get(), shown);
    SetShown(showImage.get(), shown);
}

void IconController::UpdateTimerDisplay() {
    if (!_canTimer) return;
    _currentTimer += engine::Time::deltaTime();
    float value = std::clamp(_currentTimer / TimerDuration, 0.0f, 1.0f);
    if (engine::ui::Slider* slider = cashGetTimerDisplay.get()) {
        slider->SetValue(value);
        // The slider's own value is read back and decides completion. Without a slider the
        // computed share does, 25 s giving 0.25, so the timer still completes.
        value = slider->value();
    }
    if (value >= 1.0f) TimerComplete();
}

void IconController::TimerComplete() {
    // Stops the clock, or every later frame would complete it again.
    _canTimer = false;
    canReceiveAward = true;
    ShowClaimable(true);
}

void IconController::OpenRewardPanel() {
    engine::Object* panel = awardPanelGObj.get();
    if (panel == nullptr) {
        engine::Log::Error("IconController: no reward panel to open");
        return;
    }
    // The amount is written before the panel is shown. If the text is missing, the panel opens all
    // the same.
    if (engine::ui::Text* amount = TextAt(panel, kRewardNumPath)) {
        amount->SetText(std::to_string(CurrentShouldReceiveMoney()));
    } else {
        engine::Log::Error(std::string("IconController: the reward panel has no text at ") + kRewardNumPath);
    }
    panel->SetActive(true);
}

void IconController::ResetTimer() {
    if (canReceiveAward) {
        GameManager* gm = GameManager::GetInstance();
        if (gm == nullptr) throw std::runtime_error("IconController: no GameManager to pay the reward into");
        // Taken before the index moves on, so the payment equals the amount OpenRewardPanel
        // showed. The first claim pays 100 and then displays " +200" as the next chance.
        int reward = RewardFor(_currentReceiveIndex);
        canReceiveAward = false;
        ++_currentReceiveIndex;
        gm->collectCoinNum += reward;
        if (engine::ui::Text* next = TextAt(&gameObject(), kChanceValuePath)) {
            next->SetText(" +" + std::to_string(RewardFor(_currentReceiveIndex)));
        } else {
            engine::Log::Error(std::string("IconController: no text at ") + kChanceValuePath);
        }
    }
    _currentTimer = 0;
    if (engine::ui::Slider* slider = cashGetTimerDisplay.get()) slider->SetValue(0);
    canReceiveAward = false;
    ShowClaimable(false);
    _canTimer = true;
}

// Going through ResetTimer means a claimable reward is paid here too, and the clock is running
// again afterwards. If ResetTimer throws, the clock stays stopped.
void IconController::StopAndRefreshTimer() {
    _canTimer = false;
    ResetTimer();
}

void IconController::Claim() {
    auto hidePanel = [panel = awardPanelGObj] {
        if (engine::Object* p = panel.get()) p->SetActive(false);
    };
    // The panel closes on both paths. After an exception for a missing game manager the reward is
    // still claimable, so it can be claimed later.
    try {
        ResetTimer();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        hidePanel();
        throw;
    }
    hidePanel();
}

}  // namespace VexaAds
