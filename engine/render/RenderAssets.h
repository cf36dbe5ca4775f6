#pragma once
// Pictures in the resource store and as component fields.
//
//   auto car = engine::Resources::Load<engine::Texture>("sprites/cars/Car0");  // .svg, .png, .jpg or .jpeg
//   { "type": "SpriteRenderer", "sprite": "sprites/cars/Car0" }                  // the same, from a template
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/Fields.h"

namespace engine {

template <>
struct AssetTraits<Texture> {
    static const std::vector<std::string>& Extensions();
    static std::shared_ptr<Texture> LoadFile(const std::string& file, const std::string& resourcePath);
};

// A resource path with a picture's own extension ("sprites/ground.svg") names the same resource as the path
// without it.
std::string StripAssetExtension(const std::string& path, const std::vector<std::string>& extensions);

// The picture at a resource path (extension optional); nullptr (logged) when missing or unreadable.
TexturePtr LoadSprite(const std::string& path);

// A picture field reads a resource path; null clears it. A path with no readable picture fails the load,
// naming the path.
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static void Read(const Json& j, std::shared_ptr<Texture>& out, LoadContext& ctx);
};

}  // namespace engine
