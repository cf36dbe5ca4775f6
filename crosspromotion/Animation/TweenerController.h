#pragma once
// Ready-made animations for the package's UI on the engine's tweens: scale, fade, move, rotate, colour,
// punches and three composite entrances and exits. Each preset starts at once and hands back its tween (or
// sequence); settings added in the same frame (a delay, loops, callbacks) apply to it.
#include <functional>

#include "engine/core/Math.h"
#include "engine/object/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace CrossPromotion::Animation {

class TweenerController {
public:
    enum class EaseType : int {
        Linear = 0,
        EaseInOut = 1,
        EaseIn = 2,
        EaseOut = 3,
        Bounce = 4,
        Back = 5,
        Elastic = 6,
        Quad = 7,
        Cubic = 8,
        Quart = 9,
        Quint = 10,
        Sine = 11,
        Expo = 12,
        Circ = 13
    };
    enum class AnimationDirection : int { Left = 0, Right = 1, Up = 2, Down = 3 };
    using Callback = std::function<void()>;

    // The engine's curve for an ease; quadratic in-out for a value outside the enumeration.
    static engine::Ease ToEase(EaseType easeType);
    // Unit vector of a direction (zero outside the enumeration).
    static engine::Vec3 DirectionVector(AnimationDirection direction);

    static engine::TweenHandle ScaleTo(engine::Transform& target, engine::Vec3 fromScale,
                                       engine::Vec3 toScale, float duration, EaseType easeType,
                                       Callback onComplete = {});
    static engine::TweenHandle ScaleTo(engine::Transform& target, engine::Vec3 toScale, float duration,
                                       EaseType easeType, Callback onComplete = {});
    static engine::TweenHandle ScaleIn(engine::Transform& target, float duration, EaseType easeType,
                                       Callback onComplete = {});
    static engine::TweenHandle ScaleOut(engine::Transform& target, float duration, EaseType easeType,
                                        Callback onComplete = {});
    static engine::TweenHandle ScalePunch(engine::Transform& target, engine::Vec3 punch, float duration,
                                          int vibrato, float elasticity, Callback onComplete = {});

    static engine::TweenHandle FadeTo(engine::Object& target, float fromAlpha, float toAlpha, float duration,
                                      EaseType easeType, Callback onComplete = {});
    static engine::TweenHandle FadeIn(engine::Object& target, float duration, EaseType easeType,
                                      Callback onComplete = {});
    static engine::TweenHandle FadeOut(engine::Object& target, float duration, EaseType easeType,
                                       Callback onComplete = {});

    static engine::TweenHandle MoveTo(engine::Transform& target, engine::Vec3 fromPosition,
                                      engine::Vec3 toPosition, float duration, EaseType easeType,
                                      Callback onComplete = {});
    static engine::TweenHandle MoveInFrom(engine::Transform& target, AnimationDirection direction,
                                          float distance, float duration, EaseType easeType,
                                          Callback onComplete = {});
    static engine::TweenHandle MoveOutTo(engine::Transform& target, AnimationDirection direction,
                                         float distance, float duration, EaseType easeType,
                                         Callback onComplete = {});
    static engine::TweenHandle MovePunch(engine::Transform& target, engine::Vec3 punch, float duration,
                                         int vibrato, float elasticity, Callback onComplete = {});

    static engine::TweenHandle RotateTo(engine::Transform& target, engine::Vec3 toRotation, float duration,
                                        EaseType easeType, Callback onComplete = {});
    static engine::TweenHandle RotatePunch(engine::Transform& target, engine::Vec3 punch, float duration,
                                           int vibrato, float elasticity, Callback onComplete = {});

    // The colour of the object's image, else of its sprite renderer; an empty handle (and a warning) with
    // neither.
    static engine::TweenHandle ColorTo(engine::Object& target, engine::Color toColor, float duration,
                                       EaseType easeType, Callback onComplete = {});

    static engine::Sequence AnimateIn(engine::Object& target, AnimationDirection moveDirection,
                                      float duration, Callback onComplete = {});
    static engine::Sequence AnimateOut(engine::Object& target, AnimationDirection moveDirection,
                                       float duration, Callback onComplete = {});
    static engine::Sequence BounceIn(engine::Object& target, float duration, Callback onComplete = {});

    // The object's tweens: on its transform, rectangle, canvas group, image and sprite renderer.
    static void KillTweens(engine::Object& target, bool complete);
    static void PauseTweens(engine::Object& target);
    static void PlayTweens(engine::Object& target);

    // The distance the move presets use for a distance of exactly 0: the larger side of the nearest canvas,
    // or of the screen without one.
    static float AutomaticDistance(const engine::Transform& target);
    // Sets the alpha of the first of canvas group, image, sprite renderer; nothing without any.
    static void SetAlpha(engine::Object& target, float alpha);

private:
    static void EnsureInitialized();
};

}  // namespace CrossPromotion::Animation
