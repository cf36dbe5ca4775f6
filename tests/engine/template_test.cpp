/*
 * Builds objects and scenes from JSON templates and checks the references, layers, overrides and
 * error reports that result, along with text assets, settings records and the event callbacks.
 * Instantiate reads a template below the resource root, creates the objects and components,
 * resolves references by path and only then wakes the components. A template that fails gives
 * null, one logged error and no leftover objects. Component types and layers are looked up by
 * name, so they must be registered before a template that uses them is loaded.
 */
#include <gtest/gtest.h>

#include "engine/core/Callback.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Registry.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Component with a member of each kind the templates here fill: numbers, text, a vector, a list of
// references and a single reference.
class Holder : public Component {
public:
    int count = 0;
    float speed = 1;
    std::string label;
    Vec2 offset;
    std::vector<Ref<Holder>> friends;
    Ref<Transform> target;
    // Not listed in Describe, so a template cannot set it; only Awake writes it.
    bool awakeSawFields = false;
    // Ties the JSON names to the members. A name missing from this list is an error when a
    // template uses it, as the "speedy" case shows.
    static void Describe(Fields<Holder>& f) {
        f.Add("count", &Holder::count)
            .Add("speed", &Holder::speed)
            .Add("label", &Holder::label)
            .Add("offset", &Holder::offset)
            .Add("friends", &Holder::friends)
            .Add("target", &Holder::target);
    }

protected:
    // Records whether the template's values had arrived by the time Awake ran. A Holder with
    // neither a count nor a target, such as the one in Flag, leaves it false.
    void Awake() override { awakeSawFields = static_cast<bool>(target) || count != 0; }
};

class TemplateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Registry::Get().Register<Holder>("Holder");
        Layers::Define("Element");
        Resources::SetRoot(TempDir().string());
        testsupport::WriteFile(TempDir() / "props/Flag.json",
                               R"({"name":"Flag","components":[{"type":"Holder","label":"flag"}]})");
        // Reference paths start below the map's root object, so "Sub/Flag2" is the flag inside
        // Sub. Both flags come from the same template; the second one's "set" block replaces the
        // label of its Holder for that copy only.
        testsupport::WriteFile(TempDir() / "maps/0.json", R"({
          "name": "Map0", "layer": "Element",
          "components": [{"type": "Holder", "count": 3, "friends": ["Flag", "Sub/Flag2"], "target": "Start"}],
          "children": [
            {"name": "Ground", "position": [0, -2]},
            {"name": "Start", "position": [-2.4, -1.2], "rotation": 15},
            {"name": "Flag", "template": "props/Flag", "position": [2.5, -1.5]},
            {"name": "Sub", "children": [{"name": "Flag2", "template": "props/Flag", "set": {"Holder": {"label": "second"}}}]}
          ]})");
    }
};

TEST_F(TemplateTest, EachLoadIsANewObjectWithReferencesByPathResolvedBeforeAwake) {
    Object* a = Resources::Instantiate("maps/0");
    Object* b = Resources::Instantiate("maps/0");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    auto* h = a->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->awakeSawFields);
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(a->layer(), Layers::NameToLayer("Element"));
    ASSERT_EQ(h->friends.size(), 2u);
    EXPECT_EQ(h->friends[0]->label, "flag");
    // Without the "set" block this label would be "flag", as in the template itself.
    EXPECT_EQ(h->friends[1]->label, "second");
    // Children keep the order of the file, so index 1 is Start.
    EXPECT_EQ(h->target.get(), &a->transform().GetChild(1)->transform());
    EXPECT_EQ(a->transform().GetChild(1)->gameObject().name(), "Start");
    // A single rotation number turns the object about the z axis, in degrees.
    EXPECT_NEAR(a->transform().GetChild(1)->localEulerAngles().z, 15, 1e-6);
    // References point inside their own copy.
    EXPECT_EQ(b->GetComponent<Holder>()->friends[0]->transform().root(), &b->transform());
}

TEST_F(TemplateTest, BrokenTemplatesFailWithFileObjectAndFieldNamed) {
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"({"name":"X","components":[{"type":"Nope"}]})", "unknown component type 'Nope'"},
        {R"({"name":"X","components":[{"type":"Holder","count":"three"}]})",
         "object 'X', field 'Holder.count': expected a whole number"},
        {R"({"name":"X","children":[{"name":"Y","components":[{"type":"Holder","speedy":1}]}]})",
         "object 'X/Y', field 'Holder.speedy'"},
        {R"({"name":"X","components":[{"type":"Holder","target":"Missing"}]})",
         "no object at path 'Missing'"},
        {R"({"name":"X","layer":"Nowhere"})", "unknown layer 'Nowhere'"},
        {R"({"name":"X",)", "not valid JSON"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        testsupport::WriteFile(TempDir() / "bad.json", c.json);
        // All the cases reuse one path, so a cached earlier text would otherwise stand in for the
        // file just written.
        Resources::ClearCache();
        LogCapture log;
        // Counted before the load, because a template can fail after some of its objects have been
        // created.
        size_t before = World::Get().ObjectCount();
        EXPECT_EQ(Resources::Instantiate("bad"), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, c.expect), 1);
        EXPECT_EQ(World::Get().ObjectCount(), before);  // nothing half-built is left behind
    }
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("missing/thing"), nullptr);
    EXPECT_EQ(Resources::Instantiate("../etc/passwd"), nullptr);
    EXPECT_EQ(Resources::LoadText("missing/thing"), nullptr);
}

// {"name":"N","children":[{"name":"N","children":[...]}]}, `levels` objects deep.
std::string NestedChildren(int levels) {
    // Each level opens one brace and one bracket, so n levels nest 2n deep: 128 give 256 and 30000
    // give 60000.
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += R"({"name":"N","children":[)";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text;
}

// The expected messages spell out the chain of templates up to the repeated name. In the third
// case Outer is not part of the cycle but still heads the chain, since the loading began there.
// The nesting cases fail as JSON, before an object is built.
TEST_F(TemplateTest, TemplatesInACycleOrNestedTooDeepAreAnErrorAndNoObject) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // resource path, text
        const char* load;
        const char* expect;
    } cases[] = {
        {"names itself",
         {{"T", R"({"name":"Loop","template":"T"})"}},
         "T",
         "templates name each other in a cycle: T -> T"},
        {"two name each other",
         {{"loop/A", R"({"name":"A","children":[{"name":"Half","template":"loop/B"}]})"},
          {"loop/B", R"({"name":"B","template":"loop/A"})"}},
         "loop/A",
         "templates name each other in a cycle: loop/A -> loop/B -> loop/A"},
        {"a cycle below a sound template",
         {{"Outer", R"({"name":"Outer","children":[{"template":"loop/C"}]})"},
          {"loop/C", R"({"name":"C","children":[{"template":"loop/D"}]})"},
          {"loop/D", R"({"name":"D","children":[{"template":"loop/C"}]})"}},
         "Outer",
         "cycle: Outer -> loop/C -> loop/D -> loop/C"},
        {"children 30000 deep", {{"Deep", NestedChildren(30000)}}, "Deep", "JSON nested deeper than 256"},
        {"a nested template 30000 deep",
         {{"Holds", R"({"name":"Holds","children":[{"template":"Deep2"}]})"},
          {"Deep2", NestedChildren(30000)}},
         "Holds",
         "Deep2.json: object '': not valid JSON (JSON nested deeper than 256"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& [path, text] : c.files)
            testsupport::WriteFile(TempDir() / (path + ".json"), text);
        Resources::ClearCache();
        LogCapture log;
        size_t before = World::Get().ObjectCount();
        EXPECT_EQ(Resources::Instantiate(c.load), nullptr);
        // Exactly one report, even when the fault lies several templates below the one requested.
        EXPECT_EQ(log.Count(LogLevel::Error, c.expect), 1);
        EXPECT_EQ(World::Get().ObjectCount(), before);
    }
    // The same template twice side by side is no cycle.
    testsupport::WriteFile(
        TempDir() / "Pair.json",
        R"({"name":"Pair","children":[{"template":"props/Flag"},{"template":"props/Flag"}]})");
    Object* pair = Resources::Instantiate("Pair");
    ASSERT_NE(pair, nullptr);
    // Loading the first Flag must take it off the chain again, or the second would look like a
    // repeat.
    EXPECT_EQ(pair->transform().childCount(), 2);
    // Just inside the limit still builds: 128 objects take 256 brackets.
    testsupport::WriteFile(TempDir() / "Deepest.json", NestedChildren(128));
    EXPECT_NE(Resources::Instantiate("Deepest"), nullptr);
}

TEST_F(TemplateTest, ASceneNestedTooDeepIsAnErrorAndTheOldSceneStays) {
    std::string deep = R"({"name":"Deep","objects":[)" + NestedChildren(30000) + "]}";
    testsupport::WriteFile(TempDir() / "scenes/Deep.json", deep);
    SceneManager::SetBuildList({"scenes/Deep"});
    // Belongs to the scene that is current before the load, and the reference turns false once the
    // object is destroyed.
    Ref<Object> old(Object::Create("old"));
    LogCapture log;
    SceneManager::LoadScene(0);
    // The load is carried out by the frame loop, so a few frames must pass before its error can be
    // expected.
    RunFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "scenes/Deep.json' is not valid JSON (JSON nested deeper than 256"),
              1);
    // The old object lives on because a scene that cannot be parsed does not replace the current
    // one.
    EXPECT_TRUE(old);
}

TEST_F(TemplateTest, TextAssetsAreSharedAndScenesLoadFromTheBuildList) {
    testsupport::WriteFile(TempDir() / "Data/Hello.txt", "hi");
    // Equal pointers: the second load returns the asset already held instead of a new copy.
    EXPECT_EQ(Resources::LoadText("Data/Hello"), Resources::LoadText("Data/Hello"));
    EXPECT_EQ(Resources::LoadText("Data/Hello")->text, "hi");

    // Manager refers to an object below Camera, which comes later in the list, so references can
    // be resolved only after all the scene's objects exist. In a scene the path begins with the
    // name of a root object.
    testsupport::WriteFile(TempDir() / "scenes/Game.json", R"({"name":"GameScene","objects":[
        {"name":"Manager","components":[{"type":"Holder","target":"Camera/Lens"}]},
        {"name":"Camera","children":[{"name":"Lens"}]}]})");
    // The build index is the position in this list, so 1 means scenes/Game. The scene's own name
    // comes from the JSON and not from the path.
    SceneManager::SetBuildList({"scenes/Loading", "scenes/Game"});
    int loaded = 0;
    SceneManager::sceneLoaded().Add([&](Scene& s) {
        ++loaded;
        EXPECT_EQ(s.name, "GameScene");
        EXPECT_EQ(s.buildIndex, 1);
    });
    Object* old = Object::Create("old");
    Ref<Object> oldRef(old);
    auto op = SceneManager::LoadSceneAsync(1);
    // Holds the finished load back: progress stops at 0.9 and isDone stays false until activation
    // is allowed.
    op->allowSceneActivation = false;
    RunFrames(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    RunFrames(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(loaded, 1);
    // Activating the new scene destroyed the objects of the old one, which the reference shows by
    // turning false.
    EXPECT_FALSE(oldRef);
    auto* h = FindObjectOfType<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->target->gameObject().name(), "Lens");
}

// Record read from a settings asset. The initial values here apply to keys that the JSON leaves
// out.
struct Tuning {
    int coolDown = 30;
    std::string mode = "strict";
    ENGINE_JSON_RECORD(Tuning, coolDown, mode)
};

TEST_F(TemplateTest, SettingsAssetsMapIntoRecordsAndBrokenOnesAreReported) {
    testsupport::WriteFile(TempDir() / "Config/Tuning.json", R"({"coolDown": 45})");
    // A text where a whole number belongs makes the whole record fail, so the load gives null and
    // not a record with defaults.
    testsupport::WriteFile(TempDir() / "Config/Broken.json", R"({"coolDown": "soon"})");
    auto t = Resources::LoadSettings<Tuning>("Config/Tuning");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->coolDown, 45);
    EXPECT_EQ(t->mode, "strict");  // missing keys keep their defaults
    // A second load of the same path returns the same record.
    EXPECT_EQ(t, Resources::LoadSettings<Tuning>("Config/Tuning"));
    LogCapture log;
    EXPECT_EQ(Resources::LoadSettings<Tuning>("Config/Broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "settings asset 'Config/Broken' cannot be read"), 1);
}

class Listener {
public:
    int calls = 0;
    void OnEvent() { ++calls; }
    // Adds 100, so a call to the wrong method would stand out in the count.
    void Other() { calls += 100; }
};

// Two callbacks are equal if both the object and the method match. With a registered twice and b
// once, the first Invoke gives a = 2 and b = 1. Removing one registration of a leaves one of each,
// so the second Invoke gives a = 3 and b = 2.
TEST(Callback, IdentityIsOwnerAndOperation) {
    Event<> e;
    Listener a, b;
    e.Add(Bind(&a, &Listener::OnEvent));
    e.Add(Bind(&a, &Listener::OnEvent));
    e.Add(Bind(&b, &Listener::OnEvent));
    // The owner matches but the method does not, so nothing is removed.
    EXPECT_FALSE(e.Remove(Bind(&a, &Listener::Other)));
    e.Invoke();
    EXPECT_EQ(a.calls, 2);
    EXPECT_TRUE(e.Remove(Bind(&a, &Listener::OnEvent)));  // a freshly made callback removes one registration
    e.Invoke();
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 2);
    int lambdaCalls = 0;
    Action<> lambda = [&] { ++lambdaCalls; };
    e.Add(lambda);
    EXPECT_FALSE(e.Remove(Action<>([&] { ++lambdaCalls; })));  // another lambda is another callback
    // A lambda is recognised only through the Action that was registered, so code that wants to
    // remove it later must keep that Action.
    EXPECT_TRUE(e.Remove(lambda));
}

}  // namespace
