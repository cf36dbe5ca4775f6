// The native banner view from its template: content and click actions by mail, taps through the UI, hiding
// on request, and what it leaves registered when it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexaTestSupport.h"
#include "basespace/SimpleMail.h"
#include "engine/json/Json.h"
#include "engine/render/Texture.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/ui/Ui.h"
#include "vexaads/Ads/VexaNativeAds.h"

namespace {

using engine::Json;
using VexaAds::MailAction;
using VexaAds::VexaNativeAds;

using LoadMail = SimpleMail<std::string, engine::ui::SpritePtr, MailAction>;

// Every byte is 200, so the picture is one flat colour; the tests depend only on its width and
// height, and on the identity of the sprite.
engine::ui::SpritePtr Creative(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
    return engine::ui::Sprite::Create(engine::Texture::FromRgba(w, h, px, "creative"));
}

// Drives a real banner view with posted letters and injected taps, with no manager or ad server
// involved. The mail registries are shared by the whole process, so their ids are cleared on both
// sides of each test; otherwise a handler left by an earlier view would keep an id that the next
// view needs.
class BannerViewTest : public vexatest::VexaTest {
protected:
    void SetUp() override {
        vexatest::VexaTest::SetUp();
        Forget();
        engine::Resources::SetRoot(PENROAD_ASSETS_DIR);
        engine::Input::ResetForTests();
        // With SDL pumping off, the taps injected by the tests are the input that counts.
        engine::Input::SetSdlPumping(false);
        engine::Input::Install();
        engine::Object::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        Forget();
        vexatest::VexaTest::TearDown();
    }
    // The registries outlive every view.
    static void Forget() {
        LoadMail::Instance().Remove("NativeAdsLoad");
        SimpleMail<MailAction>::Instance().Remove("onNativeAdsClicked");
        SimpleMail<>::Instance().Remove("HideBanner");
        SimpleMail<>::Instance().Remove("ResumeBanner");
    }

    // The banner of the template "Profabs/NativeAds" (its holder's first child).
    static VexaNativeAds* Create() {
        engine::Object* holder = engine::Resources::Instantiate("Profabs/NativeAds");
        // A template that fails to build or has no child gives null, which each test asserts
        // against before using the view.
        if (holder == nullptr || holder->transform().childCount() == 0) return nullptr;
        return holder->transform().GetChild(0)->gameObject().GetComponent<VexaNativeAds>();
    }
    // Letters are pushed first and handed out by the Update here, so a test posts, pumps once and
    // then checks the view.
    static void Pump() {
        engine::Engine::Frame(1.0f / 90.0f);
        SimpleMailManager::Instance().Update();
    }
    // The type list must match LoadMail exactly: each combination of template arguments is a
    // separate class with its own Instance(), so a different list would address another mailbox.
    static void PostLoad(const std::string& title, engine::ui::SpritePtr sprite, MailAction click) {
        SimpleSendBox<std::string, engine::ui::SpritePtr, MailAction>::Instance().Push(
            MakeLetter<std::string, engine::ui::SpritePtr, MailAction>("NativeAdsLoad", title,
                                                                       std::move(sprite), std::move(click)));
    }
    // Unlike the action carried by a load letter, which the next ad replaces, actions posted here
    // add up and stay for later taps.
    static void PostClickAction(MailAction a) {
        SimpleSendBox<MailAction>::Instance().Push(
            MakeLetter<MailAction>("onNativeAdsClicked", std::move(a)));
    }
    static void Post(const char* id) { SimpleSendBox<>::Instance().Push(MakeLetter<>(id)); }
};

TEST_F(BannerViewTest, TheBannerIsCreatedHiddenAndShowsEachAdsTitleAndCreativeFittedToItsHeight) {
    VexaNativeAds* view = Create();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_EQ(view->gameObject().scene(), &engine::World::Get().persistentScene());  // kept across loads
    ASSERT_TRUE(view->title && view->content && view->download);
    EXPECT_EQ(view->title->gameObject().name(), "Title");
    EXPECT_EQ(view->content->gameObject().name(), "Content");

    // The starting width of 160 deliberately differs from the fitted one, so a fit that left the
    // width alone would be noticed.
    view->content->rectTransform()->SetSizeDelta({160, 50});
    auto creative = Creative(300, 100);
    PostLoad("Pen Racer 2", creative, nullptr);
    Pump();
    // The content changes while the banner is hidden too.
    EXPECT_EQ(view->title->text, "Pen Racer 2");
    EXPECT_EQ(view->content->sprite, creative);
    // Height stays at 50 and width follows the picture's ratio: 50 * 300 / 100 = 150.
    EXPECT_EQ(view->content->rectTransform()->size(), (engine::Vec2{150, 50}));
    EXPECT_FALSE(view->gameObject().activeSelf());

    // The next creative is fitted from the height alone.
    PostLoad("Tall", Creative(100, 200), nullptr);
    Pump();
    // 50 * 100 / 200 = 25. Fitting from the previous width of 150 would have given a height of 300
    // instead.
    EXPECT_EQ(view->content->rectTransform()->size(), (engine::Vec2{25, 50}));
}

TEST_F(BannerViewTest, ATapRunsTheCollectedClickActionsInOrderThenTheCurrentAdsOwn) {
    VexaNativeAds* view = Create();
    ASSERT_NE(view, nullptr);
    view->gameObject().SetActive(true);  // as the manager's show does
    std::vector<std::string> ran;
    // Both actions are posted once, yet they are expected on all three taps below: a tap runs them
    // without using them up.
    PostClickAction([&] { ran.push_back("report 1"); });
    PostClickAction([&] { ran.push_back("report 2"); });
    Pump();
    vexatest::TapUi(*view);
    EXPECT_EQ(ran, (std::vector<std::string>{"report 1", "report 2"}));  // no ad yet: only the collected ones

    // Clearing before each round makes the list describe a single tap, so both the order and any
    // repeated action show.
    ran.clear();
    PostLoad("First", Creative(64, 64), [&] { ran.push_back("first ad"); });
    Pump();
    vexatest::TapUi(*view);
    EXPECT_EQ(ran, (std::vector<std::string>{"report 1", "report 2", "first ad"}));

    ran.clear();
    PostLoad("Second", Creative(64, 64), [&] { ran.push_back("second ad"); });
    Pump();
    vexatest::TapUi(*view);
    // "first ad" is absent because the second load replaced the ad's own action, while the two
    // reports remain.
    EXPECT_EQ(ran, (std::vector<std::string>{"report 1", "report 2", "second ad"}));
}

TEST_F(BannerViewTest, HideAndResumeOnRequest) {
    VexaNativeAds* view = Create();
    ASSERT_NE(view, nullptr);
    // The banner is created hidden, so it must be switched on first or the hide request would have
    // nothing to change.
    view->gameObject().SetActive(true);
    Post("HideBanner");
    Pump();
    EXPECT_TRUE(view->UnableShow());
    EXPECT_FALSE(view->gameObject().activeSelf());
    Post("ResumeBanner");
    // The resume letter arrives while the object is inactive, so its handler has to work without
    // the view being active.
    Pump();
    EXPECT_FALSE(view->UnableShow());
    EXPECT_TRUE(view->gameObject().activeSelf());
}

TEST_F(BannerViewTest, WithoutAutoInitTheSceneWiresThePartsAndAnUnwiredButtonDoesNothing) {
    // A small hand-made banner with automatic set-up switched off. The title reference is the path
    // "Banner/Caption", which starts below the holder, and the 600 x 200 size gives the tap an
    // area to hit.
    Json doc = {
        {"name", "Holder"},
        {"components", Json::array({Json{{"type", "RectTransform"}}, Json{{"type", "Canvas"}},
                                    Json{{"type", "CanvasScaler"}}})},
        {"children",
         Json::array({Json{
             {"name", "Banner"},
             {"components",
              Json::array(
                  {Json{{"type", "RectTransform"}, {"sizeDelta", Json::array({600, 200})}},
                   Json{{"type", "Image"}}, Json{{"type", "Button"}},
                   Json{{"type", "VexaNativeAds"}, {"autoInit", false}, {"title", "Banner/Caption"}}})},
             {"children", Json::array({Json{{"name", "Caption"},
                                            {"components", Json::array({Json{{"type", "RectTransform"}},
                                                                        Json{{"type", "Text"}}})}}})}}})}};
    engine::Object* holder = engine::TemplateLoader::Build(doc, "banner.json", nullptr);
    auto* view = holder->transform().GetChild(0)->gameObject().GetComponent<VexaNativeAds>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->title);      // as the scene set it
    EXPECT_FALSE(view->download);  // not looked for
    view->gameObject().SetActive(true);
    // One counter serves both the collected action and the ad's own, so zero at the end means
    // neither of them ran.
    int ran = 0;
    PostClickAction([&] { ++ran; });
    PostLoad("Wired by hand", nullptr, [&] { ++ran; });
    Pump();
    // Load mail still reaches the view with autoInit off; only the click wiring is left out.
    EXPECT_EQ(view->title->text, "Wired by hand");
    int taps = 0;
    // This separate listener proves that the tap landed. Without it, a tap that missed the button
    // would also leave `ran` at zero and the test would pass for the wrong reason.
    view->GetComponent<engine::ui::Button>()->onClick.Add([&] { ++taps; });
    vexatest::TapUi(*view);
    EXPECT_EQ(taps, 1);  // the tap reached the button
    EXPECT_EQ(ran, 0);
}

TEST_F(BannerViewTest, AViewGivesUpOnlyItsOwnLoadAndClickMailWhenItGoes) {
    VexaNativeAds* first = Create();
    ASSERT_NE(first, nullptr);
    // A second banner finds the ids taken (first wins); its going must not take the first one's.
    VexaNativeAds* second = Create();
    ASSERT_NE(second, nullptr);
    // Only the second banner's own object is destroyed, and the pump lets its clean-up run before
    // the next letter is posted.
    engine::Destroy(&second->gameObject());
    Pump();
    PostLoad("Still mine", nullptr, nullptr);
    Pump();
    EXPECT_EQ(first->title->text, "Still mine");

    // Here the whole holder goes, taking the banner that owns the ids with it.
    engine::Object* holder = &first->transform().parent()->gameObject();
    engine::Destroy(holder);
    Pump();
    EXPECT_FALSE(LoadMail::Instance().Has("NativeAdsLoad"));
    EXPECT_FALSE(SimpleMail<MailAction>::Instance().Has("onNativeAdsClicked"));
    // The hide and resume ids stay registered after the view has gone, unlike the load and click
    // ids, so their handlers must cope with a missing view.
    EXPECT_TRUE(SimpleMail<>::Instance().Has("HideBanner"));
    EXPECT_TRUE(SimpleMail<>::Instance().Has("ResumeBanner"));
    Post("HideBanner");  // reaches a handler whose view is gone: nothing happens
    Pump();

    // A new banner takes the load and click mail again.
    VexaNativeAds* next = Create();
    ASSERT_NE(next, nullptr);
    PostLoad("New banner", nullptr, nullptr);
    Pump();
    // Since the first registration wins, the new title can only appear if the destroyed banner
    // really released the load id.
    EXPECT_EQ(next->title->text, "New banner");
}

}  // namespace
