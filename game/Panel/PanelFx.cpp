/*
 * Runs the fades and the scale of a panel as tweens that go on after the call returns.
 * CollectImages supplies the list the fades work on.
 */
#include "game/Panel/PanelFx.h"

#include "engine/tween/ComponentTweens.h"
#include "engine/tween/Tween.h"

namespace panelfx {

Images CollectImages(engine::Object& root) {
    Images out;
    for (auto* img : root.GetComponentsInChildren<engine::ui::Image>(true))
        out.emplace_back(img);
    return out;
}

namespace {
void FadeAll(const Images& images, float from, float to, float seconds) {
    for (const auto& img : images) {
        // An image may have been destroyed since the list was collected.
        if (!img) continue;
        // An earlier fade still running would fight the new one over the alpha.
        engine::tween::Kill(img.get());
        engine::Color c = img->color;
        c.a = from;
        img->color = c;
        engine::tween::Fade(*img, to, seconds);
    }
}
}  // namespace

void FadeIn(const Images& images, float seconds) {
    FadeAll(images, 0, 1, seconds);
}

void FadeOut(const Images& images, float seconds) {
    FadeAll(images, 1, 0, seconds);
}

void ScaleFrame(engine::Transform* frame, float from, float to, float seconds, std::function<void()> done) {
    if (frame == nullptr) {
        // Here done runs before ScaleFrame returns, not later from a tween.
        if (done) done();
        return;
    }
    engine::tween::Kill(frame);
    auto t = engine::tween::Scale(*frame, to, seconds).From(from).SetEase(engine::Ease::Linear);
    if (done) t.OnComplete(std::move(done));
}

}  // namespace panelfx
