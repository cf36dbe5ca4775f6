/*
 * Turns UI rectangles into draw calls on the render device and makes the sprites they show.
 * Placement measures a graphic's RectTransform in screen pixels, and Image::Render combines that
 * context with DrawColor to issue at most one fill, texture or partial-fill call. Sprites are
 * shared pointers, made from a texture in hand or loaded by path through Resources, with the
 * AssetTraits functions at the end supplying the extensions and the file loader. A null sprite is
 * a normal state: Render then draws a plain colour block.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Plain colour blocks that turn or fill are drawn with this; large enough that a clipped draw never maps to
// less than a source pixel.
const TexturePtr& WhiteTexture() {
    // Never freed: its device texture must not be released after the renderer is gone at exit.
    static TexturePtr* white = [] {
        // Every byte is 255, so each texel is opaque white and the draw colour alone decides what
        // is seen.
        constexpr int kSide = 64;
        std::vector<uint8_t> px(kSide * kSide * 4, 255);
        return new TexturePtr(Texture::FromRgba(kSide, kSide, px, "ui-white"));
    }();
    return *white;
}

}  // namespace

SpritePtr Sprite::Load(const std::string& path) {
    return Resources::Load<Sprite>(path);
}

SpritePtr Sprite::Create(TexturePtr texture, Rect rect, Vec2 pivot) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    // The name must be read before the next line moves `texture` away.
    s->name_ = texture->Name();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    return s;
}

SpritePtr Sprite::Create(TexturePtr texture) {
    if (!texture) return nullptr;
    Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), whole, {0.5f, 0.5f});
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

bool Graphic::Raycast(Vec2 screenPoint) {
    RectTransform* rt = rectTransform();
    return rt != nullptr && rt->ContainsScreenPoint(screenPoint);
}

// Size comes from edge lengths, so turning the rectangle leaves it alone, while screenRect grows
// around the turned corners: 100 x 50 turned by 90 degrees keeps sizePx (100, 50) but gets a
// screenRect 50 wide and 100 high. The lengths are world units used as pixels, so the two must
// match in scale.
DrawContext Graphic::Placement(float groupAlpha) {
    DrawContext ctx;
    ctx.alpha = groupAlpha;
    RectTransform* rt = rectTransform();
    if (rt == nullptr) return ctx;
    auto c = rt->GetWorldCorners();  // lower-left, upper-left, upper-right, lower-right; y up
    Vec2 s0 = WorldToScreen(c[0]), s2 = WorldToScreen(c[2]);
    ctx.centerPx = (s0 + s2) * 0.5f;
    ctx.sizePx = {Vec2::Distance(c[3], c[0]), Vec2::Distance(c[1], c[0])};
    // The bottom edge gives the angle; with y up, an edge of (0, 5) is 90 degrees
    // counter-clockwise. A zero-length edge has no direction and counts as unrotated.
    Vec2 along = c[3] - c[0];
    ctx.rotationDegCCW = along.SqrLength() > 0 ? std::atan2(along.y, along.x) * kRad2Deg : 0.0f;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Vec2 w : c) {
        Vec2 p = WorldToScreen(w);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    ctx.screenRect = {minX, minY, maxX - minX, maxY - minY};
    float ppu = std::fabs(transform().lossyScale().y);
    ctx.pixelsPerUnit = std::isfinite(ppu) ? ppu : 0.0f;
    return ctx;
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
            color.a * stateTint_.a * crossFadeAlpha_ * groupAlpha};
}

void Image::Describe(Fields<Image>& f) {
    DescribeGraphic(f);
    f.Add("sprite", &Image::sprite)
        .Add("imageType", &Image::type)
        .Add("fillMethod", &Image::fillMethod)
        .Add("fillAmount", &Image::fillAmount)
        .Add("fillClockwise", &Image::fillClockwise)
        .Add("fillOrigin", &Image::fillOrigin)
        .Add("preserveAspect", &Image::preserveAspect);
}

void Image::SetFillAmount(float amount) {
    // NaN and both infinities become 0, since std::clamp would let NaN through.
    fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::SetSprite(const std::string& path) {
    sprite = Sprite::Load(path);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || !sprite) return;
    // The anchors are brought together first so that the size delta is the whole size and not an
    // addition to the span between them.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite->size());
}

void Image::Render(const DrawContext& ctx) {
    Color c = DrawColor(ctx.alpha);
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(c.a > 0) || !(ctx.sizePx.x > 0) || !(ctx.sizePx.y > 0)) return;
    const bool textured = sprite && sprite->texture();
    // Only an upright, unfilled block can take this path, because FillRect gets no angle or fill;
    // the others draw the white texture instead.
    if (!textured && type != ImageType::Filled && ctx.rotationDegCCW == 0) {
        RenderDevice::FillRect({ctx.centerPx.x - ctx.sizePx.x / 2, ctx.centerPx.y - ctx.sizePx.y / 2,
                                ctx.sizePx.x, ctx.sizePx.y},
                               c);
        return;
    }
    const TexturePtr& tex = textured ? sprite->texture() : WhiteTexture();
    if (!tex) return;
    std::optional<Rect> src;
    if (textured) src = sprite->rect();
    Vec2 size = ctx.sizePx;
    if (preserveAspect && textured && sprite->size().x > 0 && sprite->size().y > 0) {
        // The smaller ratio keeps the picture inside: a 50 x 50 sprite in 200 x 100 gives min(4,
        // 2) = 2, so 100 x 100 around the same centre.
        float k = std::min(size.x / sprite->size().x, size.y / sprite->size().y);
        size = sprite->size() * k;
    }
    if (type == ImageType::Filled) {
        ImageFill fill;
        fill.method = fillMethod;
        // Clamped again because fillAmount is public and can be set without SetFillAmount.
        fill.amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
        fill.origin = fillOrigin;
        fill.clockwise = fillClockwise;
        RenderDevice::DrawTextureFilled(*tex, src, ctx.centerPx, size, ctx.rotationDegCCW, c, false, false,
                                        fill);
    } else {
        RenderDevice::DrawTexture(*tex, src, ctx.centerPx, size, ctx.rotationDegCCW, c);
    }
}

}  // namespace engine::ui

namespace engine {

void FieldCodec<ui::SpritePtr>::Read(const Json& j, ui::SpritePtr& out, LoadContext&) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) throw FieldError("expected a picture's resource path");
    // A missing picture is logged by the resource store and leaves the image without one.
    out = ui::Sprite::Load(j.get<std::string>());
}

const std::vector<std::string>& AssetTraits<ui::Sprite>::Extensions() {
    static const std::vector<std::string> ext = {".png", ".jpg", ".jpeg", ".svg"};
    return ext;
}

std::shared_ptr<ui::Sprite> AssetTraits<ui::Sprite>::LoadFile(const std::string& file,
                                                              const std::string& resourcePath) {
    auto sprite = ui::Sprite::Create(Texture::LoadFile(file));
    if (!sprite) return nullptr;
    // The store's path names the sprite, so code can tell which picture an image shows.
    sprite->path_ = resourcePath;
    auto slash = resourcePath.find_last_of('/');
    // "icons/star" is named "star"; a path without a slash is the whole name. This replaces the
    // name Create took from the texture.
    sprite->name_ = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    return sprite;
}

}  // namespace engine
