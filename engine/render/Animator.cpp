/*
 * Plays keyframed and picture-frame animation on an object and its descendants, driven by a small
 * state machine. Describe parses states and transitions from JSON, throwing FieldError with the
 * position of the fault, and defers name checks until loading has read the other fields. At run
 * time Update calls Step, which takes at most one triggered transition or else advances the clock
 * and may move on to the next state. Apply then samples the current state's tracks at that time
 * and writes the results to Transforms and renderers.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

struct PropertyName {
    const char* name;
    AnimatedProperty property;
};
// The spellings accepted in a track's "property"; the match is exact, including case.
constexpr PropertyName kProperties[] = {
    {"sprite", AnimatedProperty::Sprite},       {"position", AnimatedProperty::Position},
    {"positionX", AnimatedProperty::PositionX}, {"positionY", AnimatedProperty::PositionY},
    {"rotation", AnimatedProperty::Rotation},   {"scale", AnimatedProperty::Scale},
    {"scaleX", AnimatedProperty::ScaleX},       {"scaleY", AnimatedProperty::ScaleY},
    {"color", AnimatedProperty::Color},         {"alpha", AnimatedProperty::Alpha},
};

float ReadNumber(const Json& j, const char* what) {
    if (!j.is_number()) throw FieldError(std::string("expected a number for ") + what);
    float v = j.get<float>();
    // JSON has no infinity, but a number too large for a float, such as 1e39, can become one here.
    if (!std::isfinite(v)) throw FieldError(std::string("expected a finite number for ") + what);
    return v;
}

// A missing key gives an empty string, not an error; callers decide whether the text is required.
std::string ReadText(const Json& obj, const char* key, LoadContext& ctx) {
    std::string out;
    if (auto it = obj.find(key); it != obj.end()) {
        try {
            FieldCodec<std::string>::Read(*it, out, ctx);
        } catch (const FieldError& e) {
            throw FieldError(std::string(key) + ": " + e.what());
        }
    }
    return out;
}

// Packs a key's value into four floats so that Sample can blend any keyed property alike. Single
// numbers use slot 0 and leave the rest at zero; Apply reads back the same slots.
std::array<float, 4> ReadValue(AnimatedProperty property, const Json& j, LoadContext& ctx) {
    switch (property) {
        case AnimatedProperty::Position: {
            Vec3 v;
            FieldCodec<Vec3>::Read(j, v, ctx);
            return {v.x, v.y, v.z, 0};
        }
        case AnimatedProperty::Scale: {
            // A plain number scales x and y evenly and leaves depth alone: 2 becomes (2, 2, 1).
            if (j.is_number()) {
                float s = ReadNumber(j, "a scale");
                return {s, s, 1, 0};
            }
            Vec3 v;
            FieldCodec<Vec3>::Read(j, v, ctx);
            // A list without a third entry gets z = 1, since a z of 0 would flatten the object.
            return {v.x, v.y, j.size() == 3 ? v.z : 1.0f, 0};
        }
        case AnimatedProperty::Color: {
            Color c;
            FieldCodec<Color>::Read(j, c, ctx);
            return {c.r, c.g, c.b, c.a};
        }
        default:
            return {ReadNumber(j, "the key's value"), 0, 0, 0};
    }
}

std::vector<TexturePtr> ReadFrames(const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.empty()) throw FieldError("frames: expected a list of picture paths");
    std::vector<TexturePtr> frames(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            FieldCodec<TexturePtr>::Read(j[i], frames[i], ctx);
        } catch (const FieldError& e) {
            throw FieldError("frames: item " + std::to_string(i) + ": " + e.what());
        }
        // Refusing null here lets Apply assign a loaded frame without testing it.
        if (!frames[i]) throw FieldError("frames: item " + std::to_string(i) + " is null");
    }
    return frames;
}

float ReadFps(const Json& obj) {
    auto it = obj.find("fps");
    if (it == obj.end()) return 12;
    float fps = ReadNumber(*it, "fps");
    // Track length is the frame count divided by fps, so zero must not get through.
    if (!(fps > 0)) throw FieldError("fps must be above 0");
    return fps;
}

AnimationTrack ReadTrack(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected {\"property\": ..., \"keys\" or \"frames\": ...}");
    AnimationTrack t;
    t.path = ReadText(j, "path", ctx);
    std::string property = ReadText(j, "property", ctx);
    auto known = std::find_if(std::begin(kProperties), std::end(kProperties),
                              [&](const PropertyName& p) { return property == p.name; });
    if (known == std::end(kProperties)) throw FieldError("unknown property '" + property + "'");
    t.property = known->property;
    if (t.property == AnimatedProperty::Sprite) {
        auto frames = j.find("frames");
        if (frames == j.end()) throw FieldError("a sprite track needs \"frames\"");
        t.frames = ReadFrames(*frames, ctx);
        t.fps = ReadFps(j);
        // Sprite tracks leave `keys` empty; Apply handles them before it reaches Sample, which
        // needs at least one key.
        return t;
    }
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty())
        throw FieldError("a '" + property + "' track needs \"keys\": [[time, value], ...]");
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        try {
            if (!k.is_array() || k.size() != 2) throw FieldError("expected [time, value]");
            AnimationKey key;
            key.time = ReadNumber(k[0], "the time");
            if (key.time < 0) throw FieldError("the time must not be negative");
            key.value = ReadValue(t.property, k[1], ctx);
            t.keys.push_back(key);
        } catch (const FieldError& e) {
            throw FieldError("keys: item " + std::to_string(i) + ": " + e.what());
        }
    }
    // Sample searches by time, so keys are sorted whatever their order in the file. Stability
    // keeps keys of equal time in file order, which allows a jump: with [0,0], [1,5], [1,9], [2,9]
    // the value climbs towards 5 and is 9 from time 1 on.
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    return t;
}

AnimatorState ReadState(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected a state object");
    AnimatorState s;
    s.name = ReadText(j, "name", ctx);
    if (s.name.empty()) throw FieldError("a state needs a \"name\"");
    // The name is read before this block so that errors below can say which state they are in.
    try {
        if (auto it = j.find("loop"); it != j.end()) FieldCodec<bool>::Read(*it, s.loop, ctx);
        if (auto it = j.find("speed"); it != j.end()) s.speed = ReadNumber(*it, "speed");
        if (auto it = j.find("length"); it != j.end()) {
            s.length = ReadNumber(*it, "length");
            if (s.length < 0) throw FieldError("length must not be negative");
        }
        s.next = ReadText(j, "next", ctx);
        // Shorthand for a sprite track on the animator's own object, with fps read from the state
        // itself. It is added ahead of "tracks", so an explicit sprite track for the same object
        // is applied later and wins.
        if (auto it = j.find("frames"); it != j.end()) {
            AnimationTrack t;
            t.property = AnimatedProperty::Sprite;
            t.frames = ReadFrames(*it, ctx);
            t.fps = ReadFps(j);
            s.tracks.push_back(std::move(t));
        }
        if (auto it = j.find("tracks"); it != j.end()) {
            if (!it->is_array()) throw FieldError("tracks: expected a list");
            for (size_t i = 0; i < it->size(); ++i) {
                try {
                    s.tracks.push_back(ReadTrack((*it)[i], ctx));
                } catch (const FieldError& e) {
                    throw FieldError("tracks: item " + std::to_string(i) + ": " + e.what());
                }
            }
        }
    } catch (const FieldError& e) {
        throw FieldError("state '" + s.name + "': " + e.what());
    }
    return s;
}

// Linear between keys, the end values outside them.
std::array<float, 4> Sample(const std::vector<AnimationKey>& keys, float t) {
    // Needs a non-empty, sorted list; front() on an empty one is undefined. ReadTrack ensures both
    // for loaded tracks.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t; the end checks above guarantee it exists and has a
    // predecessor. With keys 10 at time 0 and 20 at time 2, t = 0.5 gives u = 0.25 and the value
    // 12.5.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const AnimationKey& k) { return v < k.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    float u = span > 0 ? (t - lo->time) / span : 1.0f;
    std::array<float, 4> out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = lo->value[i] + (hi->value[i] - lo->value[i]) * u;
    return out;
}

}  // namespace

float AnimationTrack::Length() const {
    // The last frame is also shown for a full 1/fps: 6 frames at 12 fps last 0.5 seconds, not
    // 5/12.
    if (property == AnimatedProperty::Sprite) return fps > 0 ? static_cast<float>(frames.size()) / fps : 0;
    return keys.empty() ? 0 : keys.back().time;
}

float AnimatorState::Length() const {
    // An explicit length wins even when shorter than the tracks, cutting them off, or longer,
    // holding the end values of keyed tracks. A negative value means the longest track decides;
    // files cannot supply one.
    if (length >= 0) return length;
    float l = 0;
    for (const auto& t : tracks)
        l = std::max(l, t.Length());
    return l;
}

// Fields may come in any order in the file: state names are checked once every field is read.
void Animator::CheckNamesLater(Animator& a, LoadContext& ctx) {
    // The raw pointer is used when the deferred check runs, so the Animator must still exist at
    // the same address. Both list readers queue this check, and running it twice changes nothing.
    Animator* self = &a;
    ctx.Defer([self]() {
        auto known = [self](const std::string& n) { return self->IndexOf(n) >= 0; };
        for (const auto& tr : self->transitions) {
            if (!known(tr.to)) throw FieldError("Animator transition: no state '" + tr.to + "'");
            if (!tr.from.empty() && !known(tr.from))
                throw FieldError("Animator transition: no state '" + tr.from + "'");
        }
        for (const auto& st : self->states)
            if (!st.next.empty() && !known(st.next))
                throw FieldError("Animator state '" + st.name + "': no next state '" + st.next + "'");
        if (!self->defaultState.empty() && !known(self->defaultState))
            throw FieldError("Animator: no default state '" + self->defaultState + "'");
    });
}

void Animator::Describe(Fields<Animator>& f) {
    f.Add("defaultState", &Animator::defaultState)
        .Add("speed", &Animator::speed)
        .Custom("states",
                [](Animator& a, const Json& j, LoadContext& ctx) {
                    if (!j.is_array()) throw FieldError("expected a list of states");
                    // Filled locally and moved in at the end, so a faulty item leaves the
                    // component's present states untouched.
                    std::vector<AnimatorState> states;
                    for (size_t i = 0; i < j.size(); ++i) {
                        try {
                            states.push_back(ReadState(j[i], ctx));
                        } catch (const FieldError& e) {
                            throw FieldError("item " + std::to_string(i) + ": " + e.what());
                        }
                        // Compares the newest state with those before it. Names must be unique
                        // because IndexOf returns the first match, which would make a second one
                        // unreachable.
                        for (size_t k = 0; k + 1 < states.size(); ++k)
                            if (states[k].name == states.back().name)
                                throw FieldError("two states named '" + states.back().name + "'");
                    }
                    a.states = std::move(states);
                    CheckNamesLater(a, ctx);
                })
        .Custom("transitions", [](Animator& a, const Json& j, LoadContext& ctx) {
            if (!j.is_array()) throw FieldError("expected a list of transitions");
            std::vector<AnimatorTransition> list;
            for (size_t i = 0; i < j.size(); ++i) {
                const Json& t = j[i];
                if (!t.is_object()) throw FieldError("item " + std::to_string(i) + ": expected an object");
                AnimatorTransition tr;
                try {
                    tr.from = ReadText(t, "from", ctx);
                    tr.trigger = ReadText(t, "trigger", ctx);
                    tr.to = ReadText(t, "to", ctx);
                } catch (const FieldError& e) {
                    throw FieldError("item " + std::to_string(i) + ": " + e.what());
                }
                if (tr.trigger.empty() || tr.to.empty())
                    throw FieldError("item " + std::to_string(i) + ": needs \"trigger\" and \"to\"");
                // An empty source matches whatever state is playing, so "Any" and a missing "from"
                // mean the same. A state actually named "Any" therefore cannot be singled out as a
                // source.
                if (tr.from == "Any") tr.from.clear();
                list.push_back(std::move(tr));
            }
            a.transitions = std::move(list);
            CheckNamesLater(a, ctx);
        });
}

int Animator::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer refers into `states` and goes stale when that list is changed or replaced.
const AnimatorState* Animator::FindState(const std::string& name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

// The trigger stays pending until a transition uses it, ResetTrigger removes it or the component
// is enabled again. It may thus fire well after it was set, once a state that reacts to it is
// entered.
void Animator::SetTrigger(const std::string& name) {
    triggers_.insert(name);
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
}

// Changes only the state and clock; callers run Apply afterwards to make the new pose visible.
void Animator::Enter(int index) {
    current_ = index;
    time_ = 0;
}

// Restarts the state from time 0 even if it is already playing. Pending triggers are kept, so the
// next Step may leave the state at once.
void Animator::Play(const std::string& state) {
    int i = IndexOf(state);
    if (i < 0) {
        Log::Warning("Animator on '" + name() + "': no state '" + state + "'");
        return;
    }
    Enter(i);
    Apply();
}

// Enabling starts afresh: old triggers are dropped, and the first pose is applied here without
// waiting for an Update.
void Animator::OnEnable() {
    triggers_.clear();
    current_ = -1;
    time_ = 0;
    if (states.empty()) return;
    int start = defaultState.empty() ? 0 : IndexOf(defaultState);
    if (start < 0) {
        Log::Warning("Animator on '" + name() + "': no default state '" + defaultState + "', starting in '" +
                     states.front().name + "'");
        start = 0;
    }
    Enter(start);
    Apply();
}

// List order is priority: the first transition that fits the current state and has its trigger set
// wins. Its trigger alone is consumed and others wait for a later Step. A transition to the
// current state restarts it.
bool Animator::TakeTrigger() {
    for (const auto& tr : transitions) {
        if (!tr.from.empty() && tr.from != currentState()) continue;
        auto it = triggers_.find(tr.trigger);
        if (it == triggers_.end()) continue;
        int to = IndexOf(tr.to);
        if (to < 0) continue;
        triggers_.erase(it);
        Enter(to);
        return true;
    }
    return false;
}

void Animator::Step(float seconds) {
    if (states.empty()) return;
    // No state is current if `states` was still empty when the component was enabled.
    if (current_ < 0) Enter(0);
    // The new state is shown at its time 0; this step's seconds are not added to it.
    if (TakeTrigger()) {
        Apply();
        return;
    }
    const AnimatorState& st = states[static_cast<size_t>(current_)];
    float rate = speed * st.speed;
    // A zero, negative or non-finite rate holds the clock, so animation does not run backwards.
    // The pose is still applied below, overwriting outside changes to animated properties.
    if (std::isfinite(seconds) && seconds > 0 && std::isfinite(rate) && rate > 0) time_ += seconds * rate;
    float length = st.Length();
    if (!st.loop && time_ >= length && !st.next.empty()) {
        int next = IndexOf(st.next);
        if (next >= 0) {
            // The clip's last values first, so the end pose is shown in full.
            float over = time_ - length;
            time_ = length;
            Apply();
            Enter(next);
            // Carries the surplus over so that chained clips do not lose time: with length 0.5 and
            // time_ at 0.52, the next state starts at 0.02. One Step moves on by a single state,
            // however large the surplus.
            time_ = over;
        } else if (warned_.insert("next:" + st.next).second) {
            Log::Warning("Animator on '" + name() + "': no state '" + st.next + "' after '" + st.name + "'");
        }
    }
    Apply();
}

void Animator::Update() {
    Step(Time::deltaTime());
}

void Animator::Apply() {
    if (current_ < 0) return;
    const AnimatorState& st = states[static_cast<size_t>(current_)];
    float length = st.Length();
    float t = time_;
    if (st.loop)
        t = length > 0 ? std::fmod(t, length) : 0;
    else
        t = std::min(t, length);
    for (const AnimationTrack& track : st.tracks) {
        // An empty path means the animator's own object. The lookup is repeated on each Apply, so
        // an object that appears later is picked up; warned_ limits the log to one message per
        // path.
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        if (target == nullptr) {
            if (warned_.insert("path:" + track.path).second)
                Log::Warning("Animator on '" + name() + "': no object at '" + track.path + "'");
            continue;
        }
        if (track.property == AnimatedProperty::Sprite) {
            auto* sr = target->gameObject().GetComponent<SpriteRenderer>();
            if (sr == nullptr || track.frames.empty()) {
                if (warned_.insert("sprite:" + track.path).second)
                    Log::Warning("Animator on '" + name() + "': no SpriteRenderer at '" + track.path + "'");
                continue;
            }
            double frame = std::floor(static_cast<double>(t) * track.fps);
            int last = static_cast<int>(track.frames.size()) - 1;
            // A looping state repeats frames within its length: 4 frames at 8 fps in a state of
            // length 1 show frame 6 % 4 = 2 at 0.75. Otherwise the last frame is held, because at
            // t = length the product reaches the frame count, one past the end.
            int index = st.loop ? SafeToInt(frame) % (last + 1) : std::min(SafeToInt(frame), last);
            sr->sprite = track.frames[static_cast<size_t>(std::clamp(index, 0, last))];
            continue;
        }
        auto v = Sample(track.keys, t);
        // Read anew for each track so that single-axis tracks keep the other components. A
        // positionX and a positionY track on one object therefore combine, and where tracks
        // overlap the later one wins.
        Vec3 p = target->localPosition(), e = target->localEulerAngles(), s = target->localScale();
        switch (track.property) {
            case AnimatedProperty::Position:
                target->SetLocalPosition({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::PositionX:
                target->SetLocalPosition({v[0], p.y, p.z});
                break;
            case AnimatedProperty::PositionY:
                target->SetLocalPosition({p.x, v[0], p.z});
                break;
            case AnimatedProperty::Rotation:
                target->SetLocalEulerAngles({e.x, e.y, v[0]});
                break;
            case AnimatedProperty::Scale:
                target->SetLocalScale({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::ScaleX:
                target->SetLocalScale({v[0], s.y, s.z});
                break;
            case AnimatedProperty::ScaleY:
                target->SetLocalScale({s.x, v[0], s.z});
                break;
            case AnimatedProperty::Color:
            case AnimatedProperty::Alpha: {
                // Looks for any Renderer, whereas picture frames need a SpriteRenderer, so colour
                // can also be animated on other kinds.
                auto* r = target->gameObject().GetComponent<Renderer>();
                if (r == nullptr) {
                    if (warned_.insert("renderer:" + track.path).second)
                        Log::Warning("Animator on '" + name() + "': no renderer at '" + track.path + "'");
                    break;
                }
                if (track.property == AnimatedProperty::Color)
                    r->color = {v[0], v[1], v[2], v[3]};
                else
                    r->color.a = v[0];
                break;
            }
            // Handled before the switch and never reached.
            case AnimatedProperty::Sprite:
                break;
        }
    }
}

}  // namespace engine
