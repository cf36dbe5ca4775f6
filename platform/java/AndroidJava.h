#pragma once
// The bridge to "Java" classes. On the phone these are Android classes reached through the engine's bridge;
// here each is a desktop class written in C++ and found by its Java name. Methods are found by name and by
// the JNI signature of the arguments and the requested result, as the real bridge does: an int is not a long,
// and a missing class, method or field throws AndroidJavaException with the Java exception's text.
#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// A Java exception that crossed the bridge; what() is the exception's text, e.g.
// "java.lang.ClassNotFoundException: com.example.Missing".
class AndroidJavaException : public std::exception {
public:
    explicit AndroidJavaException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

class JavaInstance;  // a live object of a desktop Java class
class AndroidJavaProxy;
class AndroidJavaObject;

namespace detail {
struct JavaClassDef;
enum class ReturnKind { Void, Int, Long, Bool, String, NullableString, Object };
}  // namespace detail

// One argument or result: int, long, boolean, float, double, String, object, proxy or null.
class JavaValue {
public:
    enum class Kind { Null, Int, Long, Bool, Float, Double, String, Object, Proxy };

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(int v) : v_(int32_t{v}) {}
    JavaValue(long v) : v_(int64_t{v}) {}
    JavaValue(long long v) : v_(static_cast<int64_t>(v)) {}
    JavaValue(bool v) : v_(v) {}
    JavaValue(float v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(const char* v);
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(const std::optional<std::string>& v);
    JavaValue(const AndroidJavaObject& object);  // a null object is Java null; a disposed one throws
    template <class P>
    requires std::derived_from<P, AndroidJavaProxy> JavaValue(std::shared_ptr<P> proxy) {
        if (proxy) v_ = std::shared_ptr<AndroidJavaProxy>(std::move(proxy));
    }
    // Desktop side: an object of a desktop class.
    static JavaValue FromInstance(std::shared_ptr<JavaInstance> instance);

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool IsNull() const { return kind() == Kind::Null; }

    // The value of the kind asked for; any other kind throws AndroidJavaException (a ClassCastException).
    int AsInt() const;
    int64_t AsLong() const;
    bool AsBool() const;
    float AsFloat() const;
    double AsDouble() const;
    const std::string& AsString() const;                    // null throws
    std::optional<std::string> AsNullableString() const;    // null gives nullopt
    AndroidJavaObject AsObject() const;                     // null gives a null object
    std::shared_ptr<AndroidJavaProxy> AsProxy() const;      // null gives nullptr
    const std::shared_ptr<JavaInstance>& Instance() const;  // null unless an object

    // For the trace: numbers, booleans, strings and null as themselves, objects as their Java text.
    nlohmann::ordered_json ToJson() const;

private:
    std::variant<std::monostate, int32_t, int64_t, bool, float, double, std::string,
                 std::shared_ptr<JavaInstance>, std::shared_ptr<AndroidJavaProxy>>
        v_;
};
using JavaArgs = std::vector<JavaValue>;

namespace detail {
// Counts live wrappers, so tests can see that a caller released what it made.
class WrapperToken {
public:
    WrapperToken();
    WrapperToken(const WrapperToken&);
    WrapperToken& operator=(const WrapperToken&);
    ~WrapperToken();
    void Release();
    static int Live();

private:
    bool live_ = true;
};

template <class R>
constexpr ReturnKind ReturnKindOf() {
    if constexpr (std::is_void_v<R>)
        return ReturnKind::Void;
    else if constexpr (std::is_same_v<R, bool>)
        return ReturnKind::Bool;
    else if constexpr (std::is_same_v<R, int>)
        return ReturnKind::Int;
    else if constexpr (std::is_same_v<R, int64_t> || std::is_same_v<R, long long>)
        return ReturnKind::Long;
    else if constexpr (std::is_same_v<R, std::string>)
        return ReturnKind::String;
    else if constexpr (std::is_same_v<R, std::optional<std::string>>)
        return ReturnKind::NullableString;
    else if constexpr (std::is_same_v<R, AndroidJavaObject>)
        return ReturnKind::Object;
    else
        static_assert(sizeof(R) == 0, "a Java call returns void, int, long, bool, string or an object");
}

// Defined below AndroidJavaObject: its last branch returns one by value.
template <class R>
R ConvertResult(const JavaValue& v);
}  // namespace detail

// A reference to a Java object (or Java null).
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}

    // Calls an instance method: Call("Init", activity), Call<bool>("isReady"),
    // Call<AndroidJavaObject>("getX").
    template <class R = void, class... A>
    R Call(const std::string& method, A&&... args) const {
        JavaValue result =
            CallValue(method, detail::ReturnKindOf<R>(), JavaArgs{JavaValue(std::forward<A>(args))...});
        return detail::ConvertResult<R>(result);
    }

    bool IsNull() const { return instance_ == nullptr; }
    explicit operator bool() const { return instance_ != nullptr; }
    // The Java class name; empty for null.
    std::string ClassName() const;
    // Java's toString: "com.example.Thing@1f"; "null" for null.
    std::string ToString() const;
    // Releases the reference; later calls throw.
    void Dispose();
    bool Disposed() const { return disposed_; }

    const std::shared_ptr<JavaInstance>& Instance() const { return instance_; }
    // Wrappers (objects and classes) not yet disposed or destroyed.
    static int LiveWrappers() { return detail::WrapperToken::Live(); }

private:
    JavaValue CallValue(const std::string& method, detail::ReturnKind ret, const JavaArgs& args) const;

    std::shared_ptr<JavaInstance> instance_;
    bool disposed_ = false;
    detail::WrapperToken token_;
};

namespace detail {
template <class R>
R ConvertResult(const JavaValue& v) {
    if constexpr (std::is_void_v<R>) {
        (void)v;
    } else if constexpr (std::is_same_v<R, bool>) {
        return v.AsBool();
    } else if constexpr (std::is_same_v<R, int>) {
        return v.AsInt();
    } else if constexpr (std::is_same_v<R, int64_t> || std::is_same_v<R, long long>) {
        return static_cast<R>(v.AsLong());
    } else if constexpr (std::is_same_v<R, std::string>) {
        return v.AsNullableString().value_or(
            "");  // a Java null string reads as empty; ask for optional to tell
    } else if constexpr (std::is_same_v<R, std::optional<std::string>>) {
        return v.AsNullableString();
    } else {
        return v.AsObject();
    }
}
}  // namespace detail

// A Java class by its dotted name; the constructor throws when the class does not exist.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(const std::string& className);

    template <class R = void, class... A>
    R CallStatic(const std::string& method, A&&... args) const {
        JavaValue result =
            CallStaticValue(method, detail::ReturnKindOf<R>(), JavaArgs{JavaValue(std::forward<A>(args))...});
        return detail::ConvertResult<R>(result);
    }

    // Reads a static field: GetStatic<AndroidJavaObject>("currentActivity"), GetStatic<int64_t>("AppId").
    template <class T>
    T GetStatic(const std::string& field) const {
        return detail::ConvertResult<T>(GetStaticValue(field, detail::ReturnKindOf<T>()));
    }
    // Writes a static field; the value's Java type must fit the field's.
    template <class T>
    void SetStatic(const std::string& field, T&& value) const {
        SetStaticValue(field, JavaValue(std::forward<T>(value)));
    }

    const std::string& Name() const { return name_; }
    std::string ToString() const { return "class " + name_; }
    void Dispose();
    bool Disposed() const { return disposed_; }

private:
    JavaValue CallStaticValue(const std::string& method, detail::ReturnKind ret, const JavaArgs& args) const;
    JavaValue GetStaticValue(const std::string& field, detail::ReturnKind ret) const;
    void SetStaticValue(const std::string& field, const JavaValue& value) const;
    const detail::JavaClassDef& Def() const;

    std::shared_ptr<const detail::JavaClassDef> def_;
    std::string name_;
    bool disposed_ = false;
    detail::WrapperToken token_;
};

// A C++ object that stands as a Java object implementing `javaInterface`, so Java can call back into C++.
// Java calls Invoke on its own thread. Either override Invoke, or Bind handlers by method name.
class AndroidJavaProxy : public std::enable_shared_from_this<AndroidJavaProxy> {
public:
    explicit AndroidJavaProxy(std::string javaInterface) : javaInterface_(std::move(javaInterface)) {}
    virtual ~AndroidJavaProxy() = default;
    AndroidJavaProxy(const AndroidJavaProxy&) = delete;
    AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

    const std::string& JavaInterface() const { return javaInterface_; }

    // Any thread. The bound handler of `methodName`; "toString" answers the interface name; anything else
    // throws AndroidJavaException (NoSuchMethodError), which the Java caller sees.
    virtual JavaValue Invoke(const std::string& methodName, const JavaArgs& args);

    // Any thread; replaces an earlier handler of the same method.
    void Bind(const std::string& methodName, std::function<void(const JavaArgs&)> handler);

private:
    std::string javaInterface_;
    mutable std::mutex mutex_;
    std::map<std::string, std::function<void(const JavaArgs&)>> handlers_;
};

// The class whose static field "currentActivity" holds the host activity.
inline constexpr const char* kPlayerClass = "com.unity3d.player.UnityPlayer";

}  // namespace platform
