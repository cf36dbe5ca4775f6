#pragma once
// The desktop side of the Java bridge: class definitions by Java name, method and field lookup by JNI
// signature, and the calls from desktop classes back into proxies. Used by platform/java only.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/java/AndroidJava.h"

namespace platform {

// A live object of a desktop Java class. Desktop classes derive from it to hold their state.
class JavaInstance : public std::enable_shared_from_this<JavaInstance> {
public:
    explicit JavaInstance(std::string className);
    virtual ~JavaInstance() = default;
    const std::string& ClassName() const { return className_; }
    int Id() const { return id_; }
    // Java's toString.
    virtual std::string ToString() const;

private:
    std::string className_;
    int id_;
};

namespace detail {

struct JavaType {
    enum class Kind { Void, Int, Long, Bool, Float, Double, Ref };
    Kind kind = Kind::Void;
    std::string className;  // Ref only, dotted ("java.lang.String")
};

using StaticBody = std::function<JavaValue(const JavaArgs&)>;
using InstanceBody = std::function<JavaValue(JavaInstance& self, const JavaArgs&)>;

struct JavaMethod {
    std::string name;
    std::string descriptor;  // "(Landroid/app/Activity;Ljava/lang/String;)Z"
    std::vector<JavaType> params;
    JavaType ret;
    bool isStatic = false;
    StaticBody staticBody;
    InstanceBody instanceBody;
};

struct JavaField {
    std::string name;
    JavaType type;
    bool isFinal = false;
    std::function<JavaValue()> get;
    std::function<void(const JavaValue&)> set;
    bool secret = false;  // what is written is kept out of the trace
};

struct JavaClassDef {
    std::string name;
    std::string superName;  // empty only for java.lang.Object and interfaces
    std::vector<std::string> interfaces;
    bool isInterface = false;
    std::vector<JavaMethod> methods;
    std::vector<JavaField> fields;
};

// Builds one class; Register adds it to the registry being built.
class JavaClassBuilder {
public:
    explicit JavaClassBuilder(std::string name);
    JavaClassBuilder& Extends(std::string superName);
    JavaClassBuilder& Implements(std::string interfaceName);
    JavaClassBuilder& Interface();
    JavaClassBuilder& Static(std::string name, std::string descriptor, StaticBody body);
    JavaClassBuilder& Method(std::string name, std::string descriptor, InstanceBody body);
    // A field read (and, when `set` is given, written) through functions.
    JavaClassBuilder& StaticField(std::string name, std::string descriptor, std::function<JavaValue()> get,
                                  std::function<void(const JavaValue&)> set = {});
    // A plain writable static field holding a value, under its own lock. A secret field's writes are traced
    // without their value.
    JavaClassBuilder& StaticValue(std::string name, std::string descriptor, JavaValue initial,
                                  bool secret = false);
    // An interface method (no body: proxies implement it).
    JavaClassBuilder& Abstract(std::string name, std::string descriptor);
    JavaClassDef Build();

private:
    JavaClassDef def_;
};

class JavaRegistry {
public:
    // The class of that dotted name, or null.
    static std::shared_ptr<const JavaClassDef> Find(const std::string& name);
    // Whether an object of class `from` may stand where `to` is expected (superclasses and interfaces).
    static bool IsAssignable(const std::string& from, const std::string& to);
    // Throws the class-not-found exception, or an injected fault for opening the class.
    static std::shared_ptr<const JavaClassDef> Require(const std::string& name);
    // Tests: builds every desktop class afresh, with its state at the start.
    static void Rebuild();
};

// Adds a class while the registry is being built (the Register* functions below).
void AddClass(JavaClassDef def);

// Calls a proxy from a desktop class, with a trace line; a throwing proxy is logged, as Java would print it.
void CallProxy(const std::shared_ptr<AndroidJavaProxy>& proxy, const std::string& method,
               const JavaArgs& args = {});

// A Java-side exception for desktop method bodies.
[[noreturn]] void ThrowJava(const std::string& exceptionClass, const std::string& message);
[[noreturn]] void ThrowNullPointer(const std::string& what);

// The host activity of the process, or null when the configuration says it is missing.
std::shared_ptr<JavaInstance> CurrentActivity();
std::shared_ptr<JavaInstance> CurrentApplication();

template <class T>
T& Self(JavaInstance& self) {
    auto* p = dynamic_cast<T*>(&self);
    if (p == nullptr) ThrowJava("java.lang.ClassCastException", self.ClassName());
    return *p;
}

// The desktop classes, each group with its own state.
void RegisterAndroidClasses();
void RegisterOverseasAdsBridge();
void RegisterAdmobAdsBridge();
void RegisterPartnerClasses();
void RegisterMakerClasses();

// Ids of objects restart with each rebuild so traces of a run read the same every time.
void ResetInstanceIds();

}  // namespace detail
}  // namespace platform
