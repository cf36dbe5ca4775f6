#include "PlayChecks.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/json/Json.h"

namespace levelplay {

namespace {

// The same small generator as the random strokes: results do not depend on the standard library.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
    float In(float lo, float hi) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * static_cast<float>((state_ >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
    }

private:
    uint64_t state_;
};

// Screen pixels back to world units on the replay screen.
engine::Vec2 ScreenToWorld(engine::Vec2 s) {
    engine::Vec2 origin = WorldToScreen({0, 0}), unit = WorldToScreen({1, 1});
    return {(s.x - origin.x) / (unit.x - origin.x), (s.y - origin.y) / (unit.y - origin.y)};
}

}  // namespace

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::vector<double>& StartPhases() {
    // A frame is 1/90 s and touches come every 1/40 s: every 1.5 ms across a frame, then a touch interval
    // and a few later starts.
    static const std::vector<double> phases = [] {
        std::vector<double> p;
        for (int k = 0; k < 8; ++k)
            p.push_back(k * (1.0 / 90.0) / 8);
        for (double later : {0.003, 0.008, 0.025, 0.05, 0.1})
            p.push_back(later);
        return p;
    }();
    return phases;
}

std::string ShiftedReplay(const std::string& text, double shift) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string row;
    while (std::getline(in, row)) {
        auto j = nlohmann::json::parse(row, nullptr, false);
        if (j.is_object() && j.contains("t") && j["t"].is_number()) {
            j["t"] = std::round((j["t"].get<double>() + shift) * 1e6) / 1e6;
            out << j.dump() << "\n";
        } else {
            out << row << "\n";
        }
    }
    return out.str();
}

PhaseResult PlayAtPhases(LevelPlay& play, const Attempt& attempt, const std::string& text) {
    PhaseResult r;
    for (double phase : StartPhases()) {
        if (play.PlayReplayText(attempt, ShiftedReplay(text, phase)).verdict == Verdict::Won)
            ++r.won;
        else
            r.lost.push_back(phase);
    }
    return r;
}

int JitterWins(LevelPlay& play, const Attempt& attempt, const Stroke& stroke, int tries, uint64_t seed,
               float amount) {
    Rng rng(seed);
    int wins = 0;
    for (int i = 0; i < tries; ++i) {
        Stroke s = stroke;
        for (auto& p : s.points) {
            p.x = std::clamp(p.x + rng.In(-amount, amount), -2.95f, 2.95f);
            p.y = std::clamp(p.y + rng.In(-amount, amount), -5.0f, 5.0f);
        }
        double phase = rng.In(0.0f, 0.025f);
        if (play.PlayReplayText(attempt, StrokeReplay(s, 0.5 + phase)).verdict == Verdict::Won) ++wins;
    }
    return wins;
}

std::vector<Stroke> DashGrid() {
    // x over the narrower 9:20 view, y from just above the road to under the HUD's top row.
    std::vector<Stroke> out;
    for (float y = -0.7f; y <= 3.31f; y += 0.5f)
        for (float x = -2.8f; x <= 2.21f; x += 0.5f)
            out.push_back(Stroke{{{x, y}, {x + 0.5f, y}}});
    return out;
}

std::vector<Stroke> WinningDashes(LevelPlay& play, int map) {
    std::vector<Stroke> won;
    for (const Stroke& s : DashGrid())
        if (play.PlayStroke(Attempt{map, 0, 0, true}, s).verdict == Verdict::Won) won.push_back(s);
    return won;
}

Stroke ReplayStroke(const std::string& text) {
    std::vector<engine::Vec2> all;
    std::istringstream in(text);
    std::string row;
    while (std::getline(in, row)) {
        auto j = nlohmann::json::parse(row, nullptr, false);
        if (!j.is_object() || !j.contains("x") || !j.contains("y") || !j["x"].is_number() ||
            !j["y"].is_number())
            continue;
        all.push_back(ScreenToWorld({j["x"].get<float>(), j["y"].get<float>()}));
    }
    Stroke s;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i == 0 || i + 1 == all.size()) {
            if (s.points.empty() || engine::Vec2::Distance(s.points.back(), all[i]) > 1e-4f)
                s.points.push_back(all[i]);
            continue;
        }
        // A corner: the way in and the way out differ by more than the pixel rounding of the touches.
        engine::Vec2 a = all[i] - all[i - 1], b = all[i + 1] - all[i];
        float cross = a.x * b.y - a.y * b.x;
        if (std::fabs(cross) > 0.03f * a.Length() * b.Length()) s.points.push_back(all[i]);
    }
    return s;
}

}  // namespace levelplay
