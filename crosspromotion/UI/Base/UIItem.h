#pragma once
// Base of every panel of the package: it knows which panel it is and how to close itself.
#include "crosspromotion/UI/Base/UIPanelName.h"
#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"

namespace CrossPromotion::UI {

class UIItem : public engine::Component {
public:
    UIPanelName panelName = UIPanelName::None;

protected:
    template <class T>
    static void DescribeUIItem(engine::Fields<T>& f) {
        f.template Add<UIPanelName>("panelName", &T::panelName);
    }

    // Forgets the panel in the manager's list and destroys its object (at the end of the frame).
    virtual void CloseUIItem();
};

}  // namespace CrossPromotion::UI
