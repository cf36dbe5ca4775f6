#include "platform/java/AndroidJava.h"

#include "platform/java/JavaRuntime.h"

namespace platform {
namespace {

std::atomic<int> g_liveWrappers{0};

const char* KindName(JavaValue::Kind kind) {
    switch (kind) {
        case JavaValue::Kind::Null:
            return "null";
        case JavaValue::Kind::Int:
            return "int";
        case JavaValue::Kind::Long:
            return "long";
        case JavaValue::Kind::Bool:
            return "boolean";
        case JavaValue::Kind::Float:
            return "float";
        case JavaValue::Kind::Double:
            return "double";
        case JavaValue::Kind::String:
            return "java.lang.String";
        case JavaValue::Kind::Object:
            return "object";
        case JavaValue::Kind::Proxy:
            return "proxy";
    }
    return "value";
}

[[noreturn]] void CastError(JavaValue::Kind have, const char* want) {
    throw AndroidJavaException(std::string("java.lang.ClassCastException: ") + KindName(have) +
                               " cannot be cast to " + want);
}

}  // namespace

namespace detail {

WrapperToken::WrapperToken() {
    g_liveWrappers.fetch_add(1);
}
WrapperToken::WrapperToken(const WrapperToken& other) : live_(other.live_) {
    if (live_) g_liveWrappers.fetch_add(1);
}
WrapperToken& WrapperToken::operator=(const WrapperToken& other) {
    if (this == &other) return *this;
    Release();
    live_ = other.live_;
    if (live_) g_liveWrappers.fetch_add(1);
    return *this;
}
WrapperToken::~WrapperToken() {
    Release();
}
void WrapperToken::Release() {
    if (live_) g_liveWrappers.fetch_sub(1);
    live_ = false;
}
int WrapperToken::Live() {
    return g_liveWrappers.load();
}

}  // namespace detail

JavaValue::JavaValue(const char* v) {
    if (v != nullptr) v_ = std::string(v);
}

JavaValue::JavaValue(const std::optional<std::string>& v) {
    if (v) v_ = *v;
}

JavaValue::JavaValue(const AndroidJavaObject& object) {
    if (object.Disposed()) {
        throw AndroidJavaException(
            "java.lang.IllegalStateException: a disposed Java object was passed to Java");
    }
    if (object.Instance()) v_ = object.Instance();
}

JavaValue JavaValue::FromInstance(std::shared_ptr<JavaInstance> instance) {
    JavaValue v;
    if (instance) v.v_ = std::move(instance);
    return v;
}

int JavaValue::AsInt() const {
    if (kind() != Kind::Int) CastError(kind(), "int");
    return std::get<int32_t>(v_);
}
int64_t JavaValue::AsLong() const {
    if (kind() != Kind::Long) CastError(kind(), "long");
    return std::get<int64_t>(v_);
}
bool JavaValue::AsBool() const {
    if (kind() != Kind::Bool) CastError(kind(), "boolean");
    return std::get<bool>(v_);
}
float JavaValue::AsFloat() const {
    if (kind() != Kind::Float) CastError(kind(), "float");
    return std::get<float>(v_);
}
double JavaValue::AsDouble() const {
    if (kind() != Kind::Double) CastError(kind(), "double");
    return std::get<double>(v_);
}
const std::string& JavaValue::AsString() const {
    if (kind() != Kind::String) CastError(kind(), "java.lang.String");
    return std::get<std::string>(v_);
}
std::optional<std::string> JavaValue::AsNullableString() const {
    if (IsNull()) return std::nullopt;
    return AsString();
}
AndroidJavaObject JavaValue::AsObject() const {
    if (IsNull()) return AndroidJavaObject();
    if (kind() != Kind::Object) CastError(kind(), "java.lang.Object");
    return AndroidJavaObject(std::get<std::shared_ptr<JavaInstance>>(v_));
}
std::shared_ptr<AndroidJavaProxy> JavaValue::AsProxy() const {
    if (IsNull()) return nullptr;
    if (kind() != Kind::Proxy) CastError(kind(), "a proxy");
    return std::get<std::shared_ptr<AndroidJavaProxy>>(v_);
}
const std::shared_ptr<JavaInstance>& JavaValue::Instance() const {
    static const std::shared_ptr<JavaInstance> none;
    if (kind() != Kind::Object) return none;
    return std::get<std::shared_ptr<JavaInstance>>(v_);
}

nlohmann::ordered_json JavaValue::ToJson() const {
    switch (kind()) {
        case Kind::Null:
            return nullptr;
        case Kind::Int:
            return std::get<int32_t>(v_);
        case Kind::Long:
            return std::get<int64_t>(v_);
        case Kind::Bool:
            return std::get<bool>(v_);
        case Kind::Float:
            return std::get<float>(v_);
        case Kind::Double:
            return std::get<double>(v_);
        case Kind::String:
            return std::get<std::string>(v_);
        case Kind::Object:
            return std::get<std::shared_ptr<JavaInstance>>(v_)->ToString();
        case Kind::Proxy:
            return "Proxy(" + std::get<std::shared_ptr<AndroidJavaProxy>>(v_)->JavaInterface() + ")";
    }
    return nullptr;
}

// ---- objects

std::string AndroidJavaObject::ClassName() const {
    return instance_ ? instance_->ClassName() : std::string();
}

std::string AndroidJavaObject::ToString() const {
    return instance_ ? instance_->ToString() : std::string("null");
}

void AndroidJavaObject::Dispose() {
    instance_.reset();
    disposed_ = true;
    token_.Release();
}

// ---- proxies

JavaValue AndroidJavaProxy::Invoke(const std::string& methodName, const JavaArgs& args) {
    std::function<void(const JavaArgs&)> handler;
    {
        std::lock_guard lock(mutex_);
        auto it = handlers_.find(methodName);
        if (it != handlers_.end()) handler = it->second;
    }
    if (handler) {
        handler(args);
        return JavaValue();
    }
    if (methodName == "toString" && args.empty()) return JavaValue("Proxy(" + javaInterface_ + ")");
    throw AndroidJavaException("java.lang.NoSuchMethodError: the proxy of " + javaInterface_ +
                               " has no method " + methodName);
}

void AndroidJavaProxy::Bind(const std::string& methodName, std::function<void(const JavaArgs&)> handler) {
    std::lock_guard lock(mutex_);
    if (handler) {
        handlers_[methodName] = std::move(handler);
    } else {
        handlers_.erase(methodName);
    }
}

}  // namespace platform
