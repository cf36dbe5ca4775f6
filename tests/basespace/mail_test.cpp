/*
 * Checks the queue under the mail system and then the mail system itself on a single thread. A
 * test registers handlers in the SimpleMail of a payload type list, posts letters through the
 * matching SimpleSendBox, and calls Pump to have them delivered. Results are read from what the
 * handlers recorded and from the captured log, whose texts are compared as the code writes them,
 * spelling included. Handlers capture locals of their test by reference and stay registered after
 * it ends, so a payload type and id must not be posted again by another test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "basespace/MpscQueue.h"
#include "basespace/PyrLog.h"
#include "basespace/SimpleMail.h"
#include "engine/core/Log.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Registries live for the whole process: every test uses payload types and ids of its own.
template <int N>
struct Tag {
    // Tells letters of one type apart; N alone makes the types, and so their registries, distinct.
    int value = 0;
};

// The argument types choose the send box, so callers write std::string("x"): a bare literal would
// be deduced as const char* and go to another registry. A lambda meant as std::function needs its
// type named for the same reason, as in Post<Act>.
template <class... Ts>
void Post(const std::string& id, Ts... values) {
    SimpleSendBox<Ts...>::Instance().Push(MakeLetter<Ts...>(id, std::move(values)...));
}

// Delivers on the calling thread, so a test can check results as soon as this returns.
void Pump() {
    SimpleMailManager::Instance().Update();
}

// Routes PyrLog's error sink to the engine log for the test's duration.
struct WiredPyrLog {
    WiredPyrLog() {
        PyrLog::pyrLogError = [](const std::string& s) { engine::Log::Error(s); };
    }
    // The sink is static; clearing it keeps the wiring from reaching into later tests.
    ~WiredPyrLog() { PyrLog::pyrLogError = nullptr; }
};

TEST(MpscQueue, FirstInFirstOutWithCount) {
    BaseSpace::MpscQueue<std::string> q;
    std::string out;
    EXPECT_FALSE(q.TryPop(out));
    q.Push("a");
    q.Push("b");
    EXPECT_EQ(q.Count(), 2u);
    ASSERT_TRUE(q.TryPop(out));
    EXPECT_EQ(out, "a");
    // Pushed while "b" is still queued, to show that order holds when pushes and pops alternate.
    q.Push("c");
    ASSERT_TRUE(q.TryPop(out));
    EXPECT_EQ(out, "b");
    ASSERT_TRUE(q.TryPop(out));
    EXPECT_EQ(out, "c");
    EXPECT_EQ(q.Count(), 0u);
    EXPECT_FALSE(q.TryPop(out));
    // Leaves one element behind so that the destructor runs on a queue that is not empty.
    q.Push("left for the destructor");
}

TEST(Mail, SameTypeInPostingOrderAndTypesInOrderOfTheirFirstPost) {
    std::vector<std::string> got;
    SimpleMail<Tag<1>>::Instance().Register("a",
                                            [&](Tag<1> t) { got.push_back("a" + std::to_string(t.value)); });
    SimpleMail<Tag<2>>::Instance().Register("b",
                                            [&](Tag<2> t) { got.push_back("b" + std::to_string(t.value)); });
    Post("b", Tag<2>{1});
    Post("a", Tag<1>{1});
    Post("b", Tag<2>{2});
    Post("a", Tag<1>{2});
    EXPECT_TRUE(got.empty());  // nothing before the pump
    Pump();
    // Tag<2> was posted first, so its queue is emptied before that of Tag<1>: the posts b1, a1,
    // b2, a2 arrive as b1, b2, a1, a2.
    EXPECT_EQ(got, (std::vector<std::string>{"b1", "b2", "a1", "a2"}));
    Pump();
    EXPECT_EQ(got.size(), 4u);  // delivered once
}

TEST(Mail, ALetterWaitsForItsHandlerUntilThePumpAndIsDroppedWithoutOne) {
    WiredPyrLog wired;
    LogCapture log;
    std::vector<int> got;
    Post("late", Tag<3>{7});
    // Registered after the post: the handler is looked up at delivery, not when the letter is
    // pushed.
    SimpleMail<Tag<3>>::Instance().Register("late", [&](Tag<3> t) { got.push_back(t.value); });
    Pump();
    EXPECT_EQ(got, std::vector<int>{7});

    Post("nobody", Tag<3>{8});
    Pump();
    // The pump above already took letter 8 and reported the missing key, so this handler has
    // nothing left to receive.
    SimpleMail<Tag<3>>::Instance().Register("nobody", [&](Tag<3> t) { got.push_back(t.value); });
    Pump();
    EXPECT_EQ(got, std::vector<int>{7});  // gone, even though a handler came a moment later
    EXPECT_EQ(log.Count(LogLevel::Error, "PyrLogError:not have this key:nobody"), 1);
}

TEST(Mail, ArityTwoRegistrationIsFirstWinsAndLogsBothOutcomes) {
    WiredPyrLog wired;
    std::vector<std::string> got;
    auto& mail = SimpleMail<std::string, Tag<4>>::Instance();
    LogCapture log;
    mail.Register("OnTwice", [&](std::string s, Tag<4>) { got.push_back("first:" + s); });
    mail.Register("OnTwice", [&](std::string s, Tag<4>) { got.push_back("second:" + s); });
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // With two values a successful registration is reported through the error sink too, hence the
    // same prefix on both lines.
    EXPECT_EQ(lines[0].text, "PyrLogError:Regiseter succes:OnTwice");
    EXPECT_EQ(lines[1].text, "PyrLogError:Regiseter Failed:OnTwice");
    Post("OnTwice", std::string("x"), Tag<4>{});
    Pump();
    EXPECT_EQ(got, std::vector<std::string>{"first:x"});

    // Removing frees the id; without this the next Register would fail like the second one above.
    mail.Remove("OnTwice");
    mail.Register("OnTwice", [&](std::string s, Tag<4>) { got.push_back("replaced:" + s); });
    Post("OnTwice", std::string("y"), Tag<4>{});
    Pump();
    EXPECT_EQ(got, (std::vector<std::string>{"first:x", "replaced:y"}));
}

TEST(Mail, TheSameIdInRegistriesOfDifferentPayloadsNamesTwoMails) {
    std::vector<std::string> got;
    using Act = std::function<void()>;
    // Never called: the payload types are part of the address, so the post with a lone Act below
    // reaches only the other registry.
    SimpleMail<Tag<5>, Act>::Instance().Register("OnNativeAdsClicked",
                                                 [&](Tag<5>, Act) { got.push_back("two"); });
    SimpleMail<Act>::Instance().Register("OnNativeAdsClicked", [&](Act a) {
        got.push_back("one");
        if (a) a();
    });
    // The posted callback is itself the payload; the handler runs it, which puts "carried" after
    // "one".
    Post<Act>("OnNativeAdsClicked", [&] { got.push_back("carried"); });
    Pump();
    EXPECT_EQ(got, (std::vector<std::string>{"one", "carried"}));
}

TEST(Mail, AHandlerPostingToItsOwnTypeIsDeliveredInTheSamePump) {
    std::vector<int> got;
    SimpleMail<Tag<6>>::Instance().Register("again", [&](Tag<6> t) {
        got.push_back(t.value);
        // The chain 1, 2, 3 stops here; the pump goes on while the queue has letters, so the
        // condition is what ends it.
        if (t.value < 3) Post("again", Tag<6>{t.value + 1});
    });
    Post("again", Tag<6>{1});
    Pump();
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
}

TEST(Mail, ANoneHandlerOccupiesItsIdAndArityThreeLogsAsDescribed) {
    WiredPyrLog wired;
    int calls = 0;
    auto& mail = SimpleMail<std::string, Tag<7>, int>::Instance();
    LogCapture log;
    // A none handler still takes the id, so the real one on the next line is refused and is never
    // called.
    mail.Register("NativeAdsLoad", nullptr);
    mail.Register("NativeAdsLoad", [&](std::string, Tag<7>, int) { ++calls; });
    // Both attempts are logged, the refused one included. Count matches part of a line, since the
    // second line goes on with the callback type's name.
    EXPECT_EQ(log.Count(LogLevel::Info, "register ID: NativeAdsLoad     register action:"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "PyrLogError:Regiseter Failed:NativeAdsLoad"), 1);
    auto lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text,
              "register ID: NativeAdsLoad     register action:");  // nothing for a none handler
    EXPECT_GT(lines[1].text.size(), lines[0].text.size());         // the callback type's name

    Post("NativeAdsLoad", std::string("t"), Tag<7>{}, 1);
    Post("Unknown", std::string("t"), Tag<7>{}, 2);
    Pump();
    EXPECT_EQ(calls, 0);
    // An id held by a none handler and an id nobody registered give the same message at delivery.
    EXPECT_EQ(log.Count(LogLevel::Info, "Registered is Null   NativeAdsLoad"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Registered is Null   Unknown"), 1);
}

TEST(Mail, ArityZeroLogsEveryIdItDelivers) {
    LogCapture log;
    int shown = 0;
    SimpleMail<>::Instance().Register("ResumeBannerTest", [&] { ++shown; });
    Post<>("ResumeBannerTest");
    Post<>("NoSuchZero");
    Pump();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "id:ResumeBannerTest"), 1);
    // The id is logged even though no handler exists for it.
    EXPECT_EQ(log.Count(LogLevel::Info, "id:NoSuchZero"), 1);
}

TEST(Mail, AFailingHandlerEndsThisPumpAndTheRestWaitsForTheNext) {
    LogCapture log;
    std::vector<int> got;
    SimpleMail<Tag<8>>::Instance().Register("fails", [&](Tag<8> t) {
        // The exception leaves the handler and is caught within the pump, which logs it and stops.
        // Letter 2 was already off the queue and is lost, while letter 3 stays queued and comes
        // with the second Pump.
        if (t.value == 2) throw std::runtime_error("handler broke");
        got.push_back(t.value);
    });
    Post("fails", Tag<8>{1});
    Post("fails", Tag<8>{2});
    Post("fails", Tag<8>{3});
    Pump();
    EXPECT_EQ(got, std::vector<int>{1});
    EXPECT_EQ(log.Count(LogLevel::Error, "handler broke"), 1);
    Pump();
    EXPECT_EQ(got, (std::vector<int>{1, 3}));  // letter 2 is gone
}

TEST(Mail, TheFirstPushOfATypeMakesItsSenderJoinTheManager) {
    LogCapture log;
    // Senders of earlier tests stay joined for the life of the process, so only the difference can
    // be checked.
    size_t before = SimpleMailManager::Instance().SenderCount();
    Post("join", Tag<9>{});
    EXPECT_EQ(SimpleMailManager::Instance().SenderCount(), before + 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "SimpleSender Register"), 1);
    Post("join", Tag<9>{});
    EXPECT_EQ(SimpleMailManager::Instance().SenderCount(), before + 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "SimpleSender Register"), 1);
    // Empties the queue so that these two letters do not turn up in the pump of a later test.
    Pump();
}

TEST(Mail, EightValuesArriveInOrderFromALetterFilledByHandOrMade) {
    using Act = std::function<void()>;
    using Eight = SimpleMail<int, std::string, double, bool, Tag<10>, std::vector<int>, char, Act>;
    std::vector<std::string> got;
    int carried = 0;
    Eight::Instance().Register(
        "eight", [&](int a, std::string b, double c, bool d, Tag<10> e, std::vector<int> f, char g, Act h) {
            // Joins every value into one string, so a swapped or lost value shows up. An empty
            // vector prints as size 0 and last element -1, and std::to_string gives a double six
            // decimals: 3.5 becomes "3.500000".
            got.push_back(std::to_string(a) + "|" + b + "|" + std::to_string(c) + "|" + (d ? "T" : "F") +
                          "|" + std::to_string(e.value) + "|" + std::to_string(f.size()) + ":" +
                          std::to_string(f.empty() ? -1 : f.back()) + "|" + std::string(1, g));
            if (h) h();
        });

    SimpleLetter<int, std::string, double, bool, Tag<10>, std::vector<int>, char, Act> letter;
    letter.id = "eight";
    letter.t1 = 1;
    letter.t2 = "two";
    letter.t3 = 3.5;
    letter.t4 = true;
    letter.t5 = Tag<10>{5};
    letter.t6 = {6, 66};
    letter.t7 = '7';
    letter.t8 = [&] { ++carried; };
    // The letter built by hand goes in with the same push that Post uses for letters from
    // MakeLetter.
    SimpleSendBox<int, std::string, double, bool, Tag<10>, std::vector<int>, char, Act>::Instance().Push(
        std::move(letter));
    Post("eight", -1, std::string("b"), 0.25, false, Tag<10>{-5}, std::vector<int>{}, 'z',
         Act([&] { carried += 10; }));
    EXPECT_TRUE(got.empty());
    Pump();
    EXPECT_EQ(got, (std::vector<std::string>{"1|two|3.500000|T|5|2:66|7", "-1|b|0.250000|F|-5|0:-1|z"}));
    // The first letter's callback adds 1 and the second's adds 10, so 11 means each ran exactly
    // once.
    EXPECT_EQ(carried, 11);
}

TEST(Mail, EightValueRegistriesLogAsThreeValueOnesAndMatchOnlyTheirOwnPayload) {
    WiredPyrLog wired;
    using Seven = SimpleMail<Tag<11>, int, int, int, int, int, int>;
    using Eight = SimpleMail<Tag<11>, int, int, int, int, int, int, int>;
    std::vector<std::string> got;
    LogCapture log;
    // Same id and same leading types as the eight-value mail; only the number of values differs,
    // and that is enough to keep the two apart.
    Seven::Instance().Register("same",
                               [&](Tag<11>, int, int, int, int, int, int) { got.push_back("seven"); });
    Eight::Instance().Register("same", [&](Tag<11>, int, int, int, int, int, int, int h) {
        got.push_back("eight:" + std::to_string(h));
    });
    Eight::Instance().Register("same",
                               [&](Tag<11>, int, int, int, int, int, int, int) { got.push_back("second"); });
    EXPECT_EQ(log.Count(LogLevel::Error, "PyrLogError:Regiseter Failed:same"), 1);
    // No level is given here, so neither text may appear at any level.
    EXPECT_EQ(log.Count("register ID:"), 0);
    EXPECT_EQ(log.Count("Regiseter succes"), 0);

    // The last value is 8 rather than 7, so the result proves that the eighth value arrived.
    Post("same", Tag<11>{}, 1, 2, 3, 4, 5, 6, 8);
    Post("absent", Tag<11>{}, 1, 2, 3, 4, 5, 6, 8);
    Eight::Instance().Register("none", nullptr);
    Post("none", Tag<11>{}, 1, 2, 3, 4, 5, 6, 8);
    Pump();
    EXPECT_EQ(got, std::vector<std::string>{"eight:8"});  // the seven-value registry heard nothing
    EXPECT_EQ(log.Count(LogLevel::Info, "Registered is Null   absent"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Registered is Null   none"), 1);
}

// A handler that removes its own id destroys the registry's copy; the running call must not depend on it
// (AddressSanitizer reports a use after free otherwise).
TEST(Mail, AHandlerMayRemoveItsOwnIdWhileItRunsWithNoneOrEightValues) {
    std::vector<std::string> got;
    // Too long for the small-string buffer of the common standard libraries, so the closure's copy
    // lies on the heap, where a read after its release can be detected.
    std::string zeroName(64, 'z');
    SimpleMail<>::Instance().Register("selfRemoveZero", [&got, zeroName] {
        SimpleMail<>::Instance().Remove("selfRemoveZero");
        got.push_back(zeroName.substr(0, 4));  // the closure's own copy, read after the removal
    });
    using Eight = SimpleMail<Tag<12>, int, int, int, int, int, int, int>;
    std::string eightName(64, 'e');
    Eight::Instance().Register("selfRemoveEight",
                               [&got, eightName](Tag<12>, int, int, int, int, int, int, int) {
                                   Eight::Instance().Remove("selfRemoveEight");
                                   got.push_back(eightName.substr(0, 4));
                               });
    // Two letters each: the first runs the handler that removes itself, the second is looked up
    // afterwards and finds nothing.
    Post<>("selfRemoveZero");
    Post<>("selfRemoveZero");
    Post("selfRemoveEight", Tag<12>{}, 1, 2, 3, 4, 5, 6, 7);
    Post("selfRemoveEight", Tag<12>{}, 1, 2, 3, 4, 5, 6, 7);
    Pump();
    EXPECT_EQ(got, (std::vector<std::string>{"zzzz", "eeee"}));  // the second of each finds no handler
    EXPECT_FALSE(SimpleMail<>::Instance().Has("selfRemoveZero"));
    EXPECT_FALSE(Eight::Instance().Has("selfRemoveEight"));
}

}  // namespace
