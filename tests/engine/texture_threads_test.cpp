/*
 * Checks textures used away from the main thread: decoding on several workers at once, and
 * dropping the last reference to an uploaded texture on a worker. In the second case the device
 * texture is not freed by the worker but queued on MainThread, so the test must drain that queue
 * while the device still exists.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "support/MediaFixtures.h"

using namespace engine;

namespace {

// The file name contains the width, so calls with different widths can share one directory.
std::vector<uint8_t> PngOf(int w, int h, const testsupport::TempDir& dir) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 200);
    auto t = Texture::FromRgba(w, h, px, "src");
    std::string path = dir.File("src-" + std::to_string(w) + ".png");
    EXPECT_TRUE(t->SavePng(path));
    return testsupport::ReadFileBytes(path);
}

TEST(TextureThreads, DownloadedBytesDecodeOnWorkerThreadsAtOnce) {
    testsupport::TempDir dir;
    std::vector<std::vector<uint8_t>> sources;
    for (int i = 1; i <= 4; ++i)
        sources.push_back(PngOf(10 * i, 5 * i, dir));
    std::atomic<int> good{0}, wrong{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        // The loop variable t is captured by value because it changes while workers start. The
        // rest is captured by reference, which works because the threads are joined before those
        // locals go away.
        workers.emplace_back([&, t] {
            for (int k = 0; k < 10; ++k) {
                // Workers start at different sources and move round: worker 1 at k = 2 takes index
                // 3, the 40 x 20 picture.
                auto& bytes = sources[static_cast<size_t>((t + k) % 4)];
                int expectW = 10 * ((t + k) % 4 + 1);
                auto tex = Texture::Decode(bytes, "worker");
                if (tex && tex->Width() == expectW && tex->Height() == expectW / 2)
                    ++good;
                else
                    ++wrong;
                // Broken bytes on the side must not disturb the others.
                std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
                if (Texture::Decode(cut, "worker-cut") != nullptr) ++wrong;
            }
        });
    }
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(good.load(), 40);
    EXPECT_EQ(wrong.load(), 0);
}

TEST(TextureThreads, ALastReferenceDroppedOnAWorkerFreesTheDeviceTextureOnTheMainThread) {
    testsupport::UseDummySdlDrivers();
    MainThread::BindToCurrentThread();
    // Drops work queued earlier, so the pending count below belongs to this test.
    MainThread::Clear();
    ASSERT_TRUE(RenderDevice::Init(RenderMode::Offscreen, 32, 32, "t"));
    auto tex = Texture::FromRgba(4, 4, std::vector<uint8_t>(64, 255), "shared");
    RenderDevice::BeginFrame(Color::Black());
    RenderDevice::DrawTexture(*tex, std::nullopt, {16, 16}, {8, 8});  // uploads
    RenderDevice::EndFrame();
    // Moving the pointer into the thread leaves no reference here, so the reset on the worker
    // releases the last one.
    std::thread worker([t = std::move(tex)]() mutable { t.reset(); });
    worker.join();
    EXPECT_EQ(MainThread::Pending(), 1u);  // the device texture waits for the main thread
    MainThread::Drain();
    EXPECT_EQ(MainThread::Pending(), 0u);
    RenderDevice::Shutdown();
}

}  // namespace
