#pragma once
// Opens the links of a rich-text label: a click on a <link="url"> part opens that url.
#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/EventSystem.h"

namespace SDPackage {

class HyperLink : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    static void Describe(engine::Fields<HyperLink>&) {}

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
};

}  // namespace SDPackage
