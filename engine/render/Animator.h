#pragma once
// State animation described in data. An animator holds named states; each state plays a clip of tracks: a
// sequence of pictures at some frames per second, or keyframed curves of the local position, rotation, scale
// or renderer colour of its own object or of a child (by path). Named triggers move it between states.
//
//   { "type": "Animator", "defaultState": "Idle",
//     "states": [
//       { "name": "Idle", "loop": true, "fps": 8, "frames": ["sprites/person/Idle0", "sprites/person/Idle1"]
//       }, { "name": "Falling", "next": "Down", "tracks": [
//           { "property": "rotation", "keys": [[0, 0], [0.4, -90]] },
//           { "path": "Face", "property": "color", "keys": [[0, "#FFFFFF"], [0.4, "#FFFFFF00"]] } ] },
//       { "name": "Down", "loop": true, "tracks": [ { "property": "rotation", "keys": [[0, -90]] } ] } ],
//     "transitions": [ { "trigger": "Falling", "to": "Falling" } ] }
//
// Properties: "sprite" (frames), "position" ([x, y] or [x, y, z]), "positionX", "positionY", "rotation"
// (local z, degrees), "scale" (s or [x, y]), "scaleX", "scaleY", "color" ("#RRGGBB[AA]" or [r, g, b, a]),
// "alpha". Colours and pictures go to the first renderer (sprite renderer for pictures) on the track's
// object. Curves interpolate linearly and hold their end values outside their keys. A transition without
// "from" (or with "from": "Any") leaves any state. A state without "loop" ends on its last values, then
// enters "next" if it names one. A state's length is its "length", else the longest of its tracks.
//
// Triggers stay set until a transition takes them (or ResetTrigger); the animator takes them, advances and
// applies its values in its Update, on scaled time times `speed`. Enabling the animator enters the default
// state (the first state when none is named) and forgets set triggers.
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/render/RenderAssets.h"
#include "engine/serialize/Fields.h"

namespace engine {

enum class AnimatedProperty {
    Sprite,
    Position,
    PositionX,
    PositionY,
    Rotation,
    Scale,
    ScaleX,
    ScaleY,
    Color,
    Alpha
};

struct AnimationKey {
    float time = 0;
    // 1 value for numbers, 3 for positions and scales, 4 for colours.
    std::array<float, 4> value{};
};

struct AnimationTrack {
    std::string path;  // child path from the animator's object; empty: the object itself
    AnimatedProperty property = AnimatedProperty::Sprite;
    std::vector<AnimationKey> keys;  // sorted by time
    std::vector<TexturePtr> frames;
    float fps = 12;
    // Seconds the track runs.
    float Length() const;
};

struct AnimatorState {
    std::string name;
    std::vector<AnimationTrack> tracks;
    bool loop = false;
    float speed = 1;
    float length = -1;  // negative: from the tracks
    std::string next;
    float Length() const;
};

struct AnimatorTransition {
    std::string from;  // empty or "Any": from every state
    std::string trigger;
    std::string to;
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    float speed = 1;

    static void Describe(Fields<Animator>& f);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    // Enters a state now and applies its first values; an unknown name is logged and ignored.
    void Play(const std::string& state);
    // Advances by `seconds` (already scaled): takes triggers, moves the clock, applies values.
    void Step(float seconds);

    // Empty before the first state is entered or when there are no states.
    const std::string& currentState() const { return current_ < 0 ? kNone : states[current_].name; }
    bool IsInState(const std::string& name) const { return currentState() == name; }
    // Seconds since the current state was entered (times the speeds).
    float stateTime() const { return time_; }

    const AnimatorState* FindState(const std::string& name) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    static inline const std::string kNone;
    static void CheckNamesLater(Animator& a, LoadContext& ctx);
    int IndexOf(const std::string& name) const;
    void Enter(int index);
    bool TakeTrigger();
    void Apply();

    std::set<std::string> triggers_;
    int current_ = -1;
    float time_ = 0;
    std::set<std::string> warned_;
};

}  // namespace engine
