#pragma once
// Pointer events for the UI. Each frame, right after input, the current event system finds the top-most
// raycast target under the pointer (canvases by sorting order, then drawing order) and delivers press,
// release, click and drag to the first object from the hit upwards that handles them. A click is a press and
// a release over the same handler without a drag in between. Handlers run on the main thread; an exception
// in one is logged with the component and the event named.
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/core/Ref.h"
#include "engine/serialize/Fields.h"

namespace engine::ui {

class Graphic;

struct RaycastResult {
    Ref<Object> gameObject;
    Ref<Graphic> graphic;
    Vec2 screenPosition;
    int sortingOrder = 0;
};

class PointerEventData {
public:
    int pointerId = -1;  // -1: the primary pointer (left button, first touch)
    Vec2 position;       // screen pixels, top-left origin
    Vec2 delta;
    Vec2 pressPosition;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<Object> pointerEnter;
    Ref<Object> pointerPress;
    Ref<Object> rawPointerPress;
    Ref<Object> pointerDrag;
};

// Implement these on a component to receive pointer events on its object (or from objects below it).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
// Called at the press on the drag handler; it may clear useDragThreshold to drag from the first move.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class EventSystem final : public Component {
public:
    static void Describe(Fields<EventSystem>& f);

    // Screen pixels the pointer must move from the press before a drag begins (and the click is off).
    int pixelDragThreshold = 10;

    // The first enabled event system, or nullptr.
    static EventSystem* current();
    // Whether the pointer is over a raycast target of an active canvas. False without an event system.
    static bool IsPointerOverGameObject(int pointerId = -1);
    // Raycast targets under a screen point, top-most first.
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);

    // The primary pointer as last processed.
    const PointerEventData& pointer() const { return pointer_; }

    // Engine: one frame of pointer handling (the UI system calls it right after input).
    void Process();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Release(const Ref<Object>& over);
    PointerEventData pointer_;
};

enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
};

// Callbacks for chosen pointer events on its object, added in code.
class EventTrigger final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    static void Describe(Fields<EventTrigger>&) {}
    EventTrigger() { live_.fetch_add(1, std::memory_order_relaxed); }
    ~EventTrigger() override { live_.fetch_sub(1, std::memory_order_relaxed); }
    // How many exist: the only pointer-enter and -exit handlers, which need the pointer's target every frame.
    static int live() { return live_.load(std::memory_order_relaxed); }

    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Fire(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }

private:
    void Fire(EventTriggerType type, PointerEventData& e);
    static inline std::atomic<int> live_{0};
};

// Adds the UI's frame system (pointer handling right after input, layout before rendering) and the input
// system before it. Idempotent; an event system does it when it wakes.
void InstallUi();

}  // namespace engine::ui
