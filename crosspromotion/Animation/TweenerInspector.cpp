/*
 * Plays a preset animation, or a chain of them, on the component's own object, as its loaded
 * fields ask. Describe binds the data to the fields and throws on malformed steps. Awake clamps
 * the values, remembers the object's state and may start playing; OnEnable and Start may start it
 * too, depending on autoPlayMode. PlayAnimation packs the settings into Params, MakeTween turns
 * those into a tween, and SetUp adds delay, loops and callbacks. The kept handle and isPlaying_
 * describe the current run, which StopAnimation or the completion callback ends.
 */
#include "crosspromotion/Animation/TweenerInspector.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/ui/Graphic.h"

namespace CrossPromotion::Animation {

namespace {

using Handle = engine::TweenHandle;

// A missing key leaves `out` at its default. A codec's error is rethrown with the key in front, so
// nested failures read as a path, such as "step 2: duration: ...".
template <class V>
void ReadMember(const engine::Json& object, const char* key, V& out, engine::LoadContext& ctx) {
    auto it = object.find(key);
    if (it == object.end()) return;
    try {
        engine::FieldCodec<V>::Read(*it, out, ctx);
    } catch (const engine::FieldError& e) {
        throw engine::FieldError(std::string(key) + ": " + e.what());
    }
}

// Fills one step from its JSON object. Keys are checked before any value is read, so a misspelt
// key such as "durration" is an error and not a silently kept default.
void ReadStep(const engine::Json& j, TweenerInspector::AnimationStep& step, engine::LoadContext& ctx) {
    if (!j.is_object()) throw engine::FieldError("expected a step object");
    // This list and the ReadMember calls below go together: a new step field needs an entry in
    // both, or its key is rejected or accepted without effect.
    static const char* const known[] = {"stepName",       "animationType", "playMode",    "duration",
                                        "delay",          "easeType",      "targetScale", "targetPosition",
                                        "targetRotation", "targetAlpha",   "targetColor", "moveDirection",
                                        "moveDistance",   "punchStrength"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || it.key() == k;
        if (!ok) throw engine::FieldError("a step has no field '" + it.key() + "'");
    }
    ReadMember(j, "stepName", step.stepName, ctx);
    ReadMember(j, "animationType", step.animationType, ctx);
    ReadMember(j, "playMode", step.playMode, ctx);
    ReadMember(j, "duration", step.duration, ctx);
    ReadMember(j, "delay", step.delay, ctx);
    ReadMember(j, "easeType", step.easeType, ctx);
    ReadMember(j, "targetScale", step.targetScale, ctx);
    ReadMember(j, "targetPosition", step.targetPosition, ctx);
    ReadMember(j, "targetRotation", step.targetRotation, ctx);
    ReadMember(j, "targetAlpha", step.targetAlpha, ctx);
    ReadMember(j, "targetColor", step.targetColor, ctx);
    ReadMember(j, "moveDirection", step.moveDirection, ctx);
    ReadMember(j, "moveDistance", step.moveDistance, ctx);
    ReadMember(j, "punchStrength", step.punchStrength, ctx);
}

// NaN reads as the low end.
float Clamp(float v, float lo, float hi) {
    if (!(v >= lo)) return lo;
    return v > hi ? hi : v;
}

// Brings an angle into the range from 0 up to, but not including, 360. fmod keeps the sign, so -90
// stays -90 and gains a turn to become 270, while 725 becomes 5.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added in float;
    // turning that into 0 keeps the upper end out of the range.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

void TweenerInspector::Describe(engine::Fields<TweenerInspector>& f) {
    f.Add("useSequence", &TweenerInspector::useSequence)
        .Add("animationType", &TweenerInspector::animationType)
        .Add("autoPlayMode", &TweenerInspector::autoPlayMode)
        .Add("duration", &TweenerInspector::duration)
        .Add("delay", &TweenerInspector::delay)
        .Add("easeType", &TweenerInspector::easeType)
        .Add("sequenceMode", &TweenerInspector::sequenceMode)
        .Custom("animationSteps",
                [](TweenerInspector& t, const engine::Json& j, engine::LoadContext& ctx) {
                    if (!j.is_array()) throw engine::FieldError("expected a list of steps");
                    // The list is built aside and moved in at the end, so an error in a later step
                    // leaves animationSteps as it was.
                    std::vector<AnimationStep> steps(j.size());
                    for (size_t i = 0; i < j.size(); ++i) {
                        try {
                            ReadStep(j[i], steps[i], ctx);
                        } catch (const engine::FieldError& e) {
                            // Steps count from 0 here, while the names made by AddAnimationStep
                            // count from 1.
                            throw engine::FieldError("step " + std::to_string(i) + ": " + e.what());
                        }
                    }
                    t.animationSteps = std::move(steps);
                })
        .Add("loop", &TweenerInspector::loop)
        .Add("loopCount", &TweenerInspector::loopCount)
        .Custom("loopType",
                [](TweenerInspector& t, const engine::Json& j, engine::LoadContext&) {
                    // LoopType belongs to the engine and is not among the enums listed at the end
                    // of the header, so its name table is passed in here.
                    Utils::ReadNamedEnum(j, t.loopType, detail::LoopTypeNames());
                })
        .Add("targetScale", &TweenerInspector::targetScale)
        .Add("punchStrength", &TweenerInspector::punchStrength)
        .Add("moveDirection", &TweenerInspector::moveDirection)
        .Add("moveDistance", &TweenerInspector::moveDistance)
        .Add("targetPosition", &TweenerInspector::targetPosition)
        .Add("considerRectTransformAnchors", &TweenerInspector::considerRectTransformAnchors)
        .Add("targetAlpha", &TweenerInspector::targetAlpha)
        .Add("targetColor", &TweenerInspector::targetColor)
        .Add("targetRotation", &TweenerInspector::targetRotation);
}

// One set of limits serves the component's own fields and each step. A duration of 0 becomes 0.1,
// a delay of 10 becomes 3 and an alpha of 1.5 becomes 1.
void TweenerInspector::ClampFields() {
    auto clampCommon = [](float& punch, float& length, float& wait, float& alpha) {
        punch = Clamp(punch, 0.1f, 2.0f);
        length = Clamp(length, 0.1f, 5.0f);
        wait = Clamp(wait, 0.0f, 3.0f);
        alpha = Clamp(alpha, 0.0f, 1.0f);
    };
    clampCommon(punchStrength, duration, delay, targetAlpha);
    // -1 is the lowest loop count kept: -5 becomes -1, while 0 and positive counts pass unchanged.
    if (loopCount < -1) loopCount = -1;
    for (auto& step : animationSteps)
        clampCommon(step.punchStrength, step.duration, step.delay, step.targetAlpha);
}

// ---- lifecycle ----

void TweenerInspector::Awake() {
    // Values from a template are held to the ranges the template's author is offered.
    ClampFields();
    // Both references have to be set before an animation starts, since MoveIn and MoveToTarget
    // choose their kind of movement by them.
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) rectTransform_ = engine::Ref(rect);
    if (auto* canvas = GetComponentInParent<engine::ui::Canvas>()) parentCanvas_ = engine::Ref(canvas);
    // The state is taken before OnCreate can play, because MoveIn displaces the object as soon as
    // its tween is built; a later snapshot would record the displaced position as the original.
    StoreOriginalState();
    if (autoPlayMode == AutoPlayMode::OnCreate) PlayAnimation();
}

void TweenerInspector::OnEnable() {
    // Plays again at each enabling, the counterpart of the stop in OnDisable. An OnStart or
    // OnCreate animation cut short by a disable is not taken up again here.
    if (autoPlayMode == AutoPlayMode::OnActivate) PlayAnimation();
}

void TweenerInspector::Start() {
    if (autoPlayMode == AutoPlayMode::OnStart) PlayAnimation();
}

void TweenerInspector::OnDisable() {
    StopAnimation();
}

// Takes the snapshot that ResetToOriginal and the start alpha of FadeTo rely on. With no canvas
// group, image or sprite renderer, alpha and colour keep their initial zeros.
void TweenerInspector::StoreOriginalState() {
    engine::Transform& t = transform();
    originalScale_ = t.localScale();
    originalPosition_ = t.localPosition();
    engine::Vec3 e = t.localEulerAngles();
    originalRotation_ = {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) originalAlpha_ = group->alpha;
    if (auto* image = GetComponent<engine::ui::Image>()) {
        originalColor_ = image->color;
        originalAlpha_ = image->color.a;
    }
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
        originalColor_ = sprite->color;
        originalAlpha_ = sprite->color.a;
    }
}

// ---- playing ----

TweenerInspector::Params TweenerInspector::OwnParams() const {
    // Params is filled by position, here and in StepParams. Both lists must follow the member
    // order of the struct: two swapped members of the same type would still compile and mix up
    // their values.
    return {animationType, duration,    easeType,      targetScale,  targetPosition, targetRotation,
            targetAlpha,   targetColor, moveDirection, moveDistance, punchStrength};
}

// The step's play mode and delay are left out, because PlaySequence uses them itself when it
// places the tween.
TweenerInspector::Params TweenerInspector::StepParams(const AnimationStep& s) {
    return {s.animationType,  s.duration,       s.easeType,     s.targetScale,
            s.targetPosition, s.targetRotation, s.targetAlpha,  s.targetColor,
            s.moveDirection,  s.moveDistance,   s.punchStrength};
}

// Starts the animation the fields describe, over again if one is running. With useSequence set but
// no steps, the component's own single animation plays instead.
void TweenerInspector::PlayAnimation() {
    if (isPlaying_) StopAnimation();
    if (useSequence && !animationSteps.empty()) {
        PlaySequence();
        return;
    }
    engine::Sequence composite;
    Handle tween = MakeTween(OwnParams(), composite);
    // An empty handle means there is nothing to play, for example ColorTo on an object with
    // neither image nor sprite renderer; isPlaying_ then stays false.
    if (!tween.IsActive()) return;
    const char* name = Utils::EnumName(animationType, AnimationTypeNames());
    // The name is checked because a std::string must not be built from a null pointer.
    SetUp(tween, name != nullptr ? name : "");
    // MakeTween fills `composite` just for AnimateIn, AnimateOut and BounceIn, so this test tells
    // which of the two members the run belongs in.
    if (composite.IsActive())
        currentSequence_ = composite;
    else
        currentTween_ = tween;
    isPlaying_ = true;
}

// Gathers the steps' tweens in one sequence, so that one handle controls them and the component's
// own delay and loops apply to the whole, not to each step.
void TweenerInspector::PlaySequence() {
    // PlayAnimation comes here with at least one step, so this branch serves direct callers.
    if (animationSteps.empty()) {
        engine::Log::Warning("动画序列为空！");
        return;
    }
    engine::Sequence sequence = engine::tween::NewSequence();
    for (const auto& step : animationSteps) {
        engine::Sequence composite;
        Handle tween = MakeTween(StepParams(step), composite);
        // A step that yields no tween is left out, and the remaining steps still play.
        if (!tween.IsActive()) continue;
        // Only Insert uses step.delay, as the time in the sequence at which the tween is placed. A
        // value outside the enumeration is handled as Append.
        switch (step.playMode) {
            case StepPlayMode::Join:
                sequence.Join(tween);
                break;
            case StepPlayMode::Insert:
                sequence.Insert(step.delay, tween);
                break;
            case StepPlayMode::Append:
            default:
                sequence.Append(tween);
                break;
        }
    }
    SetUp(sequence, "序列动画");
    currentSequence_ = sequence;
    isPlaying_ = true;
}

// Maps a type to its preset. Presets start at once, so the caller has to place the result in a
// sequence or set it up in the same frame. A composite is returned as a plain handle and also
// stored in `composite`, which otherwise stays empty.
Handle TweenerInspector::MakeTween(const Params& p, engine::Sequence& composite) {
    using C = TweenerController;
    engine::Transform& t = transform();
    engine::Object& o = gameObject();
    switch (p.type) {
        case AnimationType::ScaleIn:
            return C::ScaleIn(t, p.duration, p.ease);
        case AnimationType::ScaleOut:
            return C::ScaleOut(t, p.duration, p.ease);
        case AnimationType::ScaleTo:
            return C::ScaleTo(t, p.targetScale, p.duration, p.ease);
        case AnimationType::ScalePunch:
            // The default strength of 0.3 gives a punch of 0.3 on each axis. The 10 and 1, here
            // and in the other punches, are vibrato and elasticity.
            return C::ScalePunch(t, engine::Vec3{1, 1, 1} * p.punchStrength, p.duration, 10, 1);
        case AnimationType::FadeIn:
            return C::FadeIn(o, p.duration, p.ease);
        case AnimationType::FadeOut:
            return C::FadeOut(o, p.duration, p.ease);
        case AnimationType::FadeTo:
            // The fade starts from the alpha remembered in Awake and not from the current one, so
            // a replay begins at the same value.
            return C::FadeTo(o, originalAlpha_, p.targetAlpha, p.duration, p.ease);
        case AnimationType::MoveInFromLeft:
            // The four MoveInFrom types fix the direction themselves; p.direction matters to
            // AnimateIn and AnimateOut.
            return MoveIn(p, AnimationDirection::Left);
        case AnimationType::MoveInFromRight:
            return MoveIn(p, AnimationDirection::Right);
        case AnimationType::MoveInFromUp:
            return MoveIn(p, AnimationDirection::Up);
        case AnimationType::MoveInFromDown:
            return MoveIn(p, AnimationDirection::Down);
        case AnimationType::MoveTo:
            return MoveToTarget(p);
        case AnimationType::MovePunch:
            // The strength is scaled to a shift along x: 0.3 gives 15. RotatePunch below does the
            // same about z with 30, so 0.3 gives 9.
            return C::MovePunch(t, {50 * p.punchStrength, 0, 0}, p.duration, 10, 1);
        case AnimationType::RotateTo:
            return C::RotateTo(t, p.targetRotation, p.duration, p.ease);
        case AnimationType::RotatePunch:
            return C::RotatePunch(t, {0, 0, 30 * p.punchStrength}, p.duration, 10, 1);
        case AnimationType::ColorTo:
            return C::ColorTo(o, p.targetColor, p.duration, p.ease);
        case AnimationType::AnimateIn:
            composite = C::AnimateIn(o, p.direction, p.duration);
            return composite;
        case AnimationType::AnimateOut:
            composite = C::AnimateOut(o, p.direction, p.duration);
            return composite;
        case AnimationType::BounceIn:
            composite = C::BounceIn(o, p.duration);
            return composite;
    }
    // With no default case in the switch, a compiler that warns about unhandled enumerators can
    // point out a newly added type.
    return {};
}

// Gives the larger side of the canvas plus a fifth: 1080 by 1920 yields 2304. Without a canvas, or
// with one that has no size yet, it is the larger side of the screen with nothing added.
float TweenerInspector::AutomaticDistance() const {
    if (parentCanvas_) {
        engine::ui::RectTransform* rect = parentCanvas_->rectTransform();
        // A nested canvas is measured by its rectangle, a root canvas or one without a rectangle
        // by its own size.
        engine::Vec2 size =
            parentCanvas_->isRootCanvas() || rect == nullptr ? parentCanvas_->size() : rect->size();
        if (size.x > 0 || size.y > 0) return std::max(size.x, size.y) * 1.2f;
    }
    return static_cast<float>(
        std::max(engine::Application::screenWidth(), engine::Application::screenHeight()));
}

Handle TweenerInspector::MoveIn(const Params& p, AnimationDirection direction) {
    if (considerRectTransformAnchors && rectTransform_) {
        // Zero and negative distances both mean automatic on this path; the other path hands the
        // distance on unchanged.
        float distance = p.distance > 0 ? p.distance : AutomaticDistance();
        engine::Vec3 offset = TweenerController::DirectionVector(direction) * distance;
        // The current place is the destination, so it must be read before the jump. With end (20,
        // 0) and offset (-300, 0), the object jumps to (-280, 0) and travels back to (20, 0).
        engine::Vec2 end = rectTransform_->anchoredPosition();
        rectTransform_->SetAnchoredPosition(end + engine::Vec2{offset.x, offset.y});
        return engine::tween::AnchorPos(*rectTransform_, end, p.duration)
            .SetEase(TweenerController::ToEase(p.ease));
    }
    return TweenerController::MoveInFrom(transform(), direction, p.distance, p.duration, p.ease);
}

// On the anchored path just x and y of the target count, and without a canvas they are used
// directly as the anchored position. On the other path the target is a local position, z included.
Handle TweenerInspector::MoveToTarget(const Params& p) {
    if (considerRectTransformAnchors && rectTransform_) {
        // The target is a world position: on a canvas it goes through the screen into the parent's rectangle.
        engine::Vec2 point{p.targetPosition.x, p.targetPosition.y};
        if (parentCanvas_) {
            engine::Vec2 screen = engine::ui::WorldToScreen(point);
            engine::Transform* parent = transform().parent();
            auto* parentRect =
                parent != nullptr ? parent->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
            // A parent without a rectangle offers no local space to convert into, so the target
            // becomes (0, 0).
            point = parentRect != nullptr ? parentRect->ScreenToLocal(screen) : engine::Vec2{0, 0};
        }
        return engine::tween::AnchorPos(*rectTransform_, point, p.duration)
            .SetEase(TweenerController::ToEase(p.ease));
    }
    return TweenerController::MoveTo(transform(), transform().localPosition(), p.targetPosition, p.duration,
                                     p.ease);
}

void TweenerInspector::SetUp(Handle tween, const std::string& name) {
    if (delay > 0) tween.Delay(delay);
    if (loop) tween.Loops(loopCount, loopType);
    // The completion callback may run after the component is gone, so it holds a reference it can
    // test instead of a bare `this`. Both callbacks copy the name, since the parameter may not
    // live that long.
    engine::Ref<TweenerInspector> self(this);
    tween.OnStart([name] { engine::Log::Info("动画开始: " + name); });
    tween.OnComplete([self, name] {
        if (self) self->isPlaying_ = false;
        engine::Log::Info("动画完成: " + name);
    });
}

// A run fills one of the two handles, and both are killed without asking which. isPlaying_ is
// cleared here and not left to the completion callback.
void TweenerInspector::StopAnimation() {
    currentTween_.Kill(false);
    currentSequence_.Kill(false);
    currentTween_ = {};
    currentSequence_ = {};
    isPlaying_ = false;
}

void TweenerInspector::ResetToOriginal() {
    // Stopping comes first, or a running tween would overwrite the restored values on its next
    // update.
    StopAnimation();
    engine::Transform& t = transform();
    t.SetLocalScale(originalScale_);
    t.SetLocalPosition(originalPosition_);
    t.SetLocalEulerAngles(originalRotation_);
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->alpha = originalAlpha_;
    if (auto* image = GetComponent<engine::ui::Image>()) image->color = originalColor_;
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->color = originalColor_;
}

// Works on the object's tweens and not on the kept handles, so tweens that other code runs on this
// object pause too. isPlaying_ stays true meanwhile.
void TweenerInspector::PauseAnimation() {
    TweenerController::PauseTweens(gameObject());
}

void TweenerInspector::ResumeAnimation() {
    TweenerController::PlayTweens(gameObject());
}

void TweenerInspector::AddAnimationStep(AnimationType type, float stepDuration) {
    AnimationStep step;
    // The number is the new length of the list: with two steps present, the next is named with 3.
    // The name is a label that playing does not read.
    step.stepName = "步骤 " + std::to_string(animationSteps.size() + 1);
    step.animationType = type;
    step.duration = stepDuration;
    animationSteps.push_back(std::move(step));
}

// An index outside the list is ignored: with three steps, 0 to 2 remove one, while -1 and 3 do
// nothing. A sequence already built keeps its tweens.
void TweenerInspector::RemoveAnimationStep(int index) {
    if (index < 0 || static_cast<size_t>(index) >= animationSteps.size()) return;
    animationSteps.erase(animationSteps.begin() + index);
}

// With the list empty, the next PlayAnimation uses the component's own fields even if useSequence
// is set.
void TweenerInspector::ClearAnimationSteps() {
    animationSteps.clear();
}

}  // namespace CrossPromotion::Animation
