/*
 * Shows a native ad whose data and commands arrive as named SimpleMail messages instead of direct
 * calls. One message fills in the text, picture and current click action, another adds further
 * click actions, and two more hide and show the object. A press on the button runs the added
 * actions and then the current one.
 */
#include "vexaads/Ads/VexaNativeAds.h"

#include "basespace/SimpleMail.h"
#include "engine/core/Log.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"

namespace VexaAds {

namespace {

using LoadMail = SimpleMail<std::string, engine::ui::SpritePtr, MailAction>;
using ActionMail = SimpleMail<MailAction>;
using PlainMail = SimpleMail<>;

// Gives null both when there is no such child and when the child lacks the component, so callers
// need a single test.
template <class T>
T* OnChild(engine::Object& object, const char* name) {
    engine::Transform* child = object.transform().Find(name);
    return child != nullptr ? child->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void VexaNativeAds::Describe(engine::Fields<VexaNativeAds>& f) {
    f.Add("autoInit", &VexaNativeAds::autoInit)
        .Add("title", &VexaNativeAds::title)
        .Add("download", &VexaNativeAds::download)
        .Add("content", &VexaNativeAds::content);
}

// Init runs before the object is switched off, so its handlers are in place while it is hidden and
// ResumeBanner can bring it back.
void VexaNativeAds::Awake() {
    Init();
    engine::DontDestroyOnLoad(&gameObject());  // moves the whole tree, parent included
    gameObject().SetActive(false);
}

void VexaNativeAds::Init() {
    // Only this branch looks up the parts by name and attaches the click listener; otherwise the
    // fields keep the values they already have.
    if (autoInit) {
        title = OnChild<engine::ui::Text>(gameObject(), "Title");
        download = GetComponent<engine::ui::Button>();
        content = OnChild<engine::ui::Image>(gameObject(), "Content");
        if (engine::ui::Button* button = download.get()) {
            button->onClick.Add([self = engine::Ref<VexaNativeAds>(this)] {
                if (VexaNativeAds* me = self.get()) me->OnDownload();
            });
        }
    }
    engine::Ref<VexaNativeAds> self(this);
    // The first instance to register keeps the message. The owns flags remember who that was, so
    // that OnDestroy does not remove another instance's handler.
    if (!LoadMail::Instance().Has("NativeAdsLoad")) {
        LoadMail::Instance().Register(
            "NativeAdsLoad", [self](std::string text, engine::ui::SpritePtr image, MailAction click) {
                if (VexaNativeAds* me = self.get()) me->LoadData(text, std::move(image), std::move(click));
            });
        ownsLoad_ = true;
    }
    if (!ActionMail::Instance().Has("onNativeAdsClicked")) {
        ActionMail::Instance().Register("onNativeAdsClicked", [self](MailAction click) {
            if (VexaNativeAds* me = self.get()) me->AddDownloadCallback(std::move(click));
        });
        ownsClicked_ = true;
    }
    // The handler goes through a Ref, so a message sent after this object is destroyed does
    // nothing.
    PlainMail::Instance().Register("HideBanner", [self] {
        if (VexaNativeAds* me = self.get()) me->HideBanner();
    });
    PlainMail::Instance().Register("ResumeBanner", [self] {
        if (VexaNativeAds* me = self.get()) me->ResumeBanner();
    });
}

void VexaNativeAds::OnDestroy() {
    if (ownsLoad_) LoadMail::Instance().Remove("NativeAdsLoad");
    if (ownsClicked_) ActionMail::Instance().Remove("onNativeAdsClicked");
    ownsLoad_ = ownsClicked_ = false;
}

void VexaNativeAds::LoadData(const std::string& text, engine::ui::SpritePtr image,
                             MailAction downladCallback) {
    if (engine::ui::Text* label = title.get()) label->SetText(text);
    if (engine::ui::Image* picture = content.get()) {
        engine::ui::RectTransform* rt = picture->rectTransform();
        engine::Vec2 px = image ? image->size() : engine::Vec2{};
        // The height stays and the width follows the picture: at height 50, a 320x160 image gets
        // width 100. A null image counts as size zero, which leaves the box alone while the sprite
        // is still cleared below.
        if (rt != nullptr && px.x > 0 && px.y > 0) {
            float bh = rt->size().y;
            float w = bh * px.x / px.y;
            rt->SetSizeDelta({w, bh});
            rt->SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal, w);
            rt->SetSizeWithCurrentAnchors(engine::ui::Axis::Vertical, bh);
        }
        picture->sprite = std::move(image);
    }
    // Replaces the previous ad's action, whereas AddDownloadCallback adds to a list that lasts
    // across ads.
    downloadSingleCallback = std::move(downladCallback);
}

void VexaNativeAds::AddDownloadCallback(MailAction downladCallback) {
    downloadCallback.push_back(std::move(downladCallback));
}

void VexaNativeAds::OnDownload() {
    auto collected = downloadCallback;  // an action may add more
    // Copied before anything runs, so if an action loads another ad, this press still runs the
    // action that was current when it began.
    auto single = downloadSingleCallback;
    for (const MailAction& action : collected)
        if (action) action();
    if (single) single();
}

void VexaNativeAds::HideBanner() {
    unableShow = true;
    gameObject().SetActive(false);
}

// Activates the object whether HideBanner or Awake switched it off.
void VexaNativeAds::ResumeBanner() {
    unableShow = false;
    gameObject().SetActive(true);
}

}  // namespace VexaAds
