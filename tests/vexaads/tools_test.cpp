// Pure pieces of the native-ad client: log wiring, ratios, separators, encodings, status names, ids, regions,
// payload types, the client's singleton bases and the shipped assets.
#include <gtest/gtest.h>

#include <cmath>

#include "basespace/PyrLog.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"
#include "vexaads/Ads/AdsData.h"
#include "vexaads/Ads/VexaNativeAdsManager.h"
#include "vexaads/Common/CommonTool.h"
#include "vexaads/Common/FileTool.h"
#include "vexaads/Common/HttpHelper.h"
#include "vexaads/Common/LogManager.h"
#include "vexaads/Common/MonoSingleton.h"
#include "vexaads/Common/Singleton.h"
#include "vexaads/Core/VexaNativeAdsCore.h"
#include "vexaads/StaticRecourse/VexaAdsPropertys.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using VexaAds::HttpHelper;
using VexaAds::VexaNativeAdsCore;

// The sinks are process-wide, so the test clears them before it starts and again when it ends;
// otherwise wiring would carry over from or into other tests.
void Unwire() {
    PyrLog::pyrLog = nullptr;
    PyrLog::pyrLogWaring = nullptr;
    PyrLog::pyrLogError = nullptr;
    HttpHelper::Instance().httpLog = nullptr;
    HttpHelper::Instance().httpLogWarning = nullptr;
    HttpHelper::Instance().httpLogError = nullptr;
}

TEST(LogManager, ThePackageIsSilentUntilTheWiringAndThenWritesAtEachSinksLevel) {
    Unwire();
    // Creating the instance must connect nothing; only Init does. Calling an unset sink, as the
    // lines below do, has to be a harmless no-op.
    LogManager::Instance();
    LogCapture log;
    PyrLog::LogError("before");
    HttpHelper::Instance().httpLogWarning("before");
    EXPECT_EQ(log.Lines().size(), 0u);

    LogManager::Instance().Init();
    LogManager::Instance().Init();  // again: the same connections, no doubling
    PyrLog::LogError("c");
    PyrLog::Log("i");
    PyrLog::LogWaring("w");
    HttpHelper::Instance().httpLogWarning("hw");
    HttpHelper::Instance().httpLog("hi");
    HttpHelper::Instance().httpLogError("he");
    auto lines = log.Lines();
    // Six calls give six lines; connections doubled by the second Init would give twelve.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "PyrLogError:c");
    EXPECT_EQ(lines[1].level, LogLevel::Info);
    EXPECT_EQ(lines[1].text, "PyrLog:i");
    EXPECT_EQ(lines[2].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].text, "PyrLogWaring:w");
    EXPECT_EQ(lines[3].level, LogLevel::Warning);
    // The HTTP sinks write their text as it is, while the PyrLog ones put the sink's name in
    // front.
    EXPECT_EQ(lines[3].text, "hw");
    EXPECT_EQ(lines[4].level, LogLevel::Info);
    EXPECT_EQ(lines[5].level, LogLevel::Error);
    Unwire();
}

// The width ratio is width over height, 100 / 50 = 2, and the height ratio is the inverse. A zero
// divisor is not caught: 1 / 0 gives infinity and 0 / 0 gives NaN, so a caller must be ready for
// both.
TEST(CommonTool, RatiosDivideAsFloatingPointDoes) {
    EXPECT_FLOAT_EQ(CommonTool::GetRatioBaseWidth(100, 50), 2.0f);
    EXPECT_FLOAT_EQ(CommonTool::GetRatioBaseHight(100, 50), 0.5f);
    EXPECT_TRUE(std::isinf(CommonTool::GetRatioBaseWidth(1, 0)));
    EXPECT_TRUE(std::isnan(CommonTool::GetRatioBaseHight(0, 0)));
}

TEST(HttpHelperText, ContentTypesSplitOnBothSemicolonsAndNameTheirEncoding) {
    // The bytes EF BC 9B are the full-width semicolon in UTF-8. The literal is split after them
    // because the "c" of "charset" is a hex digit and would be read as part of the escape.
    EXPECT_EQ(HttpHelper::SplitContentType("application/json;charset=utf-8"),
              HttpHelper::SplitContentType("application/json\xEF\xBC\x9B"
                                           "charset=utf-8"));
    // Empty pieces between separators are dropped.
    EXPECT_EQ(HttpHelper::SplitContentType(";;a;b"), (std::vector<std::string>{"a", "b"}));

    struct Case {
        engine::http::Headers headers;
        std::string encoding;
    };
    // The charset key is matched in any case and its value kept as written. Without a charset the
    // name is ISO-8859-1, with an empty one UTF-8, and a Content-Encoding header goes before both.
    for (const Case& c :
         {Case{{{"Content-Type", "application/json; charset=utf-8"}}, "utf-8"},
          Case{{{"Content-Type", "application/json"}}, "ISO-8859-1"}, Case{{}, "ISO-8859-1"},
          Case{{{"Content-Type", "text/plain; CHARSET=UTF-16; x=1"}}, "UTF-16"},
          Case{{{"Content-Type", "text/plain; charset=utf-8"}, {"Content-Encoding", "gzip"}}, "gzip"},
          Case{{{"Content-Type", "text/plain; charset="}}, "UTF-8"}}) {
        engine::http::Response r;
        r.headers = c.headers;
        EXPECT_EQ(HttpHelper::GetResposeEncoding(r), c.encoding);
    }
    std::string out, error;
    // Byte E9 is é in ISO-8859-1 and becomes the two bytes C3 A9 in UTF-8.
    EXPECT_TRUE(HttpHelper::DecodeText("caf\xE9", "ISO-8859-1", out, error));
    EXPECT_EQ(out, "caf\xC3\xA9");
    // The length is given explicitly because the text contains zero bytes, at which a plain
    // literal would be cut off.
    EXPECT_TRUE(HttpHelper::DecodeText(std::string("h\0i\0", 4), "utf-16", out, error));
    EXPECT_EQ(out, "hi");
    // A content encoding such as gzip can come out of GetResposeEncoding, but it is no text
    // encoding: decoding returns false and fills the error.
    EXPECT_FALSE(HttpHelper::DecodeText("x", "gzip", out, error));
    EXPECT_EQ(error, "'gzip' is not a supported encoding name.");

    EXPECT_EQ(HttpHelper::StatusName(404), "NotFound");
    EXPECT_EQ(HttpHelper::StatusName(429), "TooManyRequests");
    EXPECT_EQ(HttpHelper::StatusName(302), "Found");
    // A code without a name is returned as its number.
    EXPECT_EQ(HttpHelper::StatusName(299), "299");
}

TEST(HttpHelperText, OnlyHttpsUrlsGetTheHttpsSettings) {
    engine::http::Request plain, secure;
    HttpHelper::TurnToHttpsProtoal("http://a/b", plain);
    // The scheme is recognised in upper case too. A plain HTTP request must stay without any added
    // header.
    HttpHelper::TurnToHttpsProtoal("HTTPS://a/b", secure);
    EXPECT_TRUE(plain.headers.empty());
    ASSERT_EQ(secure.headers.size(), 2u);
    EXPECT_EQ(secure.headers[0], (std::pair<std::string, std::string>{"Connection", "close"}));
    EXPECT_EQ(secure.headers[1].second, HttpHelper::HttpsUserAgent);
}

TEST(VexaCore, RegionsIdsAndPayloadTypes) {
    EXPECT_EQ(VexaNativeAdsCore::TwoLetterRegion("in"), "IN");
    EXPECT_EQ(VexaNativeAdsCore::TwoLetterRegion("VN"), "VN");
    // Exactly two letters are required: the first three fail by length, the last two by a
    // character that is no letter.
    for (const char* bad : {"", "I", "IND", "1N", "i-"})
        EXPECT_THROW(VexaNativeAdsCore::TwoLetterRegion(bad), VexaAds::VexaAdsError) << bad;

    std::string a = VexaNativeAdsCore::NewId(), b = VexaNativeAdsCore::NewId();
    EXPECT_NE(a, b);
    // 32 lower-case hex digits without dashes.
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);

    // The error info converts from a string and back implicitly, so callers can treat it as plain
    // text.
    VexaAds::VexaAdsErrorInfo info = std::string("why");
    std::string back = info;
    EXPECT_EQ(info.errorInof, "why");
    EXPECT_EQ(back, "why");
    EXPECT_EQ(VexaCommonProperty::sdkName, "VexaDirect");
    EXPECT_EQ(VexaCommonProperty::adsBanner, "VexaNativeBanner");
    // Zero marks a record that has not been filled, which the manager declines to show.
    EXPECT_EQ(VexaAds::AdsData{}.flag, 0);
}

TEST(FileToolText, Utf16LeRoundTripIncludingSurrogatePairs) {
    std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x97";
    std::string bytes = MarlowenInternelSDK::FileTool::EncodeUtf16Le(text);
    // Five UTF-16 units of two bytes each. For the last character 0x1F697 - 0x10000 = 0xF697,
    // which splits into D83D (upper ten bits 0x3D) and DE97 (lower ten bits 0x297).
    EXPECT_EQ(bytes.size(), 10u);  // a, é, €, and a pair for U+1F697
    EXPECT_EQ(MarlowenInternelSDK::FileTool::DecodeUtf16Le(bytes), text);
}

class Lazy : public VexaAds::Singleton<Lazy> {
public:
    // Counts constructions, so the test can tell one shared object from several.
    Lazy() { ++made; }
    inline static int made = 0;
};

TEST(VexaSingleton, CreatedOnceAndSilently) {
    LogCapture log;
    EXPECT_EQ(&Lazy::Instance(), &Lazy::Instance());
    EXPECT_EQ(Lazy::made, 1);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// Two separate types, because the destroyed state belongs to a type and lasts: once Keeper's
// duplicate is gone, Keeper can no longer show how an instance is made on demand.
class Keeper : public VexaAds::MonoSingleton<Keeper> {};
class Gone : public VexaAds::MonoSingleton<Gone> {};

class VexaMonoSingletonTest : public testsupport::EngineTest {};

TEST_F(VexaMonoSingletonTest, TheFirstStaysADuplicateDestroysItselfAndAfterDestructionThereIsNone) {
    auto* first = engine::Object::Create("First");
    Keeper* kept = first->AddComponent<Keeper>();
    LogCapture log;
    auto* second = engine::Object::Create("Second");
    // The duplicate is noticed while it is being added; the warning is checked before any frame
    // runs.
    second->AddComponent<Keeper>();
    EXPECT_EQ(log.Count(LogLevel::Warning, "An instance of " + BaseSpace::TypeName<Keeper>() +
                                               " already exists. Destroying duplicate."),
              1);
    EXPECT_EQ(Keeper::Instance(), kept);
    // A Ref turns empty when its object is destroyed, so it can be tested after the frame where
    // the raw pointer could not be used.
    engine::Ref<engine::Object> secondRef(second);
    RunFrames(1);  // the duplicate goes at the end of the frame
    engine::Ref<Keeper> keptRef(kept);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(secondRef);
    // Any destroyed component of the type, a duplicate too, closes Instance for good.
    EXPECT_TRUE(Keeper::IsDestroy());
    EXPECT_EQ(Keeper::Instance(), nullptr);

    Gone* made = Gone::Instance();  // none in the scene: made on its own object
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "(singleton) " + BaseSpace::TypeName<Gone>());
    EXPECT_EQ(Gone::Instance(), made);
    engine::DestroyImmediate(&made->gameObject());
    // Leaves only the warning of the next Instance call to be counted.
    log.Clear();
    EXPECT_EQ(Gone::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Singleton] Instance '" + BaseSpace::TypeName<Gone>() +
                                               "' already destroyed on application quit. Returning null."),
              1);
    EXPECT_TRUE(Gone::IsDestroy());
}

TEST(VexaAssets, TheShippedSettingsTemplateAndCannedReplyRead) {
    engine::Resources::SetRoot(PENROAD_ASSETS_DIR);
    // Entries cached under another root would otherwise be returned in place of the shipped files.
    engine::Resources::ClearCache();
    auto property =
        engine::Resources::LoadSettings<VexaAds::VexaAdsPropertys>(VexaAds::VexaAdsPropertys::kResourcePath);
    ASSERT_TRUE(property);
    EXPECT_FALSE(property->targetId.empty());
    EXPECT_EQ(property->indiaEndpoint.rfind("http://", 0), 0u);  // the exchange is plain HTTP
    EXPECT_TRUE(engine::Resources::TemplateExists(VexaAds::VexaNativeAdsManager::kBannerTemplate));
    auto canned = engine::Resources::LoadText("TestJson/json");
    ASSERT_TRUE(canned);
    auto tree = engine::ParseJson(canned->text);
    ASSERT_TRUE(tree);
    // "adm" holds the markup as a JSON string, so it needs a parse of its own.
    auto markup = engine::ParseJson((*tree)["seatbid"][0]["bid"][0]["adm"].get<std::string>());
    ASSERT_TRUE(markup);
    EXPECT_TRUE((*markup)["native"]["asset"].is_array());
}

}  // namespace
