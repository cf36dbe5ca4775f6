#pragma once
// Tweens of UI and renderer properties: anchored position, colour and alpha of images and sprites, and the
// alpha of canvas groups. Each dies quietly with its component.
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {

TweenHandle AnchorPos(ui::RectTransform& rect, Vec2 end, float duration);
TweenHandle Color(ui::Graphic& graphic, engine::Color end, float duration);
TweenHandle Fade(ui::Graphic& graphic, float endAlpha, float duration);
TweenHandle Color(Renderer& renderer, engine::Color end, float duration);
TweenHandle Fade(Renderer& renderer, float endAlpha, float duration);
TweenHandle Fade(ui::CanvasGroup& group, float endAlpha, float duration);

}  // namespace engine::tween
