/*
 * Keeps one process-wide table of 32 names in which a name's index is its layer number and an
 * empty string marks a free slot. Define fills the table, while the lookups and GetMask read it by
 * linear scan.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::Define(const std::string& name) {
    int existing = NameToLayer(name);
    if (existing >= 0) return existing;
    auto& n = Names();
    // Slot 0 is never handed out, which leaves 31 layers to define.
    for (int i = 1; i < kCount; ++i)
        if (n[static_cast<size_t>(i)].empty()) {
            n[static_cast<size_t>(i)] = name;
            return i;
        }
    return -1;
}

int Layers::NameToLayer(const std::string& name) {
    auto& n = Names();
    // Free slots hold empty strings, so without the check an empty name would match the first free
    // one.
    for (int i = 0; i < kCount; ++i)
        if (!name.empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return "";
    return Names()[static_cast<size_t>(layer)];
}

unsigned Layers::GetMask(std::initializer_list<const char*> names) {
    unsigned mask = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        // Layers 1 and 3 give 2 | 8 = 10; the unsigned 1u keeps the shift to bit 31 well defined.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

void Layers::ResetForTests() {
    auto& n = Names();
    for (auto& s : n)
        s.clear();
    n[0] = "Default";
}

}  // namespace engine
