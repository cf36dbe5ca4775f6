#pragma once
// Readable C++ names of types for log lines and object names ("VexaAds::HttpHelper").
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace BaseSpace {

inline std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

template <class T>
const std::string& TypeName() {
    static const std::string name = Demangle(typeid(T).name());
    return name;
}

}  // namespace BaseSpace
