// The screenshot service, played from the PC side over the host I/O link,
// and the high-resolution screenshot file.
#include "render/ScreenshotService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/hostio/cHIOFile.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXRaster.h"
#include "host/hio/HIO2.h"
#include "render/HighResScreenshot.h"
#include "render/RenderEngine.h"
#include "render/layers/LayerManager.h"
#include "support/FrameSyncScope.h"
#include "tests/render/EfbPattern.h"

namespace fs = std::filesystem;

namespace {

// The command sits in the upper half and the option in the lower: Mail(3, 113) is 0x00030071.
constexpr u32 Mail(u32 command, u32 option) { return command << 16 | option; }

// The PC side: records what each echo finds in the window, then asks for
// the next chunk of the same stream, for ever.
struct Pc {
    std::vector<u32> echoes;
    std::vector<std::vector<u8>> chunks;
    // When false, the peer takes one answer and asks for nothing more, so one posted mail gives
    // one recorded chunk.
    bool keepAsking = true;
} gPc;

bool PcAnswer(u32 mail, const u8* window, u32 size, u32* next)
{
    // The window's bytes are copied, so earlier chunks can still be compared after later ones have
    // been written. Adding 1 to the mail raises the option; at 0xFFFF it would carry into the
    // command, as Mail(2, 0xFFFF) + 1 equals Mail(3, 0).
    gPc.echoes.push_back(mail);
    gPc.chunks.emplace_back(window, window + size);
    *next = mail + 1;
    return gPc.keepAsking;
}

// The EFB colour at (x, y).
GXColor Pattern(u32 x, u32 y) { return GXColor{u8(x), u8(y * 3), u8(x + y), 255}; }

// Pattern's channels wrap at 256: pixel (639, 479) becomes 127, 157, 94. Red and blue change from
// one column to the next, green and blue from one row to the next, so a shift by one pixel shows.
void FillEfb() { FillEfbWith(Pattern); }

class ScreenshotServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HIOHostReset();
        SCREENSHOTReset();
        // The peer is a plain function and keeps its records in this global, which has to be
        // emptied or a test would count the echoes of the one before.
        gPc = Pc{};
        HIOHostSetPeer(PcAnswer);
        mXfb.resize(s_ScreenXFBSize);
        // i * 11 alone repeats every 256 bytes, which would make all 8192-byte chunks alike.
        // Adding i / 8192 makes chunk k start with the value k, so a chunk sent from the wrong
        // offset is noticed.
        for (size_t i = 0; i < mXfb.size(); ++i) mXfb[i] = u8(i * 11 + i / 8192);
    }
    void TearDown() override
    {
        SCREENSHOTReset();
        HIOHostReset();
        GXHostSetBackEnd(nullptr);
    }
    void Serve() { SCREENSHOTService(mXfb.data(), mWork, sizeof(mWork)); }
    // The first service call after a reset makes the connection, so tests do this before posting
    // mail. The assertion inside ends this helper, not the calling test.
    void Connect()
    {
        Serve();
        ASSERT_TRUE(SCREENSHOTConnected());
    }

    std::vector<u8> mXfb;
    alignas(128) u8 mWork[SCRNSHOT_SHARE_MEMORY_SIZE];
};

TEST_F(ScreenshotServiceTest, StreamsEndOnTheirLastChunk)
{
    FillEfb();
    Connect();
    // The EFB goes out as three bytes a pixel: 640 * 480 * 3 = 921,600 bytes, or 112 full chunks
    // and 4096 bytes more. The XFB's 614,400 bytes are exactly 75 chunks. The XFB stream must stay
    // last in the table, because the check after the loop reads its chunks.
    const struct {
        u32 command, chunks, lastSize;
    } streams[] = {{3, 113, 4096}, {2, 75, 8192}};
    for (const auto& s : streams) {
        gPc = Pc{};
        g_screenshot_count = 0;
        ASSERT_TRUE(HIOHostPostMail(Mail(s.command, 0)));
        // One call runs the whole stream, since the peer asks for the next chunk after each echo.
        // The peer never stops by itself, so the service has to end the stream at the last chunk.
        Serve();
        ASSERT_EQ(gPc.echoes.size(), s.chunks) << s.command;
        EXPECT_EQ(g_screenshot_count, s32(s.chunks));
        EXPECT_EQ(gPc.echoes.back(), Mail(s.command, s.chunks - 1));
        EXPECT_EQ(gPc.chunks.front().size(), 8192u);
        EXPECT_EQ(gPc.chunks.back().size(), s.lastSize) << s.command;
    }
    // The XFB goes as stored; its last chunk is the buffer's last bytes.
    EXPECT_TRUE(std::equal(gPc.chunks[74].begin(), gPc.chunks[74].end(), mXfb.end() - 8192));
}

TEST_F(ScreenshotServiceTest, EfbChunksAreRgbRowsAndSplitPixels)
{
    FillEfb();
    Connect();
    gPc.keepAsking = false;
    for (u32 chunk : {0u, 1u}) {
        ASSERT_TRUE(HIOHostPostMail(Mail(3, chunk)));
        Serve();
    }
    ASSERT_EQ(gPc.chunks.size(), 2u);
    const std::vector<u8>& first = gPc.chunks[0];
    const std::vector<u8>& second = gPc.chunks[1];
    // Pixel (641, 0) is the second of row 1: bytes 1923 to 1925.
    const GXColor p = Pattern(1, 1);
    EXPECT_EQ(first[1923], p.r);
    EXPECT_EQ(first[1924], p.g);
    EXPECT_EQ(first[1925], p.b);
    // Byte 8192 falls inside pixel 2730 (170, 4): its R, G end the first chunk,
    // its B starts the second.
    const GXColor split = Pattern(170, 4);
    // 2730 * 3 = 8190 leaves two bytes in the first chunk, and 4 * 640 + 170 = 2730 gives the
    // pixel's position.
    EXPECT_EQ(first[8190], split.r);
    EXPECT_EQ(first[8191], split.g);
    EXPECT_EQ(second[0], split.b);
    // The second chunk carries on in mid-pixel, so the next pixel's red follows at byte 1 and not
    // at byte 0.
    EXPECT_EQ(second[1], Pattern(171, 4).r);
}

TEST_F(ScreenshotServiceTest, PingAndSizesAreAnsweredUnknownCommandsAreNot)
{
    Connect();
    gPc.keepAsking = false;
    ASSERT_TRUE(HIOHostPostMail(0xAB000000u | Mail(4, 0)));  // the top byte is ignored
    Serve();
    ASSERT_EQ(gPc.chunks.size(), 1u);
    EXPECT_EQ(gPc.chunks[0].size(), 32u);
    const std::vector<u8> sizes(gPc.chunks[0].begin(), gPc.chunks[0].begin() + 8);
    // These are two pairs of big-endian 16-bit values, 0x0280 = 640 and 0x01E0 = 480. The rest of
    // the 32-byte answer is not looked at.
    EXPECT_EQ(sizes, (std::vector<u8>{0x02, 0x80, 0x01, 0xE0, 0x02, 0x80, 0x01, 0xE0}));
    ASSERT_TRUE(HIOHostPostMail(Mail(1, 0)));
    Serve();
    EXPECT_EQ(gPc.echoes.back(), Mail(1, 0));

    gPc.keepAsking = true;
    // 0 and 5 lie just outside the known commands 1 to 4, and 0xFF is the largest value once the
    // top byte is ignored. The peer is set to keep asking, so a wrong answer would not pass
    // unseen.
    for (u32 command : {0u, 5u, 0xFFu}) {
        gPc.echoes.clear();
        ASSERT_TRUE(HIOHostPostMail(Mail(command, 3)));
        Serve();  // returns: no answer ends the loop
        EXPECT_TRUE(gPc.echoes.empty()) << command;
    }
}

TEST_F(ScreenshotServiceTest, ChunksPastTheEndSendOnlyZeros)
{
    FillEfb();
    Connect();
    gPc.keepAsking = false;
    // Valid chunks are 0 to 74 for the XFB and 0 to 112 for the EFB, so 75 and 113 are the first
    // ones past the end. 0xFFFF is the largest option. Such a chunk is full-sized, unlike the
    // short last chunk of the EFB stream.
    for (u32 mail : {Mail(2, 75), Mail(2, 0xFFFF), Mail(3, 113), Mail(3, 0xFFFF)}) {
        gPc.chunks.clear();
        ASSERT_TRUE(HIOHostPostMail(mail));
        Serve();
        ASSERT_EQ(gPc.chunks.size(), 1u) << std::hex << mail;
        EXPECT_EQ(gPc.chunks[0].size(), 8192u);
        EXPECT_EQ(std::vector<u8>(gPc.chunks[0].size(), 0), gPc.chunks[0]) << std::hex << mail;
    }
    // A buffer whose size is not a whole number of chunks: the tail is zero.
    SCREENSHOTSetXFBSize(10, 300);  // 6,000 bytes
    gPc.chunks.clear();
    ASSERT_TRUE(HIOHostPostMail(Mail(2, 0)));
    Serve();
    ASSERT_EQ(gPc.chunks.size(), 1u);
    EXPECT_TRUE(std::equal(mXfb.begin(), mXfb.begin() + 6000, gPc.chunks[0].begin()));
    // 8192 - 6000 = 2192 bytes must be zero. mXfb itself is larger and holds its pattern there, so
    // reading past the size that was set would show.
    EXPECT_EQ(std::vector<u8>(2192, 0), std::vector<u8>(gPc.chunks[0].begin() + 6000, gPc.chunks[0].end()));
}

TEST_F(ScreenshotServiceTest, AHostThatStopsTakingDataIsGivenUp)
{
    Connect();
    HIOHostSetWritesFail(true);
    ASSERT_TRUE(HIOHostPostMail(Mail(2, 0)));
    Serve();  // returns instead of retrying for ever
    EXPECT_FALSE(SCREENSHOTConnected());
    // The retries are bounded: after SCRNSHOT_MAX_HOST_TRIES failed writes the service drops the
    // connection, and the peer has received no echo.
    EXPECT_EQ(HIOHostGetFailedWrites(), SCRNSHOT_MAX_HOST_TRIES);
    EXPECT_TRUE(gPc.echoes.empty());
    // Once the host answers again the service connects anew.
    HIOHostSetWritesFail(false);
    Serve();
    EXPECT_TRUE(SCREENSHOTConnected());
}

TEST_F(ScreenshotServiceTest, WithoutADeviceItNeverConnects)
{
    HIOHostSetEnabled(false);
    for (int frame = 0; frame < 3; ++frame) Serve();
    EXPECT_FALSE(SCREENSHOTConnected());
    // 0x1FFF is 8191, one byte short of a full chunk. The death test runs the call in a child
    // process, so the abort does not end the test run.
    EXPECT_DEATH(SCREENSHOTService(mXfb.data(), mWork, 0x1FFF),
                 "SCREENSHOTService: Argument workingBufferSize must be >= SCRNSHOT_SHARE_MEMORY_SIZE");
}

// Stands in the world layer and counts the screenshot's draws of it.
class CountingLayer : public Rendering::LayerInterface {
public:
    void init() override {}
    void purge() override {}
    void update() override {}
    void render() override { ++mRenders; }
    void enterTrack() override {}
    void leaveTrack() override {}
    void setType(int) override {}
    Rendering::Packet* createPacket(unsigned int) override { return nullptr; }
    int mRenders = 0;
};

// Puts a counting layer in place of the world layer, sends host output to a temporary folder and
// brings up a fresh engine, so a test can take a shot and read the file back.
class HighResScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSavedWorld = Rendering::LayerManager::msLayers[Rendering::LAYER_WORLD];
        Rendering::LayerManager::msLayers[Rendering::LAYER_WORLD] = &mWorld;
        // mkdtemp replaces the X characters in place, so the template must be a writable array and
        // not a string literal.
        char tmpl[] = "/tmp/zyl-highres-XXXXXX";
        mOut = mkdtemp(tmpl);
        HIOHostReset();
        HIOHostSetOutputDir(mOut.c_str());
        g_HIOUsb = -1;
        g_HIOUsbType = -1;
        cHIOFile::mEnabled = 1;
        GXHostReset();
        Rendering::Engine::shutdown();
        mScope.emplace();
        SetScreenBuffers();
        Rendering::Engine::init();
        Rendering::Engine::updateViewports(true);
        // The pattern is laid down after the host reset and the engine set-up, and it is what the
        // shots are compared with.
        FillEfb();
    }
    void TearDown() override
    {
        Rendering::LayerManager::msLayers[Rendering::LAYER_WORLD] = mSavedWorld;
        GXHostSetBackEnd(nullptr);
        Rendering::Engine::shutdown();
        mScope.reset();
        HIOHostReset();
        HIOHostSetOutputDir(nullptr);
        g_HIOUsb = -1;
        // setResolution changes this static, which would otherwise carry over to later tests.
        Rendering::HighResScreenshot::msNumSubRects = 3;
        fs::remove_all(mOut);
    }
    // take() raises the request and one update() must serve it completely, which the cleared flag
    // confirms. A file that cannot be opened gives an empty vector, so the callers' size
    // assertions catch it.
    std::vector<u8> Shoot()
    {
        GXHostClearLog();
        Rendering::HighResScreenshot::take();
        Rendering::HighResScreenshot::update();
        EXPECT_FALSE(Rendering::HighResScreenshot::msTakeScreenshot);
        const fs::path file = HIOHostGetLastPath();
        // Both sides are made canonical so that symbolic links in the temporary path do not
        // matter. The check proves that the name's leading "../" parts did not carry the file out
        // of the output folder.
        EXPECT_EQ(fs::canonical(file).parent_path(), fs::canonical(mOut));
        EXPECT_EQ(file.filename().string().rfind("ZYL_PELKO_", 0), 0u) << file;
        // The game names the file from the PC tool's folder, five up.
        EXPECT_STREQ(Rendering::kHighResScreenshotName, "../../../../../ZYL_PELKO_%d.tga");
        std::ifstream in(file, std::ios::binary);
        return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
    }
    fs::path mOut;
    // Optional, so that its lifetime can be set by hand: it starts after the old engine is shut
    // down and ends after the test's own engine is.
    std::optional<FrameSyncScope> mScope;
    CountingLayer mWorld;
    Rendering::LayerInterface* mSavedWorld = nullptr;
};

TEST_F(HighResScreenshotTest, OneTileIsTheFrameAsATgaFile)
{
    Rendering::HighResScreenshot::setResolution<1>();
    const std::vector<u8> tga = Shoot();
    EXPECT_EQ(mWorld.mRenders, 1);
    ASSERT_EQ(tga.size(), 18u + 640u * 480u * 3u);
    EXPECT_EQ(tga[2], 2);
    // Sizes are stored low byte first: 640 is 0x80 followed by 0x02.
    EXPECT_EQ(tga[12] | tga[13] << 8, 640);
    EXPECT_EQ(tga[14] | tga[15] << 8, 480);
    EXPECT_EQ(tga[16], 24);
    EXPECT_EQ(tga[17], 0x28);
    // The first pixel, one inside and the last. The last starts at byte 921,615, the final three
    // bytes of the file. Rows run from the top down and the colours are stored blue, green, red.
    for (auto [x, y] : {std::pair{0u, 0u}, std::pair{5u, 7u}, std::pair{639u, 479u}}) {
        const u8* p = &tga[18 + (y * 640 + x) * 3];
        const GXColor c = Pattern(x, y);
        EXPECT_EQ(p[0], c.b) << x << "," << y;
        EXPECT_EQ(p[1], c.g);
        EXPECT_EQ(p[2], c.r);
    }
}

TEST_F(HighResScreenshotTest, TilesAreAssembledSideBySide)
{
    Rendering::HighResScreenshot::setResolution<2>();
    const std::vector<u8> tga = Shoot();
    // Two tiles each way make four draws of the world layer, and an image of 1280 by 960.
    EXPECT_EQ(mWorld.mRenders, 4);
    ASSERT_EQ(tga.size(), 18u + 1280u * 960u * 3u);
    EXPECT_EQ(tga[12] | tga[13] << 8, 1280);
    // Every tile here is the same frame: pixel (x, y) of tile (1, 1).
    const u8* p = &tga[18 + ((480 + 7) * 1280 + 640 + 5) * 3];
    EXPECT_EQ(p[2], Pattern(5, 7).r);
    EXPECT_EQ(p[1], Pattern(5, 7).g);
    // The projections are whole again afterwards.
    const Mtx44& m = Rendering::Engine::projection(Rendering::eProjection_FullScreen).matrix;
    // A full-screen projection takes y = 480 to -1, the edge of clip space. One still narrowed to
    // a single tile would give another value here.
    EXPECT_NEAR(m[1][1] * 480.0f + m[1][3], -1.0f, 1e-5f);
}

}  // namespace
