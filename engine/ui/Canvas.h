#pragma once
// Screen-space canvases, their scaling from a reference resolution, and canvas groups.
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class RectTransform;

// A screen-space overlay: its object's rectangle covers the screen, drawn over the world. Canvases draw in
// ascending sortingOrder (equal orders in the order they were enabled); higher ones take the pointer first.
// A canvas under another canvas is a plain part of the outer one, unless it overrides the sorting: then it
// keeps the outer one's layout but draws, and takes the pointer, at its own sortingOrder among the root
// canvases (a popup layer above canvases the outer one lies under).
class Canvas final : public Component {
public:
    static void Describe(Fields<Canvas>& f);

    int sortingOrder = 0;
    bool overrideSorting = false;

    bool isRootCanvas() const;
    // Canvas units per screen pixel inverse: screen pixels = canvas units * scaleFactor().
    float scaleFactor() const;
    // The canvas's size in canvas units.
    Vec2 size() const;
    RectTransform* rectTransform() const;

    // Places the canvas over the current screen (size and scale); cheap, done on demand.
    void Refresh();
    // Brings the layout of everything under this canvas up to date: sizes that fit their content (bottom-up),
    // then layout groups and anchors (top-down).
    void UpdateLayout();

    // Active root canvases and nested ones that override the sorting, in drawing order (lowest first).
    static std::vector<Canvas*> RootCanvasesInOrder();
    // UpdateLayout on every active root canvas.
    static void ForceUpdateCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t enableSerial_ = 0;
};

// How canvas units map to screen pixels. ScaleWithScreenSize blends between matching the reference width (0)
// and height (1) on a logarithmic scale. The default matches width: a portrait layout made for 1080 units of
// width keeps its full width on 540x960 and on tall 1080x2400 phones, which get more height instead.
class CanvasScaler final : public Component {
public:
    static void Describe(Fields<CanvasScaler>& f);

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0..1
    float scaleFactor = 1;         // ConstantPixelSize only

    // Screen pixels per canvas unit for a screen of that size.
    float ComputeScale(Vec2 screenSize) const;
};

// Alpha and interaction for a whole subtree. Nested groups multiply (alpha) and combine (interactable,
// blocksRaycasts) unless a group ignores the groups above it.
class CanvasGroup final : public Component {
public:
    static void Describe(Fields<CanvasGroup>& f);

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the enabled groups on `object` and above it.
    static Effect For(const Object& object);
};

}  // namespace engine::ui
