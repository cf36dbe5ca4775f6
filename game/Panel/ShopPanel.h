/*
 * Declares the cell and the panel that owns the list of cells. The panel hands each cell a type
 * and an index through UpdateItem; a tapped cell writes the choice to the saved record and asks
 * the panel, found through its singleton, to redraw. Prices, tab state and the running purchase
 * live in the panel, the lock state shown in a cell is a copy.
 */
#pragma once
// The shop: choose among unlocked cars and add-ons, unlock a random locked one for 300 coins after a short
// shuffle of the highlight, or watch a rewarded ad for 50 coins.
#include <cstdint>
#include <vector>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Panel/PanelFx.h"
#include "game/ProjectBase/Base/SingletonMono.h"

enum class EShop_Type : int { Car = 0, Gas = 1 };

// One cell of the list. It is reused for both tabs, so what it stands for changes with each
// UpdateItem.
class ShopItem : public engine::Component {
public:
    static void Describe(engine::Fields<ShopItem>& f) {
        f.Add("icon", &ShopItem::icon)
            .Add("lockIcon", &ShopItem::lockIcon)
            .Add("chooseIcon", &ShopItem::chooseIcon)
            .Add("chooseFrame", &ShopItem::chooseFrame)
            .Add("btnChoose", &ShopItem::btnChoose);
    }

    void UpdateItem(EShop_Type type, int index);
    void OnChoose();

    EShop_Type _type = EShop_Type::Car;
    int index = 0;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> lockIcon;
    engine::Ref<engine::ui::Image> chooseIcon;
    engine::Ref<engine::ui::Image> chooseFrame;
    engine::Ref<engine::ui::Button> btnChoose;
    // Copied from the record by UpdateItem; OnChoose and CheckUnLockNum trust this copy.
    bool isLock = false;

protected:
    void Start() override;
};

class ShopPanel : public SingletonMono<ShopPanel> {
public:
    // Coins taken for one random unlock.
    static constexpr int kPrice = 300;
    // Coins added for one rewarded ad.
    static constexpr int kAdMoney = 50;

    static void Describe(engine::Fields<ShopPanel>& f) {
        f.Add("frame", &ShopPanel::frame)
            .Add("scrollRect", &ShopPanel::scrollRect)
            .Add("scrollContent", &ShopPanel::scrollContent)
            .Add("upPos", &ShopPanel::upPos)
            .Add("downPos", &ShopPanel::downPos)
            .Add("btnChooseCar", &ShopPanel::btnChooseCar)
            .Add("btnChooseGas", &ShopPanel::btnChooseGas)
            .Add("btnClose", &ShopPanel::btnClose)
            .Add("btnBuy", &ShopPanel::btnBuy)
            .Add("btnAds", &ShopPanel::btnAds)
            .Add("isbtnCarChoose", &ShopPanel::isbtnCarChoose)
            .Add("isbtnGasChoose", &ShopPanel::isbtnGasChoose)
            .Add("gasPos", &ShopPanel::gasPos)
            .Add("nowCar", &ShopPanel::nowCar)
            .Add("nowMoney", &ShopPanel::nowMoney)
            .Add("items", &ShopPanel::items)
            .Add("btnChooseSprites", &ShopPanel::btnChooseSprites)
            .Add("btnSprites", &ShopPanel::btnSprites);
    }

    // Called from Start. It adds the button handlers besides drawing, so it is meant to run once
    // per panel.
    void Init();
    void Show();
    void Hide();
    // Must follow any change of tab, choice or lock state, as cells do not watch the record.
    void UpdateItemInfo();
    void UpdateNowCar();
    void UpdateNowGas();
    void UpdateBtnState();
    void UpdateScrollContent();
    int CheckUnLockNum();
    // The buttons' operations.
    void Buy();
    void AdMoney();
    void CarTab();
    void GasTab();
    void Close();

    // Tests and tools: the random draws of the unlock (and every other draw of engine::Random) come from
    // this seed from now on.
    static void SeedRandom(uint32_t seed);

    engine::Ref<engine::Transform> frame;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> scrollContent;
    engine::Ref<engine::ui::RectTransform> upPos;
    engine::Ref<engine::ui::RectTransform> downPos;
    engine::Ref<engine::ui::Button> btnChooseCar;
    engine::Ref<engine::ui::Button> btnChooseGas;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnBuy;
    engine::Ref<engine::ui::Button> btnAds;
    // Exactly one of the two tab flags should be set; CarTab and GasTab switch both together. Code
    // reads either one, so a scene that sets both alike would get mixed lists.
    bool isbtnCarChoose = true;
    bool isbtnGasChoose = false;
    engine::Ref<engine::Transform> gasPos;
    // The add-on preview, made by UpdateNowGas and destroyed there or in Hide.
    engine::Ref<engine::Object> gas;
    engine::Ref<engine::ui::Image> nowCar;
    engine::Ref<engine::ui::Text> nowMoney;
    // The position in this list is the index into the car or add-on list.
    std::vector<engine::Ref<ShopItem>> items;
    // Four sprites: car tab chosen, car tab not chosen, add-on tab chosen, add-on tab not chosen.
    std::vector<engine::ui::SpritePtr> btnChooseSprites;
    // Sprite 0 when a purchase is possible, 1 when not.
    std::vector<engine::ui::SpritePtr> btnSprites;
    // Cell under the moving highlight during a purchase, and the drawn entry once it stops.
    int nowIndex = 0;
    panelfx::Images childImages;
    bool isBuy = false;

    // Set as Show begins and cleared as Hide begins, so it is already false during the closing
    // motion.
    bool shown = false;

protected:
    void Start() override;

private:
    engine::Routine BuyRanDom();
    void MoveHighlight(int to);
    void SetMoneyText();
    bool CanBuy();
    // Leaves the button's picture alone when the index is out of range or the sprite is missing.
    static void SetSprite(const engine::Ref<engine::ui::Button>& b,
                          const std::vector<engine::ui::SpritePtr>& s, size_t i);
};
