// The game played for real: the game scene, real physics, strokes replayed through the input path.
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/haptics/Haptics.h"
#include "engine/object/Object.h"
#include "game/Game/CarController.h"
#include "game/Game/GameManager.h"
#include "game/Game/Line.h"
#include "game/Game/Props.h"
#include "game/Panel/EndPanel.h"
#include "game/Panel/GamePanel.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/UserData.h"
#include "support/GameFixture.h"

namespace {

using gametest::GameSceneTest;
using engine::Vec2;

template <class T>
T* Find(const std::string& path) {
    auto* gm = GameManager::GetInstance();
    if (gm == nullptr || !gm->currentLevel) return nullptr;
    engine::Transform* t = gm->currentLevel->transform().Find(path);
    return t != nullptr ? t->gameObject().GetComponent<T>() : nullptr;
}

// A stroke well above every prop: it starts the run without touching the route.
const std::vector<Vec2> kSkyStroke{{-0.5f, 3.5f}, {0.5f, 3.5f}};

TEST_F(GameSceneTest, BridgeStrokeWinsMapZeroAndTheLevelFlowAdvancesTheRecord) {
    SaveLevel(1);
    Replay("map0_bridge.jsonl");
    LoadGameScene();
    ASSERT_EQ(gm().currentLevel->name(), "Map0");
    Flag* flag = Find<Flag>("Flag");
    ASSERT_NE(flag, nullptr);

    ASSERT_TRUE(RunUntil([&] { return !line().canDrawLine; }, 3.0)) << "the stroke was not released";
    EXPECT_TRUE(gm().iscountdown);
    EXPECT_FALSE(gm().currentLevel->transform().Find("LineTip")->gameObject().activeSelf());
    ASSERT_TRUE(RunUntil([&] { return flag->isFinished; }, 8.0)) << "the car never passed the flag";
    double passed = engine::Time::time();
    EXPECT_TRUE(gm().isSccuess);
    EXPECT_FALSE(gm().iscountdown);
    EXPECT_EQ(PlayCount("balloonPop"), 1);
    EXPECT_EQ(gm().collectCoinNum, 1);  // the coin on the way

    ASSERT_TRUE(RunUntil([&] { return endShows() > 0; }, 3.0));
    EXPECT_NEAR(engine::Time::time() - passed, 2.0, 0.03);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_EQ(failShows(), 0);

    // The panel's end hands over to the level flow: the record holds the next level.
    ASSERT_TRUE(RunUntil([&] { return UserData::Instance().data.currentLevel == 2; }, 5.0));
    auto text = engine::ReadFile(RecordFile().string());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("{\"currentLevel\":2,", 0), 0u) << *text;
    EXPECT_EQ(gm().currentLevel->name(), "Map1");
    EXPECT_TRUE(line().canDrawLine);  // "Init" reset the line
    EXPECT_EQ(gm().collectCoinNum, 0);
    EXPECT_EQ(gm().tryNum, 1);
    EXPECT_EQ(endShows(), 1);
}

}  // namespace
