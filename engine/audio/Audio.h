#pragma once
// Short sound clips played once, overlapping, at a volume. With a silent output (headless runs, tests)
// nothing is heard, but every play is recorded with its volume and the game time; real output records the
// same way. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    // A WAV or OGG file; `name` defaults to the file name without folder and extension. The header is checked
    // (and gives the length) in every mode; the samples are decoded only when real output is open.
    // Failure (missing file, other format, corrupt header or samples): nullptr and an error line.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, const std::string& name = "");
    static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, const std::string& name);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    // Seconds, from the header; 0 when the header does not say.
    float Length() const { return length_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }

    // Audio only: the decoded samples for the open output (decoded on first use); nullptr when silent.
    Mix_Chunk* Chunk() const;

private:
    AudioClip() = default;
    std::string name_;
    std::vector<uint8_t> bytes_;
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable uint64_t chunkGeneration_ = 0;
    mutable bool decodeFailed_ = false;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

class Audio {
public:
    static constexpr int kChannels = 16;
    static constexpr size_t kMaxRecords = 4096;  // oldest records are dropped past this

    struct PlayRecord {
        std::string clip;
        float volume = 0;
        float time = 0;  // scaled game time of the play
    };

    // Silent: no device is opened. Real output that cannot open falls back to silent: false and an error
    // line.
    static bool Init(bool silent);
    static void Shutdown();
    static bool IsSilent();

    // Plays the clip once from the start, over whatever is playing; `volume` is clamped to 0..1 (NaN gives
    // 0). When every channel is busy the oldest play is cut.
    static void PlayOneShot(const AudioClip& clip, float volume);
    // Plays that are sounding now, paused ones included (always 0 when silent).
    static int PlayingCount();

    // Pauses every play, and plays started while paused, until resumed (the ads' pause of the game's sound).
    // An output opened again starts unpaused.
    static void SetPaused(bool paused);
    static bool IsPaused();

    static std::vector<PlayRecord> Played();
    static void ClearPlayed();

    // Audio clips only: changes whenever the output is opened or closed.
    static uint64_t Generation();
};

}  // namespace engine
