/*
 * Draws the shop from the saved record and writes choices, purchases and ad rewards back to it.
 * Taps change the record first, then UpdateItemInfo, UpdateNowCar, UpdateNowGas and UpdateBtnState
 * redraw from it. The tab flags decide whether cars or add-ons are listed and bought. A purchase
 * runs as a coroutine, BuyRanDom, and isBuy holds off the panel's own buttons until it ends.
 */
#include "game/Panel/ShopPanel.h"

#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/Game/GameManager.h"
#include "game/ProjectBase/Music/MusicMgr.h"
#include "game/UserData.h"
#include "sdk/Ads/AdsManager.h"

namespace {
std::mt19937& Rng() {
    return engine::Random::Generator();
}

Data& D() {
    return UserData::Instance().data;
}

void Shown(const engine::Ref<engine::ui::Image>& img, bool on) {
    if (img) img->gameObject().SetActive(on);
}
}  // namespace

void ShopPanel::SeedRandom(uint32_t seed) {
    engine::Random::Seed(seed);
}

// ---------------------------------------------------------------- cells

void ShopItem::Start() {
    if (btnChoose) btnChoose->onClick.Add(engine::Bind(this, &ShopItem::OnChoose));
}

// Binds the cell to one entry of the record and redraws it. Type and index are stored before the
// range check; for an index outside the list the pictures and isLock keep their previous values.
void ShopItem::UpdateItem(EShop_Type type, int idx) {
    _type = type;
    index = idx;
    const Data& d = D();
    if (type == EShop_Type::Gas) {
        if (idx < 0 || idx >= static_cast<int>(d.gasList.size())) return;
        const GasInfo& g = d.gasList[idx];
        Shown(lockIcon, g.isLock);
        isLock = g.isLock;
        if (icon) {
            icon->SetSprite(g.spritePath);
            icon->rectTransform()->SetSizeDelta({280, 280});
        }
        Shown(chooseIcon, idx == d.currentGas);
        Shown(chooseFrame, idx == d.currentGas);
        return;
    }
    if (idx < 0 || idx >= static_cast<int>(d.carList.size())) return;
    const CarInfo& c = d.carList[idx];
    Shown(lockIcon, c.isLock);
    isLock = c.isLock;
    if (icon) {
        icon->SetSprite(c.isLock ? c.spriteLockPath : c.spritePath);
        icon->SetNativeSize();
        engine::Vec2 n = icon->rectTransform()->sizeDelta();
        // Fits the picture to a width of 250 and keeps its shape: a native 500 x 300 gives 250 *
        // 300 / 500 = 150 high. A zero width falls back to 250 high, which also avoids the
        // division.
        float h = n.x > 0 ? 250 * n.y / n.x : 250;
        icon->rectTransform()->SetSizeDelta({250, h});
    }
    Shown(chooseIcon, idx == d.currentCar);
    Shown(chooseFrame, idx == d.currentCar);
}

// Works from the cell's isLock as of the last UpdateItem, so cells must be refreshed after an
// unlock before they can be chosen.
void ShopItem::OnChoose() {
    if (!isLock) {
        MusicMgr::Play("ButtonUI");
        auto* shop = ShopPanel::GetInstance();
        if (_type == EShop_Type::Gas) {
            D().currentGas = index;
            if (shop != nullptr) {
                // All cells are redrawn, not just this one, so the previous choice loses its mark.
                shop->UpdateItemInfo();
                shop->UpdateNowGas();
            }
        } else {
            D().currentCar = index;
            if (shop != nullptr) {
                shop->UpdateItemInfo();
                shop->UpdateNowCar();
            }
        }
        UserData::Instance().WriteData();
    }
    UserData::Instance().WriteData();
}

// ---------------------------------------------------------------- panel

void ShopPanel::Start() {
    // Collected once, so pictures added later, such as the add-on preview, are not in the list and
    // do not take part in the fades.
    childImages = frame ? panelfx::CollectImages(frame->gameObject()) : panelfx::Images{};
    Init();
    gameObject().SetActive(false);
}

void ShopPanel::Init() {
    UpdateNowCar();
    SetMoneyText();
    if (scrollRect && upPos && downPos) {
        float W = static_cast<float>(engine::Input::screenWidth());
        float H = static_cast<float>(engine::Input::screenHeight());
        // Screen height in units of a 1080-wide canvas, less the space outside the two markers. On
        // a 1080 x 2400 screen with downPos at y 300 and upPos at y -200 this is 2400 - 300 - 200
        // = 1900. An unknown width counts as 1920 high.
        float height =
            (W > 0 ? 1080 * H / W : 1920) - downPos->anchoredPosition().y + upPos->anchoredPosition().y;
        auto* rt = scrollRect->gameObject().GetComponent<engine::ui::RectTransform>();
        if (rt != nullptr && height > 0) rt->SetSizeWithCurrentAnchors(engine::ui::Axis::Vertical, height);
    }
    UpdateItemInfo();
    UpdateBtnState();
    if (btnBuy) btnBuy->onClick.Add(engine::Bind(this, &ShopPanel::Buy));
    if (btnAds) btnAds->onClick.Add(engine::Bind(this, &ShopPanel::AdMoney));
    if (btnChooseCar) btnChooseCar->onClick.Add(engine::Bind(this, &ShopPanel::CarTab));
    if (btnChooseGas) btnChooseGas->onClick.Add(engine::Bind(this, &ShopPanel::GasTab));
    if (btnClose) btnClose->onClick.Add(engine::Bind(this, &ShopPanel::Close));
}

void ShopPanel::SetMoneyText() {
    if (nowMoney) nowMoney->SetText(std::to_string(D().currentMoney));
}

void ShopPanel::Show() {
    UpdateItemInfo();
    UpdateBtnState();
    SetMoneyText();
    // A copy, so the panel's own image is not appended to childImages again at each opening.
    panelfx::Images all = childImages;
    if (auto* own = GetComponent<engine::ui::Image>()) all.emplace_back(own);
    panelfx::FadeIn(all, 0.3f);
    shown = true;
    gameObject().SetActive(true);
    // The panel can be destroyed while the tween runs; the handle then tests false, where a
    // captured this would dangle.
    engine::Ref<ShopPanel> self(this);
    panelfx::ScaleFrame(frame.get(), 1.5f, 1.0f, 0.3f, [self] {
        // The preview is built when the scaling is over, as it has no part in the fade.
        if (self) self->UpdateNowGas();
    });
}

void ShopPanel::Hide() {
    // The preview goes at once, because FadeOut would leave it opaque while the rest of the panel
    // disappears.
    if (gas) engine::Destroy(gas.get());
    gas.Reset();
    panelfx::Images all = childImages;
    if (auto* own = GetComponent<engine::ui::Image>()) all.emplace_back(own);
    panelfx::FadeOut(all, 0.3f);
    if (auto* gm = GameManager::GetInstance()) gm->ChangeCurrentCar();
    shown = false;
    engine::Ref<ShopPanel> self(this);
    panelfx::ScaleFrame(frame.get(), 1.0f, 1.5f, 0.3f, [self] {
        // Switched off at the end of the motion, so the closing stays visible.
        if (self) self->gameObject().SetActive(false);
    });
}

// Rebinds the cells to the current tab. Cars use all the cells, add-ons just as many as the record
// holds: with 9 cells and 5 add-ons, cells 5 to 8 are hidden.
void ShopPanel::UpdateItemInfo() {
    int gasCount = static_cast<int>(D().gasList.size());
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        int idx = static_cast<int>(i);
        if (isbtnCarChoose) {
            items[i]->gameObject().SetActive(true);
            items[i]->UpdateItem(EShop_Type::Car, idx);
        } else if (idx <= gasCount - 1) {
            items[i]->gameObject().SetActive(true);
            items[i]->UpdateItem(EShop_Type::Gas, idx);
        } else {
            items[i]->gameObject().SetActive(false);
        }
    }
}

void ShopPanel::UpdateNowCar() {
    const Data& d = D();
    if (!nowCar || d.currentCar < 0 || d.currentCar >= static_cast<int>(d.carList.size())) return;
    nowCar->SetSprite(d.carList[d.currentCar].spritePath);
    nowCar->SetNativeSize();
}

// Replaces the add-on preview. The old one is removed before the checks, so choosing entry 0,
// which has no preview, leaves the place empty.
void ShopPanel::UpdateNowGas() {
    if (gas) engine::Destroy(gas.get());
    gas.Reset();
    const Data& d = D();
    if (d.currentGas == 0 || d.currentGas < 0 || d.currentGas >= static_cast<int>(d.gasList.size())) return;
    const GasInfo& g = d.gasList[d.currentGas];
    engine::Object* obj = engine::Resources::Instantiate(g.prefabName, gasPos ? gasPos.get() : nullptr);
    if (obj == nullptr) return;
    gas = obj;
    // The add-on is a world model: on the canvas its shop picture stands for it, filling the preview's box,
    // and its own pictures stay out of the world.
    for (auto* r : obj->GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->SetEnabled(false);
    auto* rt = obj->AddComponent<engine::ui::RectTransform>();
    // Anchors at opposite corners with zero offsets stretch the rectangle over its whole parent.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    auto* img = obj->AddComponent<engine::ui::Image>();
    img->SetSprite(g.spritePath);
    img->preserveAspect = true;
    // Keeps the preview from catching taps meant for controls beneath it.
    img->raycastTarget = false;
}

void ShopPanel::SetSprite(const engine::Ref<engine::ui::Button>& b,
                          const std::vector<engine::ui::SpritePtr>& s, size_t i) {
    if (!b || i >= s.size() || !s[i]) return;
    if (auto* img = b->gameObject().GetComponent<engine::ui::Image>()) img->sprite = s[i];
}

// Counts from the cells' isLock, not from the record, so the result is right after UpdateItemInfo
// has run for the current tab.
int ShopPanel::CheckUnLockNum() {
    int n = static_cast<int>(isbtnGasChoose ? D().gasList.size() : D().carList.size());
    int unlocked = 0;
    for (int i = 0; i < n && i < static_cast<int>(items.size()); ++i)
        if (items[i] && !items[i]->isLock) ++unlocked;
    return unlocked;
}

// True when the price is covered and the current tab still has a locked entry. With 300 coins and
// 8 of 9 cars unlocked it is true; with 299 coins it is false.
bool ShopPanel::CanBuy() {
    if (D().currentMoney < kPrice) return false;
    int unlocked = 0, total = 0;
    if (isbtnCarChoose) {
        for (auto& c : D().carList)
            unlocked += c.isLock ? 0 : 1;
        total = static_cast<int>(D().carList.size());
    } else {
        for (auto& g : D().gasList)
            unlocked += g.isLock ? 0 : 1;
        total = static_cast<int>(D().gasList.size());
    }
    return unlocked < total;
}

void ShopPanel::UpdateBtnState() {
    // The tab sprites lie in pairs: 0 and 1 for the car tab chosen or not, 2 and 3 for the add-on
    // tab.
    SetSprite(btnChooseCar, btnChooseSprites, isbtnCarChoose ? 0 : 1);
    SetSprite(btnChooseGas, btnChooseSprites, isbtnGasChoose ? 2 : 3);
    SetSprite(btnBuy, btnSprites, CanBuy() ? 0 : 1);
}

void ShopPanel::UpdateScrollContent() {
    if (!scrollContent) return;
    scrollContent->SetSizeDelta({0, isbtnCarChoose ? 2100.0f : 1050.0f});
    if (scrollRect) {
        // Stopped before the jump, so leftover scrolling does not carry the new list away from its
        // start.
        scrollRect->StopMovement();
        scrollRect->SetVerticalNormalizedPosition(1);
    }
}

// Takes and saves the price before the shuffle; BuyRanDom saves the unlock at its end, or pays the
// price back if nothing can be drawn.
void ShopPanel::Buy() {
    if (isBuy || !CanBuy()) return;
    MusicMgr::Play("ButtonUI");
    D().currentMoney -= kPrice;
    SetMoneyText();
    UserData::Instance().WriteData();
    StartCoroutine(BuyRanDom());
    UpdateBtnState();
}

// Moves the frame mark from nowIndex to the new cell. nowIndex changes even if that cell is
// missing, since BuyRanDom reads the drawn entry from it.
void ShopPanel::MoveHighlight(int to) {
    if (nowIndex >= 0 && nowIndex < static_cast<int>(items.size()) && items[nowIndex])
        Shown(items[nowIndex]->chooseFrame, false);
    if (to >= 0 && to < static_cast<int>(items.size()) && items[to]) Shown(items[to]->chooseFrame, true);
    nowIndex = to;
}

engine::Routine ShopPanel::BuyRanDom() {
    // Buy, AdMoney, CarTab, GasTab and Close return early while this is set, so those buttons
    // cannot change tab or start a second purchase during the waits.
    isBuy = true;
    // The tab is copied at the start, so the whole draw stays with one list.
    bool car = isbtnCarChoose;
    // Starts on the entry in use, so the first move clears its frame.
    nowIndex = car ? D().currentCar : D().currentGas;
    int m = static_cast<int>(car ? D().carList.size() : D().gasList.size());
    // Capturing by reference holds across the waits, because the locals live in the coroutine's
    // frame.
    auto locked = [&](int i) { return car ? D().carList[i].isLock : D().gasList[i].isLock; };
    // The draw is uniform over the locked entries 1..m-1 (entry 0 is never drawn); listing them first keeps
    // a record without a drawable entry from looping for ever.
    auto candidates = [&](int except) {
        std::vector<int> out;
        for (int i = 1; i < m; ++i)
            if (locked(i) && i != except) out.push_back(i);
        return out;
    };
    auto draw = [&](const std::vector<int>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(Rng())];
    };
    // No index equals -1, so nothing is left out here.
    std::vector<int> all = candidates(-1);
    if (all.empty()) {
        // Only entry 0 is locked: nothing can be drawn; the coins go back.
        engine::Log::Warning("ShopPanel: nothing to unlock; the price is refunded");
        D().currentMoney += kPrice;
        SetMoneyText();
        UserData::Instance().WriteData();
        isBuy = false;
        UpdateBtnState();
        co_return;
    }
    // A single candidate needs no shuffle and is taken without a wait.
    if (all.size() == 1) {
        MoveHighlight(all[0]);
    } else {
        // Ten moves of 0.2 s.
        for (int step = 0; step < 10; ++step) {
            // Leaving out the current cell makes the highlight move at each step: with 2, 5 and 7
            // locked and the mark on 5, the draw is between 2 and 7. At least two candidates exist
            // here, so the list is not empty and size() - 1 does not wrap.
            MoveHighlight(draw(candidates(nowIndex)));
            co_await engine::WaitSeconds(0.2f);
        }
    }
    Data& d = D();
    // The cell where the last move stopped is the prize; it is unlocked and put to use at once.
    if (car) {
        d.currentCar = nowIndex;
        d.carList[nowIndex].isLock = false;
        UpdateNowCar();
    } else {
        d.currentGas = nowIndex;
        d.gasList[nowIndex].isLock = false;
        UpdateNowGas();
    }
    UserData::Instance().WriteData();
    engine::Log::Info(std::string("ShopPanel: unlocked ") + (car ? "car " : "add-on ") +
                      std::to_string(nowIndex));
    // Brings the cells' isLock up to date, so the new entry can be chosen.
    UpdateItemInfo();
    isBuy = false;
    UpdateBtnState();
}

void ShopPanel::AdMoney() {
    if (isBuy) return;
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr) return;
    engine::Ref<ShopPanel> self(this);
    ads->ShowReward(
        AdsRewardType::GetMoney,
        [self] {
            MusicMgr::Play("ButtonUI");
            Data& d = D();
            // Compared by subtraction, so the test itself cannot overflow; a balance within 50 of
            // the limit stays as it is.
            if (d.currentMoney <= INT32_MAX - kAdMoney) d.currentMoney += kAdMoney;
            UserData::Instance().WriteData();
            // The reward is already saved at this point, so it counts even if the panel is gone;
            // just the labels need it.
            if (!self) return;
            self->SetMoneyText();
            self->UpdateBtnState();
        },
        false);
}

void ShopPanel::CarTab() {
    if (isBuy) return;
    MusicMgr::Play("ButtonUI");
    // Checked after the sound, so a tap on the open tab still clicks but redraws nothing and keeps
    // the scroll position.
    if (isbtnCarChoose) return;
    isbtnCarChoose = true;
    isbtnGasChoose = false;
    UpdateItemInfo();
    UpdateScrollContent();
    UpdateBtnState();
}

void ShopPanel::GasTab() {
    if (isBuy) return;
    MusicMgr::Play("ButtonUI");
    if (isbtnGasChoose) return;
    isbtnGasChoose = true;
    isbtnCarChoose = false;
    UpdateItemInfo();
    UpdateScrollContent();
    UpdateBtnState();
}

void ShopPanel::Close() {
    if (isBuy) return;
    MusicMgr::Play("ButtonUI");
    Hide();
}
