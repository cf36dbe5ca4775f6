#pragma once
// Plain managers made on first use and kept until the process ends. Main thread only.

template <class T>
class BaseManager {
public:
    static T* GetInstance() {
        if (instance == nullptr) instance = new T();  // lives to process exit, by design
        return instance;
    }

protected:
    static inline T* instance = nullptr;
};
