// The movie back end on the rasteriser: a VP6 picture drawn by the movie
// layer, centred, over a 360-line band on a 4:3 display and at its own
// height on 16:9, its colours by the BT.601 tables and its border left out.
#include <cstring>
#include <vector>

#include "MovieFixture.h"
#include "frontend/movieplayer/MoviePlayerMemory.h"
#include "frontend/movieplayer/REVHW_VD.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXRaster.h"
#include "host/sc/SC.h"
#include "render/VideoOutput.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayersFrontEnd.h"
#include "support/LayerScope.h"

using namespace movietest;

namespace {

constexpr int kWidth = 64, kHeight = 32;
constexpr int kStride = kWidth + 96, kRows = kHeight + 96;

// A bordered picture: visible Y 128 with Cb = Cr = 160; the border white with neutral chroma.
std::vector<unsigned char> Planes()
{
    std::vector<unsigned char> p(static_cast<size_t>(kStride * kRows * 3 / 2), 128);
    std::memset(p.data(), 255, static_cast<size_t>(kStride * kRows));
    for (int y = 0; y < kHeight; ++y) std::memset(&p[(48 + y) * kStride + 48], 128, kWidth);
    unsigned char* chroma = p.data() + kStride * kRows;
    for (int plane = 0; plane < 2; ++plane)
        for (int y = 0; y < kHeight / 2; ++y)
            std::memset(chroma + plane * (kStride / 2) * (kRows / 2) + (24 + y) * (kStride / 2) + 24, 160, kWidth / 2);
    return p;
}

class MovieBackEndTest : public MovieTest {
protected:
    void SetUp() override
    {
        MovieTest::SetUp();
        // The texture lives where the graphics processor reads: the movie player's memory.
        RCMP::rcmp_sys.AllocMemFunc = RCMP_PlayerAllocAlign;
        RCMP::rcmp_sys.FreeMemFunc = RCMP_PlayerFree;
    }
    // The console's aspect setting, which the video output reads as it starts.
    static void Aspect(bool wide)
    {
        SCHostSetAspectRatio(wide ? SC_ASPECT_RATIO_16x9 : SC_ASPECT_RATIO_4x3);
        VideoOutput::shutdown();
        VideoOutput::init();
    }
    void TearDown() override
    {
        PlatFinishMovie();
        Aspect(false);
        GXHostSetRasterWorkers(0);
        GXHostSetBackEnd(nullptr);
        MovieTest::TearDown();
    }
    LayerScope mScope;
};

bool Near(GXColor c, int r, int g, int b)
{
    const auto close = [](int a, int want) { return a >= want - 4 && a <= want + 4; };
    return close(c.r, r) && close(c.g, g) && close(c.b, b);
}

// The frame kinds keep the container's numbering; only VP6 pictures are made.
static_assert(RCMP::FRAME_MPC == 0 && RCMP::FRAME_MAD == 1 && RCMP::FRAME_PS2_SONY == 2 && RCMP::FRAME_VP6 == 3);

TEST_F(MovieBackEndTest, ThePictureFillsACentredBandOn43AndItsOwnHeightOn169)
{
    std::vector<unsigned char> planes = Planes();
    RCMP::VP6_FRAME picture(kWidth, kHeight);
    EXPECT_EQ(picture.m_FrameType, RCMP::FRAME_VP6);
    auto* texture = reinterpret_cast<PlenkShape::TextureElement*>(picture.m_Shp);
    texture->SetData(planes.data(), static_cast<int>(planes.size()));
    PlatSetFirstMovieFrame(nullptr, picture.m_Shp, true);
    ASSERT_NE(gREVVD, nullptr);
    ASSERT_TRUE(gREVVD->mHasPicture);

    Rendering::LayerManager::init();
    Rendering::LayerManager::update();
    GXHostSetBackEnd(GXHostRasteriser());
    GXHostSetRasterWorkers(1);
    const int W = VideoOutput::efbSizeX(), H = VideoOutput::efbSizeY();
    const int left = (W - kWidth) / 2;
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "16:9" : "4:3");
        Aspect(wide);
        ASSERT_EQ(VideoOutput::widescreen(), wide);
        GXHostEfbFill({0, 0, 0, 255}, 0xFFFFFF);
        auto* layer = Rendering::LayerManager::get<Rendering::LayerMovie>(Rendering::LAYER_MOVIE);
        layer->createPacket(0)->renderFunc = REVDrawMovie;
        layer->render();
        GXDrawDone();
        const int band = wide ? kHeight : 360, top = (H - band) / 2;
        // Y 128, Cb = Cr = 160: red 172, green 94, blue 184 by the tables.
        for (int y : {top + 2, H / 2, top + band - 3}) {
            for (int x : {left, left + kWidth / 2, left + kWidth - 1}) {
                const GXColor c = GXHostEfbColour(static_cast<u32>(x), static_cast<u32>(y));
                EXPECT_TRUE(Near(c, 172, 94, 184)) << x << "," << y << ": " << int(c.r) << " " << int(c.g) << " " << int(c.b);
            }
        }
        // Nothing outside the quad, and none of the white border inside it.
        for (const auto& [x, y] : {std::pair{left - 1, H / 2}, std::pair{left + kWidth, H / 2},
                                   std::pair{left + 5, top - 1}, std::pair{left + 5, top + band}}) {
            const GXColor c = GXHostEfbColour(static_cast<u32>(x), static_cast<u32>(y));
            EXPECT_TRUE(Near(c, 0, 0, 0)) << x << "," << y;
        }
        Rendering::LayerManager::update();
    }
}

TEST_F(MovieBackEndTest, APictureWithoutPlanesLeavesTheLastShowingAndNoPictureDrawsNothing)
{
    RCMP::VP6_FRAME picture(kWidth, kHeight);
    PlatSetFirstMovieFrame(nullptr, picture.m_Shp, true);
    ASSERT_NE(gREVVD, nullptr);
    EXPECT_FALSE(gREVVD->mHasPicture) << "no decode yet";
    GXHostClearLog();
    REVDrawMovie();
    EXPECT_EQ(GXHostCount("GXBegin"), 0u);

    std::vector<unsigned char> planes = Planes();
    auto* texture = reinterpret_cast<PlenkShape::TextureElement*>(picture.m_Shp);
    texture->SetData(planes.data(), static_cast<int>(planes.size()) - 1);
    gREVVD->SetCurrentFrame(picture.m_Shp);
    EXPECT_FALSE(gREVVD->mHasPicture) << "planes short of the picture's size are not read";
    texture->SetData(planes.data(), static_cast<int>(planes.size()));
    gREVVD->SetCurrentFrame(picture.m_Shp);
    EXPECT_TRUE(gREVVD->mHasPicture);
    gREVVD->SetCurrentFrame(nullptr);  // a dropped frame
    EXPECT_TRUE(gREVVD->mHasPicture);
    GXHostClearLog();
    REVDrawMovie();
    EXPECT_EQ(GXHostCount("GXBegin"), 1u) << "one quad";
}

}  // namespace
