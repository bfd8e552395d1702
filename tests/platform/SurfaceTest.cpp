// Raster operations against their truth tables, clipping at every edge,
// scaled drawing.
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using platform::Rop;
using platform::Surface;

namespace {

// The four combinations of a black/white source bit and destination bit,
// laid out on a 2 x 2 surface: pixel i has source bit (i & 1), destination bit (i >> 1).
Surface Bits(bool fromSource) {
    Surface s(4, 1);
    for (int i = 0; i < 4; ++i) {
        // Pixel i gets source bit i & 1 or destination bit i >> 1, so the source row reads 0,1,0,1
        // and the destination row 0,0,1,1, giving (S, D) = (0,0), (1,0), (0,1), (1,1) at pixels 0
        // to 3.
        const bool bit = fromSource ? (i & 1) : (i >> 1);
        s.SetPixel(i, 0, bit ? platform::kWhite : platform::kBlack);
    }
    return s;
}

struct RopCase {
    const char* Name;
    Rop Op;
    // Each entry is the result bit for one (S, D) pair. SrcPaint {0,1,1,1} is S | D and MergePaint
    // {1,0,1,1} is ~S | D.
    std::array<bool, 4> Expected;  // result bit for (S, D) = (0,0), (1,0), (0,1), (1,1)
};

class RopTruthTable : public ::testing::TestWithParam<RopCase> {};

TEST_P(RopTruthTable, EveryBitCombination) {
    const RopCase c = GetParam();
    const Surface src = Bits(true);
    Surface dst = Bits(false);
    // A single 4 x 1 blit tests all four bit pairs at once, one pair per pixel.
    dst.BitBlt(0, 0, 4, 1, src, 0, 0, c.Op);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dst.Pixel(i, 0), c.Expected[i] ? platform::kWhite : platform::kBlack) << "combination " << i;
}

INSTANTIATE_TEST_SUITE_P(AllOps, RopTruthTable,
                         ::testing::Values(RopCase{"SrcCopy", Rop::SrcCopy, {false, true, false, true}},
                                           RopCase{"SrcAnd", Rop::SrcAnd, {false, false, false, true}},
                                           RopCase{"SrcPaint", Rop::SrcPaint, {false, true, true, true}},
                                           RopCase{"SrcInvert", Rop::SrcInvert, {false, true, true, false}},
                                           RopCase{"MergePaint", Rop::MergePaint, {true, false, true, true}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Mixed bit patterns check that each operation works bit by bit across all 24 colour bits, not
// only on pure black and white, and that alpha stays 0xFF.
TEST(Surface, RopsWorkOnEveryColourBitAndKeepPixelsOpaque) {
    Surface src(1, 1, 0xFF0F0F0Fu);
    Surface dst(1, 1, 0xFF00FF33u);
    dst.BitBlt(0, 0, 1, 1, src, 0, 0, Rop::SrcInvert);
    // SrcInvert is XOR: 0x0F0F0F ^ 0x00FF33 = 0x0FF03C.
    EXPECT_EQ(dst.Pixel(0, 0), 0xFF0FF03Cu);
    dst.BitBlt(0, 0, 1, 1, src, 0, 0, Rop::MergePaint);
    // MergePaint is ~S | D: ~0x0F0F0F = 0xF0F0F0 in 24 bits, and 0xF0F0F0 | 0x0FF03C = 0xFFF0FC.
    EXPECT_EQ(dst.Pixel(0, 0), 0xFFFFF0FCu);
}

struct ClipCase {
    const char* Name;
    int Dx, Dy, W, H, Sx, Sy;
};

class BlitClipping : public ::testing::TestWithParam<ClipCase> {};

// Any rectangle, however far out, copies exactly the pixels that lie on both
// surfaces and nothing else.
TEST_P(BlitClipping, MatchesPixelByPixelReference) {
    const ClipCase c = GetParam();
    Surface src(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) src.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y * 16 + x + 1));
    Surface dst(6, 4, 0xFFABCDEFu);
    Surface expected = dst;
    // The reference copies pixel by pixel and skips any pair not inside both surfaces. For
    // DestinationAboveLeft (-3, -2), destination (0..3, 0..2) receives source (3..6, 2..4). For
    // zero or negative sizes the loops never run, so nothing changes.
    for (int j = 0; j < c.H; ++j)
        for (int i = 0; i < c.W; ++i)
            if (src.InBounds(c.Sx + i, c.Sy + j) && expected.InBounds(c.Dx + i, c.Dy + j))
                expected.SetPixel(c.Dx + i, c.Dy + j, src.Pixel(c.Sx + i, c.Sy + j));
    dst.BitBlt(c.Dx, c.Dy, c.W, c.H, src, c.Sx, c.Sy, Rop::SrcCopy);
    EXPECT_EQ(dst, expected);
}

INSTANTIATE_TEST_SUITE_P(Edges, BlitClipping,
                         ::testing::Values(ClipCase{"Whole", 0, 0, 7, 5, 0, 0},
                                           ClipCase{"DestinationAboveLeft", -3, -2, 7, 5, 0, 0},
                                           ClipCase{"DestinationBelowRight", 4, 3, 7, 5, 0, 0},
                                           ClipCase{"SourceAboveLeft", 1, 1, 7, 5, -2, -1},
                                           ClipCase{"SourceBelowRight", 0, 0, 3, 3, 5, 3},
                                           ClipCase{"DestinationFarLeft", -100, 0, 7, 5, 0, 0},
                                           ClipCase{"DestinationFarOut", 100, 100, 7, 5, 0, 0},
                                           ClipCase{"SourceFarOut", 0, 0, 7, 5, 50, 50},
                                           ClipCase{"ZeroWidth", 2, 1, 0, 5, 0, 0},
                                           ClipCase{"NegativeSize", 2, 1, -4, -4, 0, 0},
                                           ClipCase{"LargerThanBoth", -1, -1, 100, 100, -1, -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Surface, OverlappingBlitWithinOneSurfaceReadsTheOriginal) {
    Surface s(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) s.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y * 4 + x));
    const Surface before = s;
    // The source and destination overlap. If the copy ran forward in place, (2,2) would read (1,1)
    // after it was already overwritten, so every result is compared with the snapshot taken before
    // the blit.
    s.BitBlt(1, 1, 3, 3, s, 0, 0, Rop::SrcCopy);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x) EXPECT_EQ(s.Pixel(x, y), before.Pixel(x - 1, y - 1));
}

TEST(Surface, PixelAccessOutsideIsHarmless) {
    Surface s(2, 2);
    s.SetPixel(-1, 0, platform::kWhite);
    s.SetPixel(2, 1, platform::kWhite);
    // Reads outside the surface return 0, and writes outside it change nothing.
    EXPECT_EQ(s.Pixel(-1, 0), 0u);
    EXPECT_EQ(s.Pixel(0, 2), 0u);
    EXPECT_EQ(s, Surface(2, 2));
    s.FillRect(5, 0, 3, 3, platform::kWhite);  // wholly beyond the right edge
    s.FillRect(0, 7, 3, 3, platform::kWhite);  // and below
    EXPECT_EQ(s, Surface(2, 2));
    // This rectangle reaches only pixel (0,0). Pixel (1,0) keeps the default, which the next check
    // expects to be kBlack.
    s.FillRect(-5, -5, 6, 6, platform::kWhite);
    EXPECT_EQ(s.Pixel(0, 0), platform::kWhite);
    EXPECT_EQ(s.Pixel(1, 0), platform::kBlack);
}

TEST(Surface, NearestScalingKeepsBlackAndWhitePure) {
    Surface mask(8, 8);
    mask.FillRect(2, 2, 4, 4, platform::kWhite);
    // Sides that are not multiples of 8 make source pixels repeat unevenly. Nearest sampling must
    // still produce only the mask's two colours and never a blend.
    for (int side : {3, 5, 7, 13, 16, 20}) {
        Surface out(side, side, 0xFF123456u);
        out.DrawScaled(mask, 0, 0, side, side, platform::ScaleMode::Nearest);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const uint32_t p = out.Pixel(x, y);
                ASSERT_TRUE(p == platform::kWhite || p == platform::kBlack) << side << " at " << x << "," << y;
            }
    }
    Surface same(8, 8, platform::kWhite);
    // At the same size, the scaled draw must reproduce the mask exactly and replace all of the
    // white fill.
    same.DrawScaled(mask, 0, 0, 8, 8, platform::ScaleMode::Nearest);
    EXPECT_EQ(same, mask);
}

TEST(Surface, ColourConversionRoundTrips) {
    // A colour value holds red in its low byte: 15203838 is 0xE7FDFE. A pixel is opaque
    // 0xAARRGGBB, so that colour becomes 0xFFFEFDE7.
    EXPECT_EQ(platform::PixelFromColor(15203838), 0xFFFEFDE7u);  // red 254, green 253, blue 231
    EXPECT_EQ(platform::PixelFromColor(255), 0xFFFF0000u);
    EXPECT_EQ(platform::ColorFromPixel(0xFFFF0000u), 255);
    // 0x00C08000 becomes pixel 0xFF0080C0, and converting back restores the original colour value.
    EXPECT_EQ(platform::ColorFromPixel(platform::PixelFromColor(0x00C08000)), 0x00C08000);
}

}  // namespace
