/*
 * Drives the UI with injected pointer events and engine frames, then compares clicks, layout,
 * drawing and log lines with worked values. The fixture builds scenes in canvas units with y up,
 * through MakeCanvas, MakeRect and MakeControl, while screenRect and the pointer helpers work in
 * pixels with y down. Press, MoveTo, Release and Tap inject first and run frames after, so a test
 * can look at the result as soon as they return. Where a test sets no screen size, its numbers
 * rest on 1080 by 1920, where one unit is one pixel and the middle is 540, 960.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/Registry.h"
#include "engine/ui/Ui.h"
#include "support/EngineFixture.h"
#include "support/MediaFixtures.h"

using namespace engine;
using namespace engine::ui;
using UiText = engine::ui::Text;

namespace {

// Compares edge by edge within 0.01 pixel, so rounding in the scale arithmetic does not fail a
// test. The text in what is printed beside the edge that differs.
void ExpectRect(const Rect& r, const Rect& want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.width, want.width, 0.01f) << what;
    EXPECT_NEAR(r.height, want.height, 0.01f) << what;
}

// Opens the rich-text link under a click, as a label's link handler does.
class LinkOpener : public Component, public IPointerClickHandler {
public:
    // Links in the order they were opened. A click beside a link raises clicks and leaves this
    // list alone, so the two together tell a missed link from a missed click.
    std::vector<std::string> opened;
    int clicks = 0;
    void OnPointerClick(PointerEventData& e) override {
        ++clicks;
        // Needs a Text on the same object, since the result of GetComponent is used unchecked.
        // LinkAt takes screen pixels, as e.position does, and gives an empty optional where no
        // link lies.
        if (auto link = GetComponent<UiText>()->LinkAt(e.position)) opened.push_back(*link);
    }
};

// Asks "over UI?" in its own frame update, as the drawing line does on a press.
class OverUiProbe : public Component {
public:
    // One answer for each frame in which button 0 went down, so the answers line up with the taps
    // of a test.
    std::vector<bool> answers;

protected:
    void Update() override {
        // Tap puts press and release before the same frame, so this relies on the down state
        // showing in that frame though the pointer is already up. The answer must also fit the new
        // pointer position, not the one of the frame before.
        if (Input::GetMouseButtonDown(0)) answers.push_back(EventSystem::IsPointerOverGameObject());
    }
};

// Gives each test a running engine, an EventSystem and helpers that build controls and play a
// pointer. The objects belong to the engine's scene; the raw pointers handed out are good until
// the object is destroyed or the test ends.
class UiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Input is static, so a screen size or pointer left by one test would reach the next. The
        // reset is made here and again in TearDown.
        Input::ResetForTests();
        // With pumping off, the pointer does what a test injects or replays, and events from a
        // real window cannot mix in.
        Input::SetSdlPumping(false);
        // Pointer events reach the controls through this component. It is kept in events_ so that
        // a test can switch it off.
        events_ = Object::Create("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        Input::ResetForTests();
        EngineTest::TearDown();
        // Text goes down after the engine's own teardown, so whatever that still does with labels
        // finds it running. The full name is needed because both engine::Text and engine::ui::Text
        // are in reach here.
        engine::Text::Shutdown();
    }

    // The scaler keeps its defaults, which match the screen width against 1080 units: a screen 540
    // wide gives a scale of 0.5. Canvases with a higher order lie on top, for drawing and for
    // clicks.
    Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        Object* o = Object::Create(name);
        o->AddComponent<RectTransform>();
        auto* c = o->AddComponent<Canvas>();
        c->sortingOrder = order;
        o->AddComponent<CanvasScaler>();
        return c;
    }
    // Anchors and pivot keep their default, the middle, so pos is the offset from the parent's
    // centre to this one's, with y up. On the default screen {0, 400} is centred at pixel 540,
    // 560. Setting anchors or pivot afterwards keeps both numbers but counts them from the new
    // anchors, so the rectangle moves on screen.
    RectTransform* MakeRect(const std::string& name, Component& parent, Vec2 pos, Vec2 size) {
        Object* o = Object::Create(name, &parent.transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // The Image gives the pointer something to hit and the control something to tint. It goes on
    // before T, and the tests read targetGraphic without setting it, so they depend on the control
    // taking up the Image on its own object.
    template <class T>
    T* MakeControl(const std::string& name, Component& parent, Vec2 pos, Vec2 size) {
        RectTransform* rt = MakeRect(name, parent, pos, size);
        rt->gameObject().AddComponent<Image>();
        return rt->gameObject().AddComponent<T>();
    }
    // Gives screen pixels, ready for the pointer helpers. The rectangle is read at the call, so
    // take the centre again after a scroll, a move or a resize.
    static Vec2 Center(Component& c) {
        Rect r = c.GetComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The pointer stays down on return, so each MoveTo up to the Release is part of a drag once it
    // has gone far enough.
    void Press(Vec2 p) {
        Input::InjectPointer(PointerEventType::Down, p.x, p.y);
        RunFrames(1);
    }
    void MoveTo(Vec2 p) {
        Input::InjectPointer(PointerEventType::Move, p.x, p.y);
        RunFrames(1);
    }
    // The event carries its own position: with p away from the press, the release lands elsewhere
    // without a move in between.
    void Release(Vec2 p) {
        Input::InjectPointer(PointerEventType::Up, p.x, p.y);
        RunFrames(1);
    }
    // A quick tap: press and release arrive before one frame, as from a fast finger.
    void Tap(Vec2 p) {
        // Both events wait for the same frame, so a click has to be found from the sequence of
        // events. The button state at the end of that frame is up again and would show nothing.
        Input::InjectPointer(PointerEventType::Down, p.x, p.y);
        Input::InjectPointer(PointerEventType::Up, p.x, p.y);
        RunFrames(2);
    }
    // Not owned here; the object made in SetUp is part of the scene.
    EventSystem* events_ = nullptr;
};

TEST_F(UiTest, ButtonClickIsAPressAndAReleaseOnTheSameButton) {
    Canvas* canvas = MakeCanvas();
    auto* button = MakeControl<Button>("Play", *canvas, {0, 0}, {200, 100});
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // 200 by 100 about the middle covers x 440 to 640 and y 910 to 1010. So 100, 100 is off the
    // button, and the move by 60, 20 further down ends at 600, 980, still on it.
    Vec2 c = Center(*button);
    ASSERT_EQ(c, (Vec2{540, 960}));

    Tap(c);
    EXPECT_EQ(clicks, 1);

    Press(c);
    // Read while the pointer is still down, as the release puts the tint back.
    EXPECT_EQ(button->targetGraphic->stateTint(), button->colors.pressedColor);
    Release({100, 100});
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    // The pressed look has to go even when the release lands elsewhere, or the button would seem
    // stuck.
    EXPECT_EQ(button->targetGraphic->stateTint(), button->colors.normalColor);

    Press({100, 100});
    Release(c);
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";

    Press(c);
    MoveTo(c + Vec2{60, 20});
    Release(c + Vec2{60, 20});
    EXPECT_EQ(clicks, 2) << "moved but stayed on the button";
}

TEST_F(UiTest, TopMostControlTakesTheClick) {
    Canvas* canvas = MakeCanvas();
    auto* below = MakeControl<Button>("Below", *canvas, {0, 0}, {300, 300});
    auto* above = MakeControl<Button>("Above", *canvas, {0, 0}, {200, 200});
    int b = 0, a = 0;
    below->onClick.Add([&] { ++b; });
    above->onClick.Add([&] { ++a; });
    // Both buttons are centred here. Above reaches 100 pixels to each side and Below 150, so a tap
    // 120 to the right, at x 660, misses the first and hits the second.
    Vec2 c{540, 960};
    Tap(c);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // Outside the upper one the lower one is hit.
    Tap(c + Vec2{120, 0});
    EXPECT_EQ(b, 1);
    // Drawing order follows sibling order.
    below->transform().SetAsLastSibling();
    Tap(c);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(a, 1);

    // A label on a button passes its click to the button above it in the hierarchy.
    RectTransform* label = MakeRect("Label", *above, {0, 0}, {100, 40});
    // A Text takes pointer hits by default, and this one covers the middle of the button. The tap
    // lands on the label, which has no click handler, and climbs to the Button on its parent.
    label->gameObject().AddComponent<UiText>()->text = "Go";
    above->transform().SetAsLastSibling();
    Tap(c);
    EXPECT_EQ(a, 2);

    // Canvases: the higher sorting order wins whatever the order of creation.
    Canvas* high = MakeCanvas("High", 5);
    Canvas* low = MakeCanvas("Low", 0);
    auto* hb = MakeControl<Button>("H", *high, {0, 0}, {100, 100});
    auto* lb = MakeControl<Button>("L", *low, {0, 0}, {100, 100});
    int h = 0, l = 0;
    hb->onClick.Add([&] { ++h; });
    lb->onClick.Add([&] { ++l; });
    Tap(c);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(l, 0);
    // High now lies below the first canvas as well. That one and Low share order 0, and the tap
    // shows that the tie goes to Low, which was made later.
    high->sortingOrder = -1;
    Tap(c);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(l, 1);
    auto hits = EventSystem::RaycastAll(c);
    // Each of the three canvases has at least one graphic under the point, so fewer than three
    // hits means one was skipped. The assert also guards the indexing below. Hits run from front
    // to back: Low's button first, High's last.
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject.get(), &lb->gameObject());
    EXPECT_EQ(hits.back().gameObject.get(), &hb->gameObject());
}

TEST_F(UiTest, CanvasGroupLetsClicksThroughOrBlocksInteraction) {
    Canvas* canvas = MakeCanvas();
    auto* below = MakeControl<Button>("Below", *canvas, {0, 0}, {400, 400});
    // The panel has no graphic, so it can never be hit itself. It is there to carry the group that
    // governs Above.
    RectTransform* panel = MakeRect("Panel", *canvas, {0, 0}, {300, 300});
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    auto* above = MakeControl<Button>("Above", *panel, {0, 0}, {200, 200});
    int b = 0, a = 0;
    below->onClick.Add([&] { ++b; });
    above->onClick.Add([&] { ++a; });
    Vec2 c{540, 960};

    // The ray skips what is in the group, so the tap reaches Below although Above is drawn over
    // it.
    group->blocksRaycasts = false;
    Tap(c);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1) << "the click passes through the group";
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject()) << "the lower button is still UI";

    group->blocksRaycasts = true;
    // The two switches are separate: with blocksRaycasts on, Above still catches the tap, and with
    // interactable off it does nothing with it. The tap is lost rather than handed to Below.
    group->interactable = false;
    Tap(c);
    EXPECT_EQ(a, 0) << "not interactable";
    EXPECT_EQ(b, 1) << "and still blocking what lies below";
    EXPECT_FALSE(above->IsInteractable());
    // The group disables the button without touching its own interactable field, and the tint has
    // to follow the group.
    EXPECT_EQ(above->targetGraphic->stateTint(), above->colors.disabledColor);

    // A nested group that ignores the groups above takes interaction back.
    RectTransform* inner = MakeRect("Inner", *panel, {0, 0}, {100, 100});
    auto* innerGroup = inner->gameObject().AddComponent<CanvasGroup>();
    // The search for groups upwards stops here, so the interactable = false on Panel no longer
    // counts for what lies inside.
    innerGroup->ignoreParentGroups = true;
    auto* innerButton = MakeControl<Button>("InnerButton", *inner, {0, 0}, {80, 80});
    int i = 0;
    innerButton->onClick.Add([&] { ++i; });
    // Inner comes after Above among Panel's children and so lies on top of it at the middle. Above
    // must stay at 0: it is still under the disabled group.
    Tap(c);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(a, 0);

    // Alpha multiplies down the tree unless a group ignores its parents.
    group->alpha = 0.5f;
    innerGroup->alpha = 0.5f;
    // Finds the alpha a graphic would be drawn with. The -1 stands for a graphic that is not in
    // the draw list, and it can equal no expected alpha, so a missing one fails the check.
    auto alphaOf = [&](Graphic* g) {
        for (auto& item : CollectDrawList(*canvas))
            if (item.graphic == g) return item.alpha;
        return -1.0f;
    };
    Graphic* aboveImage = above->GetComponent<Image>();
    Graphic* innerImage = innerButton->GetComponent<Image>();
    EXPECT_FLOAT_EQ(alphaOf(aboveImage), 0.5f);
    EXPECT_FLOAT_EQ(alphaOf(innerImage), 0.5f);
    // Now both groups count: 0.5 * 0.5 = 0.25. Before this line the inner image had 0.5 from its
    // own group alone.
    innerGroup->ignoreParentGroups = false;
    EXPECT_FLOAT_EQ(alphaOf(innerImage), 0.25f);
    // The button carries no group itself, so For has to climb from it through Inner and Panel, and
    // must agree with the draw list.
    EXPECT_FLOAT_EQ(CanvasGroup::For(innerButton->gameObject()).alpha, 0.25f);
}

TEST_F(UiTest, ToggleReportsTapsAndStateChangesFromCode) {
    Canvas* canvas = MakeCanvas();
    auto* toggle = MakeControl<Toggle>("Sound", *canvas, {0, 0}, {120, 60});
    RectTransform* check = MakeRect("Check", *toggle, {0, 0}, {40, 40});
    auto* mark = check->gameObject().AddComponent<Image>();
    toggle->graphic = mark;
    // Set before the listener is added and by the silent call, so the first tap turns the toggle
    // off and gives the first report.
    toggle->SetIsOnWithoutNotify(true);
    std::vector<bool> reports;
    std::vector<bool> seenState;
    toggle->onValueChanged.Add([&](bool v) {
        reports.push_back(v);
        // Reads the toggle from inside the callback. If the report came before the state was
        // stored, this would hold the old value.
        seenState.push_back(toggle->isOn());
    });

    Tap(Center(*toggle));
    EXPECT_EQ(reports, (std::vector<bool>{false}));
    EXPECT_EQ(seenState, (std::vector<bool>{false})) << "the listener sees the new state";
    // The mark is hidden through its fade alpha; its object stays active.
    EXPECT_FLOAT_EQ(mark->crossFadeAlpha(), 0.0f);

    // The tap has already turned it off, so this set changes nothing and must stay silent. A
    // listener that sets the toggle again would otherwise call itself without end.
    toggle->SetIsOn(false);
    EXPECT_EQ(reports.size(), 1u) << "no change, no report";
    toggle->SetIsOn(true);
    EXPECT_EQ(reports, (std::vector<bool>{false, true}))
        << "a set that changes the shown state reports like a tap";
    EXPECT_FLOAT_EQ(mark->crossFadeAlpha(), 1.0f);
    // Without notify means no report, but the state and the check mark still change.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(mark->crossFadeAlpha(), 0.0f);

    // Stops taps from the pointer; the state set above has to stay as it was.
    toggle->interactable = false;
    Tap(Center(*toggle));
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(UiTest, RichTextLinkHitTestFindsTheLinkUnderThePointer) {
    // Two links, one with an address as its id and one with a plain word, with ordinary text
    // before, between and after them.
    const std::string markup =
        "Read the <link=\"https://example.org/terms\">terms</link> and the "
        "<link=\"privacy\">privacy notes</link> now";
    struct Case {
        int w, h;
        TextAnchor alignment;
    };
    // The second case halves the screen and centres the text, so a hit test that forgets the scale
    // or the alignment offset fails there.
    for (Case k : {Case{1080, 1920, TextAnchor::UpperLeft}, Case{540, 960, TextAnchor::MiddleCenter}}) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        // Set before the canvas is made, so the layout below is worked out at this size.
        Input::SetScreenSize(k.w, k.h);
        Canvas* canvas = MakeCanvas();
        RectTransform* rt = MakeRect("Consent", *canvas, {0, 0}, {1000, 200});
        auto* text = rt->gameObject().AddComponent<UiText>();
        text->text = markup;
        text->fontSize = 40;
        text->alignment = k.alignment;
        auto* opener = rt->gameObject().AddComponent<LinkOpener>();

        // Pixels per canvas unit, as the scaler gives it: 1 for the first case and 0.5 for the
        // second. The 1000 by 200 box then lies at 40, 860 or, halved, at 20, 430 with a size of
        // 500 by 100.
        float s = static_cast<float>(k.w) / 1080.0f;
        Rect box = rt->screenRect();
        ExpectRect(box, {540 * s - 500 * s, 960 * s - 100 * s, 1000 * s, 200 * s}, "text rectangle");
        // Takes the scale and the width in pixels, so the lines and runs that come back are in
        // pixels too.
        const TextLayout& layout = text->LayoutAt(s, box.width);
        ASSERT_FALSE(layout.Empty()) << "the font is missing";
        // The font size is rounded to whole pixels after scaling: 40 and 20 here.
        EXPECT_EQ(layout.FontPx(), static_cast<int>(std::lround(40 * s)));
        // Lines are measured from the top of the text block, so the vertical alignment is added
        // here: half the free height when centred, nothing when at the top.
        float top = k.alignment == TextAnchor::UpperLeft ? box.y : box.y + (box.height - layout.Size().y) / 2;
        // Gives the middle of the first run that contains the word. A run ends where a link begins
        // or ends, so for a link the point is inside it. run.x is used as it is for both
        // alignments, since it already has the horizontal offset.
        auto pointOn = [&](const std::string& word) -> std::optional<Vec2> {
            for (auto& line : layout.Lines())
                for (auto& run : line.runs)
                    if (run.text.find(word) != std::string::npos)
                        return Vec2{box.x + run.x + run.width / 2, top + line.y + line.height / 2};
            return std::nullopt;
        };
        auto terms = pointOn("terms"), privacy = pointOn("privacy"), read = pointOn("Read");
        // The optionals are dereferenced below, so a word that is not found must stop the test
        // here.
        ASSERT_TRUE(terms && privacy && read);
        EXPECT_EQ(text->LinkAt(*terms), std::optional<std::string>("https://example.org/terms"));
        EXPECT_EQ(text->LinkAt(*privacy), std::optional<std::string>("privacy"));
        EXPECT_EQ(text->LinkAt(*read), std::nullopt);
        // Near the lower left corner: inside the box but away from the text. The next point, 5, 5,
        // is outside the box altogether.
        EXPECT_EQ(text->LinkAt({box.x + 2, box.y + box.height - 2}), std::nullopt);
        EXPECT_EQ(text->LinkAt({5, 5}), std::nullopt);

        // Through the pointer: a tap on the link opens it, a tap beside it opens nothing.
        Tap(*privacy);
        Tap(*read);
        // Both taps reach the handler, as the whole label takes clicks; whether a link opens is
        // settled by LinkAt.
        EXPECT_EQ(opener->clicks, 2);
        EXPECT_EQ(opener->opened, (std::vector<std::string>{"privacy"}));
        // The canvas must go before the next case, or its label would still be in the scene at the
        // new screen size.
        DestroyImmediate(&canvas->gameObject());
    }
}

TEST_F(UiTest, ReplayFileTapsControlsLikeAPlayer) {
    Canvas* canvas = MakeCanvas();
    auto* button = MakeControl<Button>("Restart", *canvas, {-300, 0}, {200, 100});
    auto* toggle = MakeControl<Toggle>("Vib", *canvas, {300, 0}, {200, 100});
    int clicks = 0;
    std::vector<bool> reports;
    button->onClick.Add([&] { ++clicks; });
    toggle->onValueChanged.Add([&](bool v) { reports.push_back(v); });
    // With offsets of 300 to each side the centres are 240, 960 and 840, 960, far enough apart
    // that no event for one control touches the other.
    Vec2 b = Center(*button), t = Center(*toggle);
    // One JSON object per line: time in seconds, kind of event and position in screen pixels.
    auto line = [](double time, const char* type, Vec2 p) {
        return "{\"t\": " + std::to_string(time) + ", \"type\": \"" + type +
               "\", \"x\": " + std::to_string(p.x) + ", \"y\": " + std::to_string(p.y) + "}\n";
    };
    auto path = TempDir() / "taps.jsonl";
    testsupport::WriteFile(path, line(0.2, "down", b) + line(0.25, "up", b) +
                                     // press on the button, slide off, lift elsewhere: no click
                                     line(0.4, "down", b) + line(0.45, "move", {10, 10}) +
                                     line(0.5, "up", {10, 10}) +
                                     // a tap shorter than a frame
                                     line(0.7, "down", t) + line(0.7, "up", t));
    // Asserted, since without a loaded file no event would come and the checks below would say
    // nothing about the controls.
    ASSERT_TRUE(Input::LoadReplay(path.string()));
    // Runs past the last event at 0.7 seconds. The button gets one full tap and one that slides
    // off, so one click; the toggle starts on, so its tap reports false.
    RunSeconds(1.0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(reports, (std::vector<bool>{false}));
}

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndScreenSize) {
    struct Expect {
        int w, h;
        Rect topRight, bottomBar, inset, child;
    };
    // Pixels, y down. In the first row the scale is 0.5: TopRight ends 20 units, so 10 pixels,
    // from the right edge at 540 and is 100 wide, which puts x at 430. The second row has scale 1
    // and a taller screen, so what hangs on the lower edge moves down and what stretches grows.
    const std::vector<Expect> table = {
        {540, 960, {430, 15, 100, 50}, {10, 880, 520, 75}, {5, 20, 520, 930}, {485, 30, 25, 10}},
        {1080, 2400, {860, 30, 200, 100}, {20, 2240, 1040, 150}, {10, 40, 1040, 2340}, {970, 60, 50, 20}},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* topRight = MakeRect("TopRight", *canvas, {-20, -30}, {200, 100});
    topRight->SetAnchorMin({1, 1});
    topRight->SetAnchorMax({1, 1});
    topRight->SetPivot({1, 1});
    // Stretched from the left to the right edge, so the width in sizeDelta is added to the
    // parent's: 1080 - 40 = 1040 units. The height, with both anchors at the bottom, is a plain
    // 150.
    RectTransform* bar = MakeRect("BottomBar", *canvas, {0, 10}, {-40, 150});
    bar->SetAnchorMin({0, 0});
    bar->SetAnchorMax({1, 0});
    bar->SetPivot({0.5f, 0});
    RectTransform* inset = MakeRect("Inset", *canvas, {0, 0}, {0, 0});
    inset->SetAnchorMin({0, 0});
    inset->SetAnchorMax({1, 1});
    // The offsets run from the anchors to the lower left and upper right corners, so a negative
    // max lies inside the parent. They replace the position and size given to MakeRect.
    inset->SetOffsetMin({10, 20});
    inset->SetOffsetMax({-30, -40});
    EXPECT_EQ(inset->offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(inset->offsetMax(), (Vec2{-30, -40}));
    // The size beyond the anchors is max minus min: -30 - 10 = -40 and -40 - 20 = -60.
    EXPECT_EQ(inset->sizeDelta(), (Vec2{-40, -60}));
    // Anchored to the middle of TopRight. At scale 0.5 that middle is 480, 40; 10 units right
    // gives x 485, and with the pivot at the lower left the 10 pixel height reaches up to y 30.
    RectTransform* child = MakeRect("Child", *topRight, {10, 0}, {50, 20});
    child->SetPivot({0, 0});

    for (const Expect& e : table) {
        // The scene is not built again: each rectangle must be worked out from its anchors for the
        // new size when asked.
        Input::SetScreenSize(e.w, e.h);
        std::string at = std::to_string(e.w) + "x" + std::to_string(e.h);
        ExpectRect(topRight->screenRect(), e.topRight, "top-right " + at);
        ExpectRect(bar->screenRect(), e.bottomBar, "bottom bar " + at);
        ExpectRect(inset->screenRect(), e.inset, "inset " + at);
        ExpectRect(child->screenRect(), e.child, "child " + at);
    }

    // The Transform follows (UI world space is screen pixels, y up) and a move of it moves the anchored
    // position.
    Input::SetScreenSize(1080, 1920);
    // Brings the transforms up to the new screen size before the position is read.
    Canvas::ForceUpdateCanvases();
    // The position is that of the pivot, here the upper right corner: 1080 - 20 = 1060 across, and
    // 1920 - 30 = 1890 counted from the bottom.
    Vec3 p = topRight->transform().position();
    EXPECT_NEAR(p.x, 1060, 0.01f);
    EXPECT_NEAR(p.y, 1890, 0.01f);
    topRight->transform().SetPosition(p + Vec3{-100, 0, 0});
    // 100 pixels at scale 1 are 100 units, so -20 becomes -120. After the resize to 540 the right
    // edge lies 60 pixels in, at 480, and x is 380.
    EXPECT_EQ(topRight->anchoredPosition(), (Vec2{-120, -30}));
    Input::SetScreenSize(540, 960);
    ExpectRect(topRight->screenRect(), {380, 15, 100, 50}, "moved, then resized");

    // Re-parenting keeping the world position keeps the rectangle where it is.
    Rect before = child->screenRect();
    // With true, the child keeps its place in the world, so its anchored position has to be worked
    // out anew against Inset, which has another size and middle.
    child->transform().SetParent(&inset->transform(), true);
    ExpectRect(child->screenRect(), before, "re-parented");
}

TEST_F(UiTest, ScalerMatchesWidthByDefault) {
    struct Case {
        int w, h;
        float match, scale;
    };
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    for (Case c :
         {Case{540, 960, 0, 0.5f}, Case{1080, 1920, 0, 1}, Case{1080, 2400, 0, 1}, Case{1080, 2400, 1, 1.25f},
          Case{1080, 2400, 0.5f, std::sqrt(1.25f)}, Case{1440, 2560, 0, 4.0f / 3}}) {
        scaler->matchWidthOrHeight = c.match;
        Input::SetScreenSize(c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        // The canvas size is read after a refresh at the new scale. Size times scale must give
        // back the screen width: 1080 units * 0.5 = 540 pixels.
        canvas->Refresh();
        EXPECT_NEAR(canvas->rectTransform()->size().x * c.scale, static_cast<float>(c.w), 0.01f);
    }
    // Dividing by a zero reference would give an infinite scale.
    scaler->referenceResolution = {0, 0};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f) << "a broken reference falls back to pixels";
}

TEST_F(UiTest, HitTestFollowsRotationAndScale) {
    Canvas* canvas = MakeCanvas();
    RectTransform* square = MakeRect("Square", *canvas, {0, 0}, {100, 100});
    // Turned by 45 degrees, the square has its tips about 70.7 from the middle. The point 45, 45
    // lies outside, as 45 + 45 is more than 70.7, while 0, 65 lies inside; for the unturned square
    // both answers would be reversed.
    square->transform().SetLocalEulerAngles({0, 0, 45});
    Vec2 c{540, 960};
    EXPECT_FALSE(square->ContainsScreenPoint(c + Vec2{45, 45})) << "a corner of the unturned square";
    EXPECT_TRUE(square->ContainsScreenPoint(c + Vec2{0, 65})) << "a tip of the diamond";
    square->transform().SetLocalEulerAngles({0, 0, 0});
    // Half the side is now 100, so a point 90 from the middle is inside.
    square->transform().SetLocalScale({2, 2, 1});
    EXPECT_TRUE(square->ContainsScreenPoint(c + Vec2{90, 0}));
    // A zero scale cannot be inverted to bring the point into local space, so the answer has to be
    // no even at the exact middle.
    square->transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(square->ContainsScreenPoint(c)) << "a panel closed to nothing covers nothing";
}

TEST_F(UiTest, ScrollViewDragFollowsTheFingerAndClamps) {
    Canvas* canvas = MakeCanvas();
    RectTransform* view = MakeRect("Scroll", *canvas, {0, 0}, {600, 800});
    view->gameObject().AddComponent<Image>();
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", *view, {0, 0}, {0, 2000});
    // The content hangs from the top edge of the view and takes its width. Its y position is then
    // the distance scrolled, from 0 at the top to 2000 - 800 = 1200 at the bottom.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->horizontal = false;
    // Without inertia the content moves with the finger alone, so exact positions can be checked
    // after a release.
    scroll->inertia = false;
    auto* item = MakeControl<Button>("Item", *content, {0, -500}, {400, 150});
    // Puts the item's centre 500 units below the top of the content, at pixel 560 + 500 = 1060
    // while nothing is scrolled.
    item->GetComponent<RectTransform>()->SetAnchorMin({0.5f, 1});
    item->GetComponent<RectTransform>()->SetAnchorMax({0.5f, 1});
    int clicks = 0;
    item->onClick.Add([&] { ++clicks; });
    std::vector<Vec2> reported;
    scroll->onValueChanged.Add([&](Vec2 v) { reported.push_back(v); });

    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "starts at the top";
    // Inside the view, which covers x 240 to 840 and y 560 to 1360, and below the item, so these
    // drags start on the view itself.
    Vec2 start{540, 1300};
    Press(start);
    MoveTo(start + Vec2{200, -300});  // up and sideways
    // The full 300 counts: the stretch needed before a press becomes a drag is not taken off.
    EXPECT_NEAR(content->anchoredPosition().y, 300, 0.01f) << "content stays under the finger";
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.01f) << "horizontal scrolling is off";
    // 1 is the top and 0 the bottom: 1 - 300 / 1200 = 0.75.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-4f);
    // Positions are measured from the press, so this is 5000 up in all and far beyond the 1200
    // there is to scroll.
    MoveTo(start + Vec2{0, -5000});
    EXPECT_NEAR(content->anchoredPosition().y, 1200, 0.01f) << "clamped at the bottom";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    Release(start + Vec2{0, -5000});
    // A new drag starts from where the content stands, 1200, and goes down past the top.
    Press(start);
    MoveTo(start + Vec2{0, 5000});
    Release(start + Vec2{0, 5000});
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f) << "clamped at the top";
    EXPECT_FALSE(reported.empty());

    // A drag that starts on an item scrolls and is not a click on it.
    Vec2 onItem = Center(*item);
    Press(onItem);
    MoveTo(onItem + Vec2{0, -200});
    Release(onItem + Vec2{0, -200});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition().y, 200, 0.01f);
    // The item got the press first. Once the scroll view takes the drag, the item has to be let
    // go, or it would keep its pressed tint and count a click on release.
    EXPECT_EQ(item->targetGraphic->stateTint(), item->colors.normalColor)
        << "released when the drag took over";
    // The centre is taken again because the item has moved up by 200 with the content. The tap
    // shows that the item still works after a cancelled press.
    Tap(Center(*item));
    EXPECT_EQ(clicks, 1);

    // Half of the 1200 is 600. The call below with 7 is cut to 1, the top.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 0.01f);
    scroll->SetVerticalNormalizedPosition(7);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f) << "clamped";

    // What lies outside the viewport is clipped, for drawing and for the pointer.
    Rect viewRect = view->screenRect();
    for (auto& d : CollectDrawList(*canvas))
        if (d.graphic == item->GetComponent<Image>()) {
            // The view has no mask component; the ScrollRect alone has to set the clip.
            ASSERT_TRUE(d.clip.has_value());
            ExpectRect(*d.clip, viewRect, "clip");
        }
    scroll->SetVerticalNormalizedPosition(0);  // the item is now far above the view
    // 560 + 500 - 1200 = -140, above the view's upper edge at 560. The rectangle still exists
    // there, so the hit test must apply the clip to leave the item out.
    Vec2 hidden = Center(*item);
    EXPECT_LT(hidden.y, viewRect.y);
    for (auto& hit : EventSystem::RaycastAll(hidden))
        EXPECT_NE(hit.gameObject.get(), &item->gameObject());
}

TEST_F(UiTest, ScrollViewKeepsGlidingAfterAFlingAndStopsInside) {
    Canvas* canvas = MakeCanvas();
    RectTransform* view = MakeRect("Scroll", *canvas, {0, 0}, {600, 800});
    view->gameObject().AddComponent<Image>();
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", *view, {0, 0}, {600, 3000});
    content->SetAnchorMin({0.5f, 1});
    content->SetAnchorMax({0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    // Inertia is left at its default, which is on.
    scroll->horizontal = false;
    Vec2 p{540, 1300};
    Press(p);
    for (int i = 1; i <= 5; ++i)
        MoveTo(p + Vec2{0, -40.0f * static_cast<float>(i)});
    // Five moves of 40 pixels, one per frame: a steady speed up to the release, which is what the
    // glide starts from.
    float atLastMove = content->anchoredPosition().y;
    EXPECT_NEAR(atLastMove, 200, 0.01f);
    // Released where the last move ended, so anything scrolled after this comes from the glide.
    Release(p + Vec2{0, -200});
    RunFrames(10);
    float later = content->anchoredPosition().y;
    EXPECT_GT(later, atLastMove + 20) << "inertia carries the content on";
    RunSeconds(5);
    // The speed must come to exactly zero, not fade for ever, or the list would never count as at
    // rest.
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
    // The limit is 3000 - 800 = 2200. The lower bound below says that the glide never ends behind
    // where it was after ten frames.
    EXPECT_LE(content->anchoredPosition().y, 2200.01f);
    EXPECT_GE(content->anchoredPosition().y, later);
}

TEST_F(UiTest, LayoutGroupsPlaceTheirChildren) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list = MakeRect("List", *canvas, {0, 0}, {500, 1000});
    list->SetAnchorMin({0, 1});
    list->SetAnchorMax({0, 1});
    list->SetPivot({0, 1});
    auto* vertical = list->gameObject().AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom. The room inside is 500 - 10 - 20 = 470 wide and 1000 - 30 - 40 =
    // 930 high.
    vertical->padding = {10, 20, 30, 40};
    vertical->spacing = 5;
    std::vector<RectTransform*> kids = {MakeRect("A", *list, {}, {200, 100}),
                                        MakeRect("B", *list, {}, {150, 50}),
                                        MakeRect("C", *list, {}, {300, 80})};
    // Layout is applied when the canvases update, so the update comes before any rectangle is
    // read.
    auto rects = [&] {
        Canvas::ForceUpdateCanvases();
        std::vector<Rect> out;
        for (auto* k : kids)
            out.push_back(k->screenRect());
        return out;
    };
    auto r = rects();
    // Each child starts below the one before it plus the spacing: 30, then 30 + 100 + 5 = 135,
    // then 135 + 50 + 5 = 190.
    ExpectRect(r[0], {10, 30, 200, 100}, "A");
    ExpectRect(r[1], {10, 135, 150, 50}, "B");
    ExpectRect(r[2], {10, 190, 300, 80}, "C");

    vertical->childAlignment = TextAnchor::UpperCenter;
    r = rects();
    // The free width, 470 - 200 = 270, is split evenly, so A starts at 10 + 135 = 145.
    EXPECT_NEAR(r[0].x, 10 + (470 - 200) / 2.0f, 0.01f);
    vertical->childAlignment = TextAnchor::UpperLeft;
    vertical->childControlWidth = true;
    r = rects();
    for (auto& x : r)
        EXPECT_NEAR(x.width, 470, 0.01f);
    vertical->childControlHeight = true;
    vertical->childForceExpandHeight = true;
    r = rects();  // 930 inner - 240 used = 690 shared by three
    // Each gets 690 / 3 = 230 on top of its own height: 100, 50 and 80 become 330, 280 and 310.
    ExpectRect(r[0], {10, 30, 470, 330}, "A expanded");
    ExpectRect(r[1], {10, 365, 470, 280}, "B expanded");
    ExpectRect(r[2], {10, 650, 470, 310}, "C expanded");

    // An inactive child takes no room, and a fitter sizes the list to its content.
    vertical->childControlHeight = vertical->childForceExpandHeight = false;
    // The group wrote the expanded heights into the children. With height control off it takes
    // them as they stand, so they are set back by hand.
    kids[1]->SetSizeDelta({150, 50});
    kids[0]->SetSizeDelta({200, 100});
    kids[2]->SetSizeDelta({300, 80});
    kids[1]->gameObject().SetActive(false);
    r = rects();
    // C moves up to B's place, 30 + 100 + 5; the spacing around the inactive child goes with it.
    EXPECT_NEAR(r[2].y, 135, 0.01f);
    kids[1]->gameObject().SetActive(true);
    auto* fitter = list->gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    // Top and bottom padding, three heights and two gaps of 5, 310 in all. The width stays at 500,
    // since no horizontal fit is set.
    EXPECT_NEAR(list->size().y, 30 + 40 + 100 + 50 + 80 + 10, 0.01f);
    EXPECT_NEAR(list->size().x, 500, 0.01f);

    // A row.
    RectTransform* row = MakeRect("Row", *canvas, {0, 0}, {400, 100});
    row->SetAnchorMin({0, 1});
    row->SetAnchorMax({0, 1});
    row->SetPivot({0, 1});
    // Places the row at 1200 from the top, clear of the list.
    row->SetAnchoredPosition({0, -1200});
    auto* horizontal = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    horizontal->padding = {5, 0, 0, 0};
    horizontal->spacing = 10;
    horizontal->childAlignment = TextAnchor::MiddleLeft;
    RectTransform* x1 = MakeRect("X1", *row, {}, {100, 40});
    RectTransform* x2 = MakeRect("X2", *row, {}, {50, 60});
    Canvas::ForceUpdateCanvases();
    // Each child is centred on its own height: (100 - 40) / 2 = 30 below 1200 for X1 and 20 for
    // X2. X2 starts at 5 + 100 + 10 = 115.
    ExpectRect(x1->screenRect(), {5, 1230, 100, 40}, "X1");
    ExpectRect(x2->screenRect(), {115, 1220, 50, 60}, "X2");
}

TEST_F(UiTest, GridPlacesCellsByConstraintCornerAndAxis) {
    Canvas* canvas = MakeCanvas();
    // At the upper left corner of the screen and at scale 1, so a cell's screen position is also
    // its position in the grid.
    RectTransform* grid = MakeRect("Grid", *canvas, {0, 0}, {450, 1000});
    grid->SetAnchorMin({0, 1});
    grid->SetAnchorMax({0, 1});
    grid->SetPivot({0, 1});
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(MakeRect("Cell" + std::to_string(i), *grid, {}, {5, 5}));
    auto at = [&](int i) {
        Canvas::ForceUpdateCanvases();
        Rect r = cells[static_cast<size_t>(i)]->screenRect();
        EXPECT_NEAR(r.width, 100, 0.01f);
        return Vec2{r.x, r.y};
    };
    struct Case {
        const char* name;
        GridConstraint constraint;
        int count;
        GridCorner corner;
        GridStartAxis axis;
        // Pairs of cell index and expected upper left corner. Cells step by 100 + 10 = 110 in both
        // directions.
        std::vector<std::pair<int, Vec2>> cells;
    };
    const std::vector<Case> cases = {
        {"flexible fills 4 columns",
         GridConstraint::Flexible,
         0,
         GridCorner::UpperLeft,
         GridStartAxis::Horizontal,
         {{0, {0, 0}}, {3, {330, 0}}, {4, {0, 110}}, {6, {220, 110}}}},
        {"3 columns",
         GridConstraint::FixedColumnCount,
         3,
         GridCorner::UpperLeft,
         GridStartAxis::Horizontal,
         {{2, {220, 0}}, {4, {110, 110}}, {6, {0, 220}}}},
        {"from the upper right",
         GridConstraint::FixedColumnCount,
         3,
         GridCorner::UpperRight,
         GridStartAxis::Horizontal,
         {{0, {220, 0}}, {2, {0, 0}}, {3, {220, 110}}}},
        {"columns first",
         GridConstraint::FixedRowCount,
         2,
         GridCorner::UpperLeft,
         GridStartAxis::Vertical,
         {{1, {0, 110}}, {2, {110, 0}}, {6, {330, 0}}}},
    };
    // The same grid is set up anew for each case, so all four fields are assigned every time and
    // nothing is left from the case before.
    for (auto& c : cases) {
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        g->startCorner = c.corner;
        g->startAxis = c.axis;
        for (auto& [index, pos] : c.cells)
            EXPECT_EQ(at(index), pos) << c.name << " cell " << index;
    }
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 3;
    // Three columns and, for seven cells, three rows: 3 * 100 + 2 * 10 = 320 each way.
    EXPECT_EQ(g->PreferredSize(), (Vec2{320, 320}));
}

TEST_F(UiTest, SliderFollowsThePointerAlongItsTrack) {
    Canvas* canvas = MakeCanvas();
    auto* slider = MakeControl<Slider>("Volume", *canvas, {0, 0}, {400, 40});
    // Area and fill both stretch over their parent. The slider shows its value by moving the
    // fill's right anchor, so a value of 0.75 fills three quarters of the area at any size.
    RectTransform* area = MakeRect("FillArea", *slider, {0, 0}, {0, 0});
    area->SetAnchorMin({0, 0});
    area->SetAnchorMax({1, 1});
    RectTransform* fill = MakeRect("Fill", *area, {0, 0}, {0, 0});
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    slider->fillRect = fill;
    std::vector<float> reports;
    slider->onValueChanged.Add([&](float v) { reports.push_back(v); });
    Rect track = slider->GetComponent<RectTransform>()->screenRect();
    float y = track.y + 20;
    // The track is 400 wide, so 300 along it is 0.75. The press alone sets the value; no drag is
    // needed.
    Press({track.x + 300, y});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(fill->anchorMax().x, 0.75f, 1e-4f);
    // Beyond either end the drag goes on and the value is held at 1 or 0.
    MoveTo({track.x + 900, y});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    MoveTo({track.x - 50, y});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    Release({track.x - 50, y});
    // One report each for press and the two moves. The release is at the place of the last move,
    // changes nothing and reports nothing.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_NEAR(reports[0], 0.75f, 1e-4f);
    // NaN fails every comparison, so a plain clamp could let it through into the fill's anchors.
    // The value is already 0 here, so there is no report either.
    slider->SetValue(NAN);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "not a number reads as the minimum";
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(reports.size(), 3u);
    ExpectRect(fill->screenRect(), {track.x, track.y, 200, 40}, "half full");
}

TEST_F(UiTest, OverUiAnswersForTargetsOnly) {
    Canvas* canvas = MakeCanvas();
    auto* button = MakeControl<Button>("B", *canvas, {0, 0}, {200, 100});
    RectTransform* decor = MakeRect("Decor", *canvas, {0, 400}, {200, 100});
    // Still drawn, but left out of the hit test.
    decor->gameObject().AddComponent<Image>()->raycastTarget = false;
    auto* probe = Object::Create("Line")->AddComponent<OverUiProbe>();

    Tap({540, 960});
    Tap({540, 560});  // on the decoration, which takes no pointer
    Tap({100, 100});  // nothing there
    EXPECT_EQ(probe->answers, (std::vector<bool>{true, false, false}));

    button->gameObject().SetActive(false);
    // One answer is added per tap. An inactive button and then a disabled canvas with the button
    // active again must each hide it from the pointer.
    Tap({540, 960});
    canvas->SetEnabled(false);
    button->gameObject().SetActive(true);
    Tap({540, 960});
    EXPECT_EQ(probe->answers, (std::vector<bool>{true, false, false, false, false}));
    canvas->SetEnabled(true);
    events_->SetEnabled(false);
    // A move, not a tap, so the probe adds no answer; the pointer now rests on the button again.
    Input::InjectPointer(PointerEventType::Move, 540, 960);
    RunFrames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "no event system, no UI";
    events_->SetEnabled(true);
    // No frame has run since the EventSystem was enabled, so the answer has to come from its state
    // now and the current pointer position.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

TEST_F(UiTest, EventTriggerHearsThePointerInOrder) {
    Canvas* canvas = MakeCanvas();
    RectTransform* pad = MakeRect("Pad", *canvas, {0, 0}, {400, 400});
    pad->gameObject().AddComponent<Image>();
    auto* trigger = pad->gameObject().AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    // Registers one callback per event type. The name is captured by value, as the callback
    // outlives this call, and a star marks events that came with the drag flag set.
    auto listen = [&](EventTriggerType type, const std::string& name) {
        EventTrigger::Entry entry;
        entry.eventID = type;
        entry.callback.Add(
            [&seen, name](PointerEventData& e) { seen.push_back(name + (e.dragging ? "*" : "")); });
        trigger->triggers.push_back(std::move(entry));
    };
    listen(EventTriggerType::PointerEnter, "enter");
    listen(EventTriggerType::PointerExit, "exit");
    listen(EventTriggerType::PointerDown, "down");
    listen(EventTriggerType::PointerUp, "up");
    listen(EventTriggerType::PointerClick, "click");
    listen(EventTriggerType::BeginDrag, "begin");
    listen(EventTriggerType::Drag, "drag");
    listen(EventTriggerType::EndDrag, "end");

    Vec2 c{540, 960};
    Tap(c);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "up", "click"}));
    seen.clear();
    // No second enter: the pointer has stayed on the pad since the tap.
    Press(c);
    MoveTo(c + Vec2{5, 0});  // inside the drag threshold
    // Passing the threshold gives begin and the first drag in one move. The flag is not yet set at
    // begin, hence no star; it is still set for up and end.
    MoveTo(c + Vec2{50, 0});
    MoveTo(c + Vec2{80, 0});
    Release(c + Vec2{80, 0});
    // The press and the drag are on one object, so the press is not released early; a drag is no click.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "begin", "drag*", "drag*", "up*", "end*"}));
    seen.clear();
    MoveTo({10, 10});
    EXPECT_EQ(seen, (std::vector<std::string>{"exit"}));
}

// A pointer that stays still still enters what appears under it and leaves what moves away.
TEST_F(UiTest, HoverFollowsWhatShowsUnderAStillPointer) {
    Canvas* canvas = MakeCanvas();
    RectTransform* pad = MakeRect("Pad", *canvas, {0, 0}, {400, 400});
    pad->gameObject().AddComponent<Image>();
    auto* trigger = pad->gameObject().AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    // The names decay to const char*, so both pairs have one type and can share the list. They are
    // turned into strings for the capture.
    for (auto [type, name] : {std::pair{EventTriggerType::PointerEnter, "enter"},
                              std::pair{EventTriggerType::PointerExit, "exit"}}) {
        EventTrigger::Entry entry;
        entry.eventID = type;
        entry.callback.Add([&seen, name = std::string(name)](PointerEventData&) { seen.push_back(name); });
        trigger->triggers.push_back(std::move(entry));
    }
    pad->gameObject().SetActive(false);
    // The one pointer event of the test; from here on, changes of the scene have to bring the
    // enter and the exit.
    MoveTo({540, 960});
    RunFrames(2);
    EXPECT_TRUE(seen.empty());
    pad->gameObject().SetActive(true);
    RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter"}));
    // The pad, 400 wide, now ends at x 440, left of the pointer at 540.
    pad->SetAnchoredPosition({-300, 0});  // out from under the pointer
    RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(UiTest, AFailingListenerIsLoggedAndTheUiGoesOn) {
    Canvas* canvas = MakeCanvas();
    auto* bad = MakeControl<Button>("Broken", *canvas, {-200, 0}, {100, 100});
    auto* good = MakeControl<Button>("Fine", *canvas, {200, 0}, {100, 100});
    // The exception has to be caught around the listener; if it left the frame, it would end the
    // test here.
    bad->onClick.Add([] { throw std::runtime_error("boom"); });
    int clicks = 0;
    good->onClick.Add([&] { ++clicks; });
    LogCapture log;
    Tap(Center(*bad));
    // The entry names component type, method and object, then the text of the exception.
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in Button.OnPointerClick on 'Broken': boom"), 1);
    Tap(Center(*good));
    EXPECT_EQ(clicks, 1);

    // A button destroyed between press and release is simply gone.
    Vec2 c = Center(*good);
    Press(c);
    // Destroyed with the press still held, so the pressed object the EventSystem remembers is gone
    // when the release comes.
    DestroyImmediate(&good->gameObject());
    Release(c);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TemplatesDescribeEveryControl) {
    // The types named in the template are looked up in the registry, so they must be in it before
    // Instantiate.
    RegisterUiComponents(Registry::Get());
    Resources::SetRoot(TempDir().string());
    {
        // Four bytes per pixel, 4 by 2 pixels. The odd shape lets the size check below tell width
        // from height.
        const uint8_t px[4 * 2 * 4] = {};
        auto dot = Texture::FromRgba(4, 2, px, "dot");
        std::filesystem::create_directories(TempDir() / "ui");
        ASSERT_TRUE(dot && dot->SavePng((TempDir() / "ui/dot.png").string()));
    }
    // Paths such as Sound/Check start below the root and name objects that come later in the file,
    // so they can be resolved only once the children exist. Enums are given by name or by number,
    // and padding as a list or as an object with single sides.
    testsupport::WriteFile(TempDir() / "UI/Settings.json", R"({
      "name": "Settings",
      "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 3},
        {"type": "CanvasScaler", "matchWidthOrHeight": 0.5, "referenceResolution": [1080, 1920]},
        {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": true}
      ],
      "children": [
        {"name": "Frame", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [10, 20], "offsetMax": [-30, -40]},
          {"type": "Image", "sprite": "ui/dot", "color": "#FF000080", "raycastTarget": false}
        ]},
        {"name": "Title", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 80], "anchoredPosition": [0, 300]},
          {"type": "Text", "text": "Settings", "fontSize": 50, "alignment": "MiddleCenter", "horizontalOverflow": "Overflow"}
        ]},
        {"name": "Sound", "components": [
          {"type": "RectTransform", "sizeDelta": [120, 60]},
          {"type": "Image"},
          {"type": "Toggle", "graphic": "Sound/Check", "isOn": false, "pressedColor": "#808080"}
        ], "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "Bar", "components": [
          {"type": "RectTransform"},
          {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25, "sprite": "ui/none"},
          {"type": "Slider", "value": 5, "maxValue": 10, "wholeNumbers": true, "direction": "BottomToTop"}
        ]},
        {"name": "List", "components": [
          {"type": "RectTransform"},
          {"type": "ScrollRect", "content": "List/Grid", "horizontal": false, "movementType": "Clamped"},
          {"type": "RectMask2D"}
        ], "children": [{"name": "Grid", "components": [
          {"type": "RectTransform"},
          {"type": "GridLayoutGroup", "cellSize": [250, 250], "constraint": "FixedColumnCount", "constraintCount": 4,
           "padding": [1, 2, 3, 4], "startCorner": "LowerRight", "childAlignment": 4},
          {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}
        ]}]},
        {"name": "Column", "components": [
          {"type": "RectTransform"},
          {"type": "VerticalLayoutGroup", "spacing": 12, "padding": {"top": 7}, "childControlWidth": true},
          {"type": "EventTrigger"}
        ]},
        {"name": "Events", "components": [{"type": "EventSystem", "pixelDragThreshold": 20}]}
      ]})");
    // Made before the template is loaded, to catch the warning about the missing picture. That
    // warning must not stop the rest from being built.
    LogCapture log;
    Object* root = Resources::Instantiate("UI/Settings");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "ui/none"), 1) << "a missing picture is reported";
    EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 3);
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.5f);
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->alpha, 0.5f);

    Transform& t = root->transform();
    auto* frame = t.Find("Frame")->gameObject().GetComponent<RectTransform>();
    EXPECT_EQ(frame->offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(frame->offsetMax(), (Vec2{-30, -40}));
    auto* frameImage = frame->gameObject().GetComponent<Image>();
    ASSERT_TRUE(frameImage->sprite);
    EXPECT_EQ(frameImage->sprite->size(), (Vec2{4, 2}));
    EXPECT_EQ(frameImage->sprite->path(), "ui/dot");
    EXPECT_FALSE(frameImage->raycastTarget);
    // The last two digits of the color are alpha: hex 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(frameImage->color.a, 128.0f / 255, 1e-3f);
    // Comes after the offset checks because it changes them: the frame, stretched over the canvas
    // until now, takes the 4 by 2 size of its picture.
    frameImage->SetNativeSize();
    EXPECT_EQ(frame->size(), (Vec2{4, 2}));

    auto* title = t.Find("Title")->gameObject().GetComponent<UiText>();
    EXPECT_EQ(title->text, "Settings");
    EXPECT_EQ(title->fontSize, 50);
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(title->horizontalOverflow, HorizontalWrapMode::Overflow);
    EXPECT_EQ(title->GetComponent<RectTransform>()->anchoredPosition(), (Vec2{0, 300}));

    auto* toggle = t.Find("Sound")->gameObject().GetComponent<Toggle>();
    auto* check = t.Find("Sound/Check")->gameObject().GetComponent<Image>();
    EXPECT_EQ(toggle->graphic.get(), check);
    EXPECT_FALSE(toggle->isOn());
    // The graphic is a reference to a child, so the state has to be shown on it after the
    // reference is resolved.
    EXPECT_FLOAT_EQ(check->crossFadeAlpha(), 0.0f) << "the check mark starts hidden";
    EXPECT_NEAR(toggle->colors.pressedColor.r, 128.0f / 255, 1e-3f);

    auto* bar = t.Find("Bar")->gameObject().GetComponent<Image>();
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_EQ(bar->fillMethod, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
    EXPECT_FALSE(bar->sprite);
    auto* slider = t.Find("Bar")->gameObject().GetComponent<Slider>();
    // In the template value comes before maxValue. With the default maximum of 1 still in force, 5
    // would be cut to 1, so the order of the fields must not matter.
    EXPECT_FLOAT_EQ(slider->value(), 5);
    EXPECT_EQ(slider->direction, SliderDirection::BottomToTop);

    auto* scroll = t.Find("List")->gameObject().GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content.get(), t.Find("List/Grid")->gameObject().GetComponent<RectTransform>());
    EXPECT_FALSE(scroll->horizontal);
    auto* grid = t.Find("List/Grid")->gameObject().GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->constraint, GridConstraint::FixedColumnCount);
    EXPECT_EQ(grid->startCorner, GridCorner::LowerRight);
    // The template gives the number 4 here, not a name.
    EXPECT_EQ(grid->childAlignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(grid->padding, (RectOffset{1, 2, 3, 4}));
    auto* column = t.Find("Column")->gameObject().GetComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom; sides not named in the object stay 0.
    EXPECT_EQ(column->padding, (RectOffset{0, 0, 7, 0}));
    EXPECT_TRUE(column->childControlWidth);
    EXPECT_EQ(t.Find("Events")->gameObject().GetComponent<EventSystem>()->pixelDragThreshold, 20);

    // A bad value names the field and what it expects.
    testsupport::WriteFile(TempDir() / "UI/Bad.json", R"({"name": "Bad", "components": [
        {"type": "RectTransform"}, {"type": "Text", "alignment": "Middle"}]})");
    // Drops the entries of the first template, so the checks below can match only what the bad one
    // logs.
    log.Clear();
    // Nothing is built from a template with a bad value, unlike one with a missing picture.
    EXPECT_EQ(Resources::Instantiate("UI/Bad"), nullptr);
    EXPECT_TRUE(log.Contains("Text.alignment"));
    EXPECT_TRUE(log.Contains("expected one of UpperLeft"));
}

TEST_F(UiTest, CanvasesDrawInOrderWithAlphaFillAndClipping) {
    // Chosen before the device starts, as SDL picks its drivers when it is initialised.
    testsupport::UseDummySdlDrivers();
    ASSERT_TRUE(RenderDevice::Init(RenderMode::Offscreen, 270, 480, "ui"));
    Input::SetScreenSize(270, 480);  // a quarter of the reference: 4 canvas units per pixel
    Canvas* canvas = MakeCanvas();
    // Takes pixels from the upper left corner of the parent. Times 4 gives units, and y is negated
    // because anchored positions go up. The position is set again after the anchors, since the one
    // passed to MakeRect is meant for y up.
    auto topLeft = [&](const std::string& name, Component& parent, Vec2 posPx, Vec2 sizePx) {
        RectTransform* rt = MakeRect(name, parent, posPx * 4, sizePx * 4);
        rt->SetAnchorMin({0, 1});
        rt->SetAnchorMax({0, 1});
        rt->SetPivot({0, 1});
        rt->SetAnchoredPosition({posPx.x * 4, -posPx.y * 4});
        return rt;
    };
    auto* red = topLeft("Red", *canvas, {0, 0}, {100, 100})->gameObject().AddComponent<Image>();
    red->color = {1, 0, 0, 1};
    auto* bar = topLeft("Bar", *canvas, {0, 150}, {200, 50})->gameObject().AddComponent<Image>();
    bar->color = {0, 1, 0, 1};
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    // The bar covers x 0 to 200; filled to half, it is green up to 100 and leaves the rest to the
    // background.
    bar->SetFillAmount(0.5f);
    RectTransform* faded = topLeft("Faded", *canvas, {0, 250}, {100, 50});
    faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    faded->gameObject().AddComponent<Image>()->color = {0, 0, 1, 1};
    RectTransform* view = topLeft("View", *canvas, {0, 350}, {100, 50});
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    // 120 pixels high in a view of 50: the view ends at y 400, and the content would reach 470
    // without the clip.
    RectTransform* content = topLeft("Content", *view, {0, 0}, {100, 120});
    content->gameObject().AddComponent<Image>();
    scroll->content = content;
    // A halves picture as a sprite: left red, right blue.
    std::vector<uint8_t> px;
    // Pixel rows of four bytes each, red for x below 4 and blue from there on, so a mirrored
    // picture would show up.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            px.insert(px.end(), {uint8_t(x < 4 ? 255 : 0), 0, uint8_t(x < 4 ? 0 : 255), 255});
    auto* pic = topLeft("Pic", *canvas, {150, 0}, {100, 100})->gameObject().AddComponent<Image>();
    pic->sprite = Sprite::Create(Texture::FromRgba(8, 8, px, "halves"));
    ASSERT_TRUE(pic->sprite);
    // A second canvas above covers the right half of the red block in yellow.
    Canvas* over = MakeCanvas("Over", 1);
    topLeft("Yellow", *over, {50, 0}, {50, 100})->gameObject().AddComponent<Image>()->color = {1, 1, 0, 1};

    // Cleared to black, so a spot with nothing drawn reads 0, 0, 0 and half transparent blue reads
    // 0.5.
    RenderDevice::BeginFrame(Color::Black());
    DrawCanvases();
    RenderDevice::EndFrame();
    std::string file = (TempDir() / "ui.png").string();
    ASSERT_TRUE(RenderDevice::SavePng(file));
    auto shot = Texture::LoadFile(file);
    // Closed before shot is checked, so a picture that fails to load still leaves the device shut
    // down. The pixels are read afterwards from the loaded picture.
    RenderDevice::Shutdown();
    ASSERT_TRUE(shot);

    // Alpha is left out, and 0.08 per channel allows for the rounding of blending and 8-bit
    // storage.
    auto near = [](Color a, Color b) {
        return std::fabs(a.r - b.r) < 0.08f && std::fabs(a.g - b.g) < 0.08f && std::fabs(a.b - b.b) < 0.08f;
    };
    struct Probe {
        int x, y;
        Color want;
        const char* what;
    };
    for (Probe p :
         {Probe{25, 50, {1, 0, 0}, "red block"}, Probe{75, 50, {1, 1, 0}, "higher canvas on top"},
          Probe{120, 50, {0, 0, 0}, "gap"}, Probe{50, 175, {0, 1, 0}, "filled half of the bar"},
          Probe{150, 175, {0, 0, 0}, "empty half of the bar"}, Probe{50, 275, {0, 0, 0.5f}, "group alpha"},
          Probe{50, 375, {1, 1, 1}, "content inside the view"},
          Probe{50, 430, {0, 0, 0}, "content clipped below the view"},
          Probe{170, 50, {1, 0, 0}, "left of the picture"},
          Probe{230, 50, {0, 0, 1}, "right of the picture"}}) {
        Color c = shot->PixelAt(p.x, p.y);
        EXPECT_TRUE(near(c, p.want)) << p.what << " at " << p.x << "," << p.y << ": " << c.r << " " << c.g
                                     << " " << c.b;
    }
}

}  // namespace
