#pragma once
// Named object layers (0..31). "Default" is layer 0.
#include <string>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // Gives `name` a layer number if it has none; returns it (-1 if all 32 are taken).
    static int Define(const std::string& name);
    // -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // Bit mask of the named layers; unknown names are ignored.
    static unsigned GetMask(std::initializer_list<const char*> names);
    static void ResetForTests();
};

}  // namespace engine
