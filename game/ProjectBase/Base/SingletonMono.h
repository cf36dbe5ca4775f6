#pragma once
// Scene components reached globally. The last one created wins; the handle reads as none once it is
// destroyed.
#include <string>
#include <typeinfo>

#include "engine/object/Object.h"

template <class T>
class SingletonMono : public engine::Component {
public:
    static T* GetInstance() { return instance.get(); }
    static inline engine::Ref<T> instance;

protected:
    void Awake() override { instance = engine::Ref<T>(static_cast<T*>(this)); }
};

// A component singleton that makes its own host object when there is none (or it was destroyed).
template <class T>
class SingletonAutoMono : public engine::Component {
public:
    static T* GetInstance() {
        if (!instance) {
            engine::Object* host = engine::Object::Create(HostName());
            engine::DontDestroyOnLoad(host);
            instance = engine::Ref<T>(host->AddComponent<T>());
        }
        return instance.get();
    }
    static inline engine::Ref<T> instance;

private:
    static std::string HostName() {
        std::string n = typeid(T).name();
        // Itanium names start with the length of the identifier.
        size_t i = 0;
        while (i < n.size() && n[i] >= '0' && n[i] <= '9')
            ++i;
        return n.substr(i);
    }
};
