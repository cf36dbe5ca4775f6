#pragma once
// Callbacks whose identity is their owner and operation, and multicast events built on them.
//
//   center.Add("GameOver", engine::Bind(this, &GameManager::GameOver));
//   center.Remove("GameOver", engine::Bind(this, &GameManager::GameOver));   // removes the one above
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
inline uint64_t NextCallbackId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace detail

template <class... Args>
class Action {
public:
    Action() = default;
    // A plain function value: only a copy of this very Action matches it.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Action>>>
    Action(F&& f) : fn_(std::forward<F>(f)) {  // NOLINT: implicit from lambdas, like a delegate
        uint64_t id = detail::NextCallbackId();
        std::memcpy(op_.data(), &id, sizeof(id));
    }
    template <class T, class R, class... MArgs>
    static Action Member(T* owner, R (T::*method)(MArgs...)) {
        Action a;
        a.owner_ = owner;
        a.fn_ = [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); };
        static_assert(sizeof(method) <= sizeof(a.op_));
        std::memcpy(a.op_.data(), &method, sizeof(method));
        a.opSize_ = sizeof(method);
        return a;
    }

    void operator()(Args... args) const {
        if (fn_) fn_(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool SameAs(const Action& o) const { return owner_ == o.owner_ && opSize_ == o.opSize_ && op_ == o.op_; }
    const void* owner() const { return owner_; }

private:
    std::function<void(Args...)> fn_;
    const void* owner_ = nullptr;
    std::array<unsigned char, 16> op_{};
    size_t opSize_ = 8;
};

// A callback for `owner`'s `method`; two Binds of the same owner and method are the same callback.
template <class T, class R, class... MArgs>
Action<MArgs...> Bind(T* owner, R (T::*method)(MArgs...)) {
    return Action<MArgs...>::template Member<T, R, MArgs...>(owner, method);
}

// Ordered list of callbacks. Invoke reads the list as it is when the call starts.
template <class... Args>
class Event {
public:
    void Add(Action<Args...> a) { actions_.push_back(std::move(a)); }
    // Removes the last registration with the same identity; nothing if none.
    bool Remove(const Action<Args...>& a) {
        for (size_t i = actions_.size(); i-- > 0;)
            if (actions_[i].SameAs(a)) {
                actions_.erase(actions_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }
    void Invoke(Args... args) const {
        auto snapshot = actions_;
        for (auto& a : snapshot)
            a(args...);
    }
    size_t Count() const { return actions_.size(); }
    bool Empty() const { return actions_.empty(); }
    void Clear() { actions_.clear(); }
    Event& operator+=(Action<Args...> a) {
        Add(std::move(a));
        return *this;
    }
    Event& operator-=(const Action<Args...>& a) {
        Remove(a);
        return *this;
    }

private:
    std::vector<Action<Args...>> actions_;
};

}  // namespace engine
