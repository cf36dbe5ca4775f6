#pragma once
// Drawn UI elements: the Graphic base, sprites and the Image.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// A part of a picture with the point it turns about. From a resource path (the whole picture) or made in code
// from a texture (a downloaded creative).
class Sprite {
public:
    // The whole picture at `path` (a .png, .jpg or .svg under the resource store), shared per path; nullptr
    // (with a warning) when missing or unreadable.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    // `rect` in the texture's native pixels (top-left origin); pivot 0..1 of the rect. nullptr without a
    // texture.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vec2 pivot = {0.5f, 0.5f});
    // The whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> Create(TexturePtr texture);

    const TexturePtr& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    // Native size in pixels.
    Vec2 size() const { return {rect_.width, rect_.height}; }
    // The resource path it was loaded from; empty for sprites made in code.
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }

private:
    friend struct engine::AssetTraits<Sprite>;
    TexturePtr texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    std::string path_;
    std::string name_;
};
using SpritePtr = std::shared_ptr<Sprite>;

// What a graphic needs to draw itself: its screen placement and the alpha of the groups above it.
struct DrawContext {
    Vec2 centerPx;  // screen pixels of the rectangle's centre
    Vec2 sizePx;    // rectangle size in screen pixels (scale included)
    float rotationDegCCW = 0;
    float alpha = 1;  // canvas groups
    Rect screenRect;  // axis-aligned bounds in screen pixels
    float pixelsPerUnit = 1;
};

// Base of everything the UI draws and hits. The pointer hits a graphic inside its rectangle when
// `raycastTarget` is set, even when it is transparent.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The canvas it is drawn on (the nearest one above), or nullptr.
    Canvas* canvas() const;

    // Whether the screen point hits this graphic (rectangle, rotation and scale included).
    virtual bool Raycast(Vec2 screenPoint);
    // Where the rectangle is on screen now (after bringing the layout above it up to date).
    DrawContext Placement(float groupAlpha = 1);
    // Engine: draws the graphic at its place; called in drawing order with clipping set.
    virtual void Render(const DrawContext& ctx) = 0;

    // A colour multiplied in when drawn, owned by a button or toggle that uses this graphic for its state.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }
    // An extra alpha multiplied in when drawn (a toggle's check mark shows and hides this way).
    float crossFadeAlpha() const { return crossFadeAlpha_; }
    void SetCrossFadeAlpha(float a) { crossFadeAlpha_ = a; }
    // The colour that is drawn: colour x state tint, alpha x fade x `groupAlpha`.
    Color DrawColor(float groupAlpha) const;

protected:
    template <class T>
    static void DescribeGraphic(Fields<T>& f) {
        f.template Add<Color>("color", &T::color).template Add<bool>("raycastTarget", &T::raycastTarget);
    }

private:
    Color stateTint_ = Color::White();
    float crossFadeAlpha_ = 1;
};

// A picture stretched over the rectangle, or a plain colour block without one. Filled images show only
// `fillAmount` of the picture (a bar or a radial timer).
class Image final : public Graphic {
public:
    static void Describe(Fields<Image>& f);

    SpritePtr sprite;
    ImageType type = ImageType::Simple;  // "imageType" in files ("type" names the component there)
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool preserveAspect = false;

    void SetFillAmount(float amount);
    // Loads the sprite from the resource store (a missing one leaves no sprite, with a warning).
    void SetSprite(const std::string& path);
    // Sets the rectangle's size to the sprite's native size in pixels (as canvas units).
    void SetNativeSize();

    void Render(const DrawContext& ctx) override;
};

}  // namespace engine::ui

namespace engine {
// A sprite field is a resource path, or null for none.
template <>
struct FieldCodec<ui::SpritePtr> {
    static void Read(const Json& j, ui::SpritePtr& out, LoadContext& ctx);
};
template <>
struct AssetTraits<ui::Sprite> {
    static const std::vector<std::string>& Extensions();
    static std::shared_ptr<ui::Sprite> LoadFile(const std::string& file, const std::string& resourcePath);
};
}  // namespace engine
