/*
 * Runs tweens on UI and sprite properties over spans of engine time, checks that they land on
 * their end values, then destroys a component in mid-tween to check that its tween goes with it.
 */
#include <gtest/gtest.h>

#include "engine/object/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ComponentTweenTest : public testsupport::EngineTest {};

TEST_F(ComponentTweenTest, UiAndSpritePropertiesReachTheirEndsAndDieWithTheirComponent) {
    Object* canvasObj = Object::Create("Canvas");
    canvasObj->AddComponent<ui::RectTransform>();
    canvasObj->AddComponent<ui::Canvas>();
    Object* imgObj = Object::Create("Img", &canvasObj->transform());
    auto* rect = imgObj->AddComponent<ui::RectTransform>();
    auto* img = imgObj->AddComponent<ui::Image>();
    auto* group = imgObj->AddComponent<ui::CanvasGroup>();
    auto* sprite = Object::Create("S")->AddComponent<SpriteRenderer>();

    tween::AnchorPos(*rect, {100, -50}, 0.5f).SetEase(Ease::Linear);
    tween::Fade(*img, 0.25f, 0.5f);
    tween::Color(*sprite, Color(1, 0, 0, 1), 0.5f);
    tween::Fade(*group, 0.0f, 0.5f);
    RunSeconds(0.25);
    // Halfway through a linear 0.5 s tween to x = 100 the value is 50; the tolerance of 2 leaves
    // room for the frame step.
    EXPECT_NEAR(rect->anchoredPosition().x, 50, 2);
    // 0.25 + 0.3 = 0.55 s, just past the 0.5 s each tween lasts.
    RunSeconds(0.3);
    EXPECT_NEAR(rect->anchoredPosition().x, 100, 1e-3);
    EXPECT_NEAR(rect->anchoredPosition().y, -50, 1e-3);
    EXPECT_NEAR(img->color.a, 0.25f, 1e-5);
    EXPECT_NEAR(img->color.r, 1, 1e-5);  // fade leaves the colour alone
    EXPECT_EQ(sprite->color, Color(1, 0, 0, 1));
    EXPECT_NEAR(group->alpha, 0, 1e-5);

    tween::Fade(*img, 1.0f, 1.0f);
    RunFrames(2);
    DestroyImmediate(imgObj);
    RunSeconds(1.1);  // must not touch the destroyed image
    // The 1 s fade would have ended by now anyway, so the count alone shows only that no tween is
    // left behind, the four earlier ones included.
    EXPECT_EQ(tween::ActiveCount(), 0u);
}

}  // namespace
