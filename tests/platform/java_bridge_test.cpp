// The Java bridge on the calling thread: classes by name, static and instance calls, fields, the lookup by
// signature and the desktop classes' answers. Callbacks from other threads are in java_bridge_threads_test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "platform/Trace.h"
#include "platform/java/AndroidJava.h"

namespace platform_test {
namespace {

using platform::AndroidJavaClass;
using platform::AndroidJavaException;
using platform::AndroidJavaObject;
using platform::AndroidJavaProxy;
using platform::Platform;
using platform::PlatformConfig;
using ::testing::HasSubstr;

// Adds two helpers to the platform fixture: one reads the current activity as an app would, the
// other turns a thrown Java exception into text, so that success and failure can both be checked
// with one expectation.
class JavaBridgeTest : public PlatformTest {
protected:
    // Each call makes a new wrapper around whatever the static field holds at that moment, so a
    // change to the configuration shows at the next call. The wrapper is null when the activity is
    // configured as missing.
    static AndroidJavaObject Activity() {
        return AndroidJavaClass(platform::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
    }
    // The text of the Java exception `call` throws, or "" when it throws none.
    template <class F>
    static std::string JavaError(F&& call) {
        // Only the bridge's own exception is turned into text. Anything else passes through and
        // fails the test, as it is no Java error.
        try {
            call();
        } catch (const AndroidJavaException& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(JavaBridgeTest, PlayerClassGivesTheActivityAndItsApplication) {
    AndroidJavaObject activity = Activity();
    // The calls below would throw on a null wrapper, so the test stops here instead.
    ASSERT_FALSE(activity.IsNull());
    EXPECT_EQ(activity.ClassName(), "com.unity3d.player.UnityPlayerActivity");
    // Instance() identifies the Java object behind a wrapper, so two separate wrappers compare
    // equal when they stand for the same object.
    EXPECT_EQ(Activity().Instance(), activity.Instance()) << "one activity per process";

    auto application = activity.Call<AndroidJavaObject>("getApplication");
    EXPECT_EQ(application.ClassName(), "android.app.Application");
    auto context = activity.Call<AndroidJavaObject>("getApplicationContext");
    EXPECT_EQ(context.Instance(), application.Instance());
    // The text has the form Java gives an object by default, the class name followed by "@" and a
    // suffix; only the stable part is compared.
    EXPECT_THAT(application.ToString(), ::testing::StartsWith("android.app.Application@"));
}

TEST_F(JavaBridgeTest, MissingActivityReadsAsNull) {
    Platform::EditConfig([](PlatformConfig& c) { c.activityMissing = true; });
    // The field exists and holds null, so reading it succeeds. A field that does not exist throws
    // NoSuchFieldError instead.
    EXPECT_TRUE(Activity().IsNull());
    EXPECT_EQ(Activity().ToString(), "null");
}

TEST_F(JavaBridgeTest, MissingClassThrowsClassNotFound) {
    // The constructor itself throws, so a wrong class name shows where the wrapper is made and not
    // at the first call on it.
    EXPECT_EQ(JavaError([] { AndroidJavaClass("com.example.NotThere"); }),
              "java.lang.ClassNotFoundException: com.example.NotThere");
}

TEST_F(JavaBridgeTest, LookupIsBySignature) {
    AndroidJavaClass track("com.tarnix.track.TrackUtils");
    AndroidJavaClass helper("com.tarnix.velko.track.TrackApiHelper");
    // The helper's methods belong to an object held in the static field INSTANCE. Two cases below
    // use this to mix up static and instance calls.
    AndroidJavaObject region = helper.GetStatic<AndroidJavaObject>("INSTANCE");
    // expected is a part of the error text, so a case can name just the piece of the signature it
    // is about.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string expected;  // "" when the call must succeed
    };
    // The bridge builds the signature from the C++ types of the call, in JNI notation: text is
    // Ljava/lang/String;, int is I, int64_t is J, bool is Z and no result is V. The arguments
    // "pkg", "gaid", 3 therefore ask for (Ljava/lang/String;Ljava/lang/String;I)V, which is not
    // declared, and nothing is converted to make it fit. null fits a String, and an object fits a
    // parameter of one of its base types.
    std::vector<Case> cases = {
        {"matching static call", [&] { track.CallStatic("trackGameLevelStart", "pkg", "gaid", "3"); }, ""},
        {"unknown method", [&] { track.CallStatic("trackNothing"); },
         "java.lang.NoSuchMethodError: no static method \"Lcom/tarnix/track/TrackUtils;.trackNothing()V\""},
        {"int where a String is declared", [&] { track.CallStatic("trackGameLevelStart", "pkg", "gaid", 3); },
         "java.lang.NoSuchMethodError: no static method "
         "\"Lcom/tarnix/track/TrackUtils;.trackGameLevelStart(Ljava/lang/String;Ljava/lang/String;I)V\""},
        {"revenue as long where int is declared",
         [&] {
             // The value 5 would fit an int, but the type int64_t makes it a J, and that alone
             // fails the lookup.
             track.CallStatic("trackAdExposeRevenue", "p", "g", int64_t{5}, "USD", "Banner", "pl", "Admob");
         },
         "trackAdExposeRevenue(Ljava/lang/String;Ljava/lang/String;JLjava/lang/String;"},
        {"revenue as int",
         [&] { track.CallStatic("trackAdExposeRevenue", "p", "g", 5, "USD", "Banner", "pl", "Admob"); }, ""},
        {"null for a String", [&] { track.CallStatic("trackGameLevelFailed", nullptr, "g", "1"); }, ""},
        {"instance method called as static", [&] { (void)helper.CallStatic<std::string>("getRegion"); },
         "no static method \"Lcom/tarnix/velko/track/TrackApiHelper;.getRegion()Ljava/lang/String;\""},
        {"wrong result type asked", [&] { (void)region.Call<int>("getRegion"); },
         "java.lang.NoSuchMethodError: no non-static method "
         "\"Lcom/tarnix/velko/track/TrackApiHelper;.getRegion()I\""},
        {"Application where an Activity is declared",
         [&] {
             // The Application is a real object of the wrong class: the method wants an Activity.
             // The case after this one is the opposite, where an Activity is passed as the Context
             // it derives from.
             AndroidJavaClass("com.custom.rvAds.Utils")
                 .CallStatic<bool>("AppInstalledAndLaunchable",
                                   Activity().Call<AndroidJavaObject>("getApplication"), "x");
         },
         "AppInstalledAndLaunchable(Landroid/app/Application;Ljava/lang/String;)Z"},
        {"Activity where a Context is declared",
         [&] {
             (void)AndroidJavaClass("com.corvanti.commontool.CommonTool")
                 .CallStatic<std::string>("getGAID", Activity());
         },
         ""},
    };
    for (const auto& c : cases) {
        std::string error = JavaError(c.call);
        // Successful calls are compared for equality, because a search for an empty text would be
        // satisfied by any error.
        if (c.expected.empty()) {
            EXPECT_EQ(error, "") << c.what;
        } else {
            EXPECT_THAT(error, HasSubstr(c.expected)) << c.what;
        }
    }
}

TEST_F(JavaBridgeTest, StaticFieldsKeepTheirJavaTypes) {
    AndroidJavaClass vesk("com.quorvenix.veskinit.VeskSDKInit");
    EXPECT_THAT(JavaError([&] { vesk.SetStatic("AppId", 124201); }),
                HasSubstr("java.lang.NoSuchFieldError: no \"I\" field \"AppId\" in class "
                          "\"Lcom/quorvenix/veskinit/VeskSDKInit;\""));
    vesk.SetStatic("AppId", int64_t{124201});
    EXPECT_EQ(vesk.GetStatic<int64_t>("AppId"), 124201);
    // Reading is as strict as writing: the type asked for is part of the lookup.
    EXPECT_THAT(JavaError([&] { (void)vesk.GetStatic<int>("AppId"); }),
                HasSubstr("no \"I\" field \"AppId\""));
    vesk.SetStatic("AppKey", std::string("9173"));
    EXPECT_EQ(vesk.GetStatic<std::string>("AppKey"), "9173");
    // Reading as an optional keeps null apart from empty text, which a plain string cannot do.
    EXPECT_EQ(vesk.GetStatic<std::optional<std::string>>("AppSecret"), std::nullopt)
        << "unset String field is null";
    // For an object the type in the error is its own class. The field takes the Application, as
    // the message test further down shows.
    EXPECT_THAT(JavaError([&] { vesk.SetStatic("appIn", Activity()); }),
                HasSubstr("no \"Lcom/unity3d/player/UnityPlayerActivity;\" field \"appIn\""));

    AndroidJavaClass player(platform::kPlayerClass);
    // This field can be read but not written from outside, which is a different error from a field
    // that does not exist.
    EXPECT_THAT(JavaError([&] { player.SetStatic("currentActivity", nullptr); }),
                HasSubstr("java.lang.IllegalAccessException"));
    EXPECT_THAT(JavaError([&] { (void)player.GetStatic<AndroidJavaObject>("nothing"); }),
                HasSubstr("java.lang.NoSuchFieldError"));
}

TEST_F(JavaBridgeTest, ASecretFieldIsWrittenButTracedWithoutItsValue) {
    // The capture must exist before the first write, since it holds only what is traced during its
    // life.
    platform::TraceCapture trace;
    AndroidJavaClass vesk("com.quorvenix.veskinit.VeskSDKInit");
    vesk.SetStatic("AppSecret", std::string("s3cr3t-value"));
    vesk.SetStatic("AppKey", std::string("9173"));
    // A null is traced as null and not hidden: that the field was cleared gives nothing away.
    vesk.SetStatic("AppSecret", nullptr);
    vesk.SetStatic("AppSecret", std::string("s3cr3t-value"));
    // Hiding concerns the trace alone; the field holds the real text.
    EXPECT_EQ(vesk.GetStatic<std::string>("AppSecret"), "s3cr3t-value");
    std::vector<std::string> writes;
    // Cuts the class name off at the last dot and adds the arguments as JSON. A write appears as
    // the field's name with "=", a read as the bare name with no arguments, so the read just above
    // ends the list as "AppSecret []" without showing what it returned.
    for (const auto& e : trace.Find("java"))
        writes.push_back(e.call.substr(e.call.rfind('.') + 1) + " " + e.args.dump());
    EXPECT_THAT(writes,
                ::testing::ElementsAre(R"(AppSecret= ["<hidden>"])", R"(AppKey= ["9173"])",
                                       "AppSecret= [null]", R"(AppSecret= ["<hidden>"])", "AppSecret []"));
}

TEST_F(JavaBridgeTest, NullAndDisposedWrappersThrowInsteadOfCrashing) {
    // A wrapper made without an object stands for null, and a call on it raises a Java exception
    // that the caller can catch.
    AndroidJavaObject none;
    EXPECT_THAT(JavaError([&] { none.Call("Init"); }), HasSubstr("java.lang.NullPointerException"));

    // The count covers the whole process, so the test measures from the value it finds and not
    // from zero.
    int before = AndroidJavaObject::LiveWrappers();
    {
        AndroidJavaClass cls("com.corvanta.admob.overseasadsbridge.Ads.RewardedAd");
        AndroidJavaObject ad = cls.CallStatic<AndroidJavaObject>("getInstance");
        AndroidJavaObject copy = ad;
        // The three are the class wrapper, the object and its copy; a copy counts as a wrapper of
        // its own.
        EXPECT_EQ(AndroidJavaObject::LiveWrappers(), before + 3);
        ad.Dispose();
        // Dispose() gives the wrapper up at once, without waiting for the end of the scope.
        EXPECT_EQ(AndroidJavaObject::LiveWrappers(), before + 2);
        EXPECT_THAT(JavaError([&] { (void)ad.Call<bool>("isReady"); }), HasSubstr("disposed"));
        // The target is alive here; a disposed wrapper is refused as an argument too.
        EXPECT_THAT(JavaError([&] { copy.Call("Init", ad); }), HasSubstr("disposed"));
        EXPECT_FALSE(copy.Call<bool>("isReady")) << "a copy stays usable";
        cls.Dispose();
        EXPECT_THAT(JavaError([&] { cls.CallStatic<AndroidJavaObject>("getInstance"); }),
                    HasSubstr("disposed"));
    }
    // ad and cls were disposed by hand and then destroyed. Coming back to exactly the first value
    // shows that neither was subtracted twice.
    EXPECT_EQ(AndroidJavaObject::LiveWrappers(), before);
}

TEST_F(JavaBridgeTest, SingletonsAreTheSameObjectEachTime) {
    // Each name is looked up through two separate class wrappers, so the shared object must come
    // from the Java side and not from something the wrapper keeps.
    for (const char* cls : {"com.corvanta.admob.overseasadsbridge.Ads.InterstitialAd",
                            "com.corvanta.admob.overseasadsbridge.Ads.RewardedAd",
                            "com.corvanta.admob.overseasadsbridge.Ads.TemplateAds",
                            "com.corvanta.admob.overseasadsbridge.Ads.AppOpenAd"}) {
        AndroidJavaClass c(cls);
        auto a = c.CallStatic<AndroidJavaObject>("getInstance");
        auto b = AndroidJavaClass(cls).CallStatic<AndroidJavaObject>("getInstance");
        EXPECT_EQ(a.ClassName(), cls);
        EXPECT_EQ(a.Instance(), b.Instance()) << cls;
    }
    // This class spells its method GetInstance with a capital letter, unlike those in the loop,
    // and names are matched exactly.
    auto i1 = AndroidJavaClass("com.corvanta.admobads.InterstitialAds")
                  .CallStatic<AndroidJavaObject>("GetInstance");
    auto i2 = AndroidJavaClass("com.corvanta.admobads.InterstitialAds")
                  .CallStatic<AndroidJavaObject>("GetInstance");
    EXPECT_EQ(i1.Instance(), i2.Instance());
    // Here the single object is reached through a static field and not through a method.
    auto manager =
        AndroidJavaClass("com.corvanta.admobads.AdmobAdsManager").GetStatic<AndroidJavaObject>("Instance");
    manager.Call("Init", Activity().Call<AndroidJavaObject>("getApplicationContext"));
    // null fits the declared Context, so the lookup succeeds and the error comes from the method
    // itself.
    EXPECT_THAT(JavaError([&] { manager.Call("Init", nullptr); }), HasSubstr("NullPointerException"));
}

TEST_F(JavaBridgeTest, ConfiguredFaultsThrowTheirMessage) {
    // The three faults differ in how much they say. With a method and a message, that method
    // throws the message as it stands. With only a class, the class cannot be opened at all. With
    // a method but no message, the text is made up from the class and method names.
    ASSERT_TRUE(Platform::Configure(nlohmann::ordered_json::parse(R"({"javaFaults": [
        {"class": "androidx.core.content.ContextCompat", "method": "checkSelfPermission",
         "message": "java.lang.SecurityException: denied"},
        {"class": "com.tarnix.velko.track.TrackApiHelper"},
        {"class": "com.tarnix.track.TrackUtils", "method": "trackGameLevelStart"}]})")));
    EXPECT_EQ(JavaError([] {
                  AndroidJavaClass("androidx.core.content.ContextCompat")
                      .CallStatic<int>("checkSelfPermission", Activity(),
                                       "com.google.android.gms.permission.AD_ID");
              }),
              "java.lang.SecurityException: denied");
    // No method is called; making the class wrapper is enough to throw.
    EXPECT_THAT(JavaError([] { AndroidJavaClass("com.tarnix.velko.track.TrackApiHelper"); }),
                HasSubstr("com.tarnix.velko.track.TrackApiHelper"));
    EXPECT_EQ(
        JavaError([] {
            AndroidJavaClass("com.tarnix.track.TrackUtils").CallStatic("trackGameLevelStart", "a", "b", "c");
        }),
        "java.lang.RuntimeException: com.tarnix.track.TrackUtils.trackGameLevelStart failed");
    // A fault set for one method leaves the others of the same class working.
    EXPECT_EQ(
        JavaError([] {
            AndroidJavaClass("com.tarnix.track.TrackUtils").CallStatic("trackGameLevelFailed", "a", "b", "c");
        }),
        "");
}

TEST_F(JavaBridgeTest, ProxiesMustStandForAnExistingInterface) {
    // A proxy may be created with any name, because the name is checked only when the proxy is
    // passed to a call. That is why the wrong ones can be built here without an error.
    auto unknown = std::make_shared<AndroidJavaProxy>("com.example.NoSuchCallback");
    auto notInterface = std::make_shared<AndroidJavaProxy>("com.tarnix.track.TrackUtils");
    AndroidJavaClass manager("com.corvanta.admob.overseasadsbridge.OverSeasAdsManager");
    EXPECT_EQ(JavaError([&] { manager.CallStatic("SetCallback", unknown); }),
              "java.lang.ClassNotFoundException: com.example.NoSuchCallback");
    EXPECT_THAT(JavaError([&] { manager.CallStatic("SetCallback", notInterface); }),
                HasSubstr("is not an interface"));
    // This interface exists but is not the one the method declares, so the failure is that of an
    // ordinary lookup by signature.
    auto wrongInterface =
        std::make_shared<AndroidJavaProxy>("com.corvanta.admob.overseasadsbridge.Interface.AdsCallback");
    EXPECT_THAT(JavaError([&] { manager.CallStatic("SetCallback", wrongInterface); }),
                HasSubstr("NoSuchMethodError"));
    // The same call with the declared interface goes through, which shows that the three errors
    // above came from the proxies and not from the method.
    auto right =
        std::make_shared<AndroidJavaProxy>("com.corvanta.admob.overseasadsbridge.Interface.SdkInitCallBack");
    EXPECT_EQ(JavaError([&] { manager.CallStatic("SetCallback", right); }), "");
}

TEST_F(JavaBridgeTest, DeviceFactsComeFromTheConfiguration) {
    AndroidJavaClass tool("com.corvanti.commontool.CommonTool");
    // null for sdkVersion means that the device gives no answer, which is not the same as leaving
    // the key out and keeping the default.
    ASSERT_TRUE(Platform::Configure(nlohmann::ordered_json::parse(
        R"({"device": {"advertisingId": "11111111-2222-3333-4444-555555555555", "userAgent": "UA/1",
                       "sdkVersion": null, "systemModel": "M1", "deviceBrand": "B1", "manufacturer": "F1"}})")));
    EXPECT_EQ(tool.CallStatic<std::optional<std::string>>("getGAID", Activity()),
              "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(tool.CallStatic<std::optional<std::string>>("GetUserAgent"), "UA/1");
    // The same null is read in two ways: as an optional it stays null, as plain text it becomes
    // empty. Code that must tell the two apart has to ask for the optional.
    EXPECT_EQ(tool.CallStatic<std::optional<std::string>>("getSDKVersion"), std::nullopt);
    EXPECT_EQ(tool.CallStatic<std::string>("getSDKVersion"), "")
        << "a null Java string read as text is empty";
    EXPECT_EQ(tool.CallStatic<std::string>("getSystemModel"), "M1");
    EXPECT_EQ(tool.CallStatic<std::string>("getDeviceBrand"), "B1");
    EXPECT_EQ(tool.CallStatic<std::string>("getManufacturer"), "F1");
    // The lookup accepts null for the Context; the method then refuses it.
    EXPECT_THAT(JavaError([&] { (void)tool.CallStatic<std::string>("getGAID", nullptr); }),
                HasSubstr("NullPointerException"));
}

TEST_F(JavaBridgeTest, AdvertisingIdLookupFollowsPlayServices) {
    // availability is the Play services status, where 0 means available. permission follows
    // Android: 0 is granted and -1 is denied.
    struct Case {
        const char* config;
        int availability;
        int permission;
        std::string infoError;  // substring of the exception of getAdvertisingIdInfo, "" when none
        bool infoNull;
        std::optional<std::string> id;
        bool limited;
    };
    // Each row after the first changes one part of the chain. Status 1 makes the lookup throw,
    // while a denied permission leaves the identifier readable. The last two rows differ in what
    // is null: first the whole info object, then only the identifier inside it, with the tracking
    // limit still readable.
    std::vector<Case> cases = {
        {R"({})", 0, 0, "", false, "7d3c2a91-5b4e-4f6a-8e21-c0d9b8a7f615", false},
        {R"({"device": {"playServicesStatus": 1}})",
         1,
         0,
         "GooglePlayServicesNotAvailableException",
         false,
         {},
         false},
        {R"({"device": {"adIdPermissionGranted": false}})", 0, -1, "", false,
         "7d3c2a91-5b4e-4f6a-8e21-c0d9b8a7f615", false},
        {R"({"device": {"advertisingIdInfoNull": true}})", 0, 0, "", true, {}, false},
        {R"({"device": {"advertisingId": null, "limitAdTracking": true}})", 0, 0, "", false, std::nullopt,
         true},
    };
    for (const auto& c : cases) {
        // Configure() changes only the keys it is given, so without this reset the settings of one
        // row would still hold in the next.
        Platform::ResetForTests();
        ASSERT_TRUE(Platform::Configure(nlohmann::ordered_json::parse(c.config))) << c.config;
        AndroidJavaObject activity = Activity();
        auto api = AndroidJavaClass("com.google.android.gms.common.GoogleApiAvailability")
                       .CallStatic<AndroidJavaObject>("getInstance");
        EXPECT_EQ(api.Call<int>("isGooglePlayServicesAvailable", activity), c.availability) << c.config;
        AndroidJavaClass compat("androidx.core.content.ContextCompat");
        EXPECT_EQ(compat.CallStatic<int>("checkSelfPermission", activity,
                                         "com.google.android.gms.permission.AD_ID"),
                  c.permission)
            << c.config;
        // Only the advertising permission follows the configuration; the camera is denied in each
        // row.
        EXPECT_EQ(compat.CallStatic<int>("checkSelfPermission", activity, "android.permission.CAMERA"), -1);
        AndroidJavaClass client("com.google.android.gms.ads.identifier.AdvertisingIdClient");
        AndroidJavaObject info;
        std::string error =
            JavaError([&] { info = client.CallStatic<AndroidJavaObject>("getAdvertisingIdInfo", activity); });
        // When the lookup throws, info is never assigned and stays a null wrapper, so there is
        // nothing more to check for this row.
        if (!c.infoError.empty()) {
            EXPECT_THAT(error, HasSubstr(c.infoError)) << c.config;
            continue;
        }
        ASSERT_EQ(error, "") << c.config;
        EXPECT_EQ(info.IsNull(), c.infoNull) << c.config;
        // Calls on a null info object would throw, so the row ends here.
        if (c.infoNull) continue;
        EXPECT_EQ(info.Call<std::optional<std::string>>("getId"), c.id) << c.config;
        EXPECT_EQ(info.Call<bool>("isLimitAdTrackingEnabled"), c.limited) << c.config;
    }
}

TEST_F(JavaBridgeTest, RegionAndInstalledAppsComeFromTheConfiguration) {
    // Repeats the whole lookup on each use, so the checks below show that the configuration is
    // read at the time of the call and not kept from the first one.
    auto region = [] {
        return AndroidJavaClass("com.tarnix.velko.track.TrackApiHelper")
            .GetStatic<AndroidJavaObject>("INSTANCE")
            .Call<std::optional<std::string>>("getRegion");
    };
    EXPECT_EQ(region(), "US");
    Platform::EditConfig([](PlatformConfig& c) { c.device.region = "IN"; });
    EXPECT_EQ(region(), "IN");
    // Clearing the optional makes the Java method return null, which is why the result is read as
    // an optional.
    Platform::EditConfig([](PlatformConfig& c) { c.device.region.reset(); });
    EXPECT_EQ(region(), std::nullopt);

    AndroidJavaClass utils("com.custom.rvAds.Utils");
    // Fetches the activity again for each question, which lets the last check below see that it
    // has gone missing.
    auto installed = [&](const char* pkg) {
        return utils.CallStatic<bool>("AppInstalledAndLaunchable", Activity(), pkg);
    };
    EXPECT_FALSE(installed("com.example.other"));
    Platform::SetPackageInstalled("com.example.other", true);
    EXPECT_TRUE(installed("com.example.other"));
    EXPECT_FALSE(installed("com.example.another"));
    Platform::SetPackageInstalled("com.example.other", false);
    EXPECT_FALSE(installed("com.example.other"));
    // A null package name is simply not installed, whereas a null activity is an error, as the
    // last check shows.
    EXPECT_FALSE(utils.CallStatic<bool>("AppInstalledAndLaunchable", Activity(), nullptr));
    Platform::EditConfig([](PlatformConfig& c) { c.activityMissing = true; });
    EXPECT_THAT(JavaError([&] { installed("com.example.other"); }), HasSubstr("NullPointerException"));
}

// The calls have a fixed order: appIn must be set before InitVeskSDK, and CreateMsg opens the
// message that SetMsg, SetMsgInt and PostMsg work on until CompleteMsg closes it.
TEST_F(JavaBridgeTest, BusinessAnalyticsMessagesAreBuiltInOrder) {
    AndroidJavaClass vesk("com.quorvenix.veskinit.VeskSDKInit");
    EXPECT_THAT(JavaError([&] { vesk.CallStatic("InitVeskSDK"); }), HasSubstr("appIn is not set"));
    EXPECT_THAT(JavaError([&] { vesk.CallStatic("SetMsg", "k", "v"); }), HasSubstr("no message is open"));

    AndroidJavaObject application = Activity().Call<AndroidJavaObject>("getApplication");
    // Started only now, so the two failed calls and the lookup of the application above stay out
    // of the list compared below.
    platform::TraceCapture trace;
    vesk.SetStatic("appIn", application);
    vesk.CallStatic("SetDefaultRegion", "US");
    vesk.SetStatic("AppId", int64_t{124201});
    vesk.CallStatic("InitVeskSDK");
    vesk.CallStatic("CreateMsg");
    vesk.CallStatic("SetMsg", "pack_name", "com.example.game");
    // Numbers have a method of their own. 1700000000 still fits an int, whose largest value is
    // 2147483647.
    vesk.CallStatic("SetMsgInt", "client_time", 1700000000);
    vesk.CallStatic("PostMsg", "10001", "101");
    vesk.CallStatic("CompleteMsg");
    // The message was closed by CompleteMsg, so posting again is refused just as it was before any
    // message existed.
    EXPECT_THAT(JavaError([&] { vesk.CallStatic("PostMsg", "10001", "101"); }),
                HasSubstr("no message is open"));

    const std::string c = "com.quorvenix.veskinit.VeskSDKInit.";
    // The refused PostMsg is the last entry: a call is traced even when it ends in an exception.
    EXPECT_THAT(trace.Calls("java"),
                ::testing::ElementsAre(c + "appIn=", c + "SetDefaultRegion", c + "AppId=", c + "InitVeskSDK",
                                       c + "CreateMsg", c + "SetMsg", c + "SetMsgInt", c + "PostMsg",
                                       c + "CompleteMsg", c + "PostMsg"));
    auto sets = trace.Find("java", c + "SetMsgInt");
    ASSERT_EQ(sets.size(), 1u);
    // The number stays a number in the trace and is not turned into text.
    EXPECT_EQ(sets[0].args, nlohmann::ordered_json::parse(R"(["client_time", 1700000000])"));
    EXPECT_EQ(sets[0].thread, "main");
}

}  // namespace
}  // namespace platform_test
