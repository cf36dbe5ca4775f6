/*
 * Numbers the panels and the entry kinds and pairs each enumeration with a table of its value
 * names, listed in value order. UIManager builds a template path from the panel name, so the
 * spelling in the table is part of a resource path and not only a label.
 */
#pragma once
// The package's panels. A panel's template lies at "Prefab/UIPanel/" + the value's name.
#include <array>
#include <string>

#include "crosspromotion/Utils/EnumField.h"

namespace CrossPromotion {

enum class UIPanelName : int {
    None = 0,
    ListAppPanel = 1,
    ListAppHorizontalPanel = 2,
    SlideListAppPanel = 3,
    SlideListAppHorizontalPanel = 4,
    BannerListAppPanel = 5,
    BannerListAppHorizontalPanel = 6,
    GetRewardPanel = 7
};

// Entry n must be the name of value n, and the size is fixed: a new panel needs the larger size
// and its name here too, since an entry left out would be a null pointer.
inline const std::array<const char*, 8>& UIPanelNames() {
    static const std::array<const char*, 8> names{"None",
                                                  "ListAppPanel",
                                                  "ListAppHorizontalPanel",
                                                  "SlideListAppPanel",
                                                  "SlideListAppHorizontalPanel",
                                                  "BannerListAppPanel",
                                                  "BannerListAppHorizontalPanel",
                                                  "GetRewardPanel"};
    return names;
}

// The value's name, or nullptr for a number outside the enumeration.
inline const char* PanelNameText(UIPanelName panel) {
    return Utils::EnumName(panel, UIPanelNames());
}

// IconEntry::PanelFor gives each kind but Other a list panel.
enum class IconEntryType : int {
    NormalList = 0,
    NormalHorizontalList = 1,
    SlideList = 2,
    SlideHorizontalList = 3,
    Other = 4
};

inline const std::array<const char*, 5>& IconEntryTypeNames() {
    static const std::array<const char*, 5> names{"NormalList", "NormalHorizontalList", "SlideList",
                                                  "SlideHorizontalList", "Other"};
    return names;
}

}  // namespace CrossPromotion

CP_NAMED_ENUM_FIELD(CrossPromotion::UIPanelName, CrossPromotion::UIPanelNames)
CP_NAMED_ENUM_FIELD(CrossPromotion::IconEntryType, CrossPromotion::IconEntryTypeNames)
