// The track's visual look: bound by track number, falling back to
// "environment"; its fields read at the offsets the renderer's layers use,
// and the demo disc's looks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "gameplay/RaceParameters.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "render/VisualLook.h"
#include "render/eSolid.h"
#include "render/eSolidPlat.h"

namespace {

class VisualLookTest : public ::testing::Test {
protected:
    void Load(const std::string& text)
    {
        std::string error;
        ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(text, mPack, error)) << error;
        mDb = LoadAttributeVaultFromPack("LOOKS.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
    }
    void LoadDemo()
    {
        std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/attrib/ATTRIBUTES.json");
        std::stringstream text;
        text << file.rdbuf();
        Load(text.str());
    }
    void TearDown() override
    {
        envVisLook = Attrib::Gen::visuallook();
        TheRaceParameters.TrackNumber = mTrack;
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    float LayoutFloat(int offset) const
    {
        float v;
        std::memcpy(&v, static_cast<const char*>(envVisLook.GetLayoutPointer()) + offset, 4);
        return v;
    }
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    int mTrack = TheRaceParameters.TrackNumber;
};

TEST_F(VisualLookTest, ATrackWithoutItsOwnLookGetsTheEnvironmentLook)
{
    Load(R"({"vaults": [{"name": "db", "database": true, "classes": ["visuallook"], "collections": [
        {"class": "visuallook", "name": "environment", "fields": {"FogStart": 300.0, "FogEnd": 1500.0}},
        {"class": "visuallook", "name": "2012", "fields": {"FogStart": 50.0, "RoadTexture": "ROAD_2012"}}]}]})");
    TheRaceParameters.TrackNumber = 2011;
    eSetVisualEnvironmentLook();
    ASSERT_TRUE(envVisLook.IsValid());
    EXPECT_EQ(envVisLook.GetCollection(), Attrib::StringToKey("environment"));
    EXPECT_FLOAT_EQ(envVisLook.FogStart(), 300.0f);
    EXPECT_FLOAT_EQ(LayoutFloat(1440), 300.0f);
    EXPECT_FLOAT_EQ(LayoutFloat(1448), 1500.0f);
    EXPECT_STREQ(eVisualLookText(envVisLook.RoadTexture()), "") << "a name the look lacks reads empty";

    TheRaceParameters.TrackNumber = 2012;
    eSetVisualEnvironmentLook();
    EXPECT_EQ(envVisLook.GetCollection(), Attrib::StringToKey("2012"));
    EXPECT_FLOAT_EQ(envVisLook.FogStart(), 50.0f);
    EXPECT_STREQ(eVisualLookText(envVisLook.RoadTexture()), "ROAD_2012");
}

TEST_F(VisualLookTest, TheDemoLooksArePlainDaylight)
{
    LoadDemo();
    EXPECT_EQ(Attrib::StringToKey("environment"), 0xEFD31DFCu);
    TheRaceParameters.TrackNumber = 2011;
    eSetVisualEnvironmentLook();
    EXPECT_FLOAT_EQ(envVisLook.FogStart(), 300.0f);
    EXPECT_FLOAT_EQ(envVisLook.FogEnd(), 1500.0f);
    EXPECT_EQ(envVisLook.FogColour(0), 0xC8C8C8FFu);
    // The car shadow maps multiply the car's shadow colour by this texture
    // over this area: without them the maps stay black.
    EXPECT_STREQ(eVisualLookText(envVisLook.TrackShadowTexture()), "TRACK_SHADOW");
    // The road under a car's shadow keeps part of its light: a black shadow
    // colour would leave a hard black cut-out of the car on the road.
    unsigned int shadowColour;
    std::memcpy(&shadowColour, static_cast<const char*>(envVisLook.GetLayoutPointer()) + 1484, 4);
    EXPECT_EQ(shadowColour, envVisLook.CarShadowColour()) << "where the look's layout keeps it";
    for (int shift : {24, 16, 8}) {
        const unsigned int channel = (shadowColour >> shift) & 0xFF;
        EXPECT_GE(channel, 64u) << std::hex << shadowColour;
        EXPECT_LE(channel, 192u) << std::hex << shadowColour;
    }
    EXPECT_EQ(shadowColour & 0xFF, 0xFFu);
    EXPECT_LT(envVisLook.TrackShadowMin().x, envVisLook.TrackShadowMax().x);
    EXPECT_LT(envVisLook.TrackShadowMin().y, envVisLook.TrackShadowMax().y);
    EXPECT_EQ(envVisLook.EnvironmentDirection().z, -1.0f) << "reflections from straight down";
    for (unsigned int key : {0xE7CF45FEu, 0xA7EB7EB9u, 0xF642AC77u})
        EXPECT_TRUE(Attrib::Gen::visuallook(key, 0).IsValid()) << std::hex << key;
    const Attrib::Gen::visuallook carLighting(0xA7EB7EB9u, 0);
    float powerScale;
    std::memcpy(&powerScale, static_cast<const char*>(carLighting.GetLayoutPointer()) + 0x5E4, 4);
    EXPECT_FLOAT_EQ(powerScale, 1.8f);

    // Its motion blur: a few shifted copies; a boost blurs, and so does
    // 40 m/s (90 mph): targets below 0.45 would not blur at all.
    EXPECT_GE(envVisLook.MotionBlurNumPass(), 2);
    EXPECT_GT(envVisLook.MotionBlurOffset(), 0.0f);
    EXPECT_GE(envVisLook.BoostBlur(), 0.45f);
    EXPECT_GE(envVisLook.MultiBoostBlur(), envVisLook.BoostBlur());
    EXPECT_GE(std::fmin(40.0f * envVisLook.BlurSpeedScale() + envVisLook.BlurSpeedBias(), envVisLook.BlurMax()), 0.45f);
}

// Solids that ask for it get the look's environment direction reflected
// about each normal; with no direction in the look the normals stay.
TEST_F(VisualLookTest, EnvironmentReflectionOfNormalsFollowsTheLooksDirection)
{
    Load(R"({"vaults": [{"name": "db", "database": true, "classes": ["visuallook"], "collections": [
        {"class": "visuallook", "name": "environment", "fields": {"EnvironmentDirection": [1.0, 0.0, 0.0]}},
        {"class": "visuallook", "name": "2012", "fields": {"EnvironmentDirection": [0.0, 0.0, -1.0]}},
        {"class": "visuallook", "name": "2013", "fields": {"FogStart": 1.0}}]}]})");
    const struct {
        int track;
        signed char up[3], side[3];  // what an upward and a +x normal become
    } cases[] = {
        {2011, {-64, 0, 0}, {64, 0, 0}},  // from -x: the up normal turns to face it
        {2012, {0, 0, -64}, {0, 0, 64}},   // straight down, as the demo looks have it
        {2013, {0, 0, 64}, {64, 0, 0}},    // no direction: untouched
    };
    for (const auto& c : cases) {
        TheRaceParameters.TrackNumber = c.track;
        eSetVisualEnvironmentLook();
        alignas(32) signed char normals[8] = {0, 0, 64, 0, 64, 0, 0, 0};
        eSolidPlatInfo plat{};
        plat.StripFlags = 0x41;
        plat.StripDataStart = reinterpret_cast<u8*>(normals);
        plat.SizeofStripData = sizeof(normals);
        plat.DataOffset1 = 0;
        eSolid solid{};
        solid.PlatInfo = &plat;
        solid.FixNormalTable();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(normals[i], c.up[i]) << c.track << " up " << i;
            EXPECT_NEAR(normals[4 + i], c.side[i], 1) << c.track << " side " << i;
        }
        plat.StripFlags = 0x40;  // only one of the two flags: nothing changes
        const signed char before = normals[0];
        solid.FixNormalTable();
        EXPECT_EQ(normals[0], before);
    }
}

}  // namespace
