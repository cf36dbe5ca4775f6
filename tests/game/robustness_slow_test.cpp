// Hostile inputs given to the executable from outside, one run each: what it answers (exit status and one
// line on standard error or in the log) and what it keeps. The same rows make the table in
// docs/robustness.md; the test fails when the table is out of date (PENROAD_UPDATE_DOCS=1 rewrites it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders first, so a caller can name a file deep in an empty run
// folder. A failed assertion marks the test as failed but returns from this helper only; the
// caller goes on.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(engine::WriteFileAtomic(file.string(), text));
}

// Nested(3) gives [[[]]], which is valid JSON, so depth is the only thing a parser can object to.
// `levels` must not be negative, as the cast would turn it into a huge size.
std::string Nested(int levels) {
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

// A resource store of symbolic links to the shipped one, with map 0 naming itself.
void SelfNamingMapStore(const fs::path& store) {
    const fs::path assets = PENROAD_ASSETS_DIR;
    fs::create_directories(store / "models" / "maps");
    // Folders on the way to map 0 are real and everything beside them is a link. If `models` or
    // `maps` were linked whole, replacing one map would write into the shipped store.
    for (const auto& e : fs::directory_iterator(assets))
        if (e.path().filename() != "models")
            fs::create_directory_symlink(e.path(), store / e.path().filename());
    for (const auto& e : fs::directory_iterator(assets / "models"))
        if (e.path().filename() != "maps")
            fs::create_directory_symlink(e.path(), store / "models" / e.path().filename());
    for (const auto& e : fs::directory_iterator(assets / "models" / "maps"))
        if (e.path().filename() != "0.json")
            fs::create_symlink(e.path(), store / "models" / "maps" / e.path().filename());
    // 0.json was left out of the links above, so this creates a new file. Its template path is the
    // one the file itself is loaded by, which closes the cycle after one step.
    Write(store / "models" / "maps" / "0.json", R"({"name":"Map0","template":"models/maps/0"})");
}

// Rows fills these members by position, so their order is part of the contract, and a row that
// stops early takes the defaults for the rest. The same object drives the run, the checks and the
// table in the docs.
struct Row {
    std::string input;  // as the table says it
    // Prepares the run folder; returns the options beyond the usual headless short run.
    std::function<std::vector<std::string>(const fs::path& dir)> prepare;
    bool usual = true;  // --headless --seconds S --data-dir DIR/data --log DIR/log.txt
    int exit = 0;
    // Looked for as a substring, so a row leaves out the parts that change from run to run, such
    // as the path of the temporary folder.
    std::string line;  // on standard error (exit 2) or in the log
    std::string kept;  // as the table says it
    // Runs after the process has ended, for rows whose kept files can be examined in the run
    // folder; by default it checks nothing.
    std::function<void(const fs::path& dir)> check = [](const fs::path&) {};
    bool readsData = false;  // runs until the game scene has read the data folder
};

std::vector<Row> Rows() {
    // For rows that need no files: wraps a fixed list as a prepare function. The list is captured
    // by value because the function is called long after Rows has returned.
    auto opts = [](std::vector<std::string> o) { return [o](const fs::path&) { return o; }; };
    auto data = [](const fs::path& dir) { return dir / "data"; };
    return {
        {"`--seconds abc`", opts({"--seconds", "abc"}), false, 2,
         "penroad: --seconds got 'abc': expected a number of seconds, 0 or more", "nothing runs"},
        {"`--seconds 1e999`", opts({"--seconds", "1e999"}), false, 2,
         "penroad: --seconds got '1e999': expected a number of seconds, 0 or more", "nothing runs"},
        {"`--screen 0x1920`", opts({"--screen", "0x1920"}), false, 2,
         "penroad: --screen got '0x1920': expected WxH, two whole numbers of pixels from 1 to 16384",
         "nothing runs"},
        {"`--screen 1080x1920px`", opts({"--screen", "1080x1920px"}), false, 2,
         "penroad: --screen got '1080x1920px': expected WxH", "nothing runs"},
        {"`--screen 99999999999x10`", opts({"--screen", "99999999999x10"}), false, 2,
         "penroad: --screen got '99999999999x10': expected WxH", "nothing runs"},
        {"`--input` without a file", opts({"--input"}), false, 2,
         "penroad: --input: expected a value after it", "nothing runs"},
        {"`--frobnicate`", opts({"--frobnicate"}), false, 2, "penroad: unknown option '--frobnicate'",
         "nothing runs"},
        {"`--log` in a folder that does not exist",
         [](const fs::path& dir) {
             // Nobody creates the folder `no`, so opening the log must fail. This row is not a
             // usual one and therefore passes --headless itself.
             return std::vector<std::string>{"--headless", "--log", (dir / "no" / "log.txt").string()};
         },
         false, 2, "': cannot open the file for writing: No such file or directory", "nothing runs"},
        {"`--input` names a folder",
         [](const fs::path& dir) {
             // The path exists but is a folder, so a test for existence alone would not catch it.
             fs::create_directories(dir / "touches");
             return std::vector<std::string>{"--input", (dir / "touches").string()};
         },
         true, 0, "touches', expected a file of JSON Lines touches", "the game runs without a replay"},
        {"`--input` line 2 has `\"t\": \"soon\"`",
         [](const fs::path& dir) {
             Write(dir / "in.jsonl",
                   "{\"t\":0.1,\"type\":\"down\",\"x\":1,\"y\":2}\n"
                   "{\"t\":\"soon\",\"type\":\"up\",\"x\":1,\"y\":2}\n");
             return std::vector<std::string>{"--input", (dir / "in.jsonl").string()};
         },
         true, 0, "in.jsonl line 2: \"t\" must be a number", "the good lines are replayed"},
        {"`--input` line nested 300 deep",
         [](const fs::path& dir) {
             // 300 levels exceed the limit of 256 named in the expected message, while the line is
             // otherwise well formed.
             Write(dir / "in.jsonl", Nested(300) + "\n");
             return std::vector<std::string>{"--input", (dir / "in.jsonl").string()};
         },
         true, 0, "in.jsonl line 1: not valid JSON (JSON nested deeper than 256 levels)",
         "the good lines are replayed"},
        {"`--platform` with `\"errorCode\": 18446744073709551615`",
         [](const fs::path& dir) {
             // The number is 2^64 - 1: still a whole number that fits 64 unsigned bits, but far
             // outside the 32-bit range, so it must be refused rather than cut down to -1.
             Write(dir / "p.json", R"({"ads":{"banner":{"errorCode":18446744073709551615}}})");
             return std::vector<std::string>{"--platform", (dir / "p.json").string()};
         },
         true, 0,
         "p.json: field \"ads.banner.errorCode\" must be a whole number in the 32-bit range; the current "
         "value "
         "is kept",
         "the stand-ins' other settings apply"},
        {"`--platform` that is not JSON",
         [](const fs::path& dir) {
             Write(dir / "p.json", "{\"ads\": ");
             return std::vector<std::string>{"--platform", (dir / "p.json").string()};
         },
         true, 0, "p.json is not valid JSON", "the stand-ins keep their defaults"},
        {"`UserData.json` is a folder",
         [data](const fs::path& dir) {
             // Write makes the parents of its file, so this turns UserData.json into a folder. The
             // file inside shows later whether the contents moved along with it.
             Write(data(dir) / "UserData.json" / "inside.txt", "mine");
             return std::vector<std::string>{};
         },
         true, 0, "UserData.json is not a regular file, expected the saved record",
         "the folder as `UserData.json.corrupt`, with what it held; play starts from the defaults",
         [data](const fs::path& dir) {
             EXPECT_EQ(engine::ReadFile((data(dir) / "UserData.json.corrupt" / "inside.txt").string()),
                       "mine");
         },
         true},
        {"`UserData.json` cut short",
         [data](const fs::path& dir) {
             // The text breaks off where a value must follow. The expected line ends at the
             // opening bracket, so the wording of the parser's reason is left open.
             Write(data(dir) / "UserData.json", "{\"currentLevel\":");
             return std::vector<std::string>{};
         },
         true, 0, "UserData: UserData.json cannot be used (",
         "the file byte for byte as `UserData.json.corrupt`; play starts from the defaults",
         [data](const fs::path& dir) {
             // A missing file gives an empty optional, which differs from any text, so this checks
             // both that the copy exists and that it is unchanged.
             EXPECT_EQ(engine::ReadFile((data(dir) / "UserData.json.corrupt").string()),
                       "{\"currentLevel\":");
         },
         true},
        {"`UserData.json.tmp-a1B2c3` left by a kill",
         [data](const fs::path& dir) {
             Write(data(dir) / "UserData.json.tmp-a1B2c3", "{\"curr");
             return std::vector<std::string>{};
         },
         true, 0, "UserData.json.tmp-a1B2c3, left by a write that did not finish",
         "the temporary file is removed",
         [data](const fs::path& dir) { EXPECT_FALSE(fs::exists(data(dir) / "UserData.json.tmp-a1B2c3")); },
         true},
        {"`settings.json` with `\"value\": \"x\"` for an int",
         [data](const fs::path& dir) {
             // Valid JSON with a wrong type inside, so the fault is found only when the entry is
             // read as an int, not by the parser.
             Write(data(dir) / "settings.json", R"({"k":{"type":"int","value":"x"}})");
             return std::vector<std::string>{};
         },
         true, 0, "settings.json\" is corrupt (key \"k\": expected an integer",
         "the file byte for byte as `settings.json.corrupt`; the store starts empty",
         [data](const fs::path& dir) {
             EXPECT_EQ(engine::ReadFile((data(dir) / "settings.json.corrupt").string()),
                       R"({"k":{"type":"int","value":"x"}})");
         },
         true},
        {"`--assets` store whose map 0 names itself",
         [](const fs::path& dir) {
             SelfNamingMapStore(dir / "store");
             return std::vector<std::string>{"--assets", (dir / "store").string()};
         },
         true, 0, "templates name each other in a cycle: models/maps/0 -> models/maps/0",
         "the game scene runs without the map", [](const fs::path&) {}, true},
    };
}

std::string Table(const std::vector<Row>& rows) {
    std::string t = "| input | exit | the line it answers with | what is kept |\n|---|---|---|---|\n";
    for (const auto& r : rows) {
        std::string line = r.line;
        // A bare bar would end the table cell. Stepping by 2 passes the backslash and the bar just
        // written: `a|b` becomes `a\|b` and the search resumes at `b`, where a smaller step would
        // find the same bar forever. Only this column is escaped, so `input` and `kept` must hold
        // no bars.
        for (size_t at = 0; (at = line.find('|', at)) != std::string::npos; at += 2)
            line.replace(at, 1, "\\|");
        t += "| " + r.input + " | " + std::to_string(r.exit) + " | `" + line + "` | " + r.kept + " |\n";
    }
    return t;
}

TEST(RobustnessTest, EachHostileInputGetsItsLineAndKeepsWhatTheTableSays) {
    // Set before any run starts, so every child process inherits them and needs neither a display
    // nor a sound device. It also keeps setenv ahead of the threads started below.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::vector<Row> rows = Rows();
    // The runs wait on the clock here and there (shutdown, retries): all at once, then each checked.
    std::vector<std::unique_ptr<testing_support::TempDir>> temps;
    // Declared after the folders and so destroyed before them. The destructor of a future from
    // std::async waits for its task, so even an early return from the test lets the runs finish
    // while their folders exist.
    std::vector<std::future<int>> exits;
    for (const auto& row : rows) {
        temps.push_back(std::make_unique<testing_support::TempDir>());
        const fs::path dir = temps.back()->path();
        std::vector<std::string> args{std::string(PENROAD_BINARY_DIR) + "/app/penroad"};
        // Called before the launch, since the program must find its files in place.
        std::vector<std::string> extra = row.prepare(dir);
        if (row.usual)
            // The record and the store are read when the game scene opens, after the intro bar (5 s).
            args.insert(args.end(), {"--headless", "--seconds", row.readsData ? "5.5" : "0.1", "--data-dir",
                                     (dir / "data").string(), "--log", (dir / "log.txt").string()});
        args.insert(args.end(), extra.begin(), extra.end());
        // std::launch::async gives each run its own thread at once; a deferred task would start
        // only at get() and the runs would queue up. Arguments and path are captured by value
        // because the loop's variables are gone before the run ends.
        exits.push_back(std::async(std::launch::async, [args, err = (dir / "stderr.txt").string()] {
            return testing_support::RunProcess(args, err);
        }));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.input);
        const fs::path dir = temps[i]->path();
        // get() waits for the process, so its output files are complete when read below. The
        // checks do not stop the test, so one failing row does not hide the others.
        EXPECT_EQ(exits[i].get(), row.exit);
        // A file that was never written counts as empty text, so a silent run fails on the missing
        // line with a readable message.
        std::string said = engine::ReadFile((dir / "stderr.txt").string()).value_or("");
        if (row.usual) said += engine::ReadFile((dir / "log.txt").string()).value_or("");
        EXPECT_NE(said.find(row.line), std::string::npos) << said;
        row.check(dir);
    }

    const fs::path doc = fs::path(PENROAD_SOURCE_DIR) / "docs" / "robustness.md";
    const std::string begin = "<!-- table from tests/game/robustness_slow_test.cpp -->\n",
                      end = "<!-- end of table -->";
    std::string text = engine::ReadFile(doc.string()).value_or("");
    auto from = text.find(begin), to = text.find(end);
    // Both markers must be present and in order before the text is cut, because substr with npos
    // would throw.
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << doc;
    // Both markers are kept and only what lies between them is replaced, so the update can be
    // repeated. As the rest is copied from the document itself, the comparison below can differ
    // only in the table.
    std::string fresh = text.substr(0, from + begin.size()) + Table(rows) + text.substr(to);
    // Only the exact value 1 rewrites the document; unset or set to anything else, the test
    // compares.
    if (const char* update = std::getenv("PENROAD_UPDATE_DOCS");
        update != nullptr && std::string(update) == "1")
        ASSERT_TRUE(engine::WriteFileAtomic(doc.string(), fresh));
    else
        EXPECT_EQ(text, fresh)
            << "docs/robustness.md is out of date: run this test with PENROAD_UPDATE_DOCS=1";
}

}  // namespace
