/*
 * Declares the component's settings, its running state and the name tables for its enums. The
 * settings are read when an animation is built, so a change takes effect at the next play and not
 * in a running tween. The component's own fields and those of a step both become a Params, which
 * lets one MakeTween serve both. The private members hold the snapshot taken in Awake and the
 * handles of the current run. The macro lines at the end pair the package's enums with their
 * tables, whose order follows the enum values.
 */
#pragma once
// Lets a template animate itself without code: its fields pick one preset animation or a sequence of steps,
// when it plays by itself, its timing, loops and target values. It remembers the object's starting state at
// creation, stops when the object is deactivated, and can put the object back.
#include <array>
#include <string>
#include <vector>

#include "crosspromotion/Animation/TweenerController.h"
#include "crosspromotion/Utils/EnumField.h"
#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace CrossPromotion::Animation {

class TweenerInspector : public engine::Component {
public:
    using EaseType = TweenerController::EaseType;
    using AnimationDirection = TweenerController::AnimationDirection;

    // The values match positions in AnimationTypeNames. A new type goes at the end and needs a
    // name there, a larger array size and a case in MakeTween.
    enum class AnimationType : int {
        ScaleIn = 0,
        ScaleOut = 1,
        ScaleTo = 2,
        ScalePunch = 3,
        FadeIn = 4,
        FadeOut = 5,
        FadeTo = 6,
        MoveInFromLeft = 7,
        MoveInFromRight = 8,
        MoveInFromUp = 9,
        MoveInFromDown = 10,
        MoveTo = 11,
        MovePunch = 12,
        RotateTo = 13,
        RotatePunch = 14,
        ColorTo = 15,
        AnimateIn = 16,
        AnimateOut = 17,
        BounceIn = 18
    };
    // Names the lifecycle method that starts the animation: Start for OnStart, OnEnable for
    // OnActivate, Awake for OnCreate. None leaves the start to a call of PlayAnimation.
    enum class AutoPlayMode : int { None = 0, OnStart = 1, OnActivate = 2, OnCreate = 3 };
    enum class StepPlayMode : int { Append = 0, Join = 1, Insert = 2 };
    enum class SequenceMode : int { Append = 0, Join = 1, Mixed = 2 };

    // The initial values also stand in for keys left out of the data: a step written as
    // {"duration": 1} is an appended ScaleIn of length 1 with EaseInOut.
    struct AnimationStep {
        std::string stepName = "步骤";
        AnimationType animationType = AnimationType::ScaleIn;
        StepPlayMode playMode = StepPlayMode::Append;
        float duration = 0.5f;
        // The position in the sequence of a step whose mode is Insert; ClampFields holds it
        // between 0 and 3.
        float delay = 0;
        EaseType easeType = EaseType::EaseInOut;
        engine::Vec3 targetScale{1, 1, 1};
        engine::Vec3 targetPosition{0, 0, 0};
        engine::Vec3 targetRotation{0, 0, 0};
        float targetAlpha = 1;
        engine::Color targetColor = engine::Color::White();
        AnimationDirection moveDirection = AnimationDirection::Down;
        float moveDistance = 0;
        float punchStrength = 0.3f;
    };

    static void Describe(engine::Fields<TweenerInspector>& f);

    // Takes effect with at least one step in animationSteps; otherwise the single animation set by
    // the fields below plays.
    bool useSequence = false;
    AnimationType animationType = AnimationType::ScaleIn;
    AutoPlayMode autoPlayMode = AutoPlayMode::OnActivate;
    float duration = 0.5f;
    // Applied to the whole run, be it a single preset or a sequence, and just when above 0.
    float delay = 0;
    EaseType easeType = EaseType::EaseInOut;
    SequenceMode sequenceMode = SequenceMode::Append;
    std::vector<AnimationStep> animationSteps;
    bool loop = false;
    // Handed to the tween only while `loop` is true.
    int loopCount = -1;
    engine::LoopType loopType = engine::LoopType::Restart;
    engine::Vec3 targetScale{1, 1, 1};
    float punchStrength = 0.3f;
    AnimationDirection moveDirection = AnimationDirection::Down;
    // Used by the MoveInFrom types, where 0 asks for an automatic distance. ClampFields does not
    // limit it.
    float moveDistance = 0;
    // A world position when a rectangle on a canvas is moved by its anchors, a local position when
    // the anchors are not considered.
    engine::Vec3 targetPosition{0, 0, 0};
    // Moves a rectangle by its anchored position. If false, or on an object without a
    // RectTransform, the local position is animated instead.
    bool considerRectTransformAnchors = true;
    float targetAlpha = 1;
    engine::Color targetColor = engine::Color::White();
    engine::Vec3 targetRotation{0, 0, 0};

    void PlayAnimation();
    void PlaySequence();
    void StopAnimation();
    void ResetToOriginal();
    void PauseAnimation();
    void ResumeAnimation();
    void AddAnimationStep(AnimationType type, float stepDuration);
    void RemoveAnimationStep(int index);
    void ClearAnimationSteps();

    // True from a successful start until completion or StopAnimation, pauses included.
    bool isPlaying() const { return isPlaying_; }
    float originalAlpha() const { return originalAlpha_; }
    engine::Color originalColor() const { return originalColor_; }
    engine::Vec3 originalScale() const { return originalScale_; }
    engine::Vec3 originalPosition() const { return originalPosition_; }
    engine::Vec3 originalRotation() const { return originalRotation_; }
    // Set by a single preset, while a composite preset or a step sequence sets currentSequence().
    // StopAnimation empties both.
    const engine::TweenHandle& currentTween() const { return currentTween_; }
    const engine::Sequence& currentSequence() const { return currentSequence_; }

    // The value ranges the template's fields are held to (the editor's sliders on the phone).
    void ClampFields();

    static const std::array<const char*, 19>& AnimationTypeNames();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // The settings of one animation: the component's own or a step's.
    struct Params {
        AnimationType type;
        float duration;
        EaseType ease;
        engine::Vec3 targetScale, targetPosition, targetRotation;
        float targetAlpha;
        engine::Color targetColor;
        AnimationDirection direction;
        float distance;
        float punchStrength;
    };
    Params OwnParams() const;
    static Params StepParams(const AnimationStep& step);
    // The preset for `p` (a composite also in `composite`). Empty for a type outside the enumeration.
    engine::TweenHandle MakeTween(const Params& p, engine::Sequence& composite);
    // The direction is a separate argument and takes the place of p.direction, which this method
    // does not read.
    engine::TweenHandle MoveIn(const Params& p, AnimationDirection direction);
    engine::TweenHandle MoveToTarget(const Params& p);
    // Delay, loops and the start and completion lines of a tween or sequence about to play.
    void SetUp(engine::TweenHandle tween, const std::string& name);
    void StoreOriginalState();
    float AutomaticDistance() const;

    bool isPlaying_ = false;
    engine::Vec3 originalScale_{1, 1, 1};
    engine::Vec3 originalPosition_{};
    engine::Vec3 originalRotation_{};
    // Stays transparent black unless Awake finds an image or a sprite renderer.
    engine::Color originalColor_{0, 0, 0, 0};
    float originalAlpha_ = 0;
    engine::TweenHandle currentTween_;
    engine::Sequence currentSequence_;
    // Both are looked up once in Awake and tested before use; they stay empty on an object without
    // a rectangle or without a canvas above it.
    engine::Ref<engine::ui::RectTransform> rectTransform_;
    engine::Ref<engine::ui::Canvas> parentCanvas_;
};

// Being inline, the definition can be included by several sources. The table is a function-local
// static, built once, so the returned reference stays valid after the call.
inline const std::array<const char*, 19>& TweenerInspector::AnimationTypeNames() {
    // The position equals the enum value: entry 8 is "MoveInFromRight", which has the value 8. Too
    // many names fail to compile, but too few leave null pointers at the end.
    static const std::array<const char*, 19> names{
        "ScaleIn",        "ScaleOut",  "ScaleTo",        "ScalePunch",      "FadeIn",
        "FadeOut",        "FadeTo",    "MoveInFromLeft", "MoveInFromRight", "MoveInFromUp",
        "MoveInFromDown", "MoveTo",    "MovePunch",      "RotateTo",        "RotatePunch",
        "ColorTo",        "AnimateIn", "AnimateOut",     "BounceIn"};
    return names;
}

namespace detail {
inline const std::array<const char*, 4>& AutoPlayModeNames() {
    static const std::array<const char*, 4> n{"None", "OnStart", "OnActivate", "OnCreate"};
    return n;
}
inline const std::array<const char*, 3>& StepPlayModeNames() {
    static const std::array<const char*, 3> n{"Append", "Join", "Insert"};
    return n;
}
inline const std::array<const char*, 3>& SequenceModeNames() {
    static const std::array<const char*, 3> n{"Append", "Join", "Mixed"};
    return n;
}
// Follows TweenerController::EaseType from Linear at 0 to Circ at 13. That enum is declared in
// another header, so a change there has to be repeated here.
inline const std::array<const char*, 14>& EaseTypeNames() {
    static const std::array<const char*, 14> n{"Linear", "EaseInOut", "EaseIn", "EaseOut", "Bounce",
                                               "Back",   "Elastic",   "Quad",   "Cubic",   "Quart",
                                               "Quint",  "Sine",      "Expo",   "Circ"};
    return n;
}
inline const std::array<const char*, 4>& DirectionNames() {
    static const std::array<const char*, 4> n{"Left", "Right", "Up", "Down"};
    return n;
}
// Has no macro line below; Describe passes this table to the enum reader itself.
inline const std::array<const char*, 3>& LoopTypeNames() {
    static const std::array<const char*, 3> n{"Restart", "Yoyo", "Incremental"};
    return n;
}
}  // namespace detail

}  // namespace CrossPromotion::Animation

// These lines stand at global scope, so enums and tables are named in full.
CP_NAMED_ENUM_FIELD(CrossPromotion::Animation::TweenerInspector::AnimationType,
                    CrossPromotion::Animation::TweenerInspector::AnimationTypeNames)
CP_NAMED_ENUM_FIELD(CrossPromotion::Animation::TweenerInspector::AutoPlayMode,
                    CrossPromotion::Animation::detail::AutoPlayModeNames)
CP_NAMED_ENUM_FIELD(CrossPromotion::Animation::TweenerInspector::StepPlayMode,
                    CrossPromotion::Animation::detail::StepPlayModeNames)
CP_NAMED_ENUM_FIELD(CrossPromotion::Animation::TweenerInspector::SequenceMode,
                    CrossPromotion::Animation::detail::SequenceModeNames)
CP_NAMED_ENUM_FIELD(CrossPromotion::Animation::TweenerController::EaseType,
                    CrossPromotion::Animation::detail::EaseTypeNames)
CP_NAMED_ENUM_FIELD(CrossPromotion::Animation::TweenerController::AnimationDirection,
                    CrossPromotion::Animation::detail::DirectionNames)
