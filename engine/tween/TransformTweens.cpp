// Tweens of a transform's position, scale and rotation, and punches.
#include <algorithm>
#include <cmath>

#include "engine/object/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {

namespace {

using detail::Tweener;

// Makes a tweener with the transform as its target but does not register it, so the caller can
// still set ease, shape or prepare before passing it to Start.
template <class T>
std::shared_ptr<Tweener<T>> Build(Transform& t, Getter<T> getter, Setter<T> setter, T end, float duration) {
    return detail::NewTweener<T>(&t, std::move(getter), std::move(setter), end, duration);
}

template <class T>
TweenHandle Start(const std::shared_ptr<Tweener<T>>& t) {
    detail::Register(t);
    return detail::HandleAccess::Make(t);
}

// The getters and setters run only while the transform lives (the tween checks its target first); `->`
// would report a dead one rather than touch it.
template <class T>
TweenHandle Make(const char* operation, Transform& t, T end, float duration, T (*get)(const Transform&),
                 void (*set)(Transform&, T)) {
    // Checked before anything is built: a call from another thread logs an error under the name in
    // `operation` and returns an empty handle.
    if (!detail::OnMainThread(operation)) return {};
    Ref<Transform> ref(&t);
    return Start(Build<T>(
        t, [ref, get] { return get(*ref); }, [ref, set](T v) { set(*ref, v); }, end, duration));
}

// Shortest way: the start moves by whole turns so that no axis turns more than 180 degrees, and the end is
// reached exactly as given.
void ShortestWay(float& start, float& end) {
    // With start 350 and end 10 the difference of -340 wraps to 20, so start becomes -10 and the
    // turn is 20 degrees forwards instead of 340 back.
    start = end - WrapAngle(end - start);
}
void ShortestWay3(Vec3& start, Vec3& end) {
    ShortestWay(start.x, end.x);
    ShortestWay(start.y, end.y);
    ShortestWay(start.z, end.z);
}

// Offset of a punch at eased progress `e`, as a share of the punch: `vibrato` swings, out first, each swing
// back `elasticity` of the swing out, shrinking linearly to nothing at the end.
float PunchCurve(float e, int vibrato, float elasticity) {
    e = std::clamp(e, 0.0f, 1.0f);
    // A vibrato of zero or less counts as one swing, and the upper bound keeps the number of
    // segments limited. The extra segment below leads from the last peak back to rest.
    const int swings = std::clamp(vibrato, 1, 1000);
    const int segments = swings + 1;
    // Value at the joint between two segments, zero at both ends of the punch. With vibrato 4 and
    // elasticity 0.5 the six joints are 0, 1, -0.375, 0.5, -0.125 and 0.
    auto point = [&](int i) -> float {
        if (i <= 0 || i >= segments) return 0;
        int j = i - 1;
        float amplitude = 1 - static_cast<float>(j) / static_cast<float>(swings);
        return j % 2 == 1 ? -elasticity * amplitude : amplitude;
    };
    float x = e * static_cast<float>(segments);
    // At e = 1, x equals the number of segments, one past the last index. The limit keeps k on the
    // last segment with f = 1, which lands on the final joint, zero.
    int k = std::min(static_cast<int>(x), segments - 1);
    float f = x - static_cast<float>(k);
    float a = point(k), b = point(k + 1);
    // The first swing leaves at speed; the others turn smoothly at each peak.
    float s = k == 0 ? std::sin(f * kPi / 2) : (1 - std::cos(f * kPi)) / 2;
    return a + (b - a) * s;
}

TweenHandle Punch(const char* operation, Transform& t, Vec3 punch, float duration, int vibrato,
                  float elasticity, Vec3 (*get)(const Transform&), void (*set)(Transform&, Vec3)) {
    if (!detail::OnMainThread(operation)) return {};
    // An elasticity that is not finite counts as 1. At 0 the back swings stop at the start value
    // instead of passing it.
    float el = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    Ref<Transform> ref(&t);
    // The end value given here is only a filler: the shape below does not use it, and Startup
    // replaces it with the start value when a shape is set.
    auto tw = Build<Vec3>(
        t, [ref, get] { return get(*ref); }, [ref, set](Vec3 v) { set(*ref, v); }, Vec3{}, duration);
    // PunchCurve has its own timing, so the default ease that NewTweener assigned must not bend
    // the progress a second time.
    tw->ease = Ease::Linear;
    // The result is counted from the start value read when the tween begins, so a change made to
    // the same property during the punch is overwritten at the next step.
    tw->shape = [punch, vibrato, el](const Vec3& start, float e) {
        return start + punch * PunchCurve(e, vibrato, el);
    };
    return Start(tw);
}

TweenHandle Rotation(const char* operation, Transform& t, Vec3 end, float duration, RotateMode mode,
                     bool local) {
    if (!detail::OnMainThread(operation)) return {};
    Ref<Transform> ref(&t);
    auto tw = Build<Vec3>(
        t, [ref, local] { return local ? ref->localEulerAngles() : ref->eulerAngles(); },
        [ref, local](Vec3 v) { local ? ref->SetLocalEulerAngles(v) : ref->SetEulerAngles(v); }, end,
        duration);
    // Runs once in Startup, when the start angles are known. In other modes the angles stay as
    // given, so going from 0 to 720 makes two full turns.
    if (mode == RotateMode::Fast) tw->prepare = ShortestWay3;
    return Start(tw);
}

// Animates the z angle alone. The setter reads the angles afresh at each step and puts back the x
// and y it finds, so those are not frozen at their values from the start of the tween.
TweenHandle RotationZ(const char* operation, Transform& t, float end, float duration, RotateMode mode,
                      bool local) {
    if (!detail::OnMainThread(operation)) return {};
    Ref<Transform> ref(&t);
    auto tw = Build<float>(
        t, [ref, local] { return (local ? ref->localEulerAngles() : ref->eulerAngles()).z; },
        [ref, local](float z) {
            Vec3 e = local ? ref->localEulerAngles() : ref->eulerAngles();
            e.z = z;
            local ? ref->SetLocalEulerAngles(e) : ref->SetEulerAngles(e);
        },
        end, duration);
    if (mode == RotateMode::Fast) tw->prepare = ShortestWay;
    return Start(tw);
}

// The accessors from here on are plain functions because Make and Punch take function pointers;
// their signatures must match those parameters exactly.
Vec3 GetPosition(const Transform& t) {
    return t.position();
}
void SetPosition(Transform& t, Vec3 v) {
    t.SetPosition(v);
}
float GetX(const Transform& t) {
    return t.position().x;
}
// The position is read again at each call, so MoveX and MoveY can run on one transform at the same
// time without undoing each other.
void SetX(Transform& t, float v) {
    Vec3 p = t.position();
    p.x = v;
    t.SetPosition(p);
}
float GetY(const Transform& t) {
    return t.position().y;
}
void SetY(Transform& t, float v) {
    Vec3 p = t.position();
    p.y = v;
    t.SetPosition(p);
}
Vec3 GetLocalPosition(const Transform& t) {
    return t.localPosition();
}
void SetLocalPosition(Transform& t, Vec3 v) {
    t.SetLocalPosition(v);
}
float GetLocalX(const Transform& t) {
    return t.localPosition().x;
}
// Same read and write back as SetX, but in the parent's space.
void SetLocalX(Transform& t, float v) {
    Vec3 p = t.localPosition();
    p.x = v;
    t.SetLocalPosition(p);
}
float GetLocalY(const Transform& t) {
    return t.localPosition().y;
}
void SetLocalY(Transform& t, float v) {
    Vec3 p = t.localPosition();
    p.y = v;
    t.SetLocalPosition(p);
}
Vec3 GetScale(const Transform& t) {
    return t.localScale();
}
void SetScale(Transform& t, Vec3 v) {
    t.SetLocalScale(v);
}
Vec3 GetLocalEuler(const Transform& t) {
    return t.localEulerAngles();
}
void SetLocalEuler(Transform& t, Vec3 v) {
    t.SetLocalEulerAngles(v);
}

}  // namespace

TweenHandle Move(Transform& t, Vec3 end, float duration) {
    return Make<Vec3>("tween::Move", t, end, duration, GetPosition, SetPosition);
}
TweenHandle MoveX(Transform& t, float endX, float duration) {
    return Make<float>("tween::MoveX", t, endX, duration, GetX, SetX);
}
TweenHandle MoveY(Transform& t, float endY, float duration) {
    return Make<float>("tween::MoveY", t, endY, duration, GetY, SetY);
}
TweenHandle LocalMove(Transform& t, Vec3 end, float duration) {
    return Make<Vec3>("tween::LocalMove", t, end, duration, GetLocalPosition, SetLocalPosition);
}
TweenHandle LocalMoveX(Transform& t, float endX, float duration) {
    return Make<float>("tween::LocalMoveX", t, endX, duration, GetLocalX, SetLocalX);
}
TweenHandle LocalMoveY(Transform& t, float endY, float duration) {
    return Make<float>("tween::LocalMoveY", t, endY, duration, GetLocalY, SetLocalY);
}
TweenHandle Scale(Transform& t, Vec3 end, float duration) {
    return Make<Vec3>("tween::Scale", t, end, duration, GetScale, SetScale);
}
// One factor is spread over the three axes, so a scale that was uneven at the start becomes
// uniform at the end.
TweenHandle Scale(Transform& t, float end, float duration) {
    return Make<Vec3>("tween::Scale", t, Vec3{end, end, end}, duration, GetScale, SetScale);
}
TweenHandle Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    return Rotation("tween::Rotate", t, endEuler, duration, mode, false);
}
// A single angle means the z axis; this overload goes through RotationZ and leaves x and y to
// other code.
TweenHandle Rotate(Transform& t, float endZ, float duration, RotateMode mode) {
    return RotationZ("tween::Rotate", t, endZ, duration, mode, false);
}
TweenHandle LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    return Rotation("tween::LocalRotate", t, endEuler, duration, mode, true);
}
TweenHandle LocalRotate(Transform& t, float endZ, float duration, RotateMode mode) {
    return RotationZ("tween::LocalRotate", t, endZ, duration, mode, true);
}
// Works on the local position, so the object still follows a moving parent while it is being
// punched.
TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch("tween::PunchPosition", t, punch, duration, vibrato, elasticity, GetLocalPosition,
                 SetLocalPosition);
}
TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch("tween::PunchScale", t, punch, duration, vibrato, elasticity, GetScale, SetScale);
}
TweenHandle PunchRotation(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch("tween::PunchRotation", t, punch, duration, vibrato, elasticity, GetLocalEuler,
                 SetLocalEuler);
}

}  // namespace engine::tween
