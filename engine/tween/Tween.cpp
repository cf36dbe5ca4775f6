/*
 * Runs tweens: each engine step, OnTweens advances the registered top-level tweens by the frame
 * time, and they write their values through setters. Step handles delay, start and end, Goto moves
 * a tween to a position and fires its callbacks, and Render does the actual work, either setting
 * one value or moving the parts of a sequence. Parts are driven by their parent and not by the
 * step list. Ending a tween only sets `dead`; the lists are cleaned after the step, and a failure
 * anywhere in a sequence marks its root.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween::detail {

namespace {

// These overloads give the templates below one spelling of arithmetic for the four value types.
// The Color versions treat alpha like the other channels and do not clamp.
float Add(float a, float b) {
    return a + b;
}
Vec2 Add(Vec2 a, Vec2 b) {
    return a + b;
}
Vec3 Add(Vec3 a, Vec3 b) {
    return a + b;
}
Color Add(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
float Sub(float a, float b) {
    return a - b;
}
Vec2 Sub(Vec2 a, Vec2 b) {
    return a - b;
}
Vec3 Sub(Vec3 a, Vec3 b) {
    return a - b;
}
Color Sub(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
float Mul(float a, float s) {
    return a * s;
}
Vec2 Mul(Vec2 a, float s) {
    return a * s;
}
Vec3 Mul(Vec3 a, float s) {
    return a * s;
}
Color Mul(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}
// Exact at both ends, so a finished tween shows its end value to the last bit.
template <class T>
T Lerp(const T& a, const T& b, float e) {
    if (e == 1.0f) return b;
    if (e == 0.0f) return a;
    // With an overshooting ease, e may lie outside 0..1, which carries the value past its start or
    // end.
    return Add(a, Mul(Sub(b, a), e));
}

// Name for log lines, taken from a target that is a component or an object; empty when it is
// neither or there is none.
std::string TargetName(const TweenBase& t) {
    EngineObject* obj = t.target.get();
    if (auto* c = dynamic_cast<Component*>(obj)) return c->name();
    if (auto* o = dynamic_cast<Object*>(obj)) return o->name();
    return {};
}

// Runs f and sends a failure to Fail, which logs it and marks the root dead. Callers take false as
// the sign to stop at once.
template <class F>
bool Guarded(TweenBase& t, const char* what, F&& f) {
    return GuardWith(std::forward<F>(f), [&](const char* text, bool) { Fail(t, what, text); });
}

std::unique_ptr<State>& StatePtr() {
    static auto* state = new std::unique_ptr<State>();  // never destroyed: tweens may outlive static teardown
    return *state;
}

// Runs once, after the delay, so the start value is the one the property has at that time and not
// the one at creation. False means that the tween must not be advanced: its target is gone, or its
// getter or OnStart failed or killed it.
bool Begin(TweenBase& t) {
    if (t.started) return true;
    t.started = true;
    if (!t.Startup()) {
        t.dead = true;
        return false;
    }
    if (t.onStart && !Call(t, t.onStart, "OnStart")) return false;
    return !t.dead;
}

// Jumps to the end (an endless tween: the end of its current loop) with callbacks, then kills.
void Finish(TweenBase& t) {
    // While this is set, a Kill with completion from one of the callbacks only leaves a request,
    // which is cleared below, instead of entering Finish again.
    t.updating = true;
    // Goto gives up on a dead root, so the flag has to be down while the end is rendered; it is
    // set again at the bottom.
    t.dead = false;
    t.delayDone = true;
    if (Begin(t)) {
        double total = t.TotalDuration();
        if (std::isinf(total)) {
            int64_t cycle = t.CycleAt(t.position);
            // With loops of 2 seconds and position 5 the cycle is 2, so the jump goes to 6. Goto
            // cannot reach an infinite total, which is why OnComplete is called here.
            double end = static_cast<double>(cycle + 1) * t.CycleDuration();
            if (t.Goto(end, false) && !t.dead && t.onComplete) Call(t, t.onComplete, "OnComplete");
        } else {
            t.Goto(total, false);
        }
    }
    t.updating = false;
    t.completeRequested = false;
    t.dead = true;
}

void Advance(TweenBase& t, double dt) {
    if (!t.delayDone) {
        t.delayElapsed += dt;
        if (t.delayElapsed < t.delay - kTimeEpsilon) return;
        // Time left over from the delay goes into the tween: with a delay of 0.5 and steps of 0.2,
        // the third step reaches 0.6 and moves the tween by about 0.1.
        dt = std::max(0.0, t.delayElapsed - t.delay);
        t.delayDone = true;
    }
    if (!Begin(t)) return;
    double total = t.TotalDuration();
    double to = t.position + dt;
    // Snaps a position that rounding left just short of the end, so that the end value is exact
    // and the tween does not linger for another step.
    if (to > total - kTimeEpsilon) to = total;
    bool ok = t.Goto(to, false);
    if (!ok || t.position >= total) t.dead = true;
}

void Step(TweenBase& t) {
    double dt = t.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    t.updating = true;
    Advance(t, dt);
    t.updating = false;
    if (!t.completeRequested) return;
    // The tween completed in this very step, so its callbacks have run; Finish would set the end
    // value and call OnUpdate again.
    if (t.reachedEnd && t.position >= t.TotalDuration()) {
        t.completeRequested = false;  // it ended by itself in this step
        t.dead = true;
        return;
    }
    Finish(t);
}

template <class Pred, class Fn>
int ForEachTopLevel(Pred&& pred, Fn&& fn) {
    auto& s = GetState();
    // Works on a copy, since `fn` may run callbacks that register or kill tweens. Those registered
    // during the current step are included, and `dead` is tested when each tween is reached, so
    // one killed by an earlier callback is not counted.
    std::vector<std::shared_ptr<TweenBase>> all = s.active;
    all.insert(all.end(), s.added.begin(), s.added.end());
    int n = 0;
    for (auto& t : all) {
        if (t->dead || t->parent != nullptr || !pred(*t)) continue;
        ++n;
        fn(*t);
    }
    return n;
}

}  // namespace

// ---- TweenBase

bool TweenBase::Targets(const EngineObject* obj) const {
    return obj != nullptr && hasTarget && target.get() == obj;
}

double TweenBase::TotalDuration() const {
    double d = CycleDuration();
    // A loop without length makes the total zero even with endless loops, so such a tween ends in
    // its first step.
    if (!(d > 0)) return 0;
    // A negative loop count means endless; 0 and 1 both play once.
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return d * std::max(loops, 1);
}

int64_t TweenBase::CycleAt(double pos) const {
    double d = CycleDuration();
    int64_t last = loops < 0 ? std::numeric_limits<int64_t>::max() : std::max(loops, 1) - 1;
    // Without length there is nothing to divide by. The last loop is chosen so that Yoyo and
    // Incremental end as if all the loops had been played.
    if (!(d > 0)) return loops < 0 ? 0 : last;
    if (!(pos > 0)) return 0;
    // Within kTimeEpsilon after a boundary still counts as the end of the loop before it.
    double q = std::min((pos - kTimeEpsilon) / d, 1e15);
    // With loops of 2 seconds, position 2 gives cycle 0 and position 2.5 gives cycle 1. The cap on
    // q keeps the cast within the integer's range.
    auto cycle = static_cast<int64_t>(std::ceil(q)) - 1;
    return std::clamp<int64_t>(cycle, 0, last);
}

double TweenBase::LocalAt(double pos, int64_t cycle) const {
    double d = CycleDuration();
    if (!(d > 0)) return 0;
    // Returns the full length at the end, so rounding in the product below cannot leave the last
    // loop short.
    if (pos >= TotalDuration()) return d;
    return std::clamp(pos - static_cast<double>(cycle) * d, 0.0, d);
}

TweenBase& TweenBase::Root() {
    TweenBase* t = this;
    while (t->parent != nullptr)
        t = t->parent;
    return *t;
}

// Render needs the old position, so it comes before the new one is stored; OnUpdate and OnComplete
// then see the new state. False tells the caller to stop, because rendering or a callback failed
// or the root was killed.
bool TweenBase::Goto(double to, bool silent) {
    double total = TotalDuration();
    to = std::clamp(to, 0.0, total);
    if (!Render(position, to, fresh, silent)) return false;
    position = to;
    // After a silent move, callbacks lying exactly at this position have not fired, so the next
    // move must include its starting point.
    fresh = silent;
    // Moving back before the end arms OnComplete again.
    if (to < total) reachedEnd = false;
    TweenBase& root = Root();
    if (!silent && onUpdate && (!Call(*this, onUpdate, "OnUpdate") || root.dead)) return false;
    if (to >= total && !reachedEnd) {
        reachedEnd = true;
        if (!silent && onComplete && !Call(*this, onComplete, "OnComplete")) return false;
    }
    return !root.dead;
}

void Fail(TweenBase& t, const char* what, const char* message) {
    // The root's target is the more useful name in the log; the failing part's own target serves
    // when the root has none.
    std::string name = TargetName(t.Root());
    if (name.empty()) name = TargetName(t);
    std::string line = std::string("Exception in tween ") + what;
    if (!name.empty()) line += " on '" + name + "'";
    Log::Error(line + ": " + message);
    t.Root().dead = true;
}

bool Call(TweenBase& t, const std::function<void()>& fn, const char* what) {
    auto copy = fn;  // the callback may replace itself
    return Guarded(t, what, copy);
}

// ---- Tweener

template <class T>
bool Tweener<T>::Startup() {
    if (!TargetAlive()) return false;
    // Skipped when SetFrom or SetFromValue has already fixed the start.
    if (!startSet && !Guarded(*this, "getter", [&] { start = getter(); })) return false;
    // A relative end is an amount: start 3 and end 2 give 5. After SetFrom the end is already a
    // real value and must not be added again.
    bool byAmount = relative && !endAbsolute;
    if (byAmount) end = Add(start, end);
    // With equal ends, the offset that Incremental adds per loop is zero.
    if (shape) end = start;
    // Not applied to a relative end: a turn by 270 degrees would otherwise be shortened to 90 the
    // other way.
    if (prepare && !byAmount) prepare(start, end);
    return true;
}

template <class T>
T Tweener<T>::ValueAt(double pos) const {
    int64_t cycle = CycleAt(pos);
    double u = duration > 0 ? LocalAt(pos, cycle) / duration : 1.0;
    // Rounding may leave u a hair below 1; the snap lets Lerp return the end value exactly, or the
    // start value at the end of a mirrored loop.
    if (u > 1 - 1e-9) u = 1;
    if (loopType == LoopType::Yoyo && (cycle % 2) == 1) u = 1 - u;
    float e = EaseValue(ease, static_cast<float>(u));
    T v = shape ? shape(start, e) : Lerp(start, end, e);
    // Each finished loop adds the full distance: from 0 to 10 with a linear ease, halfway through
    // cycle 2 gives 5 + 20 = 25.
    if (loopType == LoopType::Incremental && cycle > 0)
        v = Add(v, Mul(Sub(end, start), static_cast<float>(cycle)));
    return v;
}

template <class T>
bool Tweener<T>::Render(double /*from*/, double to, bool /*includeFrom*/, bool /*silent*/) {
    if (!TargetAlive()) return false;  // quietly: the object it animated is gone
    // The value depends on the new position alone, so a jump over several loops needs no steps in
    // between.
    T v = ValueAt(to);
    return Guarded(*this, "setter", [&] { setter(v); });
}

// Turns the tween round: the given end becomes the start and the current value becomes the end.
// With a current value of 10 and an end of 5 it runs from 5 to 10, or from 15 to 10 when
// relativeFrom is set. The start is applied at once, so the old value does not show until the
// first step.
template <class T>
bool Tweener<T>::SetFrom(bool relativeFrom) {
    if (!TargetAlive()) return false;
    T current{};
    if (!Guarded(*this, "getter", [&] { current = getter(); })) return false;
    T from = relativeFrom ? Add(current, end) : end;
    if (!Guarded(*this, "setter", [&] { setter(from); })) return false;
    start = from;
    end = current;
    startSet = true;
    endAbsolute = true;
    return true;
}

// Sets only the start. The end stays, and a relative end is later counted from this value.
template <class T>
bool Tweener<T>::SetFromValue(T value) {
    if (!TargetAlive()) return false;
    if (!Guarded(*this, "setter", [&] { setter(value); })) return false;
    start = value;
    startSet = true;
    return true;
}

// The template bodies are in this file, so another value type needs its line here, in the
// NewTweener list and in the macro list further down, as well as Add, Sub and Mul.
template class Tweener<float>;
template class Tweener<Vec2>;
template class Tweener<Vec3>;
template class Tweener<Color>;

template <class T>
std::shared_ptr<Tweener<T>> NewTweener(EngineObject* target, Getter<T> getter, Setter<T> setter, T end,
                                       float duration) {
    auto t = std::make_shared<Tweener<T>>();
    t->getter = std::move(getter);
    t->setter = std::move(setter);
    t->end = end;
    t->duration = SafeSeconds(duration, "duration");
    // The default ease is copied now; a later SetDefaultEase does not change this tween.
    t->ease = GetState().defaultEase;
    if (target != nullptr) {
        t->hasTarget = true;
        t->target = target;
    }
    return t;
}
template std::shared_ptr<Tweener<float>> NewTweener(EngineObject*, Getter<float>, Setter<float>, float,
                                                    float);
template std::shared_ptr<Tweener<Vec2>> NewTweener(EngineObject*, Getter<Vec2>, Setter<Vec2>, Vec2, float);
template std::shared_ptr<Tweener<Vec3>> NewTweener(EngineObject*, Getter<Vec3>, Setter<Vec3>, Vec3, float);
template std::shared_ptr<Tweener<Color>> NewTweener(EngineObject*, Getter<Color>, Setter<Color>, Color,
                                                    float);

// ---- Sequence

bool SequenceTween::Targets(const EngineObject* obj) const {
    // A sequence also matches when one of its parts does, so killing or pausing by target affects
    // the whole sequence, including parts that animate other objects.
    if (TweenBase::Targets(obj)) return true;
    for (const Part& p : parts)
        if (p.tween && p.tween->Targets(obj)) return true;
    return false;
}

void SequenceTween::AddPart(Part part) {
    // Keeps the parts sorted by start, which Span relies on; parts with equal starts stay in the
    // order they were added.
    auto at = std::upper_bound(parts.begin(), parts.end(), part.start,
                               [](double s, const Part& p) { return s < p.start; });
    duration = std::max(duration, part.start + part.length);
    lastStart = part.start;
    parts.insert(at, std::move(part));
}

// Turns time within a loop into a place on the timeline. With duration 4, a linear ease and a
// mirrored loop, local time 1 gives 3. The clamp keeps an overshooting ease from leaving the
// timeline. The caller has made sure that duration is above zero.
double SequenceTween::Timeline(int64_t cycle, double local) const {
    double u = local / duration;
    if (loopType == LoopType::Yoyo && (cycle % 2) == 1) u = 1 - u;
    return duration * std::clamp(static_cast<double>(EaseValue(ease, static_cast<float>(u))), 0.0, 1.0);
}

// Unlike a tweener, a sequence has to travel from the old position to the new one, loop by loop,
// so that its parts and callbacks are passed in order.
bool SequenceTween::Render(double from, double to, bool includeFrom, bool silent) {
    if (!TargetAlive()) return false;
    const double d = duration;
    if (!(d > 0)) return Span(0, 0, includeFrom, silent);
    const bool yoyo = loopType == LoopType::Yoyo;
    int64_t c0 = CycleAt(from), c1 = CycleAt(to);
    double first = LocalAt(from, c0);
    if (to >= from) {
        if (c1 - c0 >= 3) {
            // A long jump: finish this loop, then go on from the end of a late loop that looks the same.
            if (!Span(Timeline(c0, first), Timeline(c0, d), includeFrom, silent)) return false;
            // A jump from cycle 0 to 10 resumes at the end of cycle 9, or of cycle 8 with Yoyo,
            // where the timeline stands at the same end as after cycle 0. Callbacks in the skipped
            // loops do not fire.
            int64_t k = c1 - 1;
            if (yoyo && (k - c0) % 2 != 0) --k;
            c0 = k;
            first = d;
            includeFrom = false;
        }
        for (int64_t c = c0; c <= c1; ++c) {
            double a = c == c0 ? first : 0;
            double b = c == c1 ? LocalAt(to, c1) : d;
            bool incl = includeFrom;
            if (c > c0) {
                // After a restart the beginning has not been visited yet in this loop, so
                // callbacks there must fire. With Yoyo the timeline turns at the point just
                // reached, and including it would fire them twice.
                incl = !yoyo;
                if (!yoyo && !Span(d, 0, true, true)) return false;  // restart: every part back to its start
            }
            if (!Span(Timeline(c, a), Timeline(c, b), incl, silent)) return false;
        }
    } else {
        if (c0 - c1 >= 3) {
            if (!Span(Timeline(c0, first), Timeline(c0, 0), includeFrom, silent)) return false;
            // Mirror of the forward jump: resumes at the beginning of an early loop, with the same
            // parity as the current one for Yoyo.
            int64_t k = c1 + 1;
            if (yoyo && (c0 - k) % 2 != 0) ++k;
            c0 = k;
            first = 0;
            includeFrom = false;
        }
        for (int64_t c = c0; c >= c1; --c) {
            double a = c == c0 ? first : d;
            double b = c == c1 ? LocalAt(to, c1) : 0;
            bool incl = includeFrom;
            if (c < c0) {
                incl = !yoyo;
                if (!yoyo && !Span(0, d, true, true))
                    return false;  // played backwards: every part to its end
            }
            if (!Span(Timeline(c, a), Timeline(c, b), incl, silent)) return false;
        }
    }
    return true;
}

// Moves the timeline from `from` to `to` within one loop: parts in start order going forward, in reverse
// order going back; callbacks fire when the timeline crosses them.
bool SequenceTween::Span(double from, double to, bool includeFrom, bool silent) {
    TweenBase& root = Root();
    if (to >= from) {
        for (size_t i = 0; i < parts.size(); ++i) {
            Part& p = parts[i];
            // The parts are sorted by start, so the remaining ones lie later still.
            if (p.start > to) break;
            double end = p.start + p.length;
            if (!p.tween) {
                // The starting point is normally left out and the end point included, so adjoining
                // steps fire a callback once: one at 1 fires in the step from 0.5 to 1 and not in
                // the step from 1 to 1.5.
                bool crossed = p.start > from || (includeFrom && p.start >= from);
                if (crossed && !silent && (!Call(*this, p.callback, "callback") || root.dead)) return false;
                continue;
            }
            if (!(end > from || (includeFrom && end >= from))) continue;
            // RenderPart clamps the time, so a part jumped over entirely still arrives at its end
            // value.
            if (!RenderPart(p, to - p.start, true, silent)) return false;
        }
    } else {
        for (size_t i = parts.size(); i-- > 0;) {
            Part& p = parts[i];
            double end = p.start + p.length;
            // Ends are not sorted, as a long early part may outlast later ones, so the search goes
            // on instead of stopping.
            if (end < to) continue;
            bool reached = p.start < from || (includeFrom && p.start <= from);
            if (!reached) continue;
            if (!p.tween) {
                if (!silent && (!Call(*this, p.callback, "callback") || root.dead)) return false;
                continue;
            }
            if (!RenderPart(p, to - p.start, false, silent)) return false;
        }
    }
    return true;
}

bool SequenceTween::RenderPart(Part& part, double local, bool forward, bool silent) {
    TweenBase& t = *part.tween;
    // The part's length on the timeline covers its own delay, so a negative position means that it
    // is still waiting.
    double pos = std::clamp(local, 0.0, part.length) - t.delay;
    if (!t.started) {
        if (!forward || pos < 0) return true;  // not reached yet
        // Started only when the timeline gets here, so its start value includes what earlier parts
        // did to the same property.
        t.started = true;
        t.delayDone = true;
        if (!t.Startup()) return false;  // its target is gone: the whole sequence stops quietly
        if (!silent && t.onStart && (!Call(t, t.onStart, "OnStart") || Root().dead)) return false;
    }
    // Going back into the delay holds a started part at its start value.
    return t.Goto(std::max(pos, 0.0), silent);
}

// ---- State and the step

State::State() {
    Engine::AddSystem(&system);
}

State::~State() {
    // Pairs with the constructor, so the engine is not left with a pointer into a destroyed State.
    Engine::RemoveSystem(&system);
}

State& GetState() {
    auto& state = StatePtr();
    if (!state) {
        // The hook outlives a single State, so it is added once per process and not each time a
        // State is made.
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            // A reset engine has no systems and no objects: start again from nothing.
            Engine::AddResetHook([] {
                // Moving the pointer out first leaves the slot empty while the old tweens are
                // destroyed, so a GetState call made meanwhile does not reach the dying State.
                auto old = std::move(StatePtr());
                old.reset();
            });
        }
        state = std::make_unique<State>();
    }
    return *state;
}

void Register(const std::shared_ptr<TweenBase>& t) {
    // During a step new tweens wait in `added`, so the list being walked does not grow; they take
    // their first step in the next round.
    auto& s = GetState();
    (s.stepping ? s.added : s.active).push_back(t);
}

void KillTween(TweenBase& t, bool complete) {
    if (t.dead && !t.completeRequested) return;
    if (complete) {
        // In the middle of its own step, finishing here would enter Goto a second time; Step picks
        // up the request afterwards.
        if (t.updating) {
            t.completeRequested = true;  // finished once its step is over
            return;
        }
        Finish(t);
        return;
    }
    t.dead = true;
}

bool OnMainThread(const char* operation) {
    if (MainThread::IsMainThread()) return true;
    Log::Error(std::string(operation) + ": tweens are main-thread only; the call was ignored");
    return false;
}

// Negative, infinite and NaN times become 0 with a warning, so the time arithmetic can count on
// finite values.
double SafeSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Log::Warning(std::string("Tween ") + what + " " + std::to_string(seconds) + " is not a time; 0 is used");
    return 0;
}

}  // namespace engine::tween::detail

namespace engine::tween {

using detail::GetState;
using detail::TweenBase;

void TweenSystem::OnTweens() {
    auto& s = GetState();
    s.stepping = true;
    for (size_t i = 0; i < s.active.size(); ++i) {
        // A shared copy keeps the tween alive while its callbacks run.
        std::shared_ptr<TweenBase> t = s.active[i];
        // A tween that was put into a sequence after being registered is advanced by that
        // sequence; it is dropped from the list below.
        if (t->dead || t->parent != nullptr) continue;
        // Tested before the pause, so a paused tween whose target has gone is removed too.
        if (!t->TargetAlive()) {
            t->dead = true;
            continue;
        }
        if (t->paused) continue;
        detail::Step(*t);
    }
    s.stepping = false;
    auto gone = [](const std::shared_ptr<TweenBase>& t) { return t->dead || t->parent != nullptr; };
    s.active.erase(std::remove_if(s.active.begin(), s.active.end(), gone), s.active.end());
    for (auto& t : s.added)
        if (!gone(t)) s.active.push_back(t);
    s.added.clear();
}

void TweenSystem::OnShutdown() {
    auto& s = GetState();
    // Marked before the lists are cleared, because others may still hold a share in a tween.
    for (auto& t : s.active)
        t->dead = true;
    for (auto& t : s.added)
        t->dead = true;
    s.active.clear();
    s.added.clear();
}

// type_identity_t keeps the two functions out of type deduction: T comes from `end` or is given
// explicitly, and lambdas then convert to Getter and Setter.
template <TweenValue T>
TweenHandle To(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T end,
               float duration) {
    return To<T>(nullptr, std::move(getter), std::move(setter), end, duration);
}

template <TweenValue T>
TweenHandle To(EngineObject* target, std::type_identity_t<Getter<T>> getter,
               std::type_identity_t<Setter<T>> setter, T end, float duration) {
    if (!detail::OnMainThread("tween::To")) return {};
    if (!getter || !setter) {
        Log::Error("tween::To: a getter and a setter are needed; no tween was made");
        return {};
    }
    auto t = detail::NewTweener<T>(target, std::move(getter), std::move(setter), end, duration);
    detail::Register(t);
    return detail::HandleAccess::Make(t);
}

#define PENROAD_TWEEN_TO(T)                                                                                 \
    template TweenHandle To<T>(std::type_identity_t<Getter<T>>, std::type_identity_t<Setter<T>>, T, float); \
    template TweenHandle To<T>(EngineObject*, std::type_identity_t<Getter<T>>,                              \
                               std::type_identity_t<Setter<T>>, T, float);
PENROAD_TWEEN_TO(float)
PENROAD_TWEEN_TO(Vec2)
PENROAD_TWEEN_TO(Vec3)
PENROAD_TWEEN_TO(Color)
#undef PENROAD_TWEEN_TO

TweenHandle ToColor(EngineObject* target, Getter<Color> getter, Setter<Color> setter, Color end,
                    float duration) {
    return To<Color>(target, std::move(getter), std::move(setter), end, duration);
}

TweenHandle ToAlpha(EngineObject* target, Getter<Color> getter, Setter<Color> setter, float endAlpha,
                    float duration) {
    // Checked here because the lambdas below are never empty, so the same test in To could not
    // notice a missing function.
    if (!getter || !setter) {
        Log::Error("tween::ToAlpha: a getter and a setter are needed; no tween was made");
        return {};
    }
    return To<float>(
        target, [getter] { return getter().a; },
        [getter, setter](float a) {
            Color c = getter();
            c.a = a;
            setter(c);
        },
        endAlpha, duration);
}

Sequence NewSequence() {
    if (!detail::OnMainThread("tween::NewSequence")) return {};
    auto s = std::make_shared<detail::SequenceTween>();
    detail::Register(s);
    return detail::HandleAccess::MakeSequence(s);
}

// Returns how many top-level tweens matched; with `complete`, they jump to their end and run their
// callbacks first.
int Kill(const EngineObject* target, bool complete) {
    if (!detail::OnMainThread("tween::Kill") || target == nullptr) return 0;
    return detail::ForEachTopLevel([&](TweenBase& t) { return t.Targets(target); },
                                   [&](TweenBase& t) { detail::KillTween(t, complete); });
}

int Pause(const EngineObject* target) {
    if (!detail::OnMainThread("tween::Pause") || target == nullptr) return 0;
    return detail::ForEachTopLevel([&](TweenBase& t) { return t.Targets(target); },
                                   [](TweenBase& t) { t.paused = true; });
}

int Play(const EngineObject* target) {
    if (!detail::OnMainThread("tween::Play") || target == nullptr) return 0;
    return detail::ForEachTopLevel([&](TweenBase& t) { return t.Targets(target); },
                                   [](TweenBase& t) { t.paused = false; });
}

bool IsTweening(const EngineObject* target) {
    if (!detail::OnMainThread("tween::IsTweening") || target == nullptr) return false;
    return detail::ForEachTopLevel([&](TweenBase& t) { return t.Targets(target); }, [](TweenBase&) {}) > 0;
}

int Kill(std::string_view id, bool complete) {
    if (!detail::OnMainThread("tween::Kill")) return 0;
    return detail::ForEachTopLevel([&](TweenBase& t) { return t.id == id; },
                                   [&](TweenBase& t) { detail::KillTween(t, complete); });
}

int Pause(std::string_view id) {
    if (!detail::OnMainThread("tween::Pause")) return 0;
    return detail::ForEachTopLevel([&](TweenBase& t) { return t.id == id; },
                                   [](TweenBase& t) { t.paused = true; });
}

int Play(std::string_view id) {
    if (!detail::OnMainThread("tween::Play")) return 0;
    return detail::ForEachTopLevel([&](TweenBase& t) { return t.id == id; },
                                   [](TweenBase& t) { t.paused = false; });
}

int KillAll(bool complete) {
    if (!detail::OnMainThread("tween::KillAll")) return 0;
    return detail::ForEachTopLevel([](TweenBase&) { return true; },
                                   [&](TweenBase& t) { detail::KillTween(t, complete); });
}

// A sequence counts as one however many parts it has, and paused tweens count too.
int ActiveCount() {
    return detail::ForEachTopLevel([](TweenBase&) { return true; }, [](TweenBase&) {});
}

// Kept in State, so an engine reset discards the choice.
void SetDefaultEase(Ease ease) {
    GetState().defaultEase = ease;
}

Ease DefaultEase() {
    return GetState().defaultEase;
}

// Creates the State early, so that the tween system and its reset hook are in place before the
// first tween.
void Init() {
    GetState();
}

}  // namespace engine::tween
