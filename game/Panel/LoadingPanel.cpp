/*
 * Moves the pencil and fills the bar in a timed coroutine, then drives the car out by tween and,
 * half a second later, calls DelayStart to swap the intro for the game. Finish takes the short way
 * to DelayStart, and finished_ lets that swap happen once.
 */
#include "game/Panel/LoadingPanel.h"

#include <string>

#include "engine/core/Math.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/Panel/GamePanel.h"

void LoadingPanel::Start() {
    StartCoroutine(Loading());
}

engine::Routine LoadingPanel::Loading() {
    // From a waitTime of 0, steps of 0.03 give about 100 passes, which at 0.01 each just fill an
    // empty bar.
    while (waitTime < 3) {
        if (pencil) {
            auto* rt = pencil->rectTransform();
            engine::Vec2 p = rt->anchoredPosition();
            rt->SetAnchoredPosition({p.x + 5, p.y});
        }
        if (loadingbar) {
            loadingbar->SetFillAmount(loadingbar->fillAmount + 0.01f);
            int percent = engine::SafeToInt(loadingbar->fillAmount * 100);
            // Rounds down to tens: 47 becomes 40.
            percent -= percent % 10;
            if (txtProcess) txtProcess->SetText(std::to_string(percent) + "%");
        }
        waitTime += 0.03f;
        co_await engine::WaitSeconds(0.03f);
    }
    if (pencil) pencil->gameObject().SetActive(false);
    if (!car) {
        Invoke([this] { DelayStart(); }, 0.5f);
        co_return;
    }
    auto* rt = car->rectTransform();
    drive_ = engine::tween::AnchorPos(*rt, {kCarEndX, rt->anchoredPosition().y}, 1.0f)
                 .SetEase(engine::Ease::Linear)
                 .OnComplete([this] { Invoke([this] { DelayStart(); }, 0.5f); });
}

void LoadingPanel::Finish() {
    // Pending steps are cancelled first, so none fires after the reveal.
    StopAllCoroutines();
    drive_.Kill();
    CancelInvoke();
    DelayStart();
}

void LoadingPanel::DelayStart() {
    if (finished_) return;
    finished_ = true;
    gameObject().SetActive(false);
    if (game) game->SetActive(true);
    if (GamePanel::instance) GamePanel::instance->gameObject().SetActive(true);
}
