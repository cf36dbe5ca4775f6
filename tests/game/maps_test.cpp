// A few maps of different families and kinds through every map check, so the sanitizer builds still play
// each kind of puzzle; maps_slow_test.cpp plays all 200. Also the default record and every car.
#include <gtest/gtest.h>

#include "MapPlay.h"

namespace maptest {
namespace {

// Bridge lesson, drawbridge, plate and cannon, falling bystander, saw trench: four families, five kinds.
const auto kSample = ::testing::Values(0, 27, 48, 114, 199);

INSTANTIATE_TEST_SUITE_P(Sample, MapSolutionTest, kSample);
INSTANTIATE_TEST_SUITE_P(Sample, MapMeasureTest, kSample);
INSTANTIATE_TEST_SUITE_P(Sample, MapPartsTest, kSample);

TEST_F(MapPlayTest, TheDefaultRecordListsEveryCarAndAddOnWithTheirTemplatesAndPictures) {
    Data d = UserData::Defaults();
    EXPECT_EQ(d.currentLevel, 1);
    ASSERT_EQ(d.carList.size(), static_cast<size_t>(kCars));
    ASSERT_EQ(d.gasList.size(), 7u);
    for (size_t i = 0; i < d.carList.size(); ++i) {
        const CarInfo& c = d.carList[i];
        EXPECT_EQ(c.isLock, i != 0) << "car " << i;
        EXPECT_EQ(c.prefabName, "models/cars/Car" + std::to_string(i));
        EXPECT_TRUE(engine::Resources::TemplateExists("models/cars/Car" + std::to_string(i)));
        for (auto& pic : {c.spritePath, c.spriteLockPath})
            EXPECT_TRUE(engine::Resources::Resolve(pic, {".svg"})) << pic;
    }
    for (size_t i = 0; i < d.gasList.size(); ++i) {
        const GasInfo& g = d.gasList[i];
        EXPECT_EQ(g.isLock, i != 0) << "add-on " << i;
        EXPECT_TRUE(engine::Resources::TemplateExists("models/cargas/" + std::to_string(i)));
        EXPECT_TRUE(engine::Resources::TemplateExists(g.prefabName)) << g.prefabName;
        EXPECT_TRUE(engine::Resources::Resolve(g.spritePath, {".svg"})) << g.spritePath;
    }
}

TEST_F(MapPlayTest, EveryCarHasADrivenWheelAMountAndABlockerAndKeepsCarZerosPace) {
    double first = -1;
    for (int car = 0; car < kCars; ++car) {
        SCOPED_TRACE("car " + std::to_string(car));
        bool built = play_->Inspect(Attempt{0, car, 1, false}, [&](engine::Object&) {
            auto* gm = GameManager::GetInstance();
            ASSERT_TRUE(gm && gm->currentCar && gm->currentGas);
            engine::Object& c = *gm->currentCar;
            EXPECT_EQ(c.name(), "Car" + std::to_string(car));
            auto* cc = c.GetComponent<CarController>();
            ASSERT_NE(cc, nullptr);
            ASSERT_TRUE(cc->leftWheel);
            EXPECT_TRUE(cc->leftWheel->useMotor());
            EXPECT_GT(cc->leftWheel->motor().maxMotorTorque, 0.0f);
            EXPECT_TRUE(cc->leftWheel->connectedBody() != nullptr);
            EXPECT_EQ(c.GetComponents<engine::WheelJoint2D>().size(), 2u);
            ASSERT_TRUE(cc->boxCollider);
            EXPECT_TRUE(cc->boxCollider->enabled());
            ASSERT_GT(c.transform().childCount(), 2);
            EXPECT_EQ(gm->currentGas->transform().parent(), c.transform().GetChild(2)) << "the add-on mount";
        });
        ASSERT_TRUE(built);
        // Map 0's bridge, the same touches for every car: every car gets there at about the same time.
        auto o = play_->PlayReplay(Attempt{0, car, 0, false}, Fixture("0.jsonl"));
        ASSERT_EQ(o.verdict, Verdict::Won);
        if (first < 0) first = o.seconds;
        EXPECT_NEAR(o.seconds, first, 0.6);
    }
}

}  // namespace
}  // namespace maptest
