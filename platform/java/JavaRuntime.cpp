#include "platform/java/JavaRuntime.h"

#include <atomic>
#include <cstdio>
#include <map>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "platform/Internal.h"
#include "platform/Platform.h"
#include "platform/Trace.h"

namespace platform {
namespace detail {
namespace {

using ClassMap = std::map<std::string, std::shared_ptr<const JavaClassDef>>;

struct RegistryState {
    std::mutex mutex;  // guards `classes`
    std::shared_ptr<const ClassMap> classes;
    std::mutex buildMutex;  // one build at a time
    ClassMap* building = nullptr;
};

RegistryState& R() {
    static RegistryState* state = new RegistryState();
    return *state;
}

std::atomic<int> g_nextInstanceId{1};

void Build() {
    auto fresh = std::make_shared<ClassMap>();
    R().building = fresh.get();
    RegisterAndroidClasses();
    RegisterOverseasAdsBridge();
    RegisterAdmobAdsBridge();
    RegisterPartnerClasses();
    RegisterMakerClasses();
    R().building = nullptr;
    std::lock_guard lock(R().mutex);
    R().classes = std::move(fresh);
}

std::shared_ptr<const ClassMap> Classes() {
    {
        std::lock_guard lock(R().mutex);
        if (R().classes) return R().classes;
    }
    std::lock_guard build(R().buildMutex);
    {
        std::lock_guard lock(R().mutex);
        if (R().classes) return R().classes;
    }
    Build();
    std::lock_guard lock(R().mutex);
    return R().classes;
}

std::string Slashed(const std::string& dotted) {
    std::string s = dotted;
    for (auto& c : s) {
        if (c == '.') c = '/';
    }
    return s;
}

JavaType ParseType(const std::string& d, size_t& i) {
    if (i >= d.size()) throw std::logic_error("bad Java descriptor " + d);
    char c = d[i++];
    switch (c) {
        case 'V':
            return {JavaType::Kind::Void, {}};
        case 'I':
            return {JavaType::Kind::Int, {}};
        case 'J':
            return {JavaType::Kind::Long, {}};
        case 'Z':
            return {JavaType::Kind::Bool, {}};
        case 'F':
            return {JavaType::Kind::Float, {}};
        case 'D':
            return {JavaType::Kind::Double, {}};
        case 'L': {
            size_t end = d.find(';', i);
            if (end == std::string::npos) throw std::logic_error("bad Java descriptor " + d);
            std::string name = d.substr(i, end - i);
            for (auto& ch : name) {
                if (ch == '/') ch = '.';
            }
            i = end + 1;
            return {JavaType::Kind::Ref, name};
        }
        default:
            throw std::logic_error("bad Java descriptor " + d);
    }
}

// "(Ljava/lang/String;I)V" into parameter types and the result type.
void ParseMethodDescriptor(const std::string& d, std::vector<JavaType>& params, JavaType& ret) {
    if (d.empty() || d[0] != '(') throw std::logic_error("bad Java descriptor " + d);
    size_t i = 1;
    while (i < d.size() && d[i] != ')')
        params.push_back(ParseType(d, i));
    if (i >= d.size()) throw std::logic_error("bad Java descriptor " + d);
    ++i;
    ret = ParseType(d, i);
    if (i != d.size()) throw std::logic_error("bad Java descriptor " + d);
}

JavaType ParseFieldDescriptor(const std::string& d) {
    size_t i = 0;
    JavaType t = ParseType(d, i);
    if (i != d.size() || t.kind == JavaType::Kind::Void) throw std::logic_error("bad Java descriptor " + d);
    return t;
}

std::string ArgDescriptor(const JavaValue& v) {
    switch (v.kind()) {
        case JavaValue::Kind::Null:
            return "Ljava/lang/Object;";
        case JavaValue::Kind::Int:
            return "I";
        case JavaValue::Kind::Long:
            return "J";
        case JavaValue::Kind::Bool:
            return "Z";
        case JavaValue::Kind::Float:
            return "F";
        case JavaValue::Kind::Double:
            return "D";
        case JavaValue::Kind::String:
            return "Ljava/lang/String;";
        case JavaValue::Kind::Object:
            return "L" + Slashed(v.Instance()->ClassName()) + ";";
        case JavaValue::Kind::Proxy:
            return "L" + Slashed(v.AsProxy()->JavaInterface()) + ";";
    }
    return "Ljava/lang/Object;";
}

std::string ReturnDescriptor(ReturnKind k) {
    switch (k) {
        case ReturnKind::Void:
            return "V";
        case ReturnKind::Int:
            return "I";
        case ReturnKind::Long:
            return "J";
        case ReturnKind::Bool:
            return "Z";
        case ReturnKind::String:
        case ReturnKind::NullableString:
            return "Ljava/lang/String;";
        case ReturnKind::Object:
            return "Ljava/lang/Object;";
    }
    return "V";
}

std::string CallDescriptor(const JavaArgs& args, ReturnKind ret) {
    std::string d = "(";
    for (const auto& a : args)
        d += ArgDescriptor(a);
    return d + ")" + ReturnDescriptor(ret);
}

bool IsStringType(const std::string& cls) {
    return cls == "java.lang.String" || cls == "java.lang.CharSequence" || cls == "java.lang.Object";
}

bool ArgFits(const JavaType& p, const JavaValue& a) {
    switch (a.kind()) {
        case JavaValue::Kind::Null:
            return p.kind == JavaType::Kind::Ref;
        case JavaValue::Kind::Int:
            return p.kind == JavaType::Kind::Int;
        case JavaValue::Kind::Long:
            return p.kind == JavaType::Kind::Long;
        case JavaValue::Kind::Bool:
            return p.kind == JavaType::Kind::Bool;
        case JavaValue::Kind::Float:
            return p.kind == JavaType::Kind::Float;
        case JavaValue::Kind::Double:
            return p.kind == JavaType::Kind::Double;
        case JavaValue::Kind::String:
            return p.kind == JavaType::Kind::Ref && IsStringType(p.className);
        case JavaValue::Kind::Object:
            return p.kind == JavaType::Kind::Ref &&
                   JavaRegistry::IsAssignable(a.Instance()->ClassName(), p.className);
        case JavaValue::Kind::Proxy:
            return p.kind == JavaType::Kind::Ref &&
                   JavaRegistry::IsAssignable(a.AsProxy()->JavaInterface(), p.className);
    }
    return false;
}

bool ReturnFits(const JavaType& r, ReturnKind k) {
    switch (k) {
        case ReturnKind::Void:
            return r.kind == JavaType::Kind::Void;
        case ReturnKind::Int:
            return r.kind == JavaType::Kind::Int;
        case ReturnKind::Long:
            return r.kind == JavaType::Kind::Long;
        case ReturnKind::Bool:
            return r.kind == JavaType::Kind::Bool;
        case ReturnKind::String:
        case ReturnKind::NullableString:
            return r.kind == JavaType::Kind::Ref && r.className == "java.lang.String";
        case ReturnKind::Object:
            return r.kind == JavaType::Kind::Ref && r.className != "java.lang.String";
    }
    return false;
}

bool ValueFitsReturn(const JavaType& r, const JavaValue& v) {
    if (r.kind == JavaType::Kind::Void) return v.IsNull();
    return ArgFits(r, v);
}

nlohmann::ordered_json ArgsJson(const JavaArgs& args) {
    auto j = nlohmann::ordered_json::array();
    for (const auto& a : args)
        j.push_back(a.ToJson());
    return j;
}

// A fault injected by the configuration for this class and method (empty method: opening the class).
std::optional<std::string> FaultFor(const std::string& cls, const std::string& method) {
    return Platform::ReadConfig([&](const PlatformConfig& c) -> std::optional<std::string> {
        for (const auto& f : c.javaFaults) {
            if (f.className == cls && f.method == method) return f.message;
        }
        return std::nullopt;
    });
}

void CheckFault(const std::string& cls, const std::string& method) {
    if (auto message = FaultFor(cls, method)) {
        throw AndroidJavaException(
            message->empty() ? "java.lang.RuntimeException: " + cls + "." + method + " failed" : *message);
    }
}

// Proxies may only stand for interfaces that exist.
void CheckProxies(const JavaArgs& args) {
    for (const auto& a : args) {
        if (a.kind() != JavaValue::Kind::Proxy) continue;
        auto def = JavaRegistry::Find(a.AsProxy()->JavaInterface());
        if (!def)
            throw AndroidJavaException("java.lang.ClassNotFoundException: " + a.AsProxy()->JavaInterface());
        if (!def->isInterface) {
            throw AndroidJavaException("java.lang.IllegalArgumentException: " + def->name +
                                       " is not an interface");
        }
    }
}

const JavaMethod* FindMethod(const JavaClassDef& start, const std::string& name, const JavaArgs& args,
                             ReturnKind ret, bool wantStatic) {
    const JavaClassDef* cls = &start;
    std::shared_ptr<const JavaClassDef> hold;
    while (cls != nullptr) {
        for (const auto& m : cls->methods) {
            if (m.name != name || m.isStatic != wantStatic || m.params.size() != args.size()) continue;
            if (!ReturnFits(m.ret, ret)) continue;
            bool fits = true;
            for (size_t i = 0; i < args.size() && fits; ++i)
                fits = ArgFits(m.params[i], args[i]);
            if (fits) return &m;
        }
        if (wantStatic || cls->superName.empty()) break;
        hold = JavaRegistry::Find(cls->superName);
        cls = hold.get();
    }
    return nullptr;
}

JavaValue RunBody(const JavaMethod& m, JavaInstance* self, const JavaArgs& args, const std::string& cls) {
    JavaValue result;
    try {
        result = m.isStatic ? m.staticBody(args) : m.instanceBody(*self, args);
    } catch (const AndroidJavaException&) {
        throw;
    } catch (const std::exception& e) {
        throw AndroidJavaException(std::string("java.lang.RuntimeException: ") + e.what());
    }
    if (!ValueFitsReturn(m.ret, result)) {
        throw AndroidJavaException("java.lang.RuntimeException: " + cls + "." + m.name +
                                   " returned a value that does not fit " + m.descriptor);
    }
    return result;
}

const JavaField* FindField(const JavaClassDef& cls, const std::string& name) {
    for (const auto& f : cls.fields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

bool FieldFitsRead(const JavaType& t, ReturnKind k) {
    return k != ReturnKind::Void && ReturnFits(t, k);
}

}  // namespace

// ---- builder

JavaClassBuilder::JavaClassBuilder(std::string name) {
    def_.name = std::move(name);
    def_.superName = def_.name == "java.lang.Object" ? "" : "java.lang.Object";
}
JavaClassBuilder& JavaClassBuilder::Extends(std::string superName) {
    def_.superName = std::move(superName);
    return *this;
}
JavaClassBuilder& JavaClassBuilder::Implements(std::string interfaceName) {
    def_.interfaces.push_back(std::move(interfaceName));
    return *this;
}
JavaClassBuilder& JavaClassBuilder::Interface() {
    def_.isInterface = true;
    def_.superName.clear();
    return *this;
}
JavaClassBuilder& JavaClassBuilder::Static(std::string name, std::string descriptor, StaticBody body) {
    JavaMethod m;
    m.name = std::move(name);
    m.descriptor = std::move(descriptor);
    ParseMethodDescriptor(m.descriptor, m.params, m.ret);
    m.isStatic = true;
    m.staticBody = std::move(body);
    def_.methods.push_back(std::move(m));
    return *this;
}
JavaClassBuilder& JavaClassBuilder::Method(std::string name, std::string descriptor, InstanceBody body) {
    JavaMethod m;
    m.name = std::move(name);
    m.descriptor = std::move(descriptor);
    ParseMethodDescriptor(m.descriptor, m.params, m.ret);
    m.instanceBody = std::move(body);
    def_.methods.push_back(std::move(m));
    return *this;
}
JavaClassBuilder& JavaClassBuilder::Abstract(std::string name, std::string descriptor) {
    JavaMethod m;
    m.name = std::move(name);
    m.descriptor = std::move(descriptor);
    ParseMethodDescriptor(m.descriptor, m.params, m.ret);
    m.instanceBody = [](JavaInstance& self, const JavaArgs&) -> JavaValue {
        ThrowJava("java.lang.AbstractMethodError", self.ClassName());
    };
    def_.methods.push_back(std::move(m));
    return *this;
}
JavaClassBuilder& JavaClassBuilder::StaticField(std::string name, std::string descriptor,
                                                std::function<JavaValue()> get,
                                                std::function<void(const JavaValue&)> set) {
    JavaField f;
    f.name = std::move(name);
    f.type = ParseFieldDescriptor(descriptor);
    f.isFinal = !set;
    f.get = std::move(get);
    f.set = std::move(set);
    def_.fields.push_back(std::move(f));
    return *this;
}
JavaClassBuilder& JavaClassBuilder::StaticValue(std::string name, std::string descriptor, JavaValue initial,
                                                bool secret) {
    struct Cell {
        std::mutex mutex;
        JavaValue value;
    };
    auto cell = std::make_shared<Cell>();
    cell->value = std::move(initial);
    StaticField(
        std::move(name), std::move(descriptor),
        [cell] {
            std::lock_guard lock(cell->mutex);
            return cell->value;
        },
        [cell](const JavaValue& v) {
            std::lock_guard lock(cell->mutex);
            cell->value = v;
        });
    def_.fields.back().secret = secret;
    return *this;
}
JavaClassDef JavaClassBuilder::Build() {
    return std::move(def_);
}

void AddClass(JavaClassDef def) {
    if (R().building == nullptr) throw std::logic_error("AddClass outside a registry build");
    std::string name = def.name;
    (*R().building)[name] = std::make_shared<const JavaClassDef>(std::move(def));
}

// ---- registry

std::shared_ptr<const JavaClassDef> JavaRegistry::Find(const std::string& name) {
    auto classes = Classes();
    auto it = classes->find(name);
    return it == classes->end() ? nullptr : it->second;
}

bool JavaRegistry::IsAssignable(const std::string& from, const std::string& to) {
    if (from == to || to == "java.lang.Object") return true;
    auto def = Find(from);
    if (!def) return false;
    for (const auto& i : def->interfaces) {
        if (IsAssignable(i, to)) return true;
    }
    return !def->superName.empty() && IsAssignable(def->superName, to);
}

std::shared_ptr<const JavaClassDef> JavaRegistry::Require(const std::string& name) {
    CheckFault(name, "");
    auto def = Find(name);
    if (!def) throw AndroidJavaException("java.lang.ClassNotFoundException: " + name);
    return def;
}

void JavaRegistry::Rebuild() {
    std::lock_guard build(R().buildMutex);
    g_nextInstanceId = 1;
    Build();
}

void ResetInstanceIds() {
    g_nextInstanceId = 1;
}

void CallProxy(const std::shared_ptr<AndroidJavaProxy>& proxy, const std::string& method,
               const JavaArgs& args) {
    if (!proxy) return;
    Trace::Write("java", proxy->JavaInterface() + "." + method, ArgsJson(args));
    std::string call = "java: " + proxy->JavaInterface() + "." + method + " threw ";
    engine::Guard(engine::GuardLines{call, call + "an unknown error"}, [&] { proxy->Invoke(method, args); });
}

void ThrowJava(const std::string& exceptionClass, const std::string& message) {
    throw AndroidJavaException(message.empty() ? exceptionClass : exceptionClass + ": " + message);
}

void ThrowNullPointer(const std::string& what) {
    ThrowJava("java.lang.NullPointerException", what);
}

// Shared by instance and static calls: trace, fault, lookup, body.
JavaValue Invoke(const JavaClassDef& cls, JavaInstance* self, const std::string& method, ReturnKind ret,
                 const JavaArgs& args) {
    const std::string& className = self != nullptr ? self->ClassName() : cls.name;
    Trace::Write("java", className + "." + method, ArgsJson(args));
    CheckFault(className, method);
    CheckProxies(args);
    const JavaMethod* m = FindMethod(cls, method, args, ret, self == nullptr);
    if (m == nullptr) {
        throw AndroidJavaException(std::string("java.lang.NoSuchMethodError: no ") +
                                   (self == nullptr ? "static" : "non-static") + " method \"L" +
                                   Slashed(className) + ";." + method + CallDescriptor(args, ret) + "\"");
    }
    return RunBody(*m, self, args, className);
}

}  // namespace detail

// ---- instances

JavaInstance::JavaInstance(std::string className)
    : className_(std::move(className)), id_(detail::g_nextInstanceId.fetch_add(1)) {}

std::string JavaInstance::ToString() const {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(id_));
    return className_ + "@" + hex;
}

// ---- wrappers

JavaValue AndroidJavaObject::CallValue(const std::string& method, detail::ReturnKind ret,
                                       const JavaArgs& args) const {
    if (disposed_)
        detail::ThrowJava("java.lang.IllegalStateException", "the Java object wrapper has been disposed");
    if (!instance_)
        detail::ThrowNullPointer("Attempt to invoke method '" + method + "' on a null object reference");
    auto def = detail::JavaRegistry::Find(instance_->ClassName());
    if (!def) detail::ThrowJava("java.lang.ClassNotFoundException", instance_->ClassName());
    return detail::Invoke(*def, instance_.get(), method, ret, args);
}

AndroidJavaClass::AndroidJavaClass(const std::string& className)
    : def_(detail::JavaRegistry::Require(className)), name_(className) {}

void AndroidJavaClass::Dispose() {
    def_.reset();
    disposed_ = true;
    token_.Release();
}

const detail::JavaClassDef& AndroidJavaClass::Def() const {
    if (disposed_ || !def_)
        detail::ThrowJava("java.lang.IllegalStateException", "the Java class wrapper has been disposed");
    return *def_;
}

JavaValue AndroidJavaClass::CallStaticValue(const std::string& method, detail::ReturnKind ret,
                                            const JavaArgs& args) const {
    return detail::Invoke(Def(), nullptr, method, ret, args);
}

JavaValue AndroidJavaClass::GetStaticValue(const std::string& field, detail::ReturnKind ret) const {
    const auto& def = Def();
    Trace::Write("java", name_ + "." + field, nlohmann::ordered_json::array());
    detail::CheckFault(name_, field);
    const detail::JavaField* f = detail::FindField(def, field);
    if (f == nullptr || !detail::FieldFitsRead(f->type, ret)) {
        throw AndroidJavaException("java.lang.NoSuchFieldError: no \"" + detail::ReturnDescriptor(ret) +
                                   "\" field \"" + field + "\" in class \"L" + detail::Slashed(name_) +
                                   ";\" or its superclasses");
    }
    return f->get();
}

void AndroidJavaClass::SetStaticValue(const std::string& field, const JavaValue& value) const {
    const auto& def = Def();
    const detail::JavaField* f = detail::FindField(def, field);
    nlohmann::ordered_json shown = f != nullptr && f->secret && !value.IsNull() ? "<hidden>" : value.ToJson();
    Trace::Write("java", name_ + "." + field + "=", nlohmann::ordered_json::array({shown}));
    detail::CheckFault(name_, field);
    if (f == nullptr || !detail::ArgFits(f->type, value)) {
        throw AndroidJavaException("java.lang.NoSuchFieldError: no \"" + detail::ArgDescriptor(value) +
                                   "\" field \"" + field + "\" in class \"L" + detail::Slashed(name_) +
                                   ";\" or its superclasses");
    }
    if (f->isFinal) {
        throw AndroidJavaException("java.lang.IllegalAccessException: field " + name_ + "." + field +
                                   " is final");
    }
    f->set(value);
}

}  // namespace platform

namespace platform::detail {
void ResetJava() {
    JavaRegistry::Rebuild();
}
}  // namespace platform::detail
