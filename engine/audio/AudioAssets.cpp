/*
 * Turns a resource path or a JSON value into a shared clip. Both routes strip a known extension
 * and ask Resources for the rest, while the traits supply the extension list and the file loader.
 */
#include "engine/audio/AudioAssets.h"

namespace engine {
namespace {
// The match is case-sensitive: "Music/Coin.wav" gives "Music/Coin", while "Coin.WAV" and a bare
// ".wav" come back unchanged.
std::string StripExtension(const std::string& path) {
    for (const auto& ext : AssetTraits<AudioClip>::Extensions())
        if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
            return path.substr(0, path.size() - ext.size());
    return path;
}
}  // namespace

const std::vector<std::string>& AssetTraits<AudioClip>::Extensions() {
    static const std::vector<std::string> ext{".wav", ".ogg"};
    return ext;
}

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::LoadFile(const std::string& file, const std::string&) {
    return AudioClip::LoadFile(file);
}

AudioClipPtr LoadClip(const std::string& path) {
    return Resources::Load<AudioClip>(StripExtension(path));
}

void FieldCodec<std::shared_ptr<AudioClip>>::Read(const Json& j, std::shared_ptr<AudioClip>& out,
                                                  LoadContext&) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) throw FieldError("expected the resource path of a sound clip");
    std::string path = j.get<std::string>();
    std::string resource = StripExtension(path);
    // Tested before loading so that a missing clip and an unreadable one give different errors.
    if (!Resources::Exists(resource, AssetTraits<AudioClip>::Extensions()))
        throw FieldError("no sound clip at '" + path + "'");
    // Assigned before the test, so an unreadable clip leaves `out` null; the earlier throws leave
    // it untouched.
    out = Resources::Load<AudioClip>(resource);
    if (!out) throw FieldError("the sound clip at '" + path + "' cannot be read");
}

}  // namespace engine
