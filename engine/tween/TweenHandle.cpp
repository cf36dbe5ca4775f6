/*
 * Carries out the chained calls on a tween or sequence through a weak pointer, so a handle that
 * outlives its tween ignores changes and answers 0 or false. Changes go through Lock, and those
 * that are limited in time or place then pass Editable, TopLevel or EditableSequence, which log a
 * warning and leave the tween as it was. Queries lock the weak pointer directly. Sequence calls
 * build a timeline before the start: AddPart turns a position into a time, using the sequence's
 * duration and lastStart, and makes the tween a child that can no longer be controlled by itself.
 */
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine {

using tween::detail::SequenceTween;
using tween::detail::TweenBase;
using tween::detail::Tweener;

namespace {

// Null means either that the tween is gone or that the thread check refused the call. The check
// runs only for a live tween, so an expired handle is ignored without it. The returned pointer
// keeps the tween alive while the caller works on it.
std::shared_ptr<TweenBase> Lock(const std::weak_ptr<TweenBase>& w, const char* operation) {
    auto t = w.lock();
    if (t && !tween::detail::OnMainThread(operation)) return nullptr;
    return t;
}

// Settings that shape the run: only before the tween starts. `layout`: also not once inside a sequence,
// whose timeline was laid out with the tween's length.
bool Editable(const TweenBase& t, const char* operation, bool layout) {
    // Tested before the started check, so a child gets the message about its sequence. Callers
    // pass false for settings that leave the length alone, such as Relative and From: these still
    // work on a child that has not started.
    if (layout && t.parent != nullptr) {
        Log::Warning(std::string("Tween ") + operation +
                     ": the tween is part of a sequence already; set it before adding it. Ignored");
        return false;
    }
    if (t.started || t.dead) {
        Log::Warning(std::string("Tween ") + operation + ": the tween has already started. Ignored");
        return false;
    }
    return true;
}

// Pause, Play and Kill act on a whole timeline, so a child refuses them with a warning.
bool TopLevel(const TweenBase& t, const char* operation) {
    if (t.parent == nullptr) return true;
    Log::Warning(std::string("Tween ") + operation +
                 ": the tween is part of a sequence and follows it; control the sequence instead");
    return false;
}

// Sets an explicit start value if T is the tween's own value type. The exception is a float given
// to a Vec3 tween, which fills all three axes: From(2) starts at {2, 2, 2}. A tween with a shape
// is refused in both cases.
template <class T>
void FromValue(const std::weak_ptr<TweenBase>& w, T value) {
    auto t = Lock(w, "Tween.From");
    if (!t || !Editable(*t, "From", false)) return;
    if constexpr (std::is_same_v<T, float>) {
        // A uniform scale.
        if (auto* v3 = dynamic_cast<Tweener<Vec3>*>(t.get()); v3 != nullptr && !v3->shape) {
            v3->SetFromValue(Vec3{value, value, value});
            return;
        }
    }
    auto* typed = dynamic_cast<Tweener<T>*>(t.get());
    if (typed == nullptr || typed->shape) {
        Log::Warning("Tween From: the value does not fit this tween. Ignored");
        return;
    }
    typed->SetFromValue(value);
}

// The result says whether the value type matched, not whether the start was set. A shaped tween
// therefore returns true after its warning, which stops From from trying other types and logging
// its sequence message as well.
template <class T>
bool TryFrom(TweenBase& t, bool relative) {
    auto* typed = dynamic_cast<Tweener<T>*>(&t);
    if (typed == nullptr) return false;
    if (typed->shape) {
        Log::Warning("Tween From: a punch always starts where it is. Ignored");
        return true;
    }
    typed->SetFrom(relative);
    return true;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto t = Lock(tween_, "Tween.SetEase")) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::Delay(float seconds) {
    auto t = Lock(tween_, "Tween.Delay");
    // Delay counts towards the length a sequence reserves for a child, hence the stricter layout
    // check.
    if (t && Editable(*t, "Delay", true)) t->delay = tween::detail::SafeSeconds(seconds, "delay");
    return *this;
}

TweenHandle& TweenHandle::Loops(int loops, LoopType type) {
    auto t = Lock(tween_, "Tween.Loops");
    if (!t) return *this;
    // Unlike Delay, a running top-level tween may still change its loops. Editable is called here
    // only for its warning, since one of its two refusals is already known to apply.
    if (t->parent != nullptr || t->dead) {
        Editable(*t, "Loops", true);
        return *this;
    }
    // Any negative count becomes -1, the endless marker, and 0 becomes 1: -5 gives -1, 0 gives 1,
    // 3 stays 3.
    t->loops = loops < 0 ? -1 : std::max(loops, 1);
    t->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::Relative(bool relative) {
    auto t = Lock(tween_, "Tween.Relative");
    if (!t || !Editable(*t, "Relative", false)) return *this;
    if (t->IsSequence()) return *this;
    // The value type is known only at run time, so each supported type is tried; the casts that do
    // not match do nothing.
    if (auto* f = dynamic_cast<Tweener<float>*>(t.get())) f->relative = relative;
    if (auto* v2 = dynamic_cast<Tweener<Vec2>*>(t.get())) v2->relative = relative;
    if (auto* v3 = dynamic_cast<Tweener<Vec3>*>(t.get())) v3->relative = relative;
    if (auto* c = dynamic_cast<Tweener<Color>*>(t.get())) c->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::From(bool relative) {
    auto t = Lock(tween_, "Tween.From");
    if (!t || !Editable(*t, "From", false)) return *this;
    // The chain stops at the first matching type. The warning is reached only when none of the
    // four matches.
    if (!TryFrom<float>(*t, relative) && !TryFrom<Vec2>(*t, relative) && !TryFrom<Vec3>(*t, relative) &&
        !TryFrom<Color>(*t, relative))
        Log::Warning("Tween From: a sequence has no value to start from. Ignored");
    return *this;
}

TweenHandle& TweenHandle::From(float value) {
    FromValue(tween_, value);
    return *this;
}
TweenHandle& TweenHandle::From(Vec2 value) {
    FromValue(tween_, value);
    return *this;
}
TweenHandle& TweenHandle::From(Vec3 value) {
    FromValue(tween_, value);
    return *this;
}
TweenHandle& TweenHandle::From(Color value) {
    FromValue(tween_, value);
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
    if (auto t = Lock(tween_, "Tween.OnStart")) t->onStart = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (auto t = Lock(tween_, "Tween.OnUpdate")) t->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto t = Lock(tween_, "Tween.OnComplete")) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string id) {
    if (auto t = Lock(tween_, "Tween.SetId")) t->id = std::move(id);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(EngineObject* target) {
    if (auto t = Lock(tween_, "Tween.SetTarget")) {
        // hasTarget records that a target was given, separately from the target itself. Passing
        // null clears both.
        t->hasTarget = target != nullptr;
        t->target = target;
    }
    return *this;
}

TweenHandle& TweenHandle::UpdateUnscaled(bool unscaled) {
    if (auto t = Lock(tween_, "Tween.UpdateUnscaled")) t->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::Pause() {
    auto t = Lock(tween_, "Tween.Pause");
    if (t && TopLevel(*t, "Pause")) t->paused = true;
    return *this;
}

TweenHandle& TweenHandle::Play() {
    auto t = Lock(tween_, "Tween.Play");
    if (t && TopLevel(*t, "Play")) t->paused = false;
    return *this;
}

void TweenHandle::Kill(bool complete) {
    auto t = Lock(tween_, "Tween.Kill");
    if (t && TopLevel(*t, "Kill")) tween::detail::KillTween(*t, complete);
}

// Asks the root, so a child counts as active for as long as the sequence that plays it.
bool TweenHandle::IsActive() const {
    auto t = tween_.lock();
    return t && !t->Root().dead;
}

bool TweenHandle::IsPlaying() const {
    auto t = tween_.lock();
    return t && !t->Root().dead && !t->Root().paused;
}

// With includeLoops this is the position over the whole run, otherwise the time inside the current
// cycle.
float TweenHandle::Elapsed(bool includeLoops) const {
    auto t = tween_.lock();
    if (!t) return 0;
    if (includeLoops) return static_cast<float>(t->position);
    return static_cast<float>(t->LocalAt(t->position, t->CycleAt(t->position)));
}

float TweenHandle::Duration(bool includeLoops) const {
    auto t = tween_.lock();
    if (!t) return 0;
    return static_cast<float>(includeLoops ? t->TotalDuration() : t->CycleDuration());
}

int TweenHandle::CompletedLoops() const {
    auto t = tween_.lock();
    if (!t) return 0;
    int loops = std::max(t->loops, 1);
    double d = t->CycleDuration();
    // A cycle without length cannot be divided into loops, so the answer is all or none, depending
    // on whether the end was reached.
    if (!(d > 0)) return t->reachedEnd ? loops : 0;
    if (t->position >= t->TotalDuration()) return loops;
    // The small addition makes up for rounding at a cycle boundary: 0.3 / 0.1 comes out just below
    // 3 in doubles and would otherwise floor to 2.
    double done = std::floor(t->position / d + 1e-9);
    if (t->loops < 0)
        return static_cast<int>(std::min(done, static_cast<double>(std::numeric_limits<int>::max())));
    return static_cast<int>(std::clamp(done, 0.0, static_cast<double>(loops)));
}

// ---- Sequence

namespace {
// The raw pointer is valid only while the caller holds the shared pointer it passed in. A sequence
// that has a parent is refused, because the outer timeline was laid out with its length.
SequenceTween* EditableSequence(const std::shared_ptr<TweenBase>& s, const char* operation) {
    auto* seq = dynamic_cast<SequenceTween*>(s.get());
    if (seq == nullptr) return nullptr;
    if (seq->started || seq->dead || seq->parent != nullptr) {
        Log::Warning(std::string("Sequence.") + operation +
                     ": the sequence has already started or is part of another sequence. Ignored");
        return nullptr;
    }
    return seq;
}
}  // namespace

// Negative values of `at` are markers: -1 places the tween at the current end, other negatives at
// lastStart, beside the previous part.
Sequence& Sequence::AddPart(double at, const TweenHandle& tween, const char* operation) {
    auto s = Lock(tween_, operation);
    SequenceTween* seq = s ? EditableSequence(s, operation) : nullptr;
    if (seq == nullptr) return *this;
    auto child = tween.tween_.lock();
    std::string what = std::string("Sequence.") + operation + ": ";
    if (!child) {
        Log::Warning(what + "the tween is not active. Ignored");
        return *this;
    }
    if (child == s) {
        Log::Warning(what + "a sequence cannot hold itself. Ignored");
        return *this;
    }
    // Together with the parent test in EditableSequence and the self test above, this keeps
    // sequences from containing each other in a ring: a sequence nested anywhere below the child
    // has a parent and is refused as the receiver.
    if (child->parent != nullptr || child->started || child->dead) {
        Log::Warning(what + "the tween has already started or is part of a sequence. Ignored");
        return *this;
    }
    // Must come before the length is taken below, so that the part is measured as a single run.
    if (child->loops < 0) {
        Log::Warning(what + "endless loops inside a sequence play once");
        child->loops = 1;
    }
    if (at < 0) at = at == -1 ? seq->duration : seq->lastStart;
    child->parent = seq;  // leaves the step: the sequence plays it
    double length = child->delay + child->TotalDuration();
    seq->AddPart({child, {}, at, length});
    return *this;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    return AddPart(-1, tween, "Append");
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    return AddPart(-2, tween, "Join");
}

// The time goes through SafeSeconds first, because AddPart reads negative times as markers.
Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
    return AddPart(tween::detail::SafeSeconds(atSeconds, "insert time"), tween, "Insert");
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto s = Lock(tween_, "Sequence.AppendInterval");
    if (SequenceTween* seq = s ? EditableSequence(s, "AppendInterval") : nullptr) {
        // lastStart moves to the beginning of the gap. With a duration of 2 and an interval of
        // 0.5, a following Join starts at 2 and a following Append at 2.5.
        seq->lastStart = seq->duration;
        seq->duration += tween::detail::SafeSeconds(seconds, "interval");
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto s = Lock(tween_, "Sequence.AppendCallback");
    SequenceTween* seq = s ? EditableSequence(s, "AppendCallback") : nullptr;
    // A callback is a part without a tween and with length 0. An empty function is dropped without
    // a warning.
    if (seq != nullptr && fn) seq->AddPart({nullptr, std::move(fn), seq->duration, 0});
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    auto s = Lock(tween_, "Sequence.InsertCallback");
    SequenceTween* seq = s ? EditableSequence(s, "InsertCallback") : nullptr;
    if (seq != nullptr && fn)
        seq->AddPart({nullptr, std::move(fn), tween::detail::SafeSeconds(atSeconds, "insert time"), 0});
    return *this;
}

}  // namespace engine
