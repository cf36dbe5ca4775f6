/*
 * Checks how singletons come into being, keep their identity and are found again. The plain ones
 * are watched through captured log lines and constructor counters, so each capture has to start
 * before the first Instance call on its type. The component-based ones run inside the engine
 * fixture, where destroying the owning object or placing a component beforehand changes what
 * Instance returns.
 */
#include <gtest/gtest.h>

#include "basespace/MonoSingleton.h"
#include "basespace/Singleton.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::LogCapture;

class Counted : public BaseSpace::Singleton<Counted> {
public:
    Counted() { ++constructed; }
    void Init() override { ++inits; }
    // Static, so it counts constructions across the whole type, while inits belongs to one object.
    inline static int constructed = 0;
    int inits = 0;
};

TEST(BaseSpaceSingleton, CreatesOnceLogsOnceAndNeverRunsInit) {
    LogCapture log;
    Counted& first = Counted::Instance();
    Counted& second = Counted::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(first.inits, 0);  // Instance never calls Init
    EXPECT_EQ(log.Count("New Instance:"), 1);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    std::string expected = "New Instance:" + BaseSpace::TypeName<Counted>() + " Hash :";
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(lines[0].text.rfind(expected, 0), 0u) << lines[0].text;
    std::string hash = lines[0].text.substr(expected.size());
    ASSERT_FALSE(hash.empty());
    EXPECT_EQ(hash.find_first_not_of("0123456789"), std::string::npos) << hash;

    first.Init();
    EXPECT_EQ(second.inits, 1);
}

// A constructor that reaches another singleton nests its lock; no deadlock, both made once.
class Inner : public BaseSpace::Singleton<Inner> {};
class Outer : public BaseSpace::Singleton<Outer> {
public:
    // Runs while Outer's own creation is still in progress.
    Outer() : inner(&Inner::Instance()) {}
    Inner* inner;
};

TEST(BaseSpaceSingleton, NestedCreationInsideAConstructor) {
    LogCapture log;
    Outer& outer = Outer::Instance();
    EXPECT_EQ(outer.inner, &Inner::Instance());
    EXPECT_EQ(log.Count("New Instance:"), 2);
    EXPECT_EQ(log.Count(BaseSpace::TypeName<Inner>()), 1);
}

// Finder and Placed are separate types so that neither test inherits the other's per-type
// singleton state.
class Finder : public BaseSpace::MonoSingleton<Finder> {};
class Placed : public BaseSpace::MonoSingleton<Placed> {};

class BaseSpaceMonoSingletonTest : public testsupport::EngineTest {};

TEST_F(BaseSpaceMonoSingletonTest, CreatesANamedObjectThatSurvivesAndFindsAgainAfterDestruction) {
    Finder* made = Finder::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "(singleton) " + BaseSpace::TypeName<Finder>());
    EXPECT_EQ(Finder::Instance(), made);
    EXPECT_FALSE(Finder::IsDestroy());

    // Takes the component down with its object, so made must not be dereferenced afterwards.
    engine::DestroyImmediate(&made->gameObject());
    EXPECT_TRUE(Finder::IsDestroy());
    // Unlike the client's component base, this one finds or creates again.
    Finder* again = Finder::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(Finder::Instance(), nullptr);
}

TEST_F(BaseSpaceMonoSingletonTest, FindsAComponentAlreadyInTheScene) {
    auto* object = engine::Object::Create("Holder");
    Placed* placed = object->AddComponent<Placed>();
    EXPECT_EQ(Placed::Instance(), placed);
    // An unchanged name shows that the existing holder was adopted and not renamed.
    EXPECT_EQ(object->name(), "Holder");
}

}  // namespace
