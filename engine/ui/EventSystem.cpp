/*
 * Turns the mouse position and primary button into pointer events on UI objects. UiSystem runs the
 * current EventSystem in the input step and refreshes the layouts late in the frame. Process finds
 * the top-most graphic, then handles hover, press, drag and release in that order, keeping its
 * state between frames in pointer_. Events go to the nearest object, from the hit one upwards,
 * that has a matching handler. Handlers may destroy objects, so targets are held as Ref and
 * resolved again before use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Draw.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

class UiSystem final : public System {
public:
    void OnInput() override {
        if (EventSystem* es = EventSystem::current()) es->Process();
    }
    // Positions read by game code and the drawing see this frame's layout.
    void OnLateFrame() override { Canvas::ForceUpdateCanvases(); }
};

// One instance for the whole program, so repeated InstallUi calls pass the same pointer to the
// engine.
UiSystem& TheSystem() {
    static UiSystem* s = new UiSystem();
    return *s;
}

// Kept in the order of enabling; current() picks the first active one.
std::vector<Ref<EventSystem>>& Enabled() {
    static auto* v = new std::vector<Ref<EventSystem>>();
    return *v;
}

// Collects references instead of pointers, because a handler run by Execute may destroy the next
// one in the list.
template <class I>
std::vector<Ref<Component>> HandlersOn(const Object& o) {
    std::vector<Ref<Component>> out;
    for (auto& c : o.components())
        if (c->isActiveAndEnabled() && ComponentCast<I>(c.get()) != nullptr) out.emplace_back(c.get());
    return out;
}

// Calls `call` on every live handler of I on the object; false when it has none.
template <class I, class F>
bool Execute(Object* o, const char* hook, F&& call) {
    if (o == nullptr) return false;
    auto handlers = HandlersOn<I>(*o);
    for (auto& ref : handlers) {
        Component* c = ref.get();
        // An earlier handler in this loop may have destroyed or disabled this one.
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        World::Get().Guard(*c, hook, [&] { call(*ComponentCast<I>(c)); });
    }
    // Tells whether there were handlers when the call began, even if some were skipped since.
    return !handlers.empty();
}

// The first object from `o` upwards with a handler of I.
template <class I>
Object* GetEventHandler(Object* o) {
    // Starts at the object itself, so a label without handlers inside a button leads to the
    // button.
    for (Transform* t = o != nullptr ? &o->transform() : nullptr; t != nullptr; t = t->parent())
        if (!HandlersOn<I>(t->gameObject()).empty()) return &t->gameObject();
    return nullptr;
}

// Goes through canvases and their items backwards, so the first result is the top-most. With
// updateLayout false the caller must have updated the layouts already, as Process does.
std::vector<RaycastResult> Raycast(Vec2 screenPoint, bool updateLayout) {
    std::vector<RaycastResult> out;
    auto canvases = Canvas::RootCanvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (updateLayout) canvas->UpdateLayout();
        LayoutFreshScope fresh;
        auto items = CollectDrawList(*canvas);
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            Graphic* g = item->graphic;
            if (!item->blocksRaycasts || !g->raycastTarget) continue;
            // Parts of a graphic hidden by a viewport or mask do not take the pointer.
            if (item->clip && !item->clip->Contains(screenPoint)) continue;
            if (!g->Raycast(screenPoint)) continue;
            RaycastResult r;
            r.gameObject = Ref<Object>(&g->gameObject());
            r.graphic = Ref<Graphic>(g);
            r.screenPosition = screenPoint;
            r.sortingOrder = canvas->sortingOrder;
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace

// Runs from the Awake of both Canvas and EventSystem, so either one is enough to set up input and
// the UI step.
void InstallUi() {
    Input::Install();
    Engine::AddSystem(&TheSystem());
}

void EventSystem::Describe(Fields<EventSystem>& f) {
    f.Add("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

void EventSystem::Awake() {
    InstallUi();
}

void EventSystem::OnEnable() {
    auto& v = Enabled();
    v.erase(std::remove_if(v.begin(), v.end(), [](auto& r) { return !r; }), v.end());
    v.emplace_back(this);
}

void EventSystem::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove_if(v.begin(), v.end(), [this](auto& r) { return !r || r.get() == this; }), v.end());
    // Forgets a press, drag or hover in progress without sending up, end-drag or exit events.
    pointer_ = PointerEventData{};
}

EventSystem* EventSystem::current() {
    for (auto& r : Enabled())
        if (EventSystem* es = r.get(); es != nullptr && es->isActiveAndEnabled()) return es;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int /*pointerId*/) {
    if (current() == nullptr) return false;
    // Casts anew with fresh layouts instead of using the result stored by Process, which may be
    // from an earlier frame. The pointer id is ignored.
    return !Raycast(Input::mousePosition(), true).empty();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) {
    return Raycast(screenPoint, true);
}

void EventSystem::Process() {
    Canvas::ForceUpdateCanvases();
    PointerEventData& e = pointer_;
    const Vec2 pos = Input::mousePosition();
    const bool pressed = Input::GetMouseButtonDown(0);
    const bool released = Input::GetMouseButtonUp(0);
    e.delta = pos - e.position;
    e.position = pos;
    // A still pointer with no press or release can only change the hover, and only pointer-enter and -exit
    // handlers see that: without any, the target under it is not looked for (the current raycast stays as
    // of the last event or move).
    if (!pressed && !released && e.delta.x == 0 && e.delta.y == 0 && EventTrigger::live() == 0) return;
    auto hits = Raycast(pos, false);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    // Handlers may destroy anything at once: objects are held by handle and looked up again after each call.
    const Ref<Object> over = e.pointerCurrentRaycast.gameObject;

    // Hover: the enter handler under the pointer changed.
    Ref<Object> hover(GetEventHandler<IPointerEnterHandler>(over.get()));
    // Handler objects are compared, not graphics: moving between two children of one handler sends
    // nothing. The old target gets its exit before the new one gets its enter.
    if (!(e.pointerEnter == hover)) {
        Execute<IPointerExitHandler>(e.pointerEnter.get(), "OnPointerExit",
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        e.pointerEnter = hover;
        Execute<IPointerEnterHandler>(hover.get(), "OnPointerEnter",
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    }

    if (pressed) {
        e.pressPosition = pos;
        // Movement up to the press is not part of a drag, so the drag step below does nothing in
        // this frame unless a handler changes the delta.
        e.delta = {};
        e.eligibleForClick = true;
        e.dragging = false;
        e.useDragThreshold = true;
        e.pointerPressRaycast = e.pointerCurrentRaycast;
        e.rawPointerPress = over;
        // All three targets are looked up before any handler of the press runs and can change the
        // tree.
        Ref<Object> press(GetEventHandler<IPointerDownHandler>(over.get()));
        Ref<Object> drag(GetEventHandler<IDragHandler>(over.get()));
        Ref<Object> click(GetEventHandler<IPointerClickHandler>(over.get()));
        // An object that only handles clicks still counts as pressed, so Release can match it. If
        // a child handles the press and its parent the click, the child is pressed and no click
        // follows.
        e.pointerPress = press ? press : click;
        e.pointerDrag = drag;
        Execute<IPointerDownHandler>(press.get(), "OnPointerDown",
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        Execute<IInitializePotentialDragHandler>(
            e.pointerDrag.get(), "OnInitializePotentialDrag",
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    }

    // Movement while held (and the last move of the release frame) drags.
    if (e.pointerDrag && (e.delta.x != 0 || e.delta.y != 0)) {
        if (!e.dragging) {
            float threshold = static_cast<float>(std::max(0, pixelDragThreshold));
            // Measured from the press position, so slow movement adds up over frames. Squares
            // avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100 and starts
            // the drag.
            if (!e.useDragThreshold || (pos - e.pressPosition).SqrLength() >= threshold * threshold) {
                Execute<IBeginDragHandler>(e.pointerDrag.get(), "OnBeginDrag",
                                           [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
                // Set after OnBeginDrag, so that handler still sees dragging as false. The first
                // OnDrag follows in the same frame.
                e.dragging = true;
                // A drag is never a click. One that starts takes the pointer from a pressed control below the
                // dragged object: that control is released at once.
                e.eligibleForClick = false;
                // An object that is both pressed and dragged stays pressed and gets its
                // OnPointerUp on release. For any other, clearing pointerPress keeps Release from
                // sending a second one.
                if (!(e.pointerPress == e.pointerDrag)) {
                    Execute<IPointerUpHandler>(e.pointerPress.get(), "OnPointerUp",
                                               [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                    e.pointerPress = {};
                    e.rawPointerPress = {};
                }
            }
        }
        if (e.dragging)
            Execute<IDragHandler>(e.pointerDrag.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
    }

    // Comes last, so that the final movement is delivered as a drag before the drag ends.
    if (released) Release(over);
}

// Sends up, then click, then end-drag, and clears the press state only afterwards, so the handlers
// can still read it.
void EventSystem::Release(const Ref<Object>& over) {
    PointerEventData& e = pointer_;
    Ref<Object> press = e.pointerPress;
    Execute<IPointerUpHandler>(press.get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Looked up after OnPointerUp, which may have changed the tree. A click needs the pressed
    // object to be the click handler under the pointer now; pressing one button and releasing over
    // another clicks neither.
    Ref<Object> click(GetEventHandler<IPointerClickHandler>(over.get()));
    if (press && press == click && e.eligibleForClick) {
        ++e.clickCount;
        Execute<IPointerClickHandler>(press.get(), "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.pointerDrag && e.dragging)
        Execute<IEndDragHandler>(e.pointerDrag.get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.eligibleForClick = false;
    e.dragging = false;
    e.pointerPress = {};
    e.rawPointerPress = {};
    e.pointerDrag = {};
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
    // Goes by index and reads the size each time, so the loop stays in bounds when a listener adds
    // or removes entries.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) {
            auto callback = triggers[i].callback;  // a listener may change the list
            callback.Invoke(e);
        }
}

}  // namespace engine::ui
