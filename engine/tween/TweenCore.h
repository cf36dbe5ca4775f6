#pragma once
// Inside of the tween library; only its own sources include this.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween::detail {

// Steps end within this of a boundary snap to it, so that 90 steps of 1/90 s make exactly 1 s.
constexpr double kTimeEpsilon = 1e-6;

// A tween or a sequence. Positions are seconds played without the delay, loops included. A position on a loop
// boundary shows the end of the loop before it.
class TweenBase {
public:
    virtual ~TweenBase() = default;

    // Settings.
    Ease ease = Ease::OutQuad;
    double delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onStart, onUpdate, onComplete;
    bool hasTarget = false;
    Ref<EngineObject> target;
    std::string id;

    // State.
    TweenBase* parent = nullptr;  // the sequence that holds it
    bool dead = false;            // killed or finished
    bool paused = false;
    bool updating = false;           // inside its own step or completion
    bool completeRequested = false;  // killed completing from inside its own step
    bool delayDone = false;
    bool started = false;  // start values taken
    bool reachedEnd = false;
    bool fresh = true;  // nothing has fired at `position` yet
    double delayElapsed = 0;
    double position = 0;

    virtual bool IsSequence() const { return false; }
    virtual double CycleDuration() const = 0;
    // Takes the start values; false when the target is gone.
    virtual bool Startup() = 0;
    // Shows the state at `to`, coming from `from`. False to stop (target gone, a callback failed, killed).
    virtual bool Render(double from, double to, bool includeFrom, bool silent) = 0;
    virtual bool Targets(const EngineObject* obj) const;

    double TotalDuration() const;
    int64_t CycleAt(double pos) const;
    double LocalAt(double pos, int64_t cycle) const;
    TweenBase& Root();
    bool TargetAlive() const { return !hasTarget || target.get() != nullptr; }
    // Moves to `to` (clamped to the run) and fires OnUpdate and, on reaching the end, OnComplete.
    bool Goto(double to, bool silent);
};

// Runs a callback of `t`; one that throws is logged and kills the tween (the whole sequence, if nested).
bool Call(TweenBase& t, const std::function<void()>& fn, const char* what);
void Fail(TweenBase& t, const char* what, const char* message);

template <class T>
class Tweener final : public TweenBase {
public:
    Getter<T> getter;
    Setter<T> setter;
    T start{};
    T end{};
    double duration = 0;
    bool relative = false;
    bool startSet = false;     // From: the start value is already fixed
    bool endAbsolute = false;  // From(): the end is the value taken at the call
    // Rotations: adjusts the end for the rotate mode once the start is known.
    std::function<void(T& start, T& end)> prepare;
    // Punches: the value at eased progress `e` from the start; the end is the start.
    std::function<T(const T& start, float e)> shape;

    double CycleDuration() const override { return duration; }
    bool Startup() override;
    bool Render(double from, double to, bool includeFrom, bool silent) override;
    T ValueAt(double pos) const;
    // From: sets the start value at once. False when the target is gone or a getter or setter failed.
    bool SetFrom(bool relativeFrom);
    bool SetFromValue(T value);
};

class SequenceTween final : public TweenBase {
public:
    struct Part {
        std::shared_ptr<TweenBase> tween;  // or a callback
        std::function<void()> callback;
        double start = 0;
        double length = 0;
    };
    std::vector<Part> parts;  // by start, then in the order added
    double duration = 0;
    double lastStart = 0;

    SequenceTween() { ease = Ease::Linear; }
    bool IsSequence() const override { return true; }
    double CycleDuration() const override { return duration; }
    bool Startup() override { return TargetAlive(); }
    bool Render(double from, double to, bool includeFrom, bool silent) override;
    bool Targets(const EngineObject* obj) const override;
    void AddPart(Part part);

private:
    double Timeline(int64_t cycle, double local) const;
    bool Span(double from, double to, bool includeFrom, bool silent);
    bool RenderPart(Part& part, double local, bool forward, bool silent);
};

struct State {
    TweenSystem system;
    std::vector<std::shared_ptr<TweenBase>> active;
    std::vector<std::shared_ptr<TweenBase>> added;  // made during the step; they join after it
    bool stepping = false;
    Ease defaultEase = Ease::OutQuad;
    State();
    ~State();
};

State& GetState();
// Puts a new top-level tween into the step and returns a handle to it.
void Register(const std::shared_ptr<TweenBase>& t);
// Kills a top-level tween, completing it first if asked.
void KillTween(TweenBase& t, bool complete);
// False (and an error line) off the main thread.
bool OnMainThread(const char* operation);
// A finite, non-negative number of seconds; anything else reads as 0 with a warning.
double SafeSeconds(float seconds, const char* what);

struct HandleAccess {
    static TweenHandle Make(const std::shared_ptr<TweenBase>& t) { return TweenHandle(t); }
    static Sequence MakeSequence(const std::shared_ptr<TweenBase>& t) { return Sequence(t); }
    static std::shared_ptr<TweenBase> Get(const TweenHandle& h) { return h.tween_.lock(); }
};

template <class T>
std::shared_ptr<Tweener<T>> NewTweener(EngineObject* target, Getter<T> getter, Setter<T> setter, T end,
                                       float duration);

}  // namespace engine::tween::detail
