// The mix map source texts: the demo circuit map builds and mixes, and a
// bad source is refused with what is wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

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
                             s == eMM_COPCAR || s == eMM_ENVIRONMENT || s == eMM_COLLISION || s == eMM_DRIVEBY ||
                             s == eMM_TRAFFIC || s == eMM_PICKUP;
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
    master.SetDMixInput(3, 0);

    // Each car's engine object: both sides at full volume, the pitch at 0
    // cents, the car positioner's azimuth and the reverb send. (A volume
    // channel under the effects volume at full reads a hundredth of a dB or
    // two below unity, and a rival's distance fade at none as much again:
    // the mixer's dB table is that fine.)
    for (int state : {eMM_PLAYERCAR, eMM_AIRACECAR}) {
        DMixIO& engine = h.IO(MixObj(state, 0, 0));
        DMixIO& positioner = h.IO(MixCtl(state, 7, 0));
        ASSERT_NE(engine.GetDMixOutputPtr(), nullptr) << state;
        positioner.SetDMixInput(15, 1);     // its position data are on
        positioner.SetDMixInput(3, 16384);  // a quarter turn
        h.Frame();
        EXPECT_NEAR(engine.GetDMixOutput(2, DMixIO::DMX_VOL), 32767, 150) << state;
        EXPECT_NEAR(engine.GetDMixOutput(4, DMixIO::DMX_VOL), 32767, 150) << state;
        EXPECT_EQ(engine.GetDMixOutput(5, DMixIO::DMX_PITCH), ZYLMixShape::GetIntPitchMultFromCents(0)) << state;
        EXPECT_EQ(engine.GetDMixOutput(0, DMixIO::DMX_AZIM), 16384) << state;
        EXPECT_NEAR(engine.GetDMixOutput(7, DMixIO::DMX_VOL), ZYLMixShape::GetQ15FromHundredthsdB(-1200), 40) << state;
    }

    // A rival's engine and skids fade with its distance from the camera (the
    // positioner's input 1, in cm): full within 5 m, about 8 dB down at 40 m
    // and 20 at 75, silent from 150 m, where the car leaves earshot. The
    // player's own car stays at full wherever its positioner puts it.
    {
        DMixIO& aiPositioner = h.IO(MixCtl(eMM_AIRACECAR, 7, 0));
        DMixIO& playerPositioner = h.IO(MixCtl(eMM_PLAYERCAR, 7, 0));
        const std::pair<DMixIO*, int> faded[] = {{&h.IO(MixObj(eMM_AIRACECAR, 0, 0)), 2},
                                                 {&h.IO(MixObj(eMM_AIRACECAR, 0, 0)), 4},
                                                 {&h.IO(MixObj(eMM_AIRACECAR, 5, 0)), 5},
                                                 {&h.IO(MixObj(eMM_AIRACECAR, 5, 0)), 7}};
        h.IO(MixObj(eMM_AIRACECAR, 5, 0)).SetDMixInput(0, 32767);  // the forward layer at full
        const struct {
            int metres;
            double lowestDb, highestDb;  // -200: silent
        } distances[] = {{0, -0.1, 0.0}, {5, -0.1, 0.0}, {40, -10.0, -6.0}, {75, -23.0, -17.0},
                         {150, -200.0, -200.0}, {400, -200.0, -200.0}};
        const auto db = [](int q15) { return q15 <= 0 ? -200.0 : 20.0 * std::log10(q15 / 32767.0); };
        for (const auto& d : distances) {
            aiPositioner.SetDMixInput(1, d.metres * 100);
            playerPositioner.SetDMixInput(1, d.metres * 100);
            h.Frame();
            for (const auto& [io, output] : faded) {
                const double heard = db(io->GetDMixOutput(output, DMixIO::DMX_VOL));
                EXPECT_GE(heard, d.lowestDb) << d.metres << " m, output " << output;
                EXPECT_LE(heard, d.highestDb) << d.metres << " m, output " << output;
            }
            DMixIO& aiEngine = h.IO(MixObj(eMM_AIRACECAR, 0, 0));
            EXPECT_NEAR(aiEngine.GetDMixOutput(7, DMixIO::DMX_VOL),
                        ZYLMixShape::GetQ15FromHundredthsdB(-1200) * aiEngine.GetDMixOutput(2, DMixIO::DMX_VOL) / 32767,
                        40)
                << d.metres << " m: the reverb send fades with it";
            EXPECT_NEAR(h.IO(MixObj(eMM_PLAYERCAR, 0, 0)).GetDMixOutput(2, DMixIO::DMX_VOL), 32767, 100)
                << d.metres << " m: the player's car";
            EXPECT_EQ(h.IO(MixObj(eMM_AIRACECAR, 0, 0)).GetDMixOutput(0, DMixIO::DMX_AZIM), 16384)
                << d.metres << " m: the rival keeps its side";
        }
        aiPositioner.SetDMixInput(1, 0);
        playerPositioner.SetDMixInput(1, 0);
    }

    // Each racer's skid object: the forward layer's volume follows the
    // lengthwise slip the object gives (its input 0), linearly; the side
    // layer is at full (the object's module scales it by the sideways slip,
    // whose fold the object's clamped input 1 loses); the car positioner's
    // azimuth and unit pitch.
    for (int state : {eMM_PLAYERCAR, eMM_AIRACECAR}) {
        DMixIO& skid = h.IO(MixObj(state, 5, 0));
        ASSERT_NE(skid.GetDMixOutputPtr(), nullptr) << state;
        ASSERT_NE(skid.GetDMixInputPtr(), nullptr) << state << ": the lengthwise slip is read";
        h.IO(MixCtl(state, 7, 0)).SetDMixInput(3, 49152);  // three quarters of a turn
        for (const int slip : {0, 8192, 32767}) {
            skid.SetDMixInput(0, slip);
            skid.SetDMixInput(1, 32767 - slip);  // the side layer does not follow it
            h.Frame();
            EXPECT_NEAR(skid.GetDMixOutput(5, DMixIO::DMX_VOL), slip, slip / 50 + 1) << state << " slip " << slip;
            EXPECT_NEAR(skid.GetDMixOutput(7, DMixIO::DMX_VOL), 32767, 150) << state << " slip " << slip;
        }
        EXPECT_EQ(skid.GetDMixOutput(1, DMixIO::DMX_AZIM), 49152) << state;
        EXPECT_EQ(skid.GetDMixOutput(8, DMixIO::DMX_PITCH), ZYLMixShape::GetIntPitchMultFromCents(0)) << state;
    }

    // The cop car's siren: full volume while the object says it is on (its
    // input 5 at 32767), silent off; the car positioner's azimuth, the
    // closing speed as the velocity delta, unit pitch and no reverb send.
    DMixIO& siren = h.IO(MixObj(eMM_COPCAR, 14, 0));
    DMixIO& copPositioner = h.IO(MixCtl(eMM_COPCAR, 7, 0));
    DMixIO& closing = h.IO(MixCtl(eMM_COPCAR, 23, 0));
    ASSERT_NE(siren.GetDMixOutputPtr(), nullptr);
    ASSERT_NE(siren.GetDMixInputPtr(), nullptr) << "the siren's on/off input is read";
    copPositioner.SetDMixInput(15, 1);
    copPositioner.SetDMixInput(3, 49152);  // three quarters of a turn
    closing.SetDMixInput(0, 16384);        // half the full-scale closing speed
    siren.SetDMixInput(5, 0);
    h.Frame();
    EXPECT_EQ(siren.GetDMixOutput(1, DMixIO::DMX_VOL), 0) << "off";
    siren.SetDMixInput(5, 32767);
    h.Frame();
    // Two controls on the channel, each a hundredth of a dB or two below unity.
    EXPECT_NEAR(siren.GetDMixOutput(1, DMixIO::DMX_VOL), 32767, 200) << "on";
    EXPECT_EQ(siren.GetDMixOutput(0, DMixIO::DMX_AZIM), 49152);
    EXPECT_NEAR(siren.GetDMixOutput(2, DMixIO::DMX_VOL), 16384, 400);
    EXPECT_EQ(siren.GetDMixOutput(3, DMixIO::DMX_PITCH), ZYLMixShape::GetIntPitchMultFromCents(0));
    EXPECT_EQ(siren.GetDMixOutput(4, DMixIO::DMX_VOL), 0);

    // The player car's wind: its two positioners' azimuths, full left, right
    // and rumble volumes (the object weighs them by speed) and unit pitch.
    // Its road noise: the wheel positioners' azimuths, every surface loop's
    // dry volume under the physics controller's speed over 140 mph (its
    // input 3), no wet-road volume (the demo's roads are dry) and no reverb.
    DMixIO& wind = h.IO(MixObj(eMM_PLAYERCAR, 8, 0));
    DMixIO& road = h.IO(MixObj(eMM_PLAYERCAR, 7, 0));
    DMixIO& physics = h.IO(MixCtl(eMM_PLAYERCAR, 0, 0));
    ASSERT_NE(wind.GetDMixOutputPtr(), nullptr);
    ASSERT_NE(road.GetDMixOutputPtr(), nullptr);
    const struct {
        int positioner, turn;
        DMixIO* object;
        int output;
    } pans[] = {{18, 8192, &wind, 0}, {19, 57344, &wind, 1}, {13, 16384, &road, 0}, {12, 49152, &road, 1}};
    for (const auto& p : pans) {
        DMixIO& positioner = h.IO(MixCtl(eMM_PLAYERCAR, p.positioner, 0));
        positioner.SetDMixInput(15, 1);
        positioner.SetDMixInput(3, p.turn);
    }
    physics.SetDMixInput(3, 0);  // standing
    h.Frame();
    for (const auto& p : pans)
        EXPECT_EQ(p.object->GetDMixOutput(p.output, DMixIO::DMX_AZIM), p.turn) << "positioner " << p.positioner;
    for (int output : {2, 3, 4}) EXPECT_NEAR(wind.GetDMixOutput(output, DMixIO::DMX_VOL), 32767, 100) << output;
    EXPECT_EQ(wind.GetDMixOutput(5, DMixIO::DMX_PITCH), ZYLMixShape::GetIntPitchMultFromCents(0));
    const int loops[] = {5, 7, 10, 11, 12};  // gravel, cobblestone, the others, metal, the stitched loop
    for (int output : loops) EXPECT_EQ(road.GetDMixOutput(output, DMixIO::DMX_VOL), 0) << "standing, loop " << output;
    for (const auto& [speed, volume] : {std::pair{16384, 16384}, std::pair{32767, 32767}}) {
        physics.SetDMixInput(3, speed);
        h.Frame();
        for (int output : loops)
            EXPECT_NEAR(road.GetDMixOutput(output, DMixIO::DMX_VOL), volume, 400) << speed << ", loop " << output;
    }
    for (int output : {9, 15}) EXPECT_EQ(road.GetDMixOutput(output, DMixIO::DMX_VOL), 0) << output;

    // The collision object's fixed levels: full car-front and wall-front
    // volumes, the car side 3 dB down, unit pitch and the reverb 20 dB down.
    DMixIO& collision = h.IO(MixObj(eMM_COLLISION, 0, 0));
    ASSERT_NE(collision.GetDMixOutputPtr(), nullptr);
    h.Frame();
    EXPECT_NEAR(collision.GetDMixOutput(3, DMixIO::DMX_VOL), 32767, 100);
    EXPECT_NEAR(collision.GetDMixOutput(7, DMixIO::DMX_VOL), 32767, 100);
    EXPECT_NEAR(collision.GetDMixOutput(4, DMixIO::DMX_VOL), ZYLMixShape::GetQ15FromHundredthsdB(-300), 70);
    EXPECT_NEAR(collision.GetDMixOutput(13, DMixIO::DMX_VOL), ZYLMixShape::GetQ15FromHundredthsdB(-2000), 10);
    EXPECT_EQ(collision.GetDMixOutput(16, DMixIO::DMX_PITCH), 4096);
    EXPECT_EQ(collision.GetDMixOutput(0, DMixIO::DMX_AZIM), 0);
    // Its scrape loop 6 dB down (its noise is broad and long), centred, at unit pitch.
    EXPECT_NEAR(collision.GetDMixOutput(12, DMixIO::DMX_VOL), ZYLMixShape::GetQ15FromHundredthsdB(-600), 70);
    EXPECT_EQ(collision.GetDMixOutput(18, DMixIO::DMX_PITCH), 4096);
    EXPECT_EQ(collision.GetDMixOutput(1, DMixIO::DMX_AZIM), 0);

    // The menu and HUD sound object: common, front-end, cops-and-robbers and
    // radar volumes at full.
    DMixIO& hud = h.IO(MixObj(eMM_MAIN, 6, 0));
    ASSERT_NE(hud.GetDMixOutputPtr(), nullptr);
    for (int output = 1; output <= 4; ++output)
        EXPECT_NEAR(hud.GetDMixOutput(output, DMixIO::DMX_VOL), 32767, 100) << output;

    // The volume options: the effects attenuation (input 3) turns down the
    // volume channels of every effect (menus, engines, impacts, whooshes,
    // pick-ups: the one-shots on output 3, the placed ones on 1; the police
    // radio; the rivals' turbos; the takeover layer's five volumes),
    // the music attenuation (input 1) the music's, each leaving the other.
    DMixIO& music = h.IO(MixObj(eMM_MUSIC, 0, 0));
    DMixIO& driveby = h.IO(MixObj(eMM_DRIVEBY, 0, 0));
    DMixIO& aiEngine = h.IO(MixObj(eMM_AIRACECAR, 0, 0));
    DMixIO& engine = h.IO(MixObj(eMM_PLAYERCAR, 0, 0));
    DMixIO& skid = h.IO(MixObj(eMM_PLAYERCAR, 5, 0));
    DMixIO& aiSkid = h.IO(MixObj(eMM_AIRACECAR, 5, 0));
    DMixIO& pickup = h.IO(MixObj(eMM_PICKUP, 0, 0));
    DMixIO& speaker = h.IO(MixObj(eMM_COPCAR, 20, 0));
    DMixIO& precollision = h.IO(MixObj(eMM_PLAYERCAR, 15, 0));
    DMixIO& aiTurbo = h.IO(MixObj(eMM_AIRACECAR, 2, 0));
    DMixIO& takeover = h.IO(MixObj(eMM_PLAYERCAR, 21, 0));
    ASSERT_NE(music.GetDMixOutputPtr(), nullptr);
    ASSERT_NE(pickup.GetDMixOutputPtr(), nullptr);
    const int half = ZYLMixShape::GetQ15FromHundredthsdB(-602);
    const struct {
        int input, attenuation, effects, music;
    } volumes[] = {{3, 16384, half, 32767}, {3, 32767, 0, 32767}, {1, 16384, 32767, half}, {1, 32767, 32767, 0}};
    for (const auto& v : volumes) {
        SCOPED_TRACE("input " + std::to_string(v.input) + " at " + std::to_string(v.attenuation));
        master.SetDMixInput(1, 0);
        master.SetDMixInput(3, 0);
        master.SetDMixInput(v.input, v.attenuation);
        h.Frame();
        for (const auto& [io, output] : {std::pair<DMixIO*, int>{&engine, 2}, {&aiEngine, 4}, {&collision, 3},
                                         {&hud, 1}, {&siren, 1}, {&wind, 2}, {&road, 10},
                                         {&skid, 5}, {&skid, 7}, {&aiSkid, 5}, {&aiSkid, 7},
                                         {&pickup, 1}, {&pickup, 3}, {&speaker, 1},
                                         {&aiTurbo, 1}, {&aiTurbo, 2}, {&aiTurbo, 3},
                                         {&takeover, 0}, {&takeover, 1}, {&takeover, 2}, {&takeover, 3},
                                         {&takeover, 4}})
            EXPECT_NEAR(io->GetDMixOutput(output, DMixIO::DMX_VOL), v.effects, v.effects / 50 + 1) << output;
        // The whooshes (the drive-bys' and the one a barrier ahead warns of)
        // 3 dB down, so that a tunnel's over the engines stays clear of full scale.
        const int whoosh = ZYLMixShape::GetQ15FromHundredthsdB(-300) * v.effects / 32767;
        for (int output = 1; output <= 10; ++output)
            EXPECT_NEAR(driveby.GetDMixOutput(output, DMixIO::DMX_VOL), whoosh, whoosh / 50 + 1) << "whoosh " << output;
        EXPECT_NEAR(precollision.GetDMixOutput(1, DMixIO::DMX_VOL), whoosh, whoosh / 50 + 1) << "the barrier's whoosh";
        EXPECT_NEAR(music.GetDMixOutput(0, DMixIO::DMX_VOL), v.music, v.music / 50 + 1);
    }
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
