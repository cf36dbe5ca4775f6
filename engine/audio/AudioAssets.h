#pragma once
// Sound clips in the resource store and as component fields.
//
//   auto coin = engine::Resources::Load<engine::AudioClip>("Music/Coin");   // .wav or .ogg
//   { "type": "AudioSource", "clip": "Music/Coin" }                        // the same, from a template
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/Fields.h"

namespace engine {

template <>
struct AssetTraits<AudioClip> {
    static const std::vector<std::string>& Extensions();
    // The clip's name is the file name without folder and extension ("Coin").
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file, const std::string& resourcePath);
};

// The clip at a resource path (extension optional); nullptr (logged) when missing or unreadable.
AudioClipPtr LoadClip(const std::string& path);

// A clip field reads a resource path; null clears it. A path with no readable clip fails the load, naming
// the path.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void Read(const Json& j, std::shared_ptr<AudioClip>& out, LoadContext& ctx);
};

}  // namespace engine
