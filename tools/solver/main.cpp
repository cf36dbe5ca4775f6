// penroad_solver: plays, solves and measures maps headless through the real game (see LevelPlay.h).
//
//   penroad_solver solve --map N --out FILE [--seed S] [--budget B] [--cars C] [--verbose]
//       searches a winning stroke, writes it as a replay to FILE, prints the solution as one JSON line
//   penroad_solver play --map N (--replay FILE | --stroke "x,y;x,y;...") [--car C] [--gas G]
//       plays one attempt and prints its outcome as one JSON line
//   penroad_solver measure --map N [--random K]
//       prints whether nothing drawn wins and how many of the K fixed random strokes win
//   penroad_solver check --map N --replay FILE
//       plays the replay at every start phase of its touch stream and, with its points jittered, many times;
//       prints the counts as one JSON line
//   penroad_solver forgiveness --map N [--strokes K]
//       plays the K fixed shaped strokes (line, bend, arc, zigzag in turn); prints how many win, per shape
//   penroad_solver dashes --map N
//       drops each of a grid of short dashes over the sky alone; prints how many win as one JSON line
//   penroad_solver picture --map N --out FILE.png [--replay FILE] [--car C] [--gas G]
//       draws the map with the offscreen renderer (the engine's screenshot path) as the level opens, or at
//       the end of the replay's stroke, the frame before the finger lifts
//   penroad_solver stroke (--points "x,y;x,y;..." | --nothing)
//       prints the replay of a stroke (the touches a player would give), for penroad --input
//   penroad_solver sheet OUT.png IN.png...
//       lays pictures out in a grid of five columns
//
// Log lines of the game go to standard error only with --log.
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "LevelPlay.h"
#include "LevelSolver.h"
#include "PlayChecks.h"
#include "engine/core/Gcc12StringWarnings.h"
#include "engine/core/Log.h"

using namespace levelplay;

namespace {

struct Args {
    std::map<std::string, std::string> values;
    bool Has(const std::string& k) const { return values.count(k) > 0; }
    std::string Get(const std::string& k, const std::string& fallback = "") const {
        auto it = values.find(k);
        return it == values.end() ? fallback : it->second;
    }
    int Int(const std::string& k, int fallback) const {
        return Has(k) ? std::atoi(values.at(k).c_str()) : fallback;
    }
};

PENROAD_GCC12_STRING_WARNINGS_OFF
Args Parse(int argc, char** argv) {
    Args a;
    for (int i = 2; i < argc; ++i) {
        std::string k = argv[i];
        if (k.rfind("--", 0) != 0) continue;
        if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
            a.values[k.substr(2)] = argv[++i];
        else
            a.values[k.substr(2)] = "1";
    }
    return a;
}
PENROAD_GCC12_STRING_WARNINGS_ON

std::string PointsJson(const Stroke& s) {
    std::ostringstream o;
    o << "[";
    for (size_t i = 0; i < s.points.size(); ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s[%.3f, %.3f]", i ? ", " : "", s.points[i].x, s.points[i].y);
        o << buf;
    }
    return o.str() + "]";
}

Stroke ParseStroke(const std::string& text) {
    Stroke s;
    std::istringstream in(text);
    std::string pair;
    while (std::getline(in, pair, ';')) {
        float x = 0, y = 0;
        if (std::sscanf(pair.c_str(), "%f,%f", &x, &y) == 2) s.points.push_back({x, y});
    }
    return s;
}

std::string WorkDir() {
    return (std::filesystem::temp_directory_path() / ("penroad-solver-" + std::to_string(getpid()))).string();
}

void Usage() {
    std::fprintf(
        stderr,
        "usage: penroad_solver solve|play|measure|sheet ... (see the head of tools/solver/main.cpp)\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "sheet") {
        if (argc < 4) {
            Usage();
            return 2;
        }
        std::vector<std::string> pics(argv + 3, argv + argc);
        return WriteContactSheet(pics, argv[2], SheetLayout{}) ? 0 : 1;
    }
    if (cmd == "stroke") {
        // The replay of a stroke (or of the "nothing drawn" dot), for watching it with penroad --input.
        Args args = Parse(argc, argv);
        std::printf(
            "%s",
            StrokeReplay(args.Has("nothing") ? NothingStroke() : ParseStroke(args.Get("points"))).c_str());
        return 0;
    }
    if (cmd != "solve" && cmd != "play" && cmd != "measure" && cmd != "picture" && cmd != "check" &&
        cmd != "dashes" && cmd != "forgiveness") {
        Usage();
        return 2;
    }
    Args args = Parse(argc, argv);
    engine::Log::SetStderr(args.Has("log"));
    std::string work = WorkDir();
    int status = 0;
    {
        LevelPlay play(args.Get("assets", PENROAD_ASSETS_DIR), work);
        int map = args.Int("map", 0);
        if (cmd == "picture") {
            Attempt at{map, args.Int("car", 0), args.Int("gas", 0), false};
            status = play.Picture(at, args.Get("replay"), args.Get("out", "map.png")) ? 0 : 1;
        } else if (cmd == "play") {
            Attempt at{map, args.Int("car", 0), args.Int("gas", 0), false};
            Outcome o = args.Has("replay") ? play.PlayReplay(at, args.Get("replay"))
                                           : play.PlayStroke(at, ParseStroke(args.Get("stroke")));
            std::printf(
                "{\"map\": %d, \"car\": %d, \"verdict\": \"%s\", \"seconds\": %.2f, \"coins\": %d, "
                "\"flags\": %d, \"bestX\": %.2f}\n",
                map, at.car, VerdictName(o.verdict), o.seconds, o.coins, o.flagsPassed, o.bestX);
            status = o.verdict == Verdict::Won ? 0 : 3;
        } else if (cmd == "check") {
            std::string text = ReadText(args.Get("replay"));
            Attempt at{map, 0, 0, true};
            PhaseResult phases = PlayAtPhases(play, at, text);
            int jitter = JitterWins(play, at, ReplayStroke(text), kJitterTries,
                                    static_cast<uint64_t>(args.Int("seed", 1)));
            std::ostringstream lost;
            for (size_t i = 0; i < phases.lost.size(); ++i)
                lost << (i ? ", " : "") << phases.lost[i];
            std::printf(
                "{\"map\": %d, \"phases\": [%d, %zu], \"lostPhases\": [%s], \"jitter\": [%d, %d], "
                "\"robust\": %s}\n",
                map, phases.won, StartPhases().size(), lost.str().c_str(), jitter, kJitterTries,
                phases.lost.empty() && jitter >= kJitterWinsNeeded ? "true" : "false");
        } else if (cmd == "dashes") {
            auto won = WinningDashes(play, map);
            std::ostringstream list;
            for (size_t i = 0; i < won.size(); ++i)
                list << (i ? ", " : "") << PointsJson(won[i]);
            std::printf("{\"map\": %d, \"dashes\": %zu, \"dashWins\": %zu, \"won\": [%s]}\n", map,
                        DashGrid().size(), won.size(), list.str().c_str());
        } else if (cmd == "forgiveness") {
            int k = std::max(0, args.Int("strokes", 200)), wins = 0;
            int byShape[kStrokeShapes] = {};
            std::vector<Stroke> strokes = ShapedStrokes(k);
            for (size_t i = 0; i < strokes.size(); ++i)
                if (play.PlayStroke(Attempt{map, 0, 0, true}, strokes[i]).verdict == Verdict::Won) {
                    ++wins;
                    ++byShape[i % kStrokeShapes];
                }
            std::ostringstream shapes;
            for (int i = 0; i < kStrokeShapes; ++i)
                shapes << (i ? ", " : "") << "\"" << StrokeShapeName(static_cast<StrokeShape>(i))
                       << "\": " << byShape[i];
            std::printf("{\"map\": %d, \"strokes\": %d, \"wins\": %d, \"byShape\": {%s}}\n", map, k, wins,
                        shapes.str().c_str());
        } else if (cmd == "measure") {
            Outcome nothing = play.PlayStroke(Attempt{map, 0, 0, false}, NothingStroke());
            int k = args.Int("random", 12), wins = 0;
            for (const Stroke& s : RandomStrokes(k))
                if (play.PlayStroke(Attempt{map, 0, 0, true}, s).verdict == Verdict::Won) ++wins;
            std::printf("{\"map\": %d, \"nothing\": \"%s\", \"random\": %d, \"randomWins\": %d}\n", map,
                        VerdictName(nothing.verdict), k, wins);
        } else {
            LevelSolver solver(play);
            SolveOptions o;
            o.map = map;
            o.seed = static_cast<uint64_t>(args.Int("seed", 1));
            o.budget = args.Int("budget", 600);
            o.carCount = args.Int("cars", 16);
            o.verbose = args.Has("verbose");
            Solution s = solver.Solve(o);
            if (s.found && args.Has("out")) {
                std::ofstream f(args.Get("out"), std::ios::trunc);
                f << StrokeReplay(s.stroke);
            }
            // The written file is what the tests replay: play it once more from the file itself.
            Outcome check;
            if (s.found && args.Has("out"))
                check = play.PlayReplay(Attempt{map, 0, 0, false}, args.Get("out"));
            std::printf(
                "{\"map\": %d, \"found\": %s, \"replayWins\": %s, \"family\": \"%s\", \"stroke\": %s, "
                "\"attempts\": %d, \"phases\": [%d, %d], \"jitter\": [%d, %d], \"cars\": [%d, %d], "
                "\"seconds\": %.2f}\n",
                map, s.found ? "true" : "false", check.verdict == Verdict::Won ? "true" : "false",
                s.family.c_str(), PointsJson(s.stroke).c_str(), s.attempts, s.phasesWon, s.phasesTried,
                s.jitterWins, s.jitterTried, s.carsWon, s.carsTried, s.seconds);
            status = s.found && check.verdict == Verdict::Won ? 0 : 3;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return status;
}
