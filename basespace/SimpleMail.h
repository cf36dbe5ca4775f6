#pragma once
// The package's mail bus. A poster pushes a letter (an id and up to eight values) into the send box of its
// payload types, from any thread; the letter waits in that payload's lock-free queue; the pump
// (SimpleMailManager::Instance().Update(), main thread, late in the frame) hands each letter to the handler
// registered under its id in the registry of the same payload types.
//
//   SimpleMail<bool>::Instance().Register("MainMoreMoneyState", [](bool s) { ... });
//   SimpleLetter<bool> letter;
//   letter.id = "MainMoreMoneyState";
//   letter.t1 = true;
//   SimpleSendBox<bool>::Instance().Push(std::move(letter));
//
// One registry per payload type list: SimpleMail<bool> and SimpleMail<std::function<void()>> keep separate
// ids. Registration is first-wins; Remove then Register replaces a handler. Registries belong to the main
// thread (register, remove and deliver there); only Push crosses threads. Registries of four to eight values
// behave as the three-value one, without its registration line.
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "basespace/MpscQueue.h"
#include "basespace/PyrLog.h"
#include "basespace/Singleton.h"
#include "basespace/TypeName.h"
#include "engine/core/Log.h"

namespace BaseSpace {

class Senderable {
public:
    virtual ~Senderable() = default;
    virtual void SenderRegiseter() = 0;
    virtual void SenderUnRegiseter() = 0;
    virtual void Update() = 0;
};

}  // namespace BaseSpace

class SimpleMailManager : public BaseSpace::Singleton<SimpleMailManager> {
public:
    // Any thread: the list of senders only grows (in the order the payload types were first posted).
    void Register(BaseSpace::Senderable* sender);
    void UnRegister(BaseSpace::Senderable* sender);
    // The pump (main thread). A handler that throws ends this pump with an error line; its letter is gone and
    // the letters still queued wait for the next pump.
    void Update();
    size_t SenderCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<BaseSpace::Senderable*> senders;
};

namespace BaseSpace {

template <class T1>
class SimpleSendBox : public Singleton<T1> {};

template <class T1>
class SimpleSender : public Singleton<T1>, public Senderable {
public:
    void SenderRegiseter() final { SimpleMailManager::Instance().Register(this); }
    void SenderUnRegiseter() final { SimpleMailManager::Instance().UnRegister(this); }
    void Update() override {}
};

template <class T1>
class SimpleMail : public Singleton<T1> {};

}  // namespace BaseSpace

// Letters: the poster fills the fields t1..tN (N up to eight). Arity 0 is SimpleLetter<>. Values() ties
// the fields in order, for delivery and for MakeLetter.
template <class... Ts>
struct SimpleLetter;

template <>
struct SimpleLetter<> {
    std::string id;
    std::tuple<> Values() const { return {}; }
};
template <class T1>
struct SimpleLetter<T1> : SimpleLetter<> {
    T1 t1{};
    auto Values() { return std::tie(t1); }
    auto Values() const { return std::tie(t1); }
};
template <class T1, class T2>
struct SimpleLetter<T1, T2> : SimpleLetter<> {
    T1 t1{};
    T2 t2{};
    auto Values() { return std::tie(t1, t2); }
    auto Values() const { return std::tie(t1, t2); }
};
template <class T1, class T2, class T3>
struct SimpleLetter<T1, T2, T3> : SimpleLetter<> {
    T1 t1{};
    T2 t2{};
    T3 t3{};
    auto Values() { return std::tie(t1, t2, t3); }
    auto Values() const { return std::tie(t1, t2, t3); }
};
template <class T1, class T2, class T3, class T4>
struct SimpleLetter<T1, T2, T3, T4> : SimpleLetter<> {
    T1 t1{};
    T2 t2{};
    T3 t3{};
    T4 t4{};
    auto Values() { return std::tie(t1, t2, t3, t4); }
    auto Values() const { return std::tie(t1, t2, t3, t4); }
};
template <class T1, class T2, class T3, class T4, class T5>
struct SimpleLetter<T1, T2, T3, T4, T5> : SimpleLetter<> {
    T1 t1{};
    T2 t2{};
    T3 t3{};
    T4 t4{};
    T5 t5{};
    auto Values() { return std::tie(t1, t2, t3, t4, t5); }
    auto Values() const { return std::tie(t1, t2, t3, t4, t5); }
};
template <class T1, class T2, class T3, class T4, class T5, class T6>
struct SimpleLetter<T1, T2, T3, T4, T5, T6> : SimpleLetter<> {
    T1 t1{};
    T2 t2{};
    T3 t3{};
    T4 t4{};
    T5 t5{};
    T6 t6{};
    auto Values() { return std::tie(t1, t2, t3, t4, t5, t6); }
    auto Values() const { return std::tie(t1, t2, t3, t4, t5, t6); }
};
template <class T1, class T2, class T3, class T4, class T5, class T6, class T7>
struct SimpleLetter<T1, T2, T3, T4, T5, T6, T7> : SimpleLetter<> {
    T1 t1{};
    T2 t2{};
    T3 t3{};
    T4 t4{};
    T5 t5{};
    T6 t6{};
    T7 t7{};
    auto Values() { return std::tie(t1, t2, t3, t4, t5, t6, t7); }
    auto Values() const { return std::tie(t1, t2, t3, t4, t5, t6, t7); }
};
template <class T1, class T2, class T3, class T4, class T5, class T6, class T7, class T8>
struct SimpleLetter<T1, T2, T3, T4, T5, T6, T7, T8> : SimpleLetter<> {
    T1 t1{};
    T2 t2{};
    T3 t3{};
    T4 t4{};
    T5 t5{};
    T6 t6{};
    T7 t7{};
    T8 t8{};
    auto Values() { return std::tie(t1, t2, t3, t4, t5, t6, t7, t8); }
    auto Values() const { return std::tie(t1, t2, t3, t4, t5, t6, t7, t8); }
};

template <class... Ts>
SimpleLetter<Ts...> MakeLetter(std::string id, Ts... values) {
    SimpleLetter<Ts...> letter;
    letter.id = std::move(id);
    if constexpr (sizeof...(Ts) > 0) letter.Values() = std::forward_as_tuple(std::move(values)...);
    return letter;
}

class IExecuteable {
public:
    virtual ~IExecuteable() = default;
    virtual void Execute(const std::string& id) = 0;
};

template <class... Ts>
class IExecutrable {
public:
    virtual ~IExecutrable() = default;
    virtual void Execute(const std::string& id, const Ts&... values) = 0;
};

// The registry of one payload type list.
template <class... Ts>
class SimpleMail : public BaseSpace::SimpleMail<SimpleMail<Ts...>>,
                   public std::conditional_t<sizeof...(Ts) == 0, IExecuteable, IExecutrable<Ts...>> {
    static_assert(sizeof...(Ts) <= 8, "letters carry at most eight values");

public:
    using Handler = std::function<void(Ts...)>;

    void Register(const std::string& id, Handler events) {
        constexpr size_t arity = sizeof...(Ts);
        if constexpr (arity == 3) {
            engine::Log::Info("register ID: " + id + "     register action:" +
                              (events ? BaseSpace::TypeName<Handler>() : std::string()));
        }
        if (registered.find(id) != registered.end()) {
            if constexpr (arity >= 2) PyrLog::LogError("Regiseter Failed:" + id);
            return;
        }
        registered.emplace(id, std::move(events));
        if constexpr (arity == 2) PyrLog::LogError("Regiseter succes:" + id);
    }

    void Remove(const std::string& id) { registered.erase(id); }

    bool Has(const std::string& id) const { return registered.find(id) != registered.end(); }

    void Execute(const std::string& id, const Ts&... values) override {
        constexpr size_t arity = sizeof...(Ts);
        auto it = registered.find(id);
        if constexpr (arity == 0) {
            engine::Log::Info("id:" + id);
            if (it != registered.end() && it->second) {
                Handler handler = it->second;  // a handler may remove its own id
                handler();
            }
        } else if constexpr (arity == 1) {
            if (it == registered.end()) {
                PyrLog::LogError("not have this key:" + id);
                return;
            }
            if (it->second) {
                Handler handler = it->second;  // a handler may remove its own id
                handler(values...);
            }
        } else if constexpr (arity == 2) {
            if (it != registered.end() && it->second) {
                Handler handler = it->second;
                handler(values...);
            }
        } else {  // three values and more
            if (it == registered.end() || !it->second) {
                engine::Log::Info("Registered is Null   " + id);
                return;
            }
            Handler handler = it->second;
            handler(values...);
        }
    }

private:
    std::unordered_map<std::string, Handler> registered;
};

// The queue of one payload type list; joins the manager's list when first used.
template <class... Ts>
class SimpleSender : public BaseSpace::SimpleSender<SimpleSender<Ts...>> {
public:
    SimpleSender() {
        engine::Log::Info("SimpleSender Register");
        this->SenderRegiseter();
    }

    void Update() override {
        SimpleLetter<Ts...> letter;
        while (mail.Count() > 0) {
            if (!mail.TryPop(letter)) return;  // a push still linking: next pump
            std::apply(
                [&](const auto&... values) { SimpleMail<Ts...>::Instance().Execute(letter.id, values...); },
                std::as_const(letter).Values());
        }
    }

    BaseSpace::MpscQueue<SimpleLetter<Ts...>> mail;
};

// Posting: any thread.
template <class... Ts>
class SimpleSendBox : public BaseSpace::SimpleSendBox<SimpleSendBox<Ts...>> {
public:
    void Push(SimpleLetter<Ts...> letter) { SimpleSender<Ts...>::Instance().mail.Push(std::move(letter)); }
};
