#pragma once
// Controls the player presses: buttons, toggles and sliders.
#include "engine/core/Callback.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RectTransform;

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
};

// Base of the controls: whether it takes input (its own switch and the canvas groups above), and a colour
// tint of its target graphic for the normal, pressed and disabled states.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the graphic on the same object when not set
    ColorBlock colors;

    void SetInteractable(bool on) { interactable = on; }
    // Its own switch and every canvas group above allow interaction.
    bool IsInteractable() const;
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    template <class T>
    static void DescribeSelectable(Fields<T>& f) {
        f.template Add<bool>("interactable", &T::interactable)
            .template Add<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
            .Custom("normalColor",
                    [](T& t, const Json& j, LoadContext& c) {
                        FieldCodec<Color>::Read(j, t.colors.normalColor, c);
                    })
            .Custom("pressedColor",
                    [](T& t, const Json& j, LoadContext& c) {
                        FieldCodec<Color>::Read(j, t.colors.pressedColor, c);
                    })
            .Custom("disabledColor", [](T& t, const Json& j, LoadContext& c) {
                FieldCodec<Color>::Read(j, t.colors.disabledColor, c);
            });
    }
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    // The tint for the current state on the target graphic.
    void ApplyTint();

private:
    bool pointerDown_ = false;
};

// Runs its click listeners when pressed and released on it while interactable.
class Button final : public Selectable, public IPointerClickHandler {
public:
    static void Describe(Fields<Button>& f);

    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

// On/off switch; a tap flips it. A change of the shown state (tap or SetIsOn) notifies the listeners.
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    static void Describe(Fields<Toggle>& f);

    Ref<Graphic> graphic;  // shown while on
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void Show();
    bool isOn_ = true;
};

// A value between minValue and maxValue (0..1 by default) shown by a fill rectangle and a handle, set by
// pressing and dragging along it.
class Slider final : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    static void Describe(Fields<Slider>& f);

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    float Clamp(float v) const;
    void Apply(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screenPoint);
    float value_ = 0;
};

}  // namespace engine::ui
