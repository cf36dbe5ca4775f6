/*
 * Turns a map's fixed geometry into ranked stroke guesses and plays them until one wins
 * dependably. Solve drives it: Features reads corners, flat tops, plates and cannons from the
 * level before it moves, and Candidates builds strokes from those numbers alone. Each guess is
 * then played with car 0 and scored, and a win goes on to phase, jitter and car checks. Plays go
 * through the shared LevelPlay one after another, and the checks count against the same attempt
 * budget as the guesses. The random choices derive from the seed and the map number, so the same
 * options try strokes in the same order.
 */
#include "LevelSolver.h"

#include "PlayChecks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Layers.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Game/Cannon.h"
#include "game/Game/CarController.h"
#include "game/Game/Flag.h"
#include "game/Game/LineTip.h"
#include "game/Game/Person.h"
#include "game/Game/Trigger.h"

namespace levelplay {

namespace {
using engine::Vec2;
// Half the width of the play area in world units: geometry wholly beyond it is ignored, and a top
// cut off by it gets no corner on that side.
constexpr float kViewX = 3.0f;
constexpr float kLift = 0.06f;  // strokes start this far above a surface, clear of the pen check

// The same small generator as the random strokes: results do not depend on the standard library.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
    float Next() {
        // Unsigned overflow wraps and is part of the generator. The result takes the top 24 bits,
        // since the low bits of such a generator repeat quickly. 24 bits fit a float exactly, so
        // the value can be 0 but stays below 1, which keeps the index computed from it in Solve
        // inside its list.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>((state_ >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float In(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint64_t state_;
};

bool UnderCar(const engine::Object& o) {
    return o.GetComponentInParent<CarController>() != nullptr;
}

// True for colliders a stroke should not be planned around. What remains is solid, fixed geometry
// on the Element layer. Dynamic bodies go because their place is read before the level runs and
// may not hold later; circles go because their bounds would suggest a flat top and corners that
// the shape does not have.
bool Skipped(const engine::Collider2D& c) {
    const engine::Object& o = c.gameObject();
    if (c.isTrigger() || o.layer() != engine::Layers::NameToLayer("Element")) return true;
    if (UnderCar(o)) return true;
    if (o.GetComponentInParent<Flag>() != nullptr || o.GetComponent<BlockDraw>() != nullptr) return true;
    if (o.GetComponent<Person>() != nullptr) return true;
    if (dynamic_cast<const engine::CircleCollider2D*>(&c) != nullptr) return true;
    if (auto* rb = c.attachedRigidbody(); rb != nullptr && rb->bodyType() == engine::RigidbodyType2D::Dynamic)
        return true;
    return false;
}

Stroke Segment(Vec2 a, Vec2 b) {
    return Stroke{{a, b}};
}

// Moves each point on its own, so the shape bends as well as shifts. The clamp keeps x just inside
// the view edge at 3.
Stroke Jittered(const Stroke& s, Rng& rng, float amount) {
    Stroke out = s;
    for (auto& p : out.points) {
        p.x = std::clamp(p.x + rng.In(-amount, amount), -2.95f, 2.95f);
        p.y = std::clamp(p.y + rng.In(-amount, amount), -5.0f, 5.0f);
    }
    return out;
}
}  // namespace

// Corners and tops come from world bounds, so a box counts as level with its top at the bounds'
// upper edge. Wedges add corners but no top: floorAt in Candidates does not see them, and they
// leave low and high alone.
MapFeatures LevelSolver::Features(int map) {
    MapFeatures f;
    bool any = false;
    play_.Inspect(Attempt{map, 0, 0, false}, [&](engine::Object& root) {
        for (auto* c : root.GetComponentsInChildren<engine::Collider2D>()) {
            if (Skipped(*c)) continue;
            engine::Rect b = c->bounds();
            float top = b.y + b.height;
            if (b.x + b.width < -kViewX || b.x > kViewX) continue;
            if (auto* poly = dynamic_cast<engine::PolygonCollider2D*>(c)) {
                // A wedge: its highest corner is where it meets what it leads up or down to.
                for (auto& p : poly->points()) {
                    Vec2 w =
                        c->transform().TransformPoint({p.x + c->offset().x, p.y + c->offset().y, 0}).xy();
                    // Corners within 0.01 of the highest point count, so a wedge with a level
                    // upper edge gives both its ends. Each goes into both lists, as the road may
                    // continue on either side.
                    if (std::fabs(w.y - top) < 0.01f) {
                        f.risingCorners.push_back(w);
                        f.fallingCorners.push_back(w);
                    }
                }
                continue;
            }
            f.tops.push_back({b.x, b.x + b.width, top});
            if (b.x > -kViewX) f.risingCorners.push_back({b.x, top});
            if (b.x + b.width < kViewX) f.fallingCorners.push_back({b.x + b.width, top});
            // The first flat top replaces the defaults -2 and 2; later ones widen the range. With
            // no flat top the defaults stand.
            if (!any || top < f.low) f.low = top;
            if (!any || top > f.high) f.high = top;
            any = true;
        }
        for (auto* t : root.GetComponentsInChildren<Trigger>()) {
            f.plates.push_back(t->transform().position().xy());
            f.plateUps.push_back(t->transform().up());
        }
        for (auto* g : root.GetComponentsInChildren<Cannon>())
            f.cannons.push_back({g->transform().position().xy(), g->transform().up()});
        if (auto* start = root.transform().childCount() > 1 ? root.transform().GetChild(1) : nullptr)
            f.car = start->position().xy();
    });
    f.low = std::max(f.low, -3.0f);
    f.high = std::min(f.high, 3.0f);
    return f;
}

// Ranks losing attempts so that the best can be varied. The distance part maps x from -3..3 to
// 0..1, so one flag (3 points) outweighs any distance: one flag with bestX 0 gives 3.5, while no
// flag at the right edge gives 1.
double LevelSolver::Score(const Outcome& o) const {
    if (o.verdict == Verdict::Won) return 1000;
    return 3.0 * o.flagsPassed + std::clamp<double>(o.bestX + 3.0, 0.0, 6.0) / 6.0;
}

std::vector<LevelSolver::Tried> LevelSolver::Candidates(const MapFeatures& f) const {
    std::vector<Tried> out;
    auto add = [&](Stroke s, const char* family) { out.push_back({std::move(s), family, 0}); };
    // The highest solid top under x that lies below `below`.
    auto floorAt = [&](float x, float below) {
        // -100 means no flat top lies there; callers test against -50 to tell that from a real
        // height.
        float best = -100;
        for (auto& t : f.tops)
            if (x >= t.x0 && x <= t.x1 && t.y < below && t.y > best) best = t.y;
        return best;
    };
    for (auto& a : f.fallingCorners)
        for (auto& b : f.risingCorners) {
            float span = b.x - a.x;
            // The lower limit also drops a wedge corner paired with itself, whose span is 0. For a
            // = (-0.5, 0) and b = (0.5, 0.2) the span is 1, and the first bridge runs from (-0.75,
            // 0.06) to (0.75, 0.26).
            if (span < 0.15f || span > 4.0f || std::fabs(b.y - a.y) > 1.3f) continue;
            for (float ext : {0.25f, 0.5f})
                for (float lift : {kLift, 0.2f}) {
                    Vec2 p{a.x - ext, a.y + lift}, q{b.x + ext, b.y + lift};
                    add(Segment(p, q), "bridge");
                    if (lift > 0.1f) add(Stroke{{p, (p + q) * 0.5f + Vec2{0, 0.35f}, q}}, "arch");
                }
        }
    for (auto& b : f.risingCorners)
        for (float len : {0.9f, 1.4f, 2.0f, 2.6f}) {
            // Searching 0.1 below the corner leaves out floors about level with it, which need no
            // ramp. A corner at (1, 0.5) over a floor at -1 with len 1.4 gives a ramp from (-0.4,
            // -0.94) to (1.1, 0.56).
            float y = floorAt(b.x - len, b.y - 0.1f);
            if (y < -50) continue;
            for (float over : {0.1f, 0.35f})
                add(Segment({b.x - len, y + kLift}, {b.x + over, b.y + kLift}), "ramp");
        }
    for (auto& a : f.fallingCorners)
        for (float len : {1.5f, 2.0f, 2.5f, 3.0f, 3.5f}) {
            float y = floorAt(a.x + len, a.y - 0.1f);
            if (y < -50 || a.x + len > kViewX) continue;
            for (float back : {0.15f, 0.5f, 0.9f}) {
                Vec2 p{a.x - back, a.y + kLift}, q{a.x + len, y + kLift};
                add(Segment(p, q), "slide");
                // Level for a while past the edge, then down.
                add(Stroke{{p, {a.x + 0.3f * len, a.y + kLift}, q}}, "slide");
            }
        }
    for (auto& g : f.cannons) {
        // side is up turned a quarter, so the first shields lie square across the line of fire,
        // centred k beyond the muzzle point.
        Vec2 muzzle = g.pivot + g.up * 0.37f, side{-g.up.y, g.up.x};
        for (float k : {0.3f, 0.55f}) {
            Vec2 p = muzzle + g.up * k;
            for (float half : {0.35f, 0.6f})
                add(Segment(p - side * half, p + side * half), "shield");
            float y = floorAt(p.x, p.y + 0.5f);
            if (y > -50) {
                // Standing on the ground across the ball's way, upright or leaning either way (a leaning
                // one is thicker along the ball's path).
                for (float lean : {0.0f, 0.2f, -0.2f})
                    add(Segment({p.x + lean, y + 0.6f}, {p.x - lean, y + kLift}), "shield");
            }
        }
    }
    for (auto& p : f.plates)
        for (float h : {0.3f, 0.8f})
            for (float half : {0.15f, 0.3f})
                add(Segment({p.x - half, p.y + h}, {p.x + half, p.y + h}), "weight");
    // A plate on a slope: a line along the slope from above the plate down to whatever stops it below.
    for (size_t i = 0; i < f.plates.size() && i < f.plateUps.size(); ++i) {
        // down is up turned a quarter clockwise, hence along the plate, and is flipped if it
        // points uphill. An up of (-0.6, 0.8) gives (0.8, 0.6), flipped to (-0.8, -0.6). Plates
        // tilted less than about 12 degrees are skipped.
        Vec2 up = f.plateUps[i], down{up.y, -up.x};
        if (std::fabs(up.x) < 0.2f) continue;
        if (down.y > 0) down = down * -1.0f;
        Vec2 p = f.plates[i] + up * 0.12f;
        for (float above : {0.15f, 0.35f})
            for (float below : {0.8f, 1.1f, 1.4f, 1.8f})
                add(Segment(p - down * above, p + down * below), "prop");
    }
    // Take the families in turn, so a map with many corners does not bury its few shields or weights.
    std::vector<std::vector<Tried>> buckets;
    // names[i] is the family of buckets[i]; both must grow together. Three bridges and one shield
    // come out as bridge, shield, bridge, bridge, with the order inside a family kept.
    std::vector<std::string> names;
    for (auto& t : out) {
        auto it = std::find(names.begin(), names.end(), t.family);
        if (it == names.end()) {
            names.push_back(t.family);
            buckets.emplace_back();
            it = names.end() - 1;
        }
        buckets[static_cast<size_t>(it - names.begin())].push_back(t);
    }
    std::vector<Tried> mixed;
    for (size_t i = 0; mixed.size() < out.size(); ++i)
        for (auto& b : buckets)
            if (i < b.size()) mixed.push_back(b[i]);
    return mixed;
}

int LevelSolver::CarsWon(int map, const Stroke& s, int cars) {
    int won = 0;
    for (int c = 0; c < cars; ++c)
        if (play_.PlayStroke(Attempt{map, c, 0, true}, s).verdict == Verdict::Won) ++won;
    return won;
}

Solution LevelSolver::Solve(const SolveOptions& o) {
    auto t0 = std::chrono::steady_clock::now();
    MapFeatures f = Features(o.map);
    Rng rng(o.seed * 1000003ULL + static_cast<uint64_t>(o.map));
    std::vector<Tried> queue = Candidates(f);
    // Interleave the shape-led candidates with random strokes, so no family starves the others.
    std::vector<Stroke> random = RandomStrokes(o.budget, static_cast<uint32_t>(o.seed * 7919 + o.map));
    Solution best;
    std::vector<Tried> tried;
    size_t next = 0, nextRandom = 0;
    int attempts = 0;
    // Puts a winner through the dearer checks and keeps it if it ranks above the best so far.
    // Returns true only when the search can stop: robust, at most two jitter tries lost and a win
    // with every car. A lesser winner is kept while the search goes on.
    auto consider = [&](const Tried& c, const Outcome& out) {
        if (out.verdict != Verdict::Won) return false;
        Solution s;
        s.found = true;
        s.stroke = c.stroke;
        s.family = c.family;
        s.seconds = out.seconds;
        // A player cannot repeat a stroke to the millisecond or the pixel: it must win at every start
        // phase of the touch stream and with its points moved a little, in most tries.
        PhaseResult phases = PlayAtPhases(play_, Attempt{o.map, 0, 0, true}, StrokeReplay(c.stroke));
        s.phasesWon = phases.won;
        s.phasesTried = static_cast<int>(StartPhases().size());
        attempts += s.phasesTried;
        // Jitter tries are spent only on a stroke that won at every phase; otherwise jitterWins
        // stays 0 and the stroke cannot be robust.
        if (s.phasesWon == s.phasesTried) {
            s.jitterTried = kJitterTries;
            // The stroke as its replay draws it and the tests' seed: what is kept here is what they check.
            s.jitterWins = levelplay::JitterWins(play_, Attempt{o.map, 0, 0, true},
                                                 ReplayStroke(StrokeReplay(c.stroke)), kJitterTries, 1);
            attempts += s.jitterTried;
        }
        s.robust = s.phasesWon == s.phasesTried && s.jitterWins >= kJitterWinsNeeded;
        // A stroke that is not robust gets its car runs only while there is no winner yet, which
        // saves attempts.
        if (s.robust || !best.found) {
            s.carsTried = o.carCount;
            s.carsWon = CarsWon(o.map, c.stroke, o.carCount);
            attempts += o.carCount;
        }
        // Robust comes first, then phases, then cars, then jitter: with the default 16 cars,
        // winning with all adds 640, still less than one more phase.
        auto rank = [](const Solution& x) {
            return (x.robust ? 100000 : 0) + x.phasesWon * 1000 + x.carsWon * 40 + x.jitterWins;
        };
        if (!best.found || rank(s) > rank(best)) best = s;
        if (o.verbose)
            std::fprintf(stderr, "map %d: %s wins, phases %d/%d, jitter %d/%d, cars %d/%d\n", o.map,
                         c.family.c_str(), s.phasesWon, s.phasesTried, s.jitterWins, s.jitterTried, s.carsWon,
                         s.carsTried);
        return s.robust && s.jitterWins >= kJitterTries - 2 && s.carsWon == s.carsTried;
    };
    bool done = false;
    while (!done && attempts < o.budget) {
        Tried c;
        // attempts includes the plays made by the checks. While shape candidates last, they take
        // two of every three remainders; the third goes to a random stroke in the first half of
        // the budget and to a variation of an earlier try after that.
        if (next < queue.size() && (attempts % 3 != 2 || nextRandom >= random.size())) {
            c = queue[next++];
        } else if (nextRandom < random.size() && attempts < o.budget / 2) {
            c = {random[nextRandom++], "random", 0};
        } else if (!tried.empty()) {
            // Small changes to the strokes that got furthest.
            std::sort(tried.begin(), tried.end(), [](auto& a, auto& b) { return a.score > b.score; });
            // Picks among the five best scores. Winners score 1000, so they are varied first. The
            // new stroke is copied from parent before tried grows, since push_back may move the
            // elements.
            const Tried& parent = tried[static_cast<size_t>(rng.Next() * std::min<size_t>(5, tried.size()))];
            c = {Jittered(parent.stroke, rng, 0.25f), parent.family + "+", 0};
        } else {
            break;
        }
        Outcome out = play_.PlayStroke(Attempt{o.map, 0, 0, true}, c.stroke);
        ++attempts;
        c.score = Score(out);
        tried.push_back(c);
        done = consider(c, out);
    }
    // Only a robust stroke is a solution.
    if (!best.robust) best.found = false;
    best.attempts = attempts;
    if (o.verbose)
        std::fprintf(stderr, "map %d: %s after %d attempts, %.1f s\n", o.map,
                     best.found ? "solved" : "UNSOLVED", attempts,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return best;
}

}  // namespace levelplay
