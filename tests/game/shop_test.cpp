// The shop, played through taps on the real scene: buying a random unlock, the ad money, choosing cells,
// the tabs and the scroll view.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Files.h"
#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Game/GameManager.h"
#include "game/Panel/GamePanel.h"
#include "game/Panel/ShopPanel.h"
#include "game/UserData.h"
#include "sdk/Ads/AdsLogic.h"
#include "support/GameFixture.h"

namespace {

using gametest::GameSceneTest;

// Plays the shop through taps and checks the result in up to three places: the live UserData, the
// text of the record file and what the panel shows. Open() prepares the record, loads the scene
// and hands back the visible panel; the tests go on from there. A buy takes its 300 coins at once,
// and with several locked entries to draw from it then runs a shuffle over many frames while isBuy
// is true, so those tests step frames until it drops. The last test reuses the fixture on several
// screen sizes.
class ShopTest : public GameSceneTest {
protected:
    // Saves a record with `money` and only the listed cars and add-ons unlocked, loads the scene and opens
    // the shop from the HUD.
    ShopPanel& Open(int money, std::initializer_list<int> unlockedCars,
                    std::initializer_list<int> unlockedGas = {0}, int currentGas = 0) {
        SaveLevel(1);
        Data d = UserData::Defaults();
        d.currentMoney = money;
        // The list is turned round: an index missing from it gets locked, so {0} locks 15 of the
        // 16 cars. Entry 0 gets no special care and is locked too when left out, which one test
        // relies on.
        for (size_t i = 0; i < d.carList.size(); ++i)
            d.carList[i].isLock = std::find(unlockedCars.begin(), unlockedCars.end(), static_cast<int>(i)) ==
                                  unlockedCars.end();
        for (size_t i = 0; i < d.gasList.size(); ++i)
            d.gasList[i].isLock =
                std::find(unlockedGas.begin(), unlockedGas.end(), static_cast<int>(i)) == unlockedGas.end();
        d.currentGas = currentGas;
        UserData::Instance().data = d;
        // Memory and file are set alike before the load, so the scene starts from the same data
        // whichever of the two it reads.
        UserData::Instance().WriteData();
        LoadGameScene();
        auto* shop = ShopPanel::GetInstance();
        EXPECT_NE(shop, nullptr);
        EXPECT_FALSE(shop->gameObject().activeSelf());  // hidden by its own start-up
        Tap(*GamePanel::GetInstance()->btnShop);
        RunSeconds(0.4);  // the opening scale
        return *shop;
    }
    static const std::string& BuySprite(const ShopPanel& shop) {
        return shop.btnBuy->GetComponent<engine::ui::Image>()->sprite->path();
    }
    static const std::string& Sprite(const engine::Component& c) {
        return c.GetComponent<engine::ui::Image>()->sprite->path();
    }
    // The cell whose highlight is on, or -1 (or -2 when several are).
    static int Highlighted(const ShopPanel& shop) {
        // With cells 3 and 9 lit this goes from -1 to 3 and then to -2; a third lit cell leaves
        // -2, since an index is stored while the value is -1 and at no other time.
        int found = -1;
        for (size_t i = 0; i < shop.items.size(); ++i)
            if (shop.items[i]->chooseFrame->gameObject().activeSelf())
                found = found == -1 ? static_cast<int>(i) : -2;
        return found;
    }
    // Holds car indexes in rising order, so a result can be compared with a plain list; add-on
    // locks are not looked at.
    static std::vector<int> Locked(const Data& d) {
        std::vector<int> out;
        for (size_t i = 0; i < d.carList.size(); ++i)
            if (d.carList[i].isLock) out.push_back(static_cast<int>(i));
        return out;
    }
    std::string Record() const {
        auto t = engine::ReadFile(RecordFile().string());
        return t ? *t : "";
    }
};

TEST_F(ShopTest, BuyNeedsThreeHundredCoinsAndTheAdMoneyMakesUpTheDifference) {
    AttachTestAds();
    // 299 is one coin short of the price. The ad adds 50, giving 349, and the buy then leaves 49.
    ShopPanel& shop = Open(299, {0});
    adView.Close();
    EXPECT_EQ(shop.nowMoney->text, "299");
    EXPECT_EQ(shop.items.size(), 16u);
    EXPECT_EQ(BuySprite(shop), "sprites/ui/ButtonGrey");
    engine::Audio::ClearPlayed();
    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnBuy));
    EXPECT_EQ(PlayCount("ButtonUI"), 0);
    EXPECT_FALSE(shop.isBuy);
    EXPECT_EQ(UserData::Instance().data.currentMoney, 299);
    EXPECT_EQ(Locked(UserData::Instance().data).size(), 15u);

    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnAds));
    ASSERT_TRUE(adView.rewardButtonVisible());
    EXPECT_EQ(SDPackage::AdsLogic::GetRewardType(), "GetMoney");
    adView.PressReward();
    RunFrames(2);
    adView.Close();
    EXPECT_EQ(UserData::Instance().data.currentMoney, 349);
    EXPECT_EQ(shop.nowMoney->text, "349");
    // The comma closes the number, so 3490 would not match.
    EXPECT_NE(Record().find("\"currentMoney\":349,"), std::string::npos);
    EXPECT_EQ(BuySprite(shop), "sprites/ui/ButtonGreen");

    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnBuy));
    EXPECT_TRUE(shop.isBuy);
    EXPECT_EQ(shop.nowMoney->text, "49");
    EXPECT_NE(Record().find("\"currentMoney\":49,"), std::string::npos);  // written before the shuffle
    // The price is gone but nothing is unlocked yet: the lock opens when the shuffle ends.
    EXPECT_EQ(Locked(UserData::Instance().data).size(), 15u);
    ASSERT_TRUE(RunUntil([&] { return !shop.isBuy; }, 2.5));
    EXPECT_EQ(Locked(UserData::Instance().data).size(), 14u);
    EXPECT_EQ(UserData::Instance().data.carList[0].isLock, false);
    EXPECT_NE(UserData::Instance().data.currentCar, 0);
    EXPECT_EQ(BuySprite(shop), "sprites/ui/ButtonGrey");
}

TEST_F(ShopTest, WithOneLockedCarLeftABuyUnlocksItAtOnceAndTheFullCarTabRefusesTheNext) {
    // Only car 13 is left out of the list, so there is one candidate. The two buys take the money
    // from 700 to 400 and then to 100, and the refused tap between them costs nothing.
    ShopPanel& shop = Open(700, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15});
    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnBuy));
    EXPECT_FALSE(shop.isBuy);  // no shuffle
    const Data& d = UserData::Instance().data;
    EXPECT_EQ(d.currentCar, 13);
    EXPECT_TRUE(Locked(d).empty());
    EXPECT_EQ(d.currentMoney, 400);
    EXPECT_EQ(Highlighted(shop), 13);
    EXPECT_EQ(Sprite(*shop.nowCar), "sprites/cars/Car13");
    EXPECT_EQ(Sprite(*shop.items[13]->icon), "sprites/cars/Car13");  // the cell shows the unlocked picture
    EXPECT_NE(Record().find("\"currentCar\":13,"), std::string::npos);

    // Grey with 400 coins in hand: the button also needs a locked entry in the open tab, not just
    // enough money.
    EXPECT_EQ(BuySprite(shop), "sprites/ui/ButtonGrey");
    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnBuy));
    EXPECT_EQ(d.currentMoney, 400);
    // The add-on tab still has room.
    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnChooseGas));
    EXPECT_EQ(BuySprite(shop), "sprites/ui/ButtonGreen");
    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnBuy));
    EXPECT_EQ(d.currentMoney, 100);
    EXPECT_TRUE(shop.isBuy);
}

TEST_F(ShopTest, WithTwoLockedCarsTheHighlightAlternatesTenTimesOverTwoSecondsAndTheLastIsUnlocked) {
    ShopPanel& shop = Open(300, {0, 1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15});  // 3 and 9 locked
    EXPECT_EQ(Highlighted(shop), 0);
    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnBuy));
    double start = engine::Time::time();
    std::vector<int> moves;
    int last = 0;
    // Judged at the third move, in the middle of the shuffle; the count of 10 asserted below makes
    // sure that point was reached.
    bool refusedWhileBuying = true;
    // The limit of 3 seconds ends the loop if isBuy never falls.
    while (shop.isBuy && engine::Time::time() - start < 3) {
        int h = Highlighted(shop);
        ASSERT_NE(h, -2) << "two highlights at once";
        // A cell that stays lit for many frames is stored once. Two draws of the same cell in a
        // row would merge as well and lower the count of 10.
        if (h != last) {
            moves.push_back(h);
            last = h;
            if (moves.size() == 3) {
                // Every button but the cells is refused while the shuffle runs.
                Tap(*shop.btnClose);
                Tap(*shop.btnChooseGas);
                refusedWhileBuying = shop.gameObject().activeSelf() && shop.isbtnCarChoose;
            }
        }
        RunFrames(1);
    }
    EXPECT_TRUE(refusedWhileBuying);
    EXPECT_NEAR(engine::Time::time() - start, 2.0, 0.1);
    ASSERT_EQ(moves.size(), 10u);
    for (size_t i = 0; i < moves.size(); ++i) {
        EXPECT_TRUE(moves[i] == 3 || moves[i] == 9) << moves[i];
        if (i > 0) {
            EXPECT_NE(moves[i], moves[i - 1]);
        }
    }
    const Data& d = UserData::Instance().data;
    EXPECT_EQ(d.currentCar, moves.back());
    // If the last move was 3, car 9 stays locked, and the other way round.
    EXPECT_EQ(Locked(d), std::vector<int>{moves.back() == 3 ? 9 : 3});
    EXPECT_NE(Record().find("\"currentCar\":" + std::to_string(moves.back()) + ","), std::string::npos);
    EXPECT_EQ(Highlighted(shop), moves.back());
}

TEST_F(ShopTest, EntryZeroIsNeverDrawnEvenWhenARecordLocksIt) {
    // A record that breaks the rule "entry 0 is unlocked": the shuffle runs over cars 6 and 9 only.
    ShopPanel& shop = Open(900, {1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 15});
    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnBuy));
    std::vector<int> seen;
    while (shop.isBuy && seen.size() < 400) {
        // Sampled before the first frame step, so the highlight must be on a drawn cell as soon as
        // the tap returns, or the check below would fail.
        seen.push_back(Highlighted(shop));
        RunFrames(1);
    }
    EXPECT_FALSE(shop.isBuy);
    for (int h : seen)
        EXPECT_TRUE(h == 6 || h == 9) << h;
    const Data& d = UserData::Instance().data;
    EXPECT_TRUE(d.currentCar == 6 || d.currentCar == 9);
    EXPECT_TRUE(d.carList[0].isLock);

    // Only entry 0 left locked: nothing can be drawn, and the price comes back.
    UserData::Instance().data.carList[6].isLock = false;
    UserData::Instance().data.carList[9].isLock = false;
    // 600 is left from the 900, enough for another buy, so an unchanged amount is not a refusal
    // for lack of coins.
    int money = d.currentMoney;
    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnBuy));
    RunFrames(2);
    EXPECT_FALSE(shop.isBuy);
    EXPECT_EQ(d.currentMoney, money);
    EXPECT_TRUE(d.carList[0].isLock);
}

TEST_F(ShopTest, ALockedCellChangesNothingButWritesTheRecordAndAnUnlockedOneIsChosen) {
    ShopPanel& shop = Open(0, {0, 4});
    // With the old file gone, its presence after the tap proves a fresh write.
    std::filesystem::remove(RecordFile());
    engine::Audio::ClearPlayed();
    EXPECT_TRUE(shop.items[5]->isLock);
    EXPECT_TRUE(shop.items[5]->lockIcon->gameObject().activeSelf());
    EXPECT_EQ(Sprite(*shop.items[5]->icon), "sprites/cars/Car5_Lock");
    ASSERT_NO_FATAL_FAILURE(Tap(*shop.items[5]));
    EXPECT_EQ(PlayCount("ButtonUI"), 0);
    EXPECT_EQ(UserData::Instance().data.currentCar, 0);
    EXPECT_EQ(Highlighted(shop), 0);
    EXPECT_TRUE(std::filesystem::exists(RecordFile()));  // written all the same

    ASSERT_NO_FATAL_FAILURE(Tap(*shop.items[4]));
    EXPECT_EQ(PlayCount("ButtonUI"), 1);
    EXPECT_EQ(UserData::Instance().data.currentCar, 4);
    EXPECT_EQ(Highlighted(shop), 4);
    EXPECT_TRUE(shop.items[4]->chooseIcon->gameObject().activeSelf());
    EXPECT_FALSE(shop.items[0]->chooseIcon->gameObject().activeSelf());
    EXPECT_EQ(Sprite(*shop.nowCar), "sprites/cars/Car4");
    EXPECT_NE(Record().find("\"currentCar\":4,"), std::string::npos);
    // A car cell: 250 wide, its picture's shape kept.
    auto size = shop.items[4]->icon->rectTransform()->sizeDelta();
    EXPECT_FLOAT_EQ(size.x, 250.0f);
    // 250 * 140 / 240 is about 145.83; starting with a float keeps the division from cutting off
    // the fraction.
    EXPECT_NEAR(size.y, 250.0f * 140 / 240, 0.01f);
}

TEST_F(ShopTest, TabsSwapPicturesCellsAndContentHeightAndAddOnZeroRemovesThePreview) {
    ShopPanel& shop = Open(0, {0}, {0, 1}, 1);
    ASSERT_TRUE(shop.gas) << "the chosen add-on's preview";
    EXPECT_EQ(shop.gas->transform().parent(), shop.gasPos.get());
    EXPECT_EQ(Sprite(*shop.btnChooseCar), "sprites/ui/TabCarOn");
    EXPECT_EQ(Sprite(*shop.btnChooseGas), "sprites/ui/TabGasOff");

    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnChooseGas));
    EXPECT_EQ(Sprite(*shop.btnChooseCar), "sprites/ui/TabCarOff");
    EXPECT_EQ(Sprite(*shop.btnChooseGas), "sprites/ui/TabGasOn");
    EXPECT_FLOAT_EQ(shop.scrollContent->sizeDelta().y, 1050.0f);
    // The tabs share the same 16 cells: the add-on tab hides those from 7 on and refills the rest,
    // so items[1] is now add-on 1 and no longer car 1.
    for (size_t i = 0; i < shop.items.size(); ++i)
        EXPECT_EQ(shop.items[i]->gameObject().activeSelf(), i < 7) << i;
    EXPECT_EQ(shop.items[1]->_type, EShop_Type::Gas);
    EXPECT_EQ(Sprite(*shop.items[1]->icon), "sprites/cargas/Gas1");
    EXPECT_FLOAT_EQ(shop.items[1]->icon->rectTransform()->sizeDelta().x, 280.0f);
    EXPECT_EQ(Highlighted(shop), 1);

    ASSERT_NO_FATAL_FAILURE(Tap(*shop.items[0]));
    EXPECT_EQ(UserData::Instance().data.currentGas, 0);
    // The preview is tested a frame later, when the removed object is gone and the reference reads
    // false.
    RunFrames(1);
    EXPECT_FALSE(shop.gas);  // no preview for add-on 0
    EXPECT_EQ(Highlighted(shop), 0);

    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnChooseCar));
    EXPECT_FLOAT_EQ(shop.scrollContent->sizeDelta().y, 2100.0f);
    for (auto& item : shop.items)
        EXPECT_TRUE(item->gameObject().activeSelf());

    // Closing rebuilds the level's car from the record, with add-on template 0.
    engine::Ref<engine::Object> oldCar = gm().currentCar;
    ASSERT_NO_FATAL_FAILURE(Tap(*shop.btnClose));
    RunSeconds(0.4);
    EXPECT_FALSE(shop.gameObject().activeSelf());
    EXPECT_FALSE(oldCar);
    ASSERT_TRUE(gm().currentGas);
    // Unlike the preview, the level's car does get an object for add-on 0, hung on the car's third
    // child.
    EXPECT_EQ(gm().currentGas->name(), "Gas0");
    EXPECT_EQ(gm().currentGas->transform().parent(), gm().currentCar->transform().GetChild(2));
}

class ShopScreenTest : public ShopTest, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ShopScreenTest, TheScrollViewFillsTheHeightBetweenItsMarks) {
    auto [w, h] = GetParam();
    // Set before Open(), so the scene loads and the shop opens at this size.
    engine::Input::SetScreenSize(w, h);
    ShopPanel& shop = Open(0, {0});
    auto* view = shop.scrollRect->GetComponent<engine::ui::RectTransform>();
    // The canvas is 1080 units wide on each of these screens, so its height is 1080 * h / w: 1920
    // for both 1080x1920 and 540x960, and 2400 for 1080x2400. The y positions of the two marks
    // then trim it.
    float expected = 1080.0f * static_cast<float>(h) / static_cast<float>(w) -
                     shop.downPos->anchoredPosition().y + shop.upPos->anchoredPosition().y;
    EXPECT_FLOAT_EQ(view->sizeDelta().y, expected);
    // Its bottom edge meets the lower mark, whatever the screen's height.
    engine::ui::Canvas::ForceUpdateCanvases();
    auto corners = view->GetWorldCorners();
    auto mark = shop.downPos->GetWorldCorners();
    EXPECT_NEAR(corners[0].y, (mark[0].y + mark[1].y) / 2, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopScreenTest,
                         testing::Values(std::pair{1080, 1920}, std::pair{1080, 2400}, std::pair{540, 960}));

}  // namespace
