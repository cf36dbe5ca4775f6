/*
 * Checks the engine's JSON layer from both ends: records declared by macro are written to text and
 * read back, and the plain Json tree is parsed and dumped. Serialize and Map are the main path;
 * Map returns an empty optional and fills an error text when the input does not fit. The record
 * types have defaults that differ from zero, so a field missing from the text can be told from one
 * that was cleared. The ASCII writers are tested separately, since they format numbers and
 * non-ASCII text differently from the compact one.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Json;

// The defaults 2 and "x" show up in many expected values below; changing them breaks those tests.
struct Item {
    int count = 2;
    std::string label = "x";
    bool operator==(const Item&) const = default;
    ENGINE_JSON_RECORD(Item, count, label)
};

// The gap between 0 and 3 matters: an enum is written as its underlying value, so Fancy must
// appear as 3 and not as its position.
enum class Kind { Plain = 0, Fancy = 3 };

// Declaration order is deliberately not alphabetical: a sorting writer would be caught.
struct Sample {
    int zeta = 1;
    bool alpha = true;
    std::string mid = "m";
    std::vector<Item> items;
    bool operator==(const Sample&) const = default;
    ENGINE_JSON_RECORD(Sample, zeta, alpha, mid, items)
};

// Gathers one field of each remaining kind: 64-bit and unsigned integers, float and double,
// optional, enum, map and bit vector.
struct Wide {
    int64_t stamp = 0;
    uint32_t small = 0;
    float ratio = 0;
    double precise = 0;
    std::optional<std::string> note;
    Kind kind = Kind::Plain;
    std::map<std::string, int> counts;
    std::vector<bool> flags;
    bool operator==(const Wide&) const = default;
};
// Stands outside the struct but inside the same namespace. The order of the names here decides the
// order in the text.
ENGINE_JSON_RECORD_NON_INTRUSIVE(Wide, stamp, small, ratio, precise, note, kind, counts, flags)

struct Floats {
    float bidfloor = 0.01f;
    float pxratio = 0;
    std::string name = "é";
    std::optional<Item> child;
    std::optional<std::vector<std::string>> tags;
    ENGINE_JSON_RECORD(Floats, bidfloor, pxratio, name, child, tags)
};

TEST(Json, SerializeWritesDeclarationOrderCompactly) {
    Sample s;
    s.zeta = 42;
    s.alpha = false;
    s.mid = "a \"quoted\" text";
    // The second item is all defaults and is still written in full; the writer leaves no field
    // out.
    s.items = {Item{7, "seven"}, Item{}};
    EXPECT_EQ(engine::Serialize(s),
              R"({"zeta":42,"alpha":false,"mid":"a \"quoted\" text","items":[{"count":7,"label":"seven"},)"
              R"({"count":2,"label":"x"}]})");
    EXPECT_EQ(engine::Serialize(Sample{}), R"({"zeta":1,"alpha":true,"mid":"m","items":[]})");
}

TEST(Json, NonIntrusiveRecordKeepsOrderAndRoundTrips) {
    Wide w;
    w.stamp = 9007199254740993;  // not representable as a double: must stay an integer all the way
    // Lies above the signed 32-bit maximum of 2147483647, so a detour through int would spoil it.
    w.small = 4000000000u;
    // As a double this float is 0.00999999977..., and the writer must still give the short form
    // 0.01.
    w.ratio = 0.01f;
    w.precise = 0.1;
    w.note = "ünïcode ✓";
    w.kind = Kind::Fancy;
    // A std::map sorts its keys, so "a" comes first in the text. Declaration order applies to the
    // fields of a record, not to map entries.
    w.counts = {{"b", 2}, {"a", 1}};
    w.flags = {true, false, true};
    std::string text = engine::Serialize(w);
    EXPECT_EQ(text,
              R"({"stamp":9007199254740993,"small":4000000000,"ratio":0.01,"precise":0.1,"note":"ünïcode ✓",)"
              R"("kind":3,"counts":{"a":1,"b":2},"flags":[true,false,true]})");
    std::string error;
    auto back = engine::Map<Wide>(text, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, w);
    EXPECT_EQ(back->ratio, 0.01f);  // shortest text still reads back as the same float
}

TEST(Json, OptionalIsNullWhenEmptyBothWays) {
    Wide w;
    // An empty optional keeps its key in the text with the value null.
    EXPECT_NE(engine::Serialize(w).find(R"("note":null)"), std::string::npos);
    Wide withNote;
    withNote.note = "kept";
    auto back = engine::Map<Wide>(R"({"note":null})");
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->note.has_value());
    back = engine::Map<Wide>(R"({"note":"here"})");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->note, std::optional<std::string>("here"));
}

TEST(Json, MapKeepsConstructorValuesForMissingKeys) {
    std::string error;
    auto s = engine::Map<Sample>(R"({"alpha":false,"items":[{"label":"only label"},{}]})", &error);
    ASSERT_TRUE(s.has_value()) << error;
    EXPECT_EQ(s->zeta, 1);
    EXPECT_FALSE(s->alpha);
    EXPECT_EQ(s->mid, "m");
    ASSERT_EQ(s->items.size(), 2u);
    // Defaults apply inside array elements too: the first item names only its label and keeps
    // count 2.
    EXPECT_EQ(s->items[0], (Item{2, "only label"}));
    EXPECT_EQ(s->items[1], Item{});

    auto empty = engine::Map<Sample>("{}", &error);
    ASSERT_TRUE(empty.has_value()) << error;
    EXPECT_EQ(*empty, Sample{});

    // Keys the record does not know are ignored.
    auto extra = engine::Map<Sample>(R"({"zeta":5,"unknown":[1,2,3]})", &error);
    ASSERT_TRUE(extra.has_value()) << error;
    EXPECT_EQ(extra->zeta, 5);
}

TEST(Json, MapRefusesWrongTypesNamingTheField) {
    struct Case {
        const char* text;
        const char* errorPart;
    };
    // Each text has one fault, and the error must begin at the path of the field, with array
    // positions counted from 0 as in items[1].count. 2147483648 and -2147483649 are one step
    // outside the int range. Nothing is converted: true is not 1, and "1" is not a number.
    const Case cases[] = {
        {R"({"zeta":"1"})", "zeta: expected an integer, got string"},
        {R"({"zeta":1.5})", "zeta: expected an integer"},
        {R"({"zeta":1e300})", "zeta: expected an integer from -2147483648 to 2147483647"},
        {R"({"zeta":2147483648})", "zeta: expected an integer from"},
        {R"({"zeta":-2147483649})", "zeta: expected an integer from"},
        {R"({"zeta":true})", "zeta: expected an integer, got boolean"},
        {R"({"zeta":null})", "zeta: expected an integer, got null"},
        {R"({"alpha":1})", "alpha: expected a boolean, got number"},
        {R"({"alpha":"true"})", "alpha: expected a boolean"},
        {R"({"mid":null})", "mid: expected a text, got null"},
        {R"({"mid":5})", "mid: expected a text"},
        {R"({"items":{}})", "items: expected an array, got object"},
        {R"({"items":[{"count":1},{"count":"2"}]})", "items[1].count: expected an integer"},
        {R"({"items":[5]})", "items[0]: expected an object, got number"},
        {"[]", "expected an object, got array"},
        {"17", "expected an object, got number"},
    };
    for (const auto& c : cases) {
        std::string error;
        // A single bad field refuses the whole record, so no half-filled Sample comes back.
        auto s = engine::Map<Sample>(c.text, &error);
        EXPECT_FALSE(s.has_value()) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(Json, MapRefusesOutOfRangeNumbersForEveryWidth) {
    struct Case {
        const char* text;
        const char* errorPart;
    };
    // 9223372036854775808 is one more than an int64_t holds yet still fits an unsigned 64-bit
    // integer, while 9.3e18 arrives as a floating-point number; both routes must be refused. 1e39
    // is a valid double but exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"small":-1})", "small: expected an integer from 0 to 4294967295"},
        {R"({"small":4294967296})", "small: expected an integer from 0"},
        {R"({"stamp":9223372036854775808})", "stamp: expected an integer from"},
        {R"({"stamp":9.3e18})", "stamp: expected an integer from"},
        {R"({"ratio":1e39})", "ratio: expected a number in float range"},
        {R"({"ratio":"0.5"})", "ratio: expected a number, got string"},
        {R"({"kind":1.5})", "kind: expected an integer"},
        {R"({"counts":{"a":"x"}})", "counts.a: expected an integer"},
        {R"({"flags":[true,0]})", "flags[1]: expected a boolean"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::Map<Wide>(c.text, &error).has_value()) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " gave: " << error;
    }
    // Whole numbers written with a fraction or exponent are still integers.
    auto w = engine::Map<Wide>(R"({"stamp":3.0,"small":1e3,"ratio":2})");
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->stamp, 3);
    EXPECT_EQ(w->small, 1000u);
    EXPECT_EQ(w->ratio, 2.0f);
    // The shortest text of the largest float lies just above it and must still read back as that float.
    Wide largest;
    largest.ratio = std::numeric_limits<float>::max();
    // Simply comparing the parsed double with the float maximum would refuse this text, so the
    // range check has to allow for rounding.
    w = engine::Map<Wide>(engine::Serialize(largest));
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->ratio, std::numeric_limits<float>::max());
}

TEST(Json, MapRefusesGarbageWithoutThrowing) {
    // Far deeper than a recursive parser should follow; the text must end in an error and not in
    // an exhausted stack.
    std::string deep(10000, '[');
    const std::string cases[] = {"",
                                 "garbage",
                                 "{",
                                 R"({"zeta":1} trailing)",
                                 R"({"zeta":01})",
                                 "{'zeta':1}",
                                 std::string("{\"mid\":\"a\0b\"}", 12),
                                 deep};
    for (const auto& text : cases) {
        std::string error;
        // Only the first 20 characters go into the failure message, which keeps the 10000 brackets
        // out of the log.
        EXPECT_FALSE(engine::Map<Sample>(text, &error).has_value()) << text.substr(0, 20);
        EXPECT_FALSE(error.empty()) << text.substr(0, 20);
    }
}

TEST(Json, ParseJsonLimitsDepth) {
    // Gives `depth` arrays inside one another, for example [[[]]] for 3.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit itself is still allowed; one level more is refused.
    EXPECT_TRUE(engine::ParseJson(nested(engine::kMaxJsonDepth)).has_value());
    std::string error;
    EXPECT_FALSE(engine::ParseJson(nested(engine::kMaxJsonDepth + 1), &error).has_value());
    EXPECT_NE(error.find("deeper"), std::string::npos);
    // Brackets inside texts do not count.
    EXPECT_TRUE(engine::ParseJson("[\"" + std::string(1000, '[') + "\\\"\"]").has_value());
}

TEST(Json, JsonTreeKeepsInsertionOrder) {
    Json j;
    j["z"] = 1;
    j["a"] = 2;
    j["m"] = 3;
    // A tree with sorted keys would give a, m, z here.
    EXPECT_EQ(engine::Dump(j), R"({"z":1,"a":2,"m":3})");
    auto parsed = engine::ParseJson(R"({"z":1,"a":2})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(engine::Dump(*parsed), R"({"z":1,"a":2})");
}

TEST(Json, DumpNeverThrowsOnInvalidUtf8) {
    // The literal is split because a hex escape takes every hex digit that follows, and "b" is
    // one. The byte 0xFF cannot occur in UTF-8, and nlohmann's dump throws on it by default.
    Json j = {{"bad", std::string("a\xff"
                                  "b")}};
    // EF BF BD is U+FFFD, the replacement character, in UTF-8. The neighbours "a" and "b" are
    // kept.
    EXPECT_EQ(engine::Dump(j),
              "{\"bad\":\"a\xEF\xBF\xBD"
              "b\"}");
    EXPECT_EQ(engine::DumpAscii(j), R"({"bad":"a\uFFFDb"})");
}

TEST(Json, DumpAsciiEscapesOutsidePrintableAscii) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Short escapes are used where JSON has them, otherwise four uppercase hex digits, for DEL
    // (0x7F) as well. Characters beyond U+FFFF become a surrogate pair: U+1F600 minus 0x10000 is
    // 0xF600, whose upper ten bits give D83D and lower ten DE00. In the overlong and surrogate
    // cases each byte gets its own replacement character.
    const Case cases[] = {
        {"plain ~!", R"("plain ~!")"},
        {"q\"b\\s/", R"("q\"b\\s/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001F\u007F")"},
        {"é", R"("\u00E9")"},
        {"中文", R"("\u4E2D\u6587")"},
        {"😀", R"("\uD83D\uDE00")"},
        {"\xc3", R"("\uFFFD")"},                      // cut sequence
        {"\xc0\xaf", R"("\uFFFD\uFFFD")"},            // overlong '/'
        {"\xed\xa0\x80", R"("\uFFFD\uFFFD\uFFFD")"},  // a surrogate written as UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::DumpAscii(Json(c.text)), c.expected) << c.expected;
}

TEST(Json, DumpAsciiWritesNumbersInShortestForm) {
    // Whole doubles lose their fraction (100.0 becomes 100), the largest uint64_t keeps all its
    // digits, and NaN turns into null because JSON has no form for it.
    Json j = Json::array({0.0, 0.01, 1.5, -2.25, 1e21, 100.0, 7, -7, std::numeric_limits<uint64_t>::max(),
                          std::numeric_limits<double>::quiet_NaN()});
    EXPECT_EQ(engine::DumpAscii(j), "[0,0.01,1.5,-2.25,1e+21,100,7,-7,18446744073709551615,null]");
    // The compact writer keeps nlohmann's form for the same tree.
    EXPECT_EQ(engine::Dump(Json(0.0)), "0.0");
    // Unset optional objects and lists are present as null.
    EXPECT_EQ(engine::SerializeAscii(Floats{}),
              R"({"bidfloor":0.01,"pxratio":0,"name":"\u00E9","child":null,"tags":null})");
    Floats set;
    set.child = Item{1, "c"};
    set.tags = std::vector<std::string>{"IAB-23", "IAB-24"};
    const std::string text = engine::SerializeAscii(set);
    EXPECT_EQ(text, R"({"bidfloor":0.01,"pxratio":0,"name":"\u00E9","child":{"count":1,"label":"c"},)"
                    R"("tags":["IAB-23","IAB-24"]})");
    auto back = engine::Map<Floats>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name, "é");
    EXPECT_EQ(back->child, set.child);
    EXPECT_EQ(back->tags, set.tags);
}

TEST(Json, RecordsConvertThroughThePlainTree) {
    Sample s;
    s.items = {Item{3, "three"}};
    Json j = s;  // nlohmann's own conversion reaches the record's to_json
    EXPECT_EQ(j["items"][0]["label"], "three");
    // Reads the record straight from the tree, with no text in between.
    auto back = engine::FromJson<Sample>(j);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, s);
    // The outermost value need not be a record; here it is an array, and each element again keeps
    // its defaults for the key it lacks.
    auto list = engine::Map<std::vector<Item>>(R"([{"count":1},{"label":"b"}])");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, (std::vector<Item>{Item{1, "x"}, Item{2, "b"}}));
}

}  // namespace
