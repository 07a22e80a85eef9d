#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/headless/NullRenderer.hpp"
#include "platform/render/RasterWorker.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/render/SvgRasterizer.hpp"
#include "platform/render/Texture.hpp"
#include "render/RenderTestSupport.hpp"

namespace kolva::testing {
namespace {

/// Pixels that say which size they were made at: the top-left texel holds
/// the width and height; the top half opaque, the bottom half empty.
class SizeStampRasterizer final : public SvgRasterizer {
 public:
  bool Rasterise(std::string_view /*svg*/, int width, int height, std::vector<std::uint32_t>& argb, int& outWidth,
                 int& outHeight) const override {
    ++calls;
    outWidth = width;
    outHeight = height;
    argb.assign(static_cast<std::size_t>(width) * height, 0u);
    for (int y = 0; y < height / 2; ++y) {
      for (int x = 0; x < width; ++x) {
        argb[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | static_cast<std::uint32_t>(x + y);
      }
    }
    argb[0] = 0xFF000000u | static_cast<std::uint32_t>(width << 8 | height);
    return true;
  }
  mutable std::atomic<int> calls{0};
};

const char* const SVG = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"/>";

// Threaded or not, a picture made ahead is the one made on demand, and
// taking it waits for (or does) the work: what is drawn never depends on
// timing.
TEST(RasterWorkerTest, EveryPathGivesTheSamePixels) {
  const SizeStampRasterizer rasterizer;
  const Sprite sprite("stamp", "<stamp>", SVG, 40, 20);
  RasterPixels direct;
  RasterWorker::Rasterise(rasterizer, sprite, 40, 20, direct);
  ASSERT_EQ(direct.argb.size(), 800u);
  EXPECT_EQ(direct.coverage.GetBandTop(), 0);
  EXPECT_EQ(direct.coverage.GetBandBottom(), 10);
  for (const bool threaded : {true, false}) {
    SCOPED_TRACE(threaded);
    RasterWorker worker(rasterizer, threaded);
    EXPECT_EQ(worker.IsThreaded(), threaded && RasterWorker::HAS_THREADS);
    worker.Submit(sprite, 40, 20);
    worker.Submit(sprite, 40, 20);  // a repeat is ignored
    worker.Submit(sprite, 8, 4);
    EXPECT_TRUE(worker.IsPending(sprite, 40, 20));
    RasterPixels taken;
    ASSERT_TRUE(worker.Take(sprite, 40, 20, taken));
    EXPECT_EQ(taken.argb, direct.argb);
    EXPECT_EQ(taken.coverage.GetPieces(), direct.coverage.GetPieces());
    EXPECT_FALSE(worker.Take(sprite, 40, 20, taken));  // taken once
    // The other one finishes in its own time, on the thread or a job per call.
    while (!worker.IsThreaded() && worker.RunQueued()) {
    }
    RasterPixels small;
    ASSERT_TRUE(worker.Take(sprite, 8, 4, small));
    EXPECT_EQ(small.argb[0] & 0xFFFFu, static_cast<std::uint32_t>(8 << 8 | 4));
    EXPECT_EQ(worker.GetPendingCount(), 0u);
  }
}

TEST(RasterWorkerTest, ClearDropsWhatWasQueued) {
  const SizeStampRasterizer rasterizer;
  const Sprite sprite("stamp", "<stamp>", SVG, 40, 20);
  RasterWorker worker(rasterizer, false);
  worker.Submit(sprite, 40, 20);
  worker.Clear();
  RasterPixels pixels;
  EXPECT_FALSE(worker.Take(sprite, 40, 20, pixels));
  EXPECT_EQ(rasterizer.calls.load(), 0);
}

/// An atlas over the null renderer, whose SVG engine makes transparent
/// pictures of the size asked for.
class RasterLifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Atlas.AddSvg("sky", SolidSvg(100, 100, "#8080ff")));
    ASSERT_TRUE(m_Atlas.AddSvg("hill", SolidSvg(100, 50, "#00ff00")));
    m_Sky = m_Atlas.Find("sky");
    m_Hill = m_Atlas.Find("hill");
  }
  void TearDown() override { m_Atlas.ClearRasters(); }

  void RunFrames(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) {
      m_Atlas.BeginFrame(m_Renderer);
    }
  }

  NullRenderer m_Renderer;
  SpriteAtlas m_Atlas;
  const Sprite* m_Sky = nullptr;
  const Sprite* m_Hill = nullptr;
};

// Nothing draws a raster for a while: it goes, unless its sprite is held;
// drawn again, it is made again.
TEST_F(RasterLifetimeTest, RastersNotDrawnGoUnlessHeld) {
  m_Atlas.SetThreaded(false);
  ASSERT_NE(m_Atlas.GetTexture(*m_Sky, m_Renderer, 20, 20), nullptr);
  ASSERT_NE(m_Atlas.GetTexture(*m_Hill, m_Renderer, 20, 10), nullptr);
  m_Atlas.Hold(*m_Hill);
  EXPECT_EQ(m_Atlas.GetLiveRasterCount(), 2);
  EXPECT_EQ(m_Atlas.GetRasterBytes(), (20u * 20u + 20u * 10u) * 4u);
  RunFrames(SpriteAtlas::KEEP_FRAMES);
  EXPECT_EQ(m_Atlas.GetLiveRasterCount(), 2);  // not yet
  RunFrames(SpriteAtlas::SWEEP_EVERY_FRAMES);
  EXPECT_FALSE(m_Atlas.IsReady(*m_Sky, 20, 20));
  EXPECT_TRUE(m_Atlas.IsReady(*m_Hill, 20, 10));
  const auto made = m_Atlas.GetRasterCount();
  ASSERT_NE(m_Atlas.GetTexture(*m_Sky, m_Renderer, 20, 20), nullptr);
  EXPECT_EQ(m_Atlas.GetRasterCount(), made + 1);

  m_Atlas.Unhold(*m_Hill);
  m_Atlas.BeginFrame(m_Renderer);  // the sky is drawn every frame, the hill no more
  m_Atlas.GetTexture(*m_Sky, m_Renderer, 20, 20);
  EXPECT_EQ(m_Atlas.ReleaseUnused(0), 1);
  EXPECT_FALSE(m_Atlas.IsReady(*m_Hill, 20, 10));
  EXPECT_TRUE(m_Atlas.IsReady(*m_Sky, 20, 20));
}

// A held set let go (a world swapped out) goes at the next sweep once
// nothing draws it, not KEEP_FRAMES later; a let-go raster still drawn
// stays, and a raster never held keeps its KEEP_FRAMES.
TEST_F(RasterLifetimeTest, ASetLetGoGoesAtTheNextSweepOnceNotDrawn) {
  m_Atlas.SetThreaded(false);
  ASSERT_TRUE(m_Atlas.AddSvg("steed", SolidSvg(10, 10, "#ff0000")));
  const Sprite& steed = *m_Atlas.Find("steed");
  m_Atlas.Hold(*m_Sky);
  m_Atlas.Hold(*m_Hill);
  ASSERT_NE(m_Atlas.GetTexture(*m_Sky, m_Renderer, 20, 20), nullptr);
  ASSERT_NE(m_Atlas.GetTexture(*m_Hill, m_Renderer, 20, 10), nullptr);
  ASSERT_NE(m_Atlas.GetTexture(steed, m_Renderer, 8, 8), nullptr);  // never held
  m_Atlas.Unhold(*m_Sky);
  m_Atlas.Unhold(*m_Hill);
  for (std::uint64_t i = 0; i < SpriteAtlas::SWEEP_EVERY_FRAMES + SpriteAtlas::LET_GO_KEEP_FRAMES; ++i) {
    m_Atlas.BeginFrame(m_Renderer);
    m_Atlas.GetTexture(*m_Hill, m_Renderer, 20, 10);  // still on screen
  }
  EXPECT_FALSE(m_Atlas.IsReady(*m_Sky, 20, 20));
  EXPECT_TRUE(m_Atlas.IsReady(*m_Hill, 20, 10));
  EXPECT_TRUE(m_Atlas.IsReady(steed, 8, 8));
  RunFrames(SpriteAtlas::KEEP_FRAMES + SpriteAtlas::SWEEP_EVERY_FRAMES);
  EXPECT_FALSE(m_Atlas.IsReady(*m_Hill, 20, 10));
  EXPECT_FALSE(m_Atlas.IsReady(steed, 8, 8));

  // Held again and let go again: the same.
  m_Atlas.Hold(*m_Sky);
  ASSERT_NE(m_Atlas.GetTexture(*m_Sky, m_Renderer, 20, 20), nullptr);
  RunFrames(SpriteAtlas::KEEP_FRAMES + SpriteAtlas::SWEEP_EVERY_FRAMES);
  EXPECT_TRUE(m_Atlas.IsReady(*m_Sky, 20, 20));
  m_Atlas.Unhold(*m_Sky);
  RunFrames(SpriteAtlas::SWEEP_EVERY_FRAMES + SpriteAtlas::LET_GO_KEEP_FRAMES);
  EXPECT_FALSE(m_Atlas.IsReady(*m_Sky, 20, 20));
}

// A raster made ahead becomes a texture between frames, and drawing it
// then makes nothing new; one asked for before it is ready is waited for.
TEST_F(RasterLifetimeTest, PreparedRastersAreMadeOnceWhicheverWayTheyAreReached) {
  for (const bool threaded : {true, false}) {
    SCOPED_TRACE(threaded);
    m_Atlas.ClearRasters();
    m_Atlas.SetThreaded(threaded);
    const auto before = m_Atlas.GetRasterCount();
    m_Atlas.Prepare(*m_Sky, m_Renderer, 30, 30);
    m_Atlas.Prepare(*m_Hill, m_Renderer, 30, 15);
    const Texture* hill = m_Atlas.GetTexture(*m_Hill, m_Renderer, 30, 15);  // needed now
    ASSERT_NE(hill, nullptr);
    EXPECT_EQ(hill->GetWidth(), 30);
    // The worker's pace is its own (frames are far apart in a game); without
    // a thread the first frame makes it.
    for (int frame = 0; frame < 5000 && !m_Atlas.IsReady(*m_Sky, 30, 30); ++frame) {
      m_Atlas.BeginFrame(m_Renderer);
      if (!m_Atlas.IsReady(*m_Sky, 30, 30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    EXPECT_TRUE(m_Atlas.IsReady(*m_Sky, 30, 30));
    EXPECT_NE(m_Atlas.GetTexture(*m_Sky, m_Renderer, 30, 30), nullptr);
    EXPECT_EQ(m_Atlas.GetRasterCount(), before + 2);
    EXPECT_EQ(m_Atlas.GetPendingCount(), 0u);
  }
}

}  // namespace
}  // namespace kolva::testing
