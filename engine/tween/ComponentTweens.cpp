/*
 * Builds component tweens by handing a getter, a setter and the component itself to the generic
 * tween functions. The lambdas hold raw pointers, which works because the component is also the
 * tween's target, and a tweener checks that its target is alive before calling them.
 */
#include "engine/tween/ComponentTweens.h"

namespace engine::tween {

TweenHandle AnchorPos(ui::RectTransform& rect, Vec2 end, float duration) {
    ui::RectTransform* r = &rect;
    return To<Vec2>(
        r, [r] { return r->anchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, end, duration);
}

TweenHandle Color(ui::Graphic& graphic, engine::Color end, float duration) {
    ui::Graphic* g = &graphic;
    return ToColor(
        g, [g] { return g->color; }, [g](engine::Color c) { g->color = c; }, end, duration);
}

// ToAlpha reads the colour again at each step and replaces only its alpha, so red, green and blue
// set meanwhile are kept.
TweenHandle Fade(ui::Graphic& graphic, float endAlpha, float duration) {
    ui::Graphic* g = &graphic;
    return ToAlpha(
        g, [g] { return g->color; }, [g](engine::Color c) { g->color = c; }, endAlpha, duration);
}

TweenHandle Color(Renderer& renderer, engine::Color end, float duration) {
    Renderer* r = &renderer;
    return ToColor(
        r, [r] { return r->color; }, [r](engine::Color c) { r->color = c; }, end, duration);
}

TweenHandle Fade(Renderer& renderer, float endAlpha, float duration) {
    Renderer* r = &renderer;
    return ToAlpha(
        r, [r] { return r->color; }, [r](engine::Color c) { r->color = c; }, endAlpha, duration);
}

TweenHandle Fade(ui::CanvasGroup& group, float endAlpha, float duration) {
    ui::CanvasGroup* g = &group;
    return To<float>(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endAlpha, duration);
}

}  // namespace engine::tween
