#include "game/Panel/ShowMoney.h"

#include "engine/tween/Tween.h"
// EndPanel and ShowMoney call each other (the panel starts the coins, the last coin home updates the
// panel): an include circle kept on purpose.
#include "game/Panel/EndPanel.h"
#include "game/ProjectBase/Music/MusicMgr.h"

void ShowMoney::Show(engine::Vec3 position) {
    StartCoroutine(Fly(position));
}

engine::Routine ShowMoney::Fly(engine::Vec3 position) {
    co_await engine::WaitSeconds(0.1f);
    for (size_t i = 0; i < money.size(); ++i) {
        engine::Ref<engine::Object> coin = money[i];
        if (!coin) continue;
        MusicMgr::Play("Coin");
        bool last = i + 1 == money.size();
        engine::tween::Move(coin->transform(), position, 1.2f).OnComplete([coin, last] {
            if (coin) coin->SetActive(false);
            if (last && EndPanel::instance) EndPanel::instance->UpdateMoney();
        });
        co_await engine::WaitSeconds(0.05f);
    }
    co_await engine::WaitSeconds(2.2f);
    if (EndPanel::instance) EndPanel::instance->DelayNext();
    engine::Destroy(&gameObject(), 2.0f);
}
