// The mix map source texts: the demo circuit map builds and mixes, and a
// bad source is refused with what is wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "audio/MixerTestSupport.h"
#include "audio/mixer/ZYLMixShape.h"

using Morvex::DMixIO;
using namespace Morvex;

namespace {

TEST(MixMapWriter, TheDemoCircuitMapMixesTheMasterVolumeAndTheCarEngines)
{
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/sound/MAPOUTPUTCIRCUIT.json");
    std::stringstream text;
    text << file.rdbuf();
    MixMapWriter map;
    std::string error;
    ASSERT_TRUE(MixMapWriter::FromJson(text.str(), map, error)) << error;

    MixerHarness h;
    for (int s = 0; s < eMM_MAX_MAIN_MIXSTATES; ++s) h.mixer.mCopies[s] = 1;
    ASSERT_TRUE(h.Build(map));
    const stMixMapHeader& hdr = *reinterpret_cast<const stMixMapHeader*>(h.image.data());
    ASSERT_EQ(hdr.NumStates, 11);
    for (int s = 0; s < 11; ++s) {
        const bool present = s == eMM_MAIN || s == eMM_MUSIC || s == eMM_PLAYERCAR || s == eMM_AIRACECAR ||
                             s == eMM_COLLISION || s == eMM_DRIVEBY;
        EXPECT_EQ(h.image[hdr.StateTableOffset / 4 + s] == kMixMapAbsent, !present) << "state " << s;
    }

    // The master-volume controller's effects attenuation (input 3) turns the
    // main volume's gain down linearly from full to silence.
    DMixIO& master = h.IO(MixCtl(eMM_MAIN, 0, 0));
    ASSERT_NE(master.GetDMixOutputPtr(), nullptr);
    const struct {
        int attenuation, volume;
    } cases[] = {{0, 32767}, {32767, 0}, {16384, ZYLMixShape::GetQ15FromHundredthsdB(-602)}};
    for (const auto& c : cases) {
        master.SetDMixInput(3, c.attenuation);
        h.Frame();
        EXPECT_NEAR(master.GetDMixOutput(0, DMixIO::DMX_VOL), c.volume, c.volume / 50 + 1) << c.attenuation;
    }

    // Each car's engine object: both sides at full volume, the pitch at 0
    // cents, the car positioner's azimuth and the reverb send.
    for (int state : {eMM_PLAYERCAR, eMM_AIRACECAR}) {
        DMixIO& engine = h.IO(MixObj(state, 0, 0));
        DMixIO& positioner = h.IO(MixCtl(state, 7, 0));
        ASSERT_NE(engine.GetDMixOutputPtr(), nullptr) << state;
        positioner.SetDMixInput(15, 1);     // its position data are on
        positioner.SetDMixInput(3, 16384);  // a quarter turn
        h.Frame();
        EXPECT_EQ(engine.GetDMixOutput(2, DMixIO::DMX_VOL), 32767) << state;
        EXPECT_EQ(engine.GetDMixOutput(4, DMixIO::DMX_VOL), 32767) << state;
        EXPECT_EQ(engine.GetDMixOutput(5, DMixIO::DMX_PITCH), ZYLMixShape::GetIntPitchMultFromCents(0)) << state;
        EXPECT_EQ(engine.GetDMixOutput(0, DMixIO::DMX_AZIM), 16384) << state;
        EXPECT_NEAR(engine.GetDMixOutput(7, DMixIO::DMX_VOL), ZYLMixShape::GetQ15FromHundredthsdB(-1200), 40) << state;
    }

    // The collision object's fixed levels: full car-front and wall-front
    // volumes, the car side 3 dB down, unit pitch and the reverb 20 dB down.
    DMixIO& collision = h.IO(MixObj(eMM_COLLISION, 0, 0));
    ASSERT_NE(collision.GetDMixOutputPtr(), nullptr);
    h.Frame();
    EXPECT_EQ(collision.GetDMixOutput(3, DMixIO::DMX_VOL), 32767);
    EXPECT_EQ(collision.GetDMixOutput(7, DMixIO::DMX_VOL), 32767);
    EXPECT_EQ(collision.GetDMixOutput(4, DMixIO::DMX_VOL), ZYLMixShape::GetQ15FromHundredthsdB(-300));
    EXPECT_EQ(collision.GetDMixOutput(13, DMixIO::DMX_VOL), ZYLMixShape::GetQ15FromHundredthsdB(-2000));
    EXPECT_EQ(collision.GetDMixOutput(16, DMixIO::DMX_PITCH), 4096);
    EXPECT_EQ(collision.GetDMixOutput(0, DMixIO::DMX_AZIM), 0);

    // The menu and HUD sound object: common, front-end, cops-and-robbers and
    // radar volumes at full.
    DMixIO& hud = h.IO(MixObj(eMM_MAIN, 6, 0));
    ASSERT_NE(hud.GetDMixOutputPtr(), nullptr);
    for (int output = 1; output <= 4; ++output) EXPECT_EQ(hud.GetDMixOutput(output, DMixIO::DMX_VOL), 32767) << output;
}

TEST(MixMapWriter, ABadSourceIsRefusedNamingWhatIsWrong)
{
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {R"({"states": {"eMM_NOWHERE": {}}})", "unknown state"},
        {R"({"states": {"eMM_MAIN": {"mixControls": [{"input": "object eMM_MAIN 1 0", "curve": "SHAPE_SIDEWAYS"}]}}})", "unknown curve"},
        {R"({"states": {"eMM_MAIN": {"subChannels": [{"inputs": ["wheel eMM_MAIN 1"]}]}}})", "unknown id kind"},
        {R"({"states": {"eMM_MAIN": {"subChannels": [{"inputs": ["object eMM_MAIN"]}]}}})", "is not KIND STATE N"},
        {R"({"states": )", "parse"},
        {R"({"numStates": 3, "states": {"eMM_PICKUP": {}}})", "beyond numStates"},
        {R"({"numStates": 26, "states": {}})", "is not 0 to 25"},
    };
    for (const auto& c : cases) {
        MixMapWriter map;
        std::string error;
        EXPECT_FALSE(MixMapWriter::FromJson(c.text, map, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
