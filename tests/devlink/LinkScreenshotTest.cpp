// Screenshots for the tool: the request's messages, the streamed bitmap and
// its colours.
#include <gtest/gtest.h>

#include <vector>

#include "GameLinkSupport.h"
#include "devlink/ZYLWiiScreenshot.h"

namespace {

using namespace Mosk;

TEST(ScreenshotConversion, LumaAndChromaBecomeBlueGreenRed)
{
    struct Case {
        unsigned char y, cb, cr;
        unsigned char b, g, r;
    };
    const Case cases[] = {
        {16, 128, 128, 0, 0, 0},
        {235, 128, 128, 255, 255, 255},
        {0, 128, 128, 0, 0, 0},       // below black clamps
        {81, 90, 240, 0, 0, 254},     // a strong red: blue and green clamp at 0
    };
    for (const Case& c : cases) {
        const unsigned char yuv[3] = {c.y, c.cb, c.cr};
        unsigned char bgr[3];
        YUV444ToRGBLine(yuv, bgr, 1);
        EXPECT_EQ(bgr[0], c.b) << int(c.y);
        EXPECT_EQ(bgr[1], c.g) << int(c.y);
        EXPECT_EQ(bgr[2], c.r) << int(c.y);
    }
    // The second pixel of a pair takes the chroma halfway to the next pair's; the last pair keeps its own.
    const unsigned char line[8] = {10, 100, 20, 200, 30, 110, 40, 210};
    unsigned char out[12];
    YUV422To444Line(line, out, 4);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 12),
              (std::vector<unsigned char>{10, 100, 200, 20, 105, 205, 30, 110, 210, 40, 110, 210}));
}

class LinkScreenshot : public GameLink {
protected:
    void SetUp() override
    {
        GameLink::SetUp();
        screenshotName[0] = 0;
    }
    void Request(const char* name)
    {
        std::vector<unsigned char> p;
        FakeLinkServer::Text(p, name);
        server.Send(FakeLinkServer::Message(owner->mScreenshotPlugin.mConsolePluginId, 0, p));
    }
    std::vector<int> Commands()
    {
        Sent(&owner->mScreenshotPlugin, 0);
        std::vector<int> out;
        for (const LinkMessage& m : server.Received())
            if (m.plugin == owner->mScreenshotPlugin.mServerPluginId && m.command != 0) out.push_back(m.command);
        return out;
    }
};

TEST_F(LinkScreenshot, ARequestStreamsTheFrameAsABitmap)
{
    // The top line white, the rest black.
    std::vector<unsigned char> frame(640 * 448 * 2);
    for (size_t i = 0; i < frame.size(); i += 4) {
        const unsigned char y = i < 1280 ? 235 : 16;
        frame[i] = y, frame[i + 1] = 128, frame[i + 2] = y, frame[i + 3] = 128;
    }
    Request("shot");
    ASSERT_TRUE(PumpUntil(owner->mCore, [&] { return screenshotName[0] != 0; }));
    Request("again");  // before the frame that serves the first: ignored
    ::usleep(50000);
    for (int i = 0; i < 50; ++i) owner->mCore.NotifyUpdate();
    Commands();
    EXPECT_EQ(server.ReceivedFor(owner->mScreenshotPlugin.mServerPluginId, 5).size(), 1u) << "the second was ignored";
    ASSERT_TRUE(owner->mScreenshotPlugin.mIsTakingScreenshot);
    MoskScreenShotService(frame.data());
    EXPECT_EQ(screenshotName[0], 0);

    const std::vector<int> commands = Commands();
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(commands[0], 5);
    EXPECT_EQ(commands[1], 1);
    EXPECT_EQ(commands.back(), 3);
    std::vector<unsigned char> image;
    for (const LinkMessage& m : server.ReceivedFor(owner->mScreenshotPlugin.mServerPluginId, 4))
        image.insert(image.end(), m.payload.begin(), m.payload.end());
    for (size_t i = 2; i + 1 < commands.size(); ++i) EXPECT_EQ(commands[i], 4);
    ASSERT_EQ(image.size(), 860214u);
    Fields header{image};
    EXPECT_EQ(header.Byte(), 'B');
    EXPECT_EQ(header.Byte(), 'M');
    EXPECT_EQ(header.Word(), 860214u);
    header.at = 18;
    EXPECT_EQ(header.Word(), 640u);
    EXPECT_EQ(header.Word(), 448u);
    EXPECT_EQ(image[28], 24);
    // Bottom-up: the first line stored is the frame's last (black), the last stored its first (white).
    EXPECT_EQ(image[54], 0);
    EXPECT_EQ(image[image.size() - 1], 255);
    const std::vector<LinkMessage> names = server.ReceivedFor(owner->mScreenshotPlugin.mServerPluginId, 5);
    Fields name{names[0].payload};
    EXPECT_EQ(name.Text(), "shot");

    // Once served, a new request is taken.
    Request("next");
    ASSERT_TRUE(PumpUntil(owner->mCore, [&] { return screenshotName[0] != 0; }));
    Commands();
    EXPECT_EQ(server.ReceivedFor(owner->mScreenshotPlugin.mServerPluginId, 5).size(), 2u);
}

}  // namespace
