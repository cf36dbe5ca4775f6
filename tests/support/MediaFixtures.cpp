/*
 * Supplies media tests with scratch folders, whole-file reads and writes, and sound clips
 * synthesised in memory. Both clip makers draw on the same 440 Hz tone: one writes a WAV header
 * and samples by hand, the other feeds blocks through libvorbis and gathers the Ogg pages. They
 * return bytes, which a test can decode directly or store with WriteFileBytes. File and encoder
 * setup failures are thrown as exceptions.
 */
#include "support/MediaFixtures.h"

#include <vorbis/vorbisenc.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <unistd.h>
#include "engine/core/Gcc12StringWarnings.h"

namespace testsupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The process id separates test programs running side by side; the counter separates folders
    // made within one clock tick.
    path_ =
        std::filesystem::temp_directory_path() / ("penroad-test-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, remove_all reports failure without throwing, which in a destructor would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file throws, so it can't pass for an empty one, which gives an empty vector.
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteFileText(const std::string& path, const std::string& text) {
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void UseDummySdlDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

namespace {
// Low byte first, as WAV requires: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Depends only on the absolute sample index, so blocks made separately join without a click. The
// peak is 0.3 of full scale.
float Tone(int i, int rate) {
    return 0.3f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / rate);
}
}  // namespace

PENROAD_GCC12_STRING_WARNINGS_OFF
std::vector<uint8_t> MakeWav(float seconds, int rate, int channels) {
    // Part frames are cut off. Half a second of mono at 22050 Hz is 11025 frames, or 22050 data
    // bytes.
    auto frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header make 36.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, static_cast<uint32_t>(rate * channels * 2));
    Put16(b, static_cast<uint32_t>(channels * 2));
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        auto s = static_cast<int16_t>(Tone(static_cast<int>(i), rate) * 32767.0f);
        // Channels are interleaved and all carry the same sample.
        for (int c = 0; c < channels; ++c)
            Put16(b, static_cast<uint16_t>(s));
    }
    return b;
}
PENROAD_GCC12_STRING_WARNINGS_ON

std::vector<uint8_t> MakeOggVorbis(float seconds, int rate, int channels) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis encoder setup failed");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number keeps it the same from run to run.
    ogg_stream_init(&os, 1234);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // The page points into memory owned by the stream, so its bytes are copied out before the next
    // libogg call.
    auto emit = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    // Flushing closes the header pages here, because Vorbis audio must start on a fresh page.
    while (ogg_stream_flush(&os, &page) != 0)
        emit(page);

    int frames = static_cast<int>(seconds * static_cast<float>(rate));
    int done = 0;
    bool eos = false;
    // The loop ends at the page marked as last, not when the input runs out, since the encoder
    // holds audio back. The guard bounds it if that page never comes.
    for (int guard = 0; !eos && guard < 100000; ++guard) {
        // For 11025 frames this gives ten blocks of 1024, one of 785, then 0.
        int n = std::min(1024, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = Tone(done + i, rate);
            vorbis_analysis_wrote(&vd, n);
            done += n;
        } else {
            // Writing zero samples tells the encoder that the input is over, so it can finish the
            // last packets.
            vorbis_analysis_wrote(&vd, 0);
        }
        // A submission may complete no block or several, so all that are ready are drained.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    emit(page);
                    if (ogg_page_eos(&page) != 0) eos = true;
                }
            }
        }
        // Once the input is over, partly filled pages are forced out too.
        if (n <= 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) {
                emit(page);
                if (ogg_page_eos(&page) != 0) eos = true;
            }
        }
    }
    // Torn down in reverse: the encoder state refers to the info struct, which is therefore
    // cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace testsupport
