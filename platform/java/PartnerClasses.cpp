// The partner's Java SDKs: level and ad-revenue tracking, the device-region helper and the business-analytics
// initialiser with its message builder. What they receive is in the trace.
#include <mutex>

#include "engine/core/Log.h"
#include "platform/Platform.h"
#include "platform/java/JavaRuntime.h"

namespace platform::detail {
namespace {

const std::string kVesk = "com.quorvenix.veskinit.VeskSDKInit";
// JNI type descriptor of a Java string; the signatures below are put together from it.
constexpr const char* kS = "Ljava/lang/String;";

// Shared body of the void methods that have no effect here: it ignores its arguments and returns
// an empty value.
JavaValue Nothing(const JavaArgs&) {
    return JavaValue();
}

// The object behind the INSTANCE field. The name given to the base is the one the class is
// registered under below, so the two strings have to change together.
class RegionHelper : public JavaInstance {
public:
    RegionHelper() : JavaInstance("com.tarnix.velko.track.TrackApiHelper") {}
};

// State shared by the handlers of the class named by kVesk. The mutex guards the other members,
// and each handler that touches them takes it for itself.
struct VeskState {
    std::mutex mutex;
    bool inited = false;
    bool open = false;  // a message is being built
    // Counts SetMsg and SetMsgInt calls since the last CreateMsg: CreateMsg, SetMsg, SetMsgInt
    // leaves 2.
    int fields = 0;
    JavaValue appIn;
};

}  // namespace

void RegisterPartnerClasses() {
    // The signatures need a std::string, because + cannot join two character pointers. "(" + s + s
    // + s + ")V" then describes three string parameters and a void result.
    std::string s(kS);
    AddClass(JavaClassBuilder("com.tarnix.track.TrackUtils")
                 .Static("trackGameLevelStart", "(" + s + s + s + ")V", Nothing)
                 .Static("trackGameLevelSuccessful", "(" + s + s + s + ")V", Nothing)
                 .Static("trackGameLevelFailed", "(" + s + s + s + ")V", Nothing)
                 .Static("trackAdExposeRevenue", "(" + s + s + "I" + s + s + s + s + ")V", Nothing)
                 .Build());

    // Made once at registration and captured by the getter, so each read of INSTANCE yields the
    // same helper.
    auto helper = std::make_shared<RegionHelper>();
    AddClass(JavaClassBuilder("com.tarnix.velko.track.TrackApiHelper")
                 .StaticField("INSTANCE", "Lcom/tarnix/velko/track/TrackApiHelper;",
                              [helper] { return JavaValue::FromInstance(helper); })
                 .Method("getRegion", "()Ljava/lang/String;",
                         [](JavaInstance&, const JavaArgs&) {
                             // Read from the configuration at each call instead of being captured
                             // at registration.
                             return JavaValue(Platform::ReadConfig(
                                 [](const PlatformConfig& c) { return c.device.region; }));
                         })
                 .Build());

    auto vesk = std::make_shared<VeskState>();
    // The handlers that capture vesk own the state; requireOpen only borrows it. Once the last
    // owner is gone, lock() gives null and the message methods return without effect.
    std::weak_ptr<VeskState> weak = vesk;
    auto requireOpen = [weak](const char* method) {
        auto v = weak.lock();
        if (!v) return v;
        std::lock_guard lock(v->mutex);
        if (!v->open)
            ThrowJava("java.lang.IllegalStateException",
                      std::string(method) + ": no message is open (CreateMsg)");
        // The guard is released on return, so a caller that changes the state has to lock again.
        // It could not do so while this lock was held, since std::mutex is not recursive.
        return v;
    };
    AddClass(JavaClassBuilder(kVesk)
                 .StaticField(
                     "appIn", "Landroid/app/Application;",
                     [vesk] {
                         // The lambda returns by value, so the copy is made before the guard
                         // releases the mutex.
                         std::lock_guard lock(vesk->mutex);
                         return vesk->appIn;
                     },
                     [vesk](const JavaValue& v) {
                         std::lock_guard lock(vesk->mutex);
                         vesk->appIn = v;
                     })
                 .StaticValue("AppId", "J", JavaValue(int64_t{0}))
                 .StaticValue("AppKey", kS, JavaValue())
                 .StaticValue("AppSecret", kS, JavaValue(), /*secret=*/true)
                 .Static("SetDefaultRegion", "(" + s + ")V", Nothing)
                 .Static("InitVeskSDK", "()V",
                         [vesk](const JavaArgs&) {
                             std::lock_guard lock(vesk->mutex);
                             // The application has to be stored in appIn before this call; a null
                             // one raises the Java exception.
                             if (vesk->appIn.IsNull()) {
                                 ThrowJava("java.lang.IllegalStateException", "VeskSDKInit.appIn is not set");
                             }
                             vesk->inited = true;
                             return JavaValue();
                         })
                 .Static("CreateMsg", "()V",
                         [vesk](const JavaArgs&) {
                             std::lock_guard lock(vesk->mutex);
                             // An open message is no error here: the warning is written and the
                             // new message starts with a count of 0.
                             if (vesk->open)
                                 engine::Log::Warning(
                                     "VeskSDKInit: CreateMsg while a message is open; it is dropped");
                             vesk->open = true;
                             vesk->fields = 0;
                             return JavaValue();
                         })
                 .Static("SetMsg", "(" + s + s + ")V",
                         [requireOpen](const JavaArgs&) {
                             // Null only when the shared state is gone; the call then counts
                             // nothing.
                             if (auto v = requireOpen("SetMsg")) {
                                 std::lock_guard lock(v->mutex);
                                 ++v->fields;
                             }
                             return JavaValue();
                         })
                 .Static("SetMsgInt", "(" + s + "I)V",
                         [requireOpen](const JavaArgs&) {
                             if (auto v = requireOpen("SetMsgInt")) {
                                 std::lock_guard lock(v->mutex);
                                 ++v->fields;
                             }
                             return JavaValue();
                         })
                 .Static("PostMsg", "(" + s + s + ")V",
                         [requireOpen](const JavaArgs&) {
                             // Only checks that a message is open. Posting does not close it, so
                             // further fields or posts are accepted until CompleteMsg.
                             requireOpen("PostMsg");
                             return JavaValue();
                         })
                 .Static("CompleteMsg", "()V",
                         [vesk](const JavaArgs&) {
                             std::lock_guard lock(vesk->mutex);
                             // Needs no open message, so a repeated call changes nothing. The
                             // field count stays until the next CreateMsg.
                             vesk->open = false;
                             return JavaValue();
                         })
                 .Build());
}

}  // namespace platform::detail
