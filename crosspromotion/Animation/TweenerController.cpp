/*
 * Turns animation requests on a transform or object into engine tweens. A preset reads or sets the
 * starting value, starts the tween on whichever component carries that property, and attaches the
 * ease and the optional callback through Eased, or through Finish for punches, which take no ease.
 * AnimateIn, AnimateOut and BounceIn combine such tweens into one sequence with a single callback.
 * KillTweens, PauseTweens and PlayTweens need no handle: they go through the components of the
 * object that the presets may have tweened.
 */
#include "crosspromotion/Animation/TweenerController.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace CrossPromotion::Animation {

namespace {

using Handle = engine::TweenHandle;

// An empty callback is skipped, so the tween gets a completion handler only when the caller gave
// one.
Handle Finish(Handle h, const TweenerController::Callback& onComplete) {
    if (onComplete) h.OnComplete(onComplete);
    return h;
}

Handle Eased(Handle h, TweenerController::EaseType easeType, const TweenerController::Callback& onComplete) {
    h.SetEase(TweenerController::ToEase(easeType));
    return Finish(h, onComplete);
}

}  // namespace

// Each preset gets here before it creates a tween, directly or through the preset it forwards to,
// so callers need no setup call. The flag lets Init run once per process from here.
void TweenerController::EnsureInitialized() {
    static bool initialized = false;
    if (initialized) return;
    initialized = true;
    engine::tween::Init();
}

// The plain names are quadratic, so EaseInOut and Quad give the same curve. Bounce, Back and
// Elastic use the Out form, which puts their effect at the end of the motion; Quad to Circ and
// Sine use the InOut form.
engine::Ease TweenerController::ToEase(EaseType easeType) {
    switch (easeType) {
        case EaseType::Linear:
            return engine::Ease::Linear;
        case EaseType::EaseInOut:
            return engine::Ease::InOutQuad;
        case EaseType::EaseIn:
            return engine::Ease::InQuad;
        case EaseType::EaseOut:
            return engine::Ease::OutQuad;
        case EaseType::Bounce:
            return engine::Ease::OutBounce;
        case EaseType::Back:
            return engine::Ease::OutBack;
        case EaseType::Elastic:
            return engine::Ease::OutElastic;
        case EaseType::Quad:
            return engine::Ease::InOutQuad;
        case EaseType::Cubic:
            return engine::Ease::InOutCubic;
        case EaseType::Quart:
            return engine::Ease::InOutQuart;
        case EaseType::Quint:
            return engine::Ease::InOutQuint;
        case EaseType::Sine:
            return engine::Ease::InOutSine;
        case EaseType::Expo:
            return engine::Ease::InOutExpo;
        case EaseType::Circ:
            return engine::Ease::InOutCirc;
    }
    // Reached only by a value that matches no case, such as an integer cast to the enum.
    return engine::Ease::InOutQuad;
}

// Unit vectors with y pointing up, to be multiplied by a distance. An unknown direction gives
// zero, and the move then starts and ends in the same place.
engine::Vec3 TweenerController::DirectionVector(AnimationDirection direction) {
    switch (direction) {
        case AnimationDirection::Left:
            return {-1, 0, 0};
        case AnimationDirection::Right:
            return {1, 0, 0};
        case AnimationDirection::Up:
            return {0, 1, 0};
        case AnimationDirection::Down:
            return {0, -1, 0};
    }
    return {};
}

// ---- scale ----

Handle TweenerController::ScaleTo(engine::Transform& target, engine::Vec3 fromScale, engine::Vec3 toScale,
                                  float duration, EaseType easeType, Callback onComplete) {
    EnsureInitialized();
    // Applied at once, so the target does not show its old scale until the tween first updates.
    target.SetLocalScale(fromScale);
    return Eased(engine::tween::Scale(target, toScale, duration), easeType, onComplete);
}

Handle TweenerController::ScaleTo(engine::Transform& target, engine::Vec3 toScale, float duration,
                                  EaseType easeType, Callback onComplete) {
    EnsureInitialized();
    return Eased(engine::tween::Scale(target, toScale, duration), easeType, onComplete);
}

Handle TweenerController::ScaleIn(engine::Transform& target, float duration, EaseType easeType,
                                  Callback onComplete) {
    // Read before ScaleTo overwrites it with zero. The current scale is the end value, so call
    // this while the target has its resting scale: after a finished ScaleOut it would read zero
    // and grow to nothing.
    engine::Vec3 rest = target.localScale();
    return ScaleTo(target, engine::Vec3{0, 0, 0}, rest, duration, easeType, std::move(onComplete));
}

Handle TweenerController::ScaleOut(engine::Transform& target, float duration, EaseType easeType,
                                   Callback onComplete) {
    return ScaleTo(target, engine::Vec3{0, 0, 0}, duration, easeType, std::move(onComplete));
}

Handle TweenerController::ScalePunch(engine::Transform& target, engine::Vec3 punch, float duration,
                                     int vibrato, float elasticity, Callback onComplete) {
    EnsureInitialized();
    return Finish(engine::tween::PunchScale(target, punch, duration, vibrato, elasticity), onComplete);
}

// ---- alpha ----

void TweenerController::SetAlpha(engine::Object& target, float alpha) {
    // The first match wins: canvas group, then image, then sprite. FadeTo checks in the same
    // order, and the two must stay in step, or the start alpha would go to one component and the
    // tween to another. With none of the three this does nothing.
    if (auto* group = target.GetComponent<engine::ui::CanvasGroup>()) {
        group->alpha = alpha;
    } else if (auto* image = target.GetComponent<engine::ui::Image>()) {
        image->color.a = alpha;
    } else if (auto* sprite = target.GetComponent<engine::SpriteRenderer>()) {
        sprite->color.a = alpha;
    }
}

Handle TweenerController::FadeTo(engine::Object& target, float fromAlpha, float toAlpha, float duration,
                                 EaseType easeType, Callback onComplete) {
    EnsureInitialized();
    SetAlpha(target, fromAlpha);
    Handle h;
    if (auto* group = target.GetComponent<engine::ui::CanvasGroup>()) {
        h = engine::tween::Fade(*group, toAlpha, duration);
    } else if (auto* image = target.GetComponent<engine::ui::Image>()) {
        h = engine::tween::Fade(*image, toAlpha, duration);
    } else if (auto* sprite = target.GetComponent<engine::SpriteRenderer>()) {
        h = engine::tween::Fade(*sprite, toAlpha, duration);
    } else {
        // Nothing carries an alpha: a new canvas group does (it starts at 1).
        h = engine::tween::Fade(*target.AddComponent<engine::ui::CanvasGroup>(), toAlpha, duration);
    }
    return Eased(h, easeType, onComplete);
}

Handle TweenerController::FadeIn(engine::Object& target, float duration, EaseType easeType,
                                 Callback onComplete) {
    return FadeTo(target, 0, 1, duration, easeType, std::move(onComplete));
}

// The fade starts at a fixed 1, not at the target's present alpha, so a half-faded target turns
// opaque first.
Handle TweenerController::FadeOut(engine::Object& target, float duration, EaseType easeType,
                                  Callback onComplete) {
    return FadeTo(target, 1, 0, duration, easeType, std::move(onComplete));
}

// ---- move ----

float TweenerController::AutomaticDistance(const engine::Transform& target) {
    // Takes the longer side whatever the direction: a 1080 by 1920 canvas gives 1920 for a
    // sideways move too. A nested canvas is measured by its own rectangle if it has one; a target
    // outside any canvas uses the screen size.
    if (auto* canvas = target.gameObject().GetComponentInParent<engine::ui::Canvas>()) {
        engine::Vec2 size = canvas->isRootCanvas() || canvas->rectTransform() == nullptr
                                ? canvas->size()
                                : canvas->rectTransform()->size();
        return std::max(size.x, size.y);
    }
    return static_cast<float>(
        std::max(engine::Application::screenWidth(), engine::Application::screenHeight()));
}

Handle TweenerController::MoveTo(engine::Transform& target, engine::Vec3 fromPosition,
                                 engine::Vec3 toPosition, float duration, EaseType easeType,
                                 Callback onComplete) {
    EnsureInitialized();
    target.SetLocalPosition(fromPosition);
    Handle h;
    // A UI rectangle is moved by its anchored position, which takes x and y and drops z; other
    // targets move in local space on all three axes.
    if (auto* rect = target.gameObject().GetComponent<engine::ui::RectTransform>())
        h = engine::tween::AnchorPos(*rect, {toPosition.x, toPosition.y}, duration);
    else
        h = engine::tween::LocalMove(target, toPosition, duration);
    return Eased(h, easeType, onComplete);
}

Handle TweenerController::MoveInFrom(engine::Transform& target, AnimationDirection direction, float distance,
                                     float duration, EaseType easeType, Callback onComplete) {
    EnsureInitialized();
    // Zero stands for the automatic distance, so it cannot be used to ask for no movement.
    if (distance == 0) distance = AutomaticDistance(target);
    engine::Vec3 rest = target.localPosition();
    // The direction names the side the target comes from: resting at x = 100 with Left and a
    // distance of 500, it starts at x = -400 and travels back to 100.
    engine::Vec3 start = rest + DirectionVector(direction) * distance;
    return Eased(engine::tween::LocalMove(target, rest, duration).From(start), easeType, onComplete);
}

Handle TweenerController::MoveOutTo(engine::Transform& target, AnimationDirection direction, float distance,
                                    float duration, EaseType easeType, Callback onComplete) {
    EnsureInitialized();
    if (distance == 0) distance = AutomaticDistance(target);
    // Here the direction names where the target goes: from x = 100 with Right and 500 it ends at x
    // = 600. It stays there; nothing moves it back.
    engine::Vec3 end = target.localPosition() + DirectionVector(direction) * distance;
    return Eased(engine::tween::LocalMove(target, end, duration), easeType, onComplete);
}

Handle TweenerController::MovePunch(engine::Transform& target, engine::Vec3 punch, float duration,
                                    int vibrato, float elasticity, Callback onComplete) {
    EnsureInitialized();
    return Finish(engine::tween::PunchPosition(target, punch, duration, vibrato, elasticity), onComplete);
}

// ---- rotation and colour ----

Handle TweenerController::RotateTo(engine::Transform& target, engine::Vec3 toRotation, float duration,
                                   EaseType easeType, Callback onComplete) {
    EnsureInitialized();
    return Eased(engine::tween::LocalRotate(target, toRotation, duration, engine::RotateMode::Fast), easeType,
                 onComplete);
}

Handle TweenerController::RotatePunch(engine::Transform& target, engine::Vec3 punch, float duration,
                                      int vibrato, float elasticity, Callback onComplete) {
    EnsureInitialized();
    return Finish(engine::tween::PunchRotation(target, punch, duration, vibrato, elasticity), onComplete);
}

Handle TweenerController::ColorTo(engine::Object& target, engine::Color toColor, float duration,
                                  EaseType easeType, Callback onComplete) {
    EnsureInitialized();
    Handle h;
    // An image is preferred to a sprite. Canvas groups are not considered, unlike in the fades, as
    // only their alpha is tweened here.
    if (auto* image = target.GetComponent<engine::ui::Image>()) {
        h = engine::tween::Color(*image, toColor, duration);
    } else if (auto* sprite = target.GetComponent<engine::SpriteRenderer>()) {
        h = engine::tween::Color(*sprite, toColor, duration);
    } else {
        engine::Log::Warning("No Image or SpriteRenderer found on " + target.name());
        // Returns an empty handle and drops onComplete without calling it, so a caller must not
        // rely on the callback for such a target.
        return {};
    }
    return Eased(h, easeType, onComplete);
}

// ---- composites ----

engine::Sequence TweenerController::AnimateIn(engine::Object& target, AnimationDirection moveDirection,
                                              float duration, Callback onComplete) {
    EnsureInitialized();
    engine::Transform& t = target.transform();
    // The resting scale has to be saved before the next line clears it. Scale and alpha are zeroed
    // right away, so the target is hidden before the sequence first updates.
    engine::Vec3 rest = t.localScale();
    t.SetLocalScale({0, 0, 0});
    SetAlpha(target, 0);
    engine::Sequence s = engine::tween::NewSequence();
    // Scale is tweened directly because ScaleIn would now read zero as the resting scale. All
    // three parts are inserted at time 0 and run side by side, and the move's distance of 0
    // selects the automatic one.
    s.Insert(0, engine::tween::Scale(t, rest, duration).SetEase(engine::Ease::OutBack))
        .Insert(0, FadeIn(target, duration, EaseType::EaseOut))
        .Insert(0, MoveInFrom(t, moveDirection, 0, duration, EaseType::EaseOut));
    // Set on the sequence and not on the parts, so it fires once for the whole animation.
    if (onComplete) s.OnComplete(std::move(onComplete));
    return s;
}

engine::Sequence TweenerController::AnimateOut(engine::Object& target, AnimationDirection moveDirection,
                                               float duration, Callback onComplete) {
    EnsureInitialized();
    engine::Transform& t = target.transform();
    engine::Sequence s = engine::tween::NewSequence();
    // The target ends at zero scale, faded out and moved away, and nothing here restores it.
    // AnimateIn takes its resting scale and position from the target, so both have to be put back
    // before it is used again.
    s.Insert(0, ScaleOut(t, duration, EaseType::EaseIn))
        .Insert(0, FadeOut(target, duration, EaseType::EaseIn))
        .Insert(0, MoveOutTo(t, moveDirection, 0, duration, EaseType::EaseIn));
    if (onComplete) s.OnComplete(std::move(onComplete));
    return s;
}

engine::Sequence TweenerController::BounceIn(engine::Object& target, float duration, Callback onComplete) {
    EnsureInitialized();
    engine::Transform& t = target.transform();
    engine::Vec3 rest = t.localScale();
    t.SetLocalScale({0, 0, 0});
    engine::Sequence s = engine::tween::NewSequence();
    // Append plays the parts one after the other: a duration of 0.5 s gives 0.3 s of growth and
    // then a 0.2 s punch. The punch has to come second, once the scale is back at rest. Alpha and
    // position are left alone.
    s.Append(engine::tween::Scale(t, rest, duration * 0.6f).SetEase(engine::Ease::OutBack))
        .Append(ScalePunch(t, {0.1f, 0.1f, 0.1f}, duration * 0.4f, 10, 1));
    if (onComplete) s.OnComplete(std::move(onComplete));
    return s;
}

// ---- group control ----

namespace {
// Every target a preset may give its tween on this object. The rectangle stands beside the transform here,
// where on the phone they are one object.
template <class F>
void ForEachTarget(engine::Object& target, F&& fn) {
    // The transform is always passed, the other components only where present. A preset that
    // tweens a further component type needs a line here, or killing, pausing and resuming would
    // miss its tweens.
    fn(&target.transform());
    if (auto* c = target.GetComponent<engine::ui::RectTransform>()) fn(c);
    if (auto* c = target.GetComponent<engine::ui::CanvasGroup>()) fn(c);
    if (auto* c = target.GetComponent<engine::ui::Image>()) fn(c);
    if (auto* c = target.GetComponent<engine::SpriteRenderer>()) fn(c);
}
}  // namespace

// Covers this object's own components only; tweens on its children keep running.
void TweenerController::KillTweens(engine::Object& target, bool complete) {
    ForEachTarget(target, [complete](engine::EngineObject* o) { engine::tween::Kill(o, complete); });
}

void TweenerController::PauseTweens(engine::Object& target) {
    ForEachTarget(target, [](engine::EngineObject* o) { engine::tween::Pause(o); });
}

void TweenerController::PlayTweens(engine::Object& target) {
    ForEachTarget(target, [](engine::EngineObject* o) { engine::tween::Play(o); });
}

}  // namespace CrossPromotion::Animation
