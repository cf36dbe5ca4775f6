/*
 * Loads WAV and OGG sounds, plays them as one-shots through SDL_mixer, and records each request
 * even when there is no output. A clip takes its length, rate and channels from the file's own
 * headers, so they are known without a device, and keeps the raw bytes so that a mixer chunk can
 * be decoded later. Opening and closing the output both change a generation number, which a clip
 * compares with that of its chunk to know when to decode again. The shared state has no lock, so
 * these functions must not run on several threads at once.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// 64 MiB, which also keeps a clip's size within the int that SDL_RWFromConstMem takes.
constexpr size_t kMaxClipBytes = 64u << 20;

struct AudioState {
    bool open = false;  // the mixer holds a real device
    bool paused = false;
    // Changes on closing as well as opening: 1 after the first open, 2 after the close, 3 after
    // the next open. A chunk from an earlier output can therefore not match.
    uint64_t generation = 0;
    uint64_t generationCounter = 0;
    std::deque<Audio::PlayRecord> played;
};

AudioState& State() {
    static AudioState* state =
        new AudioState();  // never freed: clips may be released during static destruction
    return *state;
}

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of p
// matters. The bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint32_t Le16(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8);
}
uint64_t Le64(const uint8_t* p) {
    return uint64_t{Le32(p)} | (uint64_t{Le32(p + 4)} << 32);
}

struct Header {
    int frequency = 0;
    int channels = 0;
    float length = 0;
};

// Walks the RIFF chunks, each a four-byte tag and a four-byte size before its body, until it
// reaches the samples. The format must come first, because the length is the sample bytes divided
// by the byte rate.
bool ParseWav(std::span<const uint8_t> b, Header& h, std::string& why) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        why = "not a RIFF/WAVE file";
        return false;
    }
    size_t pos = 12;
    uint32_t byteRate = 0;
    bool haveFmt = false;
    while (pos + 8 <= b.size()) {
        const uint8_t* c = b.data() + pos;
        // Held in 64 bits so that adding the padding byte below cannot wrap.
        uint64_t size = Le32(c + 4);
        size_t body = pos + 8;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > b.size()) break;
            h.channels = static_cast<int>(Le16(b.data() + body + 2));
            // The mask keeps the int from turning negative; a rate of 0 is refused at the data
            // chunk.
            h.frequency = static_cast<int>(Le32(b.data() + body + 4) & 0x7FFFFFFF);
            byteRate = Le32(b.data() + body + 8);
            haveFmt = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (!haveFmt || h.channels <= 0 || h.frequency <= 0 || byteRate == 0) {
                why = "no usable format before the samples";
                return false;
            }
            // The declared size can exceed what the file holds, so the smaller one counts. With
            // 352800 bytes at 176400 bytes per second the length is 2 seconds.
            uint64_t available = b.size() - body;
            h.length = static_cast<float>(static_cast<double>(std::min(size, available)) / byteRate);
            return true;
        }
        // Chunks are padded to an even size, so a body of 5 bytes advances by 6. The step is
        // capped at the buffer size, so an overlong chunk simply ends the loop.
        pos = body + static_cast<size_t>(std::min<uint64_t>(size + (size & 1), b.size()));
    }
    why = "no sample data";
    return false;
}

bool ParseOgg(std::span<const uint8_t> b, Header& h, std::string& why) {
    if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0 || b[4] != 0) {
        why = "not an Ogg stream";
        return false;
    }
    // The page header is 27 bytes, followed by a segment table whose length is in byte 26. With
    // one segment the first packet starts at 28.
    size_t packet = 27 + size_t{b[26]};
    double rate = 0;
    uint64_t preSkip = 0;
    if (packet + 16 <= b.size() && std::memcmp(b.data() + packet, "\x01vorbis", 7) == 0) {
        h.channels = b[packet + 11];
        h.frequency = static_cast<int>(Le32(b.data() + packet + 12) & 0x7FFFFFFF);
        rate = h.frequency;
    } else if (packet + 12 <= b.size() && std::memcmp(b.data() + packet, "OpusHead", 8) == 0) {
        h.channels = b[packet + 9];
        preSkip = Le16(b.data() + packet + 10);
        // Opus counts granules at 48 kHz whatever the source rate, and the pre-skip samples are
        // not part of the sound. A granule of 96312 with a pre-skip of 312 gives 2 seconds.
        h.frequency = 48000;
        rate = 48000;
    } else {
        why = "Ogg stream is neither Vorbis nor Opus";
        return false;
    }
    if (h.channels <= 0 || rate <= 0) {
        why = "bad Ogg stream header";
        return false;
    }
    // The last page's granule position counts the stream's samples.
    for (size_t i = b.size() >= 27 ? b.size() - 27 : 0; i > 0; --i) {
        // Scans backwards from the last place where a whole page header fits, so the granule read
        // stays inside the buffer. If no later page than the first matches, the length stays 0.
        if (b[i] == 'O' && std::memcmp(b.data() + i, "OggS", 4) == 0 && b[i + 4] == 0) {
            uint64_t granule = Le64(b.data() + i + 6);
            // All bits set means that no packet ends on this page, so an earlier page has to
            // supply the count.
            if (granule == ~uint64_t{0}) continue;
            h.length =
                static_cast<float>(static_cast<double>(granule > preSkip ? granule - preSkip : 0) / rate);
            break;
        }
    }
    return true;
}

void DestroyChunk(Mix_Chunk* chunk) {
    // Safe with the mixer open (it stops every channel still playing the chunk) and after it closed.
    if (chunk != nullptr) Mix_FreeChunk(chunk);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, const std::string& name) {
    std::string clipName = name.empty() ? std::filesystem::path(path).stem().string() : name;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Error("Audio: cannot open sound " + path);
        return nullptr;
    }
    // The stream was opened at its end, so the position is the file size; the seek below goes back
    // before reading.
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > kMaxClipBytes) {
        Log::Error("Audio: sound file too large: " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        Log::Error("Audio: cannot read sound " + path);
        return nullptr;
    }
    return Decode(bytes, clipName);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, const std::string& name) {
    Header h;
    std::string why;
    bool ok = false;
    // The leading bytes choose the parser, not the file name, so a misnamed sound still loads.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        ok = ParseWav(bytes, h, why);
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        ok = ParseOgg(bytes, h, why);
    } else {
        why = "not a WAV or OGG sound";
    }
    if (!ok || bytes.size() > kMaxClipBytes) {
        Log::Error("Audio: bad sound " + name + ": " + (ok ? "too large" : why));
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name;
    // The clip keeps its own copy because Chunk decodes from it later, when the caller's buffer
    // may be gone.
    clip->bytes_.assign(bytes.begin(), bytes.end());
    clip->length_ = std::isfinite(h.length) ? h.length : 0;
    clip->frequency_ = h.frequency;
    clip->channels_ = h.channels;
    // With real output, decode now so a broken file is reported at load rather than at the first play.
    if (State().open && clip->Chunk() == nullptr) return nullptr;
    return clip;
}

AudioClip::~AudioClip() {
    DestroyChunk(chunk_);
}

// Returns the chunk for the current output, decoding on first use and again after the output was
// reopened. Null when there is no output or decoding failed.
Mix_Chunk* AudioClip::Chunk() const {
    auto& s = State();
    if (!s.open) return nullptr;
    if (chunk_ != nullptr && chunkGeneration_ == s.generation) return chunk_;
    if (chunk_ != nullptr) {  // decoded for an earlier output, maybe in another sample format
        DestroyChunk(chunk_);
        chunk_ = nullptr;
    }
    // A failure is remembered for this output, so a broken sound is decoded and logged once, not
    // at every play.
    if (decodeFailed_ && chunkGeneration_ == s.generation) return nullptr;
    chunkGeneration_ = s.generation;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    // The 1 makes SDL_mixer close rw, whether or not the load succeeds.
    chunk_ = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    decodeFailed_ = chunk_ == nullptr;
    if (decodeFailed_) Log::Error("Audio: cannot decode sound " + name_ + ": " + Mix_GetError());
    return chunk_;
}

// False means that real output was asked for and could not be had. The state is then the same as
// in a silent run, so the other functions still work and plays are still recorded.
bool Audio::Init(bool silent) {
    auto& s = State();
    Shutdown();
    s.played.clear();
    s.paused = false;
    if (silent) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Audio: no audio device, playing silently: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("Audio: cannot open the output, playing silently: ") + Mix_GetError());
        // Balances the SDL_InitSubSystem above, since Shutdown returns early while open is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    // SDL_mixer marks a paused channel with the tick count of the pause, so a pause at tick 0 (the first
    // millisecond after SDL starts) would not hold: let the clock pass 0 before anything can pause.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    s.open = true;
    s.generation = ++s.generationCounter;
    return true;
}

// Undoes Init in reverse order and does nothing without an output. Chunks are not freed here: each
// clip owns its own and drops it at the next decode or in its destructor.
void Audio::Shutdown() {
    auto& s = State();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    s.generation = ++s.generationCounter;
}

bool Audio::IsSilent() {
    return !State().open;
}

uint64_t Audio::Generation() {
    return State().generation;
}

void Audio::PlayOneShot(const AudioClip& clip, float volume) {
    auto& s = State();
    // NaN would pass through clamp unchanged, so a volume that is not finite counts as 0.
    float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // Recorded before the early returns, so silent runs, zero volume and undecodable clips leave a
    // record too.
    s.played.push_back({clip.Name(), v, Time::time()});
    while (s.played.size() > kMaxRecords)
        s.played.pop_front();
    if (!s.open || v <= 0) return;
    Mix_Chunk* chunk = clip.Chunk();
    if (chunk == nullptr) return;
    int channel = -1;
    for (int i = 0; i < kChannels; ++i) {
        if (Mix_Playing(i) == 0) {
            channel = i;
            break;
        }
    }
    if (channel < 0) {
        // With all channels busy, the one playing longest gives way. Mix_GroupOldest returns -1
        // when it finds none, and max turns that into channel 0.
        channel = std::max(0, Mix_GroupOldest(-1));
        Mix_HaltChannel(channel);
    }
    // Volume first, so no sample of the new play goes out at the channel's previous volume.
    Mix_Volume(channel, std::clamp(SafeRoundToInt(v * MIX_MAX_VOLUME), 0, MIX_MAX_VOLUME));
    // The 0 means no repeats. A sound started during a pause is paused at once, so it is heard
    // after the resume.
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        Log::Warning("Audio: cannot play " + clip.Name() + ": " + Mix_GetError());
    else if (s.paused)
        Mix_Pause(channel);
}

void Audio::SetPaused(bool paused) {
    auto& s = State();
    // Kept even without an output, so IsPaused answers the same in silent runs; Init clears it.
    s.paused = paused;
    if (!s.open) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool Audio::IsPaused() {
    return State().paused;
}

int Audio::PlayingCount() {
    // Mix_Playing also counts paused channels, so a pause does not lower the number.
    return State().open ? Mix_Playing(-1) : 0;
}

std::vector<Audio::PlayRecord> Audio::Played() {
    auto& s = State();
    return {s.played.begin(), s.played.end()};
}

void Audio::ClearPlayed() {
    State().played.clear();
}

}  // namespace engine
