#pragma once
// Helpers for tests of pictures, text and sound: a temp folder, files, and real WAV/OGG clips made on the
// spot.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system temp folder, removed with everything in it when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteFileText(const std::string& path, const std::string& text);

// Sets SDL_VIDEODRIVER and SDL_AUDIODRIVER to "dummy" unless they are set already.
void UseDummySdlDrivers();

// 16-bit PCM sine tone.
std::vector<uint8_t> MakeWav(float seconds, int rate = 22050, int channels = 1);
// Ogg Vorbis sine tone, encoded with libvorbisenc.
std::vector<uint8_t> MakeOggVorbis(float seconds, int rate = 22050, int channels = 1);

}  // namespace testsupport
