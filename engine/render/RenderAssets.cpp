/*
 * Turns resource paths into loaded pictures, for code and for component fields alike. Both routes
 * strip a known picture extension first, so the resource store sees one name per picture; they
 * differ in that the field reader throws where the direct call returns the store's result.
 */
#include "engine/render/RenderAssets.h"

namespace engine {

const std::vector<std::string>& AssetTraits<Texture>::Extensions() {
    static const std::vector<std::string> ext{".svg", ".png", ".jpg", ".jpeg"};
    return ext;
}

std::shared_ptr<Texture> AssetTraits<Texture>::LoadFile(const std::string& file, const std::string&) {
    return Texture::LoadFile(file);
}

std::string StripAssetExtension(const std::string& path, const std::vector<std::string>& extensions) {
    for (const auto& ext : extensions) {
        // The size test leaves a path that is nothing but an extension whole: ".png" stays ".png".
        if (ext.empty() || path.size() <= ext.size()) continue;
        if (path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
            return path.substr(0, path.size() - ext.size());
    }
    return path;
}

TexturePtr LoadSprite(const std::string& path) {
    return Resources::Load<Texture>(StripAssetExtension(path, AssetTraits<Texture>::Extensions()));
}

void FieldCodec<std::shared_ptr<Texture>>::Read(const Json& j, std::shared_ptr<Texture>& out, LoadContext&) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) throw FieldError("expected the resource path of a picture");
    std::string path = j.get<std::string>();
    std::string resource = StripAssetExtension(path, AssetTraits<Texture>::Extensions());
    // Checked ahead of the load so a missing picture and an unreadable one give different errors.
    if (!Resources::Exists(resource, AssetTraits<Texture>::Extensions()))
        throw FieldError("no picture at '" + path + "'");
    out = Resources::Load<Texture>(resource);
    if (!out) throw FieldError("the picture at '" + path + "' cannot be read");
}

}  // namespace engine
