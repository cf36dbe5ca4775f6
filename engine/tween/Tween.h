#pragma once
// Tweens: a value moves from where it is to an end value over seconds of game time, with an ease, a start
// delay, loops and callbacks; sequences place tweens, pauses and callbacks on one timeline.
//
//   bob_ = engine::tween::LocalMoveY(transform(), 0.1f, 1.0f).Relative().Loops(-1, engine::LoopType::Yoyo);
//
// Timing: a tween made during frame N first runs in the tween step of frame N (after Update and the routines,
// before LateUpdate) and takes that frame's time step; so settings chained after creation, or made later in
// the same frame before that step, apply. Time is scaled game time (a time scale of 0 holds every tween)
// unless UpdateUnscaled() is set. Start values are read when the tween starts, after its delay (in a
// sequence: when the timeline first reaches it), so a relative end or the shortest rotation is taken from the
// value at that moment.
//
// Targets: a tween made on a transform or component holds a safe handle to it and stops quietly, without
// callbacks, once it is destroyed; it never touches a destroyed object. Kill, Pause and Play by target reach
// every running tween and sequence that drives that target.
//
// Callbacks are guarded: one that throws is logged, its tween is killed, every other tween goes on.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class EngineObject;
class Transform;

enum class LoopType {
    Restart,      // every loop plays again from the start value
    Yoyo,         // back and forth: every second loop plays backwards
    Incremental,  // every loop goes on from where the last ended (start and end move by end - start)
};

enum class RotateMode {
    Fast,           // the shortest way: at most 180 degrees on each axis
    FastBeyond360,  // to the angles as given: 720 from 0 is two full turns
};

namespace tween::detail {
class TweenBase;
struct HandleAccess;
}  // namespace tween::detail

// A handle to a tween or sequence. Copies share the tween; a handle whose tween has finished or been killed
// (or an empty one) ignores every call and reads as not active, with zero time and loops. Handles do not keep
// a tween alive, so a callback may hold a copy of its own handle.
class TweenHandle {
public:
    TweenHandle() = default;

    // Settings. Made before the tween starts (in practice: in the frame it was made) they shape the whole
    // run.
    TweenHandle& SetEase(Ease ease);
    TweenHandle& Delay(float seconds);
    // `loops` plays; -1 plays without end. A sequence's loops replay the whole timeline.
    TweenHandle& Loops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    TweenHandle& Relative(bool relative = true);
    // Plays from the end value back to the current one: the end value is set at once. With `relative` the
    // start is the current value plus the end value.
    TweenHandle& From(bool relative = false);
    // Plays from `value` (set at once) to the end value. The value's type must be the tween's; a float also
    // serves a scale (all three axes).
    TweenHandle& From(float value);
    TweenHandle& From(Vec2 value);
    TweenHandle& From(Vec3 value);
    TweenHandle& From(Color value);
    TweenHandle& OnStart(std::function<void()> fn);     // once, when it starts (after the delay)
    TweenHandle& OnUpdate(std::function<void()> fn);    // after each step that moved it
    TweenHandle& OnComplete(std::function<void()> fn);  // when it reaches its end, or is killed completing
    TweenHandle& SetId(std::string id);
    // The object the tween belongs to: Kill/Pause/Play by target find it, and it stops once that object is
    // destroyed. The transform and component tweens set it themselves.
    TweenHandle& SetTarget(EngineObject* target);
    TweenHandle& UpdateUnscaled(bool unscaled = true);

    // Control. A tween inside a sequence is controlled through its sequence.
    TweenHandle& Pause();
    TweenHandle& Play();
    // Stops for good. With `complete` it first jumps to its end (an endless tween: the end of the current
    // loop) and runs OnComplete; without, no callback runs.
    void Kill(bool complete = false);

    bool IsActive() const;   // not finished, not killed
    bool IsPlaying() const;  // active and not paused
    // Seconds played, without the delay; of all loops, or of the current one.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all of them (infinity when endless); the delay is not included.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

protected:
    friend class Sequence;
    friend struct tween::detail::HandleAccess;
    explicit TweenHandle(std::weak_ptr<tween::detail::TweenBase> tween) : tween_(std::move(tween)) {}
    std::weak_ptr<tween::detail::TweenBase> tween_;
};

// Tweens, pauses and callbacks on one timeline. Parts are added before the sequence starts; a tween added to
// a sequence leaves the tween step and plays as part of the sequence (its own delay shifts it within it;
// endless loops inside a sequence become one loop). Incremental loops on a sequence replay it as Restart
// does.
class Sequence : public TweenHandle {
public:
    Sequence() = default;

    Sequence& Append(const TweenHandle& tween);  // after everything so far
    Sequence& Join(const TweenHandle& tween);    // at the start of the last part added
    Sequence& Insert(float atSeconds, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

    // The settings of TweenHandle, keeping the Sequence type for chaining. A sequence's own ease maps its
    // timeline (Linear unless set).
    Sequence& SetEase(Ease ease) { return Self(TweenHandle::SetEase(ease)); }
    Sequence& Delay(float seconds) { return Self(TweenHandle::Delay(seconds)); }
    Sequence& Loops(int loops, LoopType type = LoopType::Restart) {
        return Self(TweenHandle::Loops(loops, type));
    }
    Sequence& OnStart(std::function<void()> fn) { return Self(TweenHandle::OnStart(std::move(fn))); }
    Sequence& OnUpdate(std::function<void()> fn) { return Self(TweenHandle::OnUpdate(std::move(fn))); }
    Sequence& OnComplete(std::function<void()> fn) { return Self(TweenHandle::OnComplete(std::move(fn))); }
    Sequence& SetId(std::string id) { return Self(TweenHandle::SetId(std::move(id))); }
    Sequence& SetTarget(EngineObject* target) { return Self(TweenHandle::SetTarget(target)); }
    Sequence& UpdateUnscaled(bool unscaled = true) { return Self(TweenHandle::UpdateUnscaled(unscaled)); }
    Sequence& Pause() { return Self(TweenHandle::Pause()); }
    Sequence& Play() { return Self(TweenHandle::Play()); }

private:
    friend struct tween::detail::HandleAccess;
    explicit Sequence(std::weak_ptr<tween::detail::TweenBase> tween) : TweenHandle(std::move(tween)) {}
    Sequence& Self(TweenHandle&) { return *this; }
    Sequence& AddPart(double at, const TweenHandle& tween, const char* operation);
};

namespace tween {

template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
    std::is_same_v<T, Color>;
template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(T)>;

// Any value reached through a getter and a setter; the type follows `end` (float, Vec2, Vec3 or Color).
// Without a target nothing guards the getter and setter: they must stay valid while the tween runs.
template <TweenValue T>
TweenHandle To(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T end,
               float duration);
// The same, driving a property of `target`: the getter and setter are never called once it is destroyed.
template <TweenValue T>
TweenHandle To(EngineObject* target, std::type_identity_t<Getter<T>> getter,
               std::type_identity_t<Setter<T>> setter, T end, float duration);
// Colour of `target` (an image, a sprite...), all four channels.
TweenHandle ToColor(EngineObject* target, Getter<Color> getter, Setter<Color> setter, Color end,
                    float duration);
// Only the alpha of a colour of `target`; red, green and blue stay as they are.
TweenHandle ToAlpha(EngineObject* target, Getter<Color> getter, Setter<Color> setter, float endAlpha,
                    float duration);

// World position.
TweenHandle Move(Transform& t, Vec3 end, float duration);
TweenHandle MoveX(Transform& t, float endX, float duration);
TweenHandle MoveY(Transform& t, float endY, float duration);
// Local position.
TweenHandle LocalMove(Transform& t, Vec3 end, float duration);
TweenHandle LocalMoveX(Transform& t, float endX, float duration);
TweenHandle LocalMoveY(Transform& t, float endY, float duration);
// Local scale.
TweenHandle Scale(Transform& t, Vec3 end, float duration);
TweenHandle Scale(Transform& t, float end, float duration);
// World rotation as Euler angles in degrees (2D uses z). The float forms turn z only. Relative() turns by the
// amount given, in either mode.
TweenHandle Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle Rotate(Transform& t, float endZ, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform& t, float endZ, float duration, RotateMode mode = RotateMode::Fast);
// Punches: the value swings out by up to `punch` and back around its start, `vibrato` swings in all, each
// swing back reaching `elasticity` (0..1) of the swing out; it ends exactly at the start. Local position,
// local scale and local rotation (degrees). Linear unless an ease is set.
TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchRotation(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

Sequence NewSequence();

// By target: every tween whose target is `target`, and every sequence with a part on it. They return how
// many top-level tweens and sequences they reached.
int Kill(const EngineObject* target, bool complete = false);
int Pause(const EngineObject* target);
int Play(const EngineObject* target);
bool IsTweening(const EngineObject* target);
// By id (SetId).
int Kill(std::string_view id, bool complete = false);
int Pause(std::string_view id);
int Play(std::string_view id);
int KillAll(bool complete = false);
// Running tweens and sequences (a sequence counts once, with its parts).
int ActiveCount();

// The ease of new tweens (sequences excepted); OutQuad at start-up and after an engine reset.
void SetDefaultEase(Ease ease);
Ease DefaultEase();

// Puts the tween step into the engine's frame; the first tween does this by itself.
void Init();

}  // namespace tween
}  // namespace engine
