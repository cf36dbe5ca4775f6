#pragma once
// The win panel's coin flight ("MoneyFX"): its coins fly one after another to the money icon.
#include <vector>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"

class ShowMoney : public engine::Component {
public:
    static void Describe(engine::Fields<ShowMoney>& f) { f.Add("money", &ShowMoney::money); }

    // Starts the flight toward a world position.
    void Show(engine::Vec3 position);
    engine::Routine Fly(engine::Vec3 position);

    std::vector<engine::Ref<engine::Object>> money;
};
