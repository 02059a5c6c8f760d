// The tunnel controller and the player car's reverb: the whoosh of a tunnel
// entrance ahead by speed and by zone, entering and leaving a tunnel (the
// message, the drive-by request, the mixer inputs), the reverb layer under
// the car, the cross-fade into and out of the tunnel's reverb, the wet sends'
// one-step wobble, the occlusion tests' gates, and the master voice's reverb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/mixer/ZYLMixShape.h"
#include "audio/product/AudioCore.h"
#include "core/math/bCoordSys.h"
#include "events/Dudaza.h"
#include "events/messages/Messages.h"
#include "gameplay/GWorldSoundTags.h"
#include "sound/SndCamera.h"
#include "sound/STATEMGR_Base.h"
#include "sound/SoundStates.h"
#include "sound/ZubCarStates.h"
#include "sound/carsfx/SFXObj_Reverb.h"
#include "sound/sfxctl/SFXCTL_Tunnel.h"
#include "sound/voice/MasterVoice.h"
#include "support/EventQueues.h"
#include "support/TestSound.h"
#include "support/ThrowingAsserts.h"
#include "tests/sound/CarSoundFixture.h"
#include "tests/world/TrackChunkMemory.h"
#include "tools/lib/ParameterMapWriter.h"
#include "tools/lib/TrackDataWriter.h"
#include "world/ParameterMaps.h"
#include "world/WorldChunkLoaders.h"

namespace {

// Layers 0, 1 and 3 have tags and layer 4 has none, and the tag of layer 3 leaves out delay, space
// size and brightness, so the layer test meets both a missing tag and the defaults (0, 15 and 1).
// The two levels at the end are the ones the master voice is expected to receive.
const char* const kTunnelVault = R"({"vaults": [{"name": "db", "database": true,
  "classes": ["pvehicle", "engineaudio", "parameter_maps"],
  "collections": [
    {"class": "engineaudio", "name": "default"},
    {"class": "pvehicle", "name": "car"},
    {"class": "parameter_maps", "name": "reverb",
     "fields": {"ReverbLayers": [{"layer": 0, "reverb": 5, "name": "street", "delay": 9.0},
                                 {"layer": 1, "reverb": 7, "name": "tunnel", "delay": 1.5, "spaceSize": 30.0,
                                  "brightness": 0.5},
                                 {"layer": 3, "reverb": 9, "name": "hall"}],
                "AmbienceReverbLevel": 0.25, "TunnelReverbLevel": 0.5}}
  ]}]})";

constexpr float kTunnelDt = 0.125f;  // exact in binary, so ramps end on known frames

// The world's "Reverb" map over (0, 0)-(100, 100), split once: x < 50 and
// y < 50 layer 1 (a tunnel), x < 50 and y >= 50 layer 3, x >= 50 and y < 50
// layer 4 (no tag of its own), the rest layer 0 with a level offset of -500.
ParameterMapWriter::Layer ReverbMap()
{
    ParameterMapWriter::Layer l;
    l.name = "Reverb";
    l.left = 0.0f, l.top = 0.0f, l.right = 100.0f, l.bottom = 100.0f;
    l.fieldTypes = {PARAMETER_FIELD_INT, PARAMETER_FIELD_INT, PARAMETER_FIELD_INT};
    // Three four-byte integers lie side by side, which gives the set size of 12.
    l.fieldOffsets = {0, 4, 8};
    l.setSize = 12;
    ParameterMapWriter::AddSet(l, {0.0f, 0.0f, -500.0f});
    ParameterMapWriter::AddSet(l, {1.0f, 0.0f, 0.0f});
    ParameterMapWriter::AddSet(l, {3.0f, 0.0f, 0.0f});
    ParameterMapWriter::AddSet(l, {4.0f, 0.0f, 0.0f});
    // The first entry is the root and lists its four children; each child holds a set number in
    // second place. The point (80, 20) goes to entry 3, which names set 3, whose first field is
    // layer 4. The last child names set 0, so reordering the AddSet calls would change which layer
    // a quarter gets.
    l.quad8 = {{1, 2, 3, 4}, {0, 1, 0, 0}, {0, 2, 0, 0}, {0, 3, 0, 0}, {0, 0, 0, 0}};
    return l;
}

// Asks nothing of a state: records each drive-by request.
struct RecordingDriveBys : CSTATEMGR_Base {
    CSTATE_Base* GetFreeState(void* info) override
    {
        // The request is copied, so it can be checked after the call that passed it has returned.
        // The null result then gives the caller no state to play.
        asked.push_back(*static_cast<const stDriveByInfo*>(info));
        return nullptr;
    }
    std::vector<stDriveByInfo> asked;
};

// Stands in the audio core as its master voice and keeps the arguments of each reverb call in
// order, so a test can count the calls as well as read them. Levels fill only a and b; c stays
// zero.
struct RecordingMaster : zyl::Audio::MasterVoice {
    void Start() override {}
    void Release() override {}
    qv::audio::core::PlugIn* GetMasterSubmix() override { return nullptr; }
    void SetReverbParams(float d, float s, float b) override { params.push_back({d, s, b}); }
    void SetReverbLevels(float a, float t) override { levels.push_back({a, t, 0.0f}); }
    void Pause() override {}
    void Resume() override {}
    struct Three {
        float a, b, c;
    };
    std::vector<Three> params, levels;
};

// Puts one car, its state and a set of mixer inputs behind the controllers under test, with
// recorders in place of the drive-by manager and the master voice. Zones and the reverb map are
// loaded only by the tests that need them. Several values it touches are static, so the
// constructor sets them and the destructor puts them back.
struct TunnelTest : ::testing::Test {
    TunnelTest()
    {
        EnsureEventQueues();
        mSavedPlayers = SndCamera::NumPlayers;
        SndCamera::NumPlayers = 1;
        mSound->m_pStateMgr[eMM_DRIVEBY] = &mDriveBys;
        mSound->m_eSndGameMode = SND_STREETRACE;
        mCore.mpMasterVoice = &mMaster;
        mSound->m_pAudioCore = &mCore;
        // The player's zone is static: a tunnel left over from an earlier test would look like a
        // player already inside one.
        SFXCTL_Tunnel::m_PlayerZoneType = TRACK_PATH_ZONE_RESET;
    }
    // The recorders and the audio core are declared after mSound and so are destroyed before it;
    // its pointers to them have to be cleared here, while everything is still alive.
    ~TunnelTest() override
    {
        mState.m_pCar = nullptr;
        mSound->m_pStateMgr[eMM_DRIVEBY] = nullptr;
        mSound->m_pAudioCore = nullptr;
        SndCamera::NumPlayers = mSavedPlayers;
        SndCamera::m_PLayerCars[0] = nullptr;
        GTunnelTagManager::Get()->ReleaseAll();
        // The map is unloaded only if it was loaded, and while mMaps still owns its bytes, because
        // this body runs before the members are destroyed.
        if (mMapsLoaded) {
            bChunk c = {};
            c.ID = kParameterMapsChunk;
            UnloaderParameterMaps(&c);
        }
    }
    // The controller on the car's state, set up as the state sets it up.
    void Wire(SFXCTL_Tunnel& ctl, Sound::Context context)
    {
        mCar.mContext = context;
        mCar.mSimUpdating = true;
        mState.m_eStateType = eMM_PLAYERCAR;
        mState.m_pCar = &mCar;
        mIO.SetDMixInputPtr(mInputs);
        ctl.SetupSFX(&mState);
        ctl.m_pDMixIO = &mIO;
        ctl.InitSFX();
    }
    // The car at (x, y) heading along +x at `speed` m/s.
    void Drive(float x, float y, float speed, float z = 0.0f)
    {
        carsound::PlaceCar(mCar, x, y, z);
        mCar.mMatrix.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
        mCar.mVel0 = bVector3(speed, 0.0f, 0.0f);
        mCar.mFWSpeed = speed;
    }
    void LoadZones(const std::vector<TrackDataWriter::Zone>& zones)
    {
        ChunkWriter writer;
        TrackDataWriter::WriteZones(writer, zones);
        mZones.Load(writer);
    }
    void LoadReverbMap()
    {
        ParameterMapWriter maps;
        maps.layers = {ReverbMap()};
        ChunkWriter writer;
        maps.WriteChunk(writer);
        // The loader gets a pointer into this buffer, so the bytes live in a member and not in the
        // local writer.
        mMaps = writer.GetBuffer();
        ASSERT_EQ(LoaderParameterMaps(reinterpret_cast<bChunk*>(mMaps.data())), 1);
        // Set before the next assertion, so the destructor unloads the map even if that one fails.
        mMapsLoaded = true;
        ASSERT_NE(ReverbAccessor.Layer, nullptr);
    }
    // A rectangle from x0 to x1 that spans y from -10 to 60, so a car at y = 80 is outside it at
    // any x.
    static TrackDataWriter::Zone Tunnel(float x0, float x1, float elevation = 0.0f)
    {
        TrackDataWriter::Zone z{TRACK_PATH_ZONE_TUNNEL, {{x0, -10}, {x1, -10}, {x1, 60}, {x0, 60}}};
        z.elevation = elevation;
        return z;
    }
    // Frames of kTunnelDt until the cross-fade is over.
    static void Settle(SFXCTL_Tunnel& ctl)
    {
        // The cap of 20 frames, 2.5 s, lets a fade that does not finish show up in the assertions
        // that follow instead of hanging the run.
        for (int i = 0; i < 20 && (ctl.bFadingOut || ctl.bFadingIn || ctl.bIsTunnelRamping); ++i)
            ctl.UpdateReflectionParams(kTunnelDt);
    }

    // Members are built in this order: the vault has to be loaded before mCar looks up its vehicle
    // in it.
    carsound::SoundVault mVault{kTunnelVault};
    TestSound mSound;
    RecordingDriveBys mDriveBys;
    RecordingMaster mMaster;
    zyl::Audio::AudioCore mCore;
    Zub_CarState mCar{carsound::Vehicle("car"), Sound::CONTEXT_PLAYER, 1, false, nullptr};
    ZubTunerCar mState;
    int mInputs[16] = {};
    Morvex::DMixIO mIO;
    TrackChunkMemory mZones;
    std::vector<unsigned char> mMaps;
    bool mMapsLoaded = false;
    int mSavedPlayers = 1;
};

TEST_F(TunnelTest, AnEntranceAheadWhooshesByTheCarsSpeed)
{
    LoadZones({Tunnel(2.0f, 200.0f)});
    // Intensity grows linearly from 18 to 45 m/s and stays at 1 above that: 31.5 gives (31.5 - 18)
    // / 27 = 0.5. At 18 exactly there is no whoosh yet. The look-ahead points run from 4 m to 24
    // m, all inside the zone, so speed alone tells the cases apart.
    const struct {
        float speed;
        bool plays;
        float intensity;
    } cases[] = {{10.0f, false, 0.0f}, {18.0f, false, 0.0f}, {31.5f, true, 0.5f}, {45.0f, true, 1.0f},
                 {60.0f, true, 1.0f}};
    for (const auto& c : cases) {
        // A fresh controller for each case: one that had already whooshed for this zone would
        // still be waiting in the next.
        SFXCTL_Tunnel ctl;
        Wire(ctl, Sound::CONTEXT_PLAYER);
        Drive(0.0f, 0.0f, c.speed);
        ctl.UpdateParams(kTunnelDt);
        // The zone is found at every speed, including those too slow to whoosh.
        EXPECT_EQ(ctl.FutureZoneType, TRACK_PATH_ZONE_TUNNEL) << c.speed;
        EXPECT_EQ(ctl.bPlayDriveBy, c.plays) << c.speed;
        EXPECT_FLOAT_EQ(ctl.m_fIntensity, c.intensity) << c.speed;
        // 0.4 s ahead, raised 10 m.
        EXPECT_FLOAT_EQ(ctl.vDriveByLoc.x, 0.4f * c.speed) << c.speed;
        EXPECT_FLOAT_EQ(ctl.vDriveByLoc.z, 10.0f) << c.speed;
    }

    // A zone that only holds below 3 m is not ahead of a car 8 m up; the flag lasts one frame.
    SFXCTL_Tunnel high;
    Wire(high, Sound::CONTEXT_PLAYER);
    // The old zone has no such height limit in its data and covers the same ground, so it has to
    // go before the lower one is loaded.
    mZones.Unload();
    LoadZones({Tunnel(2.0f, 200.0f, 3.0f)});
    Drive(0.0f, 0.0f, 45.0f, 8.0f);
    high.UpdateParams(kTunnelDt);
    EXPECT_EQ(high.FutureZoneType, TRACK_PATH_ZONE_RESET);
    EXPECT_FALSE(high.bPlayDriveBy);
    Drive(0.0f, 0.0f, 45.0f, 2.0f);
    high.UpdateParams(kTunnelDt);
    EXPECT_TRUE(high.bPlayDriveBy);
    high.UpdateParams(kTunnelDt);
    EXPECT_FALSE(high.bPlayDriveBy) << "the same entrance waits";
}

TEST_F(TunnelTest, TheSameEntranceWhooshesAgainAfterThreeSecondsAnotherAtOnce)
{
    LoadZones({Tunnel(10.0f, 40.0f), Tunnel(300.0f, 340.0f)});
    SFXCTL_Tunnel ctl;
    Wire(ctl, Sound::CONTEXT_PLAYER);
    Drive(0.0f, 0.0f, 50.0f);  // 20 m ahead: the first entrance
    // A step of zero seconds starts the wait at its full 3 s, which keeps the sums below simple.
    ctl.UpdateDriveBySnds(0.0f);
    ASSERT_TRUE(ctl.bPlayDriveBy);
    TrackPathZone* first = ctl.pLastZoneWePlayedWooshFor;
    // The wait counts down: 3 - 2.98 leaves 0.02 s, and the next step of 0.015 leaves 0.005, which
    // is under the 0.01 s limit and counts as over.
    ctl.UpdateDriveBySnds(2.98f);
    EXPECT_FALSE(ctl.bPlayDriveBy) << "0.02 s still to wait";
    ctl.UpdateDriveBySnds(0.015f);
    EXPECT_TRUE(ctl.bPlayDriveBy) << "less than 0.01 s left";
    EXPECT_EQ(ctl.pLastZoneWePlayedWooshFor, first);

    ctl.UpdateDriveBySnds(0.0f);
    EXPECT_FALSE(ctl.bPlayDriveBy);
    Drive(300.0f, 0.0f, 50.0f);  // the second entrance
    // The point ahead is now x = 320, inside the second zone. No time passes in this step, so only
    // the change of zone can have caused the whoosh.
    ctl.UpdateDriveBySnds(0.0f);
    EXPECT_TRUE(ctl.bPlayDriveBy) << "another entrance does not wait";
    EXPECT_NE(ctl.pLastZoneWePlayedWooshFor, first);
}

// Keeps the ids of the tunnel messages in order of arrival: 1 for going in, 0 for coming out. Got
// is const, so the list has to be mutable.
struct TunnelMessages {
    void Got(const MMiscSound& m) const { ids.push_back(m.fSoundID); }
    mutable std::vector<int> ids;
};

TEST_F(TunnelTest, EnteringAndLeavingATunnel)
{
    LoadReverbMap();
    LoadZones({Tunnel(10.0f, 100.0f)});
    TunnelMessages messages;
    Dudaza::HHANDLER handler =
        Dudaza::Handler::Create(&messages, &TunnelMessages::Got, EventSys::Hash32("TunnelUpdate"), 0);
    SFXCTL_Tunnel ctl;
    Wire(ctl, Sound::CONTEXT_PLAYER);
    // At 40 m/s the point 0.4 s ahead is x = 76, which is still inside the zone and is where the
    // drive-by is placed.
    Drive(60.0f, 30.0f, 40.0f);  // layer 4: a tunnel layer without a tag, entrance ahead
    ctl.UpdateParams(kTunnelDt);
    ctl.UpdateMixerOutputs();
    EXPECT_TRUE(ctl.m_bIsInTunnel);
    EXPECT_EQ(ctl.CurZoneType, TRACK_PATH_ZONE_TUNNEL);
    EXPECT_EQ(SFXCTL_Tunnel::m_PlayerZoneType, TRACK_PATH_ZONE_TUNNEL);
    EXPECT_EQ(messages.ids, std::vector<int>{1});
    ASSERT_EQ(mDriveBys.asked.size(), 1u);
    const stDriveByInfo& in = mDriveBys.asked[0];
    EXPECT_EQ(in.eDriveByType, DRIVE_BY_TUNNEL_IN);
    EXPECT_FLOAT_EQ(in.ClosingVelocity, 40.0f);
    EXPECT_FLOAT_EQ(in.vLocation.x, 76.0f);
    EXPECT_FLOAT_EQ(in.vLocation.z, 10.0f);
    // The request's id is the address of the entrance zone, cut to an unsigned int.
    EXPECT_EQ(in.UniqueID, static_cast<unsigned int>(reinterpret_cast<uintptr_t>(ctl.pLastZoneWePlayedWooshFor)));
    EXPECT_NE(in.UniqueID, 0u) << "the entrance ahead";
    EXPECT_EQ(ctl.m_TargetType, RVRB_TUNNEL);
    EXPECT_TRUE(ctl.bFadingOut);
    EXPECT_EQ(mInputs[0], 32767);
    EXPECT_EQ(mInputs[3], 32767);
    EXPECT_EQ(mInputs[5], ctl.m_QUMSDryVol);
    EXPECT_EQ(mInputs[6], ctl.m_QUMSWetVol);

    // y = 80 lies beyond the zone's edge at 60, so neither the layer nor the point ahead is a
    // tunnel.
    Drive(80.0f, 80.0f, 40.0f);  // layer 0, no tunnel ahead
    ctl.UpdateParams(kTunnelDt);
    ctl.UpdateMixerOutputs();
    EXPECT_FALSE(ctl.m_bIsInTunnel);
    EXPECT_EQ(SFXCTL_Tunnel::m_PlayerZoneType, TRACK_PATH_ZONE_RESET);
    EXPECT_EQ(messages.ids, (std::vector<int>{1, 0}));
    ASSERT_EQ(mDriveBys.asked.size(), 2u);
    EXPECT_EQ(mDriveBys.asked[1].eDriveByType, DRIVE_BY_TUNNEL_OUT);
    EXPECT_EQ(ctl.m_TargetType, RVRB_NONE);
    EXPECT_EQ(mInputs[0], 0);
    EXPECT_EQ(mInputs[3], 0);

    // A racer goes in and out quietly: no message, no whoosh, no reverb of its own.
    SFXCTL_Tunnel racer;
    Wire(racer, Sound::CONTEXT_AIRACER);
    // Any fade left from setting up is run out first, so that bFadingOut below can only come from
    // the tunnel.
    Settle(racer);
    // The marker 7 shows which inputs are left unwritten; the check on input 5 depends on it.
    std::fill(std::begin(mInputs), std::end(mInputs), 7);
    Drive(60.0f, 30.0f, 40.0f);
    racer.UpdateParams(kTunnelDt);
    racer.UpdateMixerOutputs();
    EXPECT_TRUE(racer.m_bIsInTunnel);
    // The racer is in the tunnel, yet the static zone stays as it was, because it belongs to the
    // player.
    EXPECT_EQ(SFXCTL_Tunnel::m_PlayerZoneType, TRACK_PATH_ZONE_RESET);
    EXPECT_EQ(messages.ids.size(), 2u);
    EXPECT_EQ(mDriveBys.asked.size(), 2u);
    EXPECT_FALSE(racer.bFadingOut);
    EXPECT_EQ(mInputs[5], 7) << "the sends go to the mixer for the player's car only";
    // The handler points at the local messages, so it has to go before they do.
    Dudaza::Handler::Destroy(handler);
}

TEST_F(TunnelTest, TheReverbLayerUnderTheCar)
{
    LoadReverbMap();
    // A car counts as in a tunnel on layers 1, 3 and 4, even where the layer has no tag and all
    // reverb values stay zero. On layer 0 the id is expected to be 0, although that layer's tag
    // names reverb 5. A custom tunnel changes the result for layer 0: the car at (80, 80) then
    // gets the values of layer 1.
    const struct {
        const char* where;
        float x, y;
        bool customTunnel;
        bool inTunnelZone;
        int id;
        float delay, space, brightness;
    } cases[] = {
        {"layer 0, the first tag", 80, 80, false, false, 0, 0, 0, 0},
        {"layer 1", 20, 20, false, true, 7, 1.5f, 30.0f, 0.5f},
        {"layer 3, defaults", 20, 80, false, true, 9, 0.0f, 15.0f, 1.0f},
        {"layer 4, no tag", 80, 20, false, true, 0, 0, 0, 0},
        {"layer 0 in a custom tunnel reads layer 1", 80, 80, true, true, 7, 1.5f, 30.0f, 0.5f},
    };
    for (const auto& c : cases) {
        // Tags live in a global manager, so one made for an earlier case would also turn the next
        // into a custom tunnel.
        GTunnelTagManager::Get()->ReleaseAll();
        if (c.customTunnel) {
            // A start tag behind the car, facing the way it goes (simulation axes: world x is z).
            bVector3 sim;
            // For the car at (80, 80) the tag stands at (75, 80). Only the position goes through
            // the conversion; the direction is written straight in simulation axes, where +z is
            // the car's +x heading.
            bConvertToVesk(sim, bVector3(c.x - 5.0f, c.y, 0.0f));
            GTunnelTagManager::Get()->mTagList.Create("TunnelTag", "full", UMath::Vector3{sim.x, sim.y, sim.z},
                                                      UMath::Vector3{0.0f, 0.0f, 1.0f}, eTunnelTagType_Start,
                                                      50.0f);
        }
        SFXCTL_Tunnel ctl;
        Wire(ctl, Sound::CONTEXT_PLAYER);
        Drive(c.x, c.y, 0.0f);
        ctl.UpdateIsInTunnel(kTunnelDt);
        EXPECT_EQ(ctl.mIsInCustomTunnel, c.customTunnel) << c.where;
        EXPECT_EQ(ctl.mIsInTunnelZone, c.inTunnelZone) << c.where;
        EXPECT_EQ(ctl.m_ReverbId, c.id) << c.where;
        EXPECT_FLOAT_EQ(ctl.m_ReverbDelay, c.delay) << c.where;
        EXPECT_FLOAT_EQ(ctl.m_ReverbSpaceSize, c.space) << c.where;
        EXPECT_FLOAT_EQ(ctl.m_ReverbBrightness, c.brightness) << c.where;
    }
}

TEST_F(TunnelTest, TheReverbCrossFadesOutThenIntoTheTunnelsLevels)
{
    SFXCTL_Tunnel ctl;
    Wire(ctl, Sound::CONTEXT_PLAYER);
    ctl.SetCurrentReverbType(RVRB_NONE, 0);
    Settle(ctl);
    // -200 is -2 dB, a factor of about 0.794, so the send is near 26000. The check allows a
    // difference of 1 because the settled wet send wobbles by one step.
    const int openWet = static_cast<int>(32767 * ZYLMixShape::GetFloatFromHundredthsdB(-200));
    EXPECT_NEAR(ctl.m_SlickoWetVol, openWet, 1) << "the open air's engine send";
    EXPECT_EQ(ctl.m_SlickoDryVol, 32767);
    EXPECT_EQ(ctl.m_QUMSWetVol, 32767);

    ctl.SetCurrentReverbType(RVRB_TUNNEL, 0);
    // Read after the request but before any update, so it is the level from which the fade-out
    // starts.
    const int startWet = ctl.m_SlickoWetVol;
    std::vector<int> ready;
    std::vector<int> wet;
    // At 0.125 s a frame, 300 ms takes three frames and 120 ms takes one; with the switch in
    // between, six frames cover the whole change.
    for (int frame = 1; frame <= 6; ++frame) {
        ctl.UpdateReflectionParams(kTunnelDt);
        if (ctl.bIsReadyForSwitch) ready.push_back(frame);
        wet.push_back(ctl.m_SlickoWetVol);
    }
    // Out over the open air's 300 ms (frames 1 to 3), one frame more, then in over the tunnel's 120 ms.
    EXPECT_EQ(ready, std::vector<int>{4});
    EXPECT_LT(wet[0], startWet);
    EXPECT_LE(wet[2], 1) << "dry at the fade-out's end";
    EXPECT_EQ(ctl.m_ReverbType, RVRB_TUNNEL);
    EXPECT_FALSE(ctl.bFadingIn || ctl.bFadingOut);
    // -300 is -3 dB, a factor of about 0.708, so both dry sends end near 23200 instead of the open
    // air's full 32767.
    const int tunnelDry = static_cast<int>(32767 * ZYLMixShape::GetFloatFromHundredthsdB(-300));
    EXPECT_EQ(ctl.m_SlickoDryVol, tunnelDry);
    EXPECT_EQ(ctl.m_QUMSDryVol, tunnelDry);
    EXPECT_EQ(ctl.m_SlickoWetVol, 32767) << "full send, the wobble clamped";
    EXPECT_EQ(ctl.m_QUMSWetVol, 32767);

    // A level offset moves only the wet targets, and only outside a fade.
    ctl.AdjustReverbOffset(-600);
    EXPECT_FLOAT_EQ(ctl.m_CurWetSlickoTarget, ZYLMixShape::GetFloatFromHundredthsdB(-600));
    EXPECT_FLOAT_EQ(ctl.m_CurDrySlickoTarget, ZYLMixShape::GetFloatFromHundredthsdB(-300));
    // This starts a new fade with an offset of 0, so the -900 that follows is ignored and the
    // offset stays 0.
    ctl.SetCurrentReverbType(RVRB_NONE, 0);
    ctl.AdjustReverbOffset(-900);
    EXPECT_FLOAT_EQ(ctl.m_ReverbOffset, 0.0f);

    // The lead car is the first player's state; no other car switches the master voice.
    SFXCTL_Tunnel second;
    // The instance number is raised only while the second controller is wired and then put back.
    // The lead flag keeps the value it got during wiring, so it does not follow the later change.
    mState.m_InstNum = 1;
    Wire(second, Sound::CONTEXT_PLAYER);
    mState.m_InstNum = 0;
    EXPECT_FALSE(second.m_IsLeadCar);
    EXPECT_TRUE(ctl.m_IsLeadCar);
}

TEST_F(TunnelTest, TheWetSendsStepByOneEveryOtherFrame)
{
    SFXCTL_Tunnel ctl;
    Wire(ctl, Sound::CONTEXT_PLAYER);
    ctl.SetCurrentReverbType(RVRB_NONE, 0);
    // The fade has to be over first, or its own movement would hide the single steps. The open-air
    // engine send also stays well below 32767, so the step is not clamped away as it is at the
    // tunnel's full send.
    Settle(ctl);
    std::vector<int> wet, dry;
    for (int i = 0; i < 4; ++i) {
        ctl.UpdateReflectionParams(kTunnelDt);
        wet.push_back(ctl.m_SlickoWetVol);
        dry.push_back(ctl.m_SlickoDryVol);
    }
    // The send switches between two neighbouring values, so it does not drift: frames 0 and 2
    // match, as do 1 and 3. The dry send does not take part.
    EXPECT_EQ(std::abs(wet[1] - wet[0]), 1);
    EXPECT_EQ(wet[2], wet[0]);
    EXPECT_EQ(wet[3], wet[1]);
    EXPECT_EQ(dry, std::vector<int>(4, 32767));
}

TEST_F(TunnelTest, OcclusionTestsRunEveryHalfSecondForOneLocalPlayerOnly)
{
    // The listener needs a car of its own here, because the fixture's car plays the racer.
    Zub_CarState playerCar{carsound::Vehicle("car"), Sound::CONTEXT_PLAYER, 2, false, nullptr};
    ZubTunerCar playerState;
    playerState.m_pCar = &playerCar;
    SndCamera::m_PLayerCars[0] = &playerState;
    SFXCTL_Tunnel ctl;
    Wire(ctl, Sound::CONTEXT_AIRACER);
    Drive(50.0f, 0.0f, 0.0f);
    // The player in a tunnel, the racer outside: a test casts a ray (no world: nothing hit).
    SFXCTL_Tunnel::m_PlayerZoneType = TRACK_PATH_ZONE_TUNNEL;
    // Starts as occluded, the opposite of what a ray that hits nothing gives, so a change to false
    // proves that a test ran.
    ctl.IsOccluded = true;
    ctl.m_LastOcclusionTest = 0.25f;

    SndCamera::NumPlayers = 2;
    // Eight frames are a full second, well past the 0.25 s left, yet the countdown does not move:
    // with two players the timer is held as well as the ray.
    for (int i = 0; i < 8; ++i) ctl.UpdateOcclusion(kTunnelDt);
    EXPECT_TRUE(ctl.IsOccluded) << "two local players: no test";
    EXPECT_FLOAT_EQ(ctl.m_LastOcclusionTest, 0.25f);
    ctl.UpdateMixerOutputs();
    EXPECT_EQ(mInputs[4], 32767);

    SndCamera::NumPlayers = 1;
    ctl.UpdateOcclusion(kTunnelDt);
    EXPECT_TRUE(ctl.IsOccluded) << "the next test is 0.125 s away";
    // This frame uses up the last 0.125 s, so the ray is cast and the timer starts again at 0.5.
    ctl.UpdateOcclusion(kTunnelDt);
    EXPECT_FALSE(ctl.IsOccluded);
    EXPECT_FLOAT_EQ(ctl.m_LastOcclusionTest, 0.5f);
    ctl.UpdateMixerOutputs();
    EXPECT_EQ(mInputs[4], 0);
    playerState.m_pCar = nullptr;
}

TEST_F(TunnelTest, AReverbTypeBeyondTheTableStops)
{
    // The controller is deliberately not wired: the range check has to come before anything that
    // needs a car or a state.
    SFXCTL_Tunnel ctl;
    const std::string failure = FailureOf([&] { ctl.SetCurrentReverbType(static_cast<eREVERBFX>(2), 0); });
    EXPECT_NE(failure.find("ereverbtype >= 0 && ereverbtype <= RVRB_MAX_TYPES"), std::string::npos) << failure;
    EXPECT_NE(failure.find("SFXCTL_Tunnel"), std::string::npos) << failure;
}

TEST_F(TunnelTest, TheReverbObjectDrivesTheMasterVoice)
{
    SFXCTL_Tunnel ctl;
    Wire(ctl, Sound::CONTEXT_PLAYER);
    SFXObj_Reverb reverb;
    reverb.SetupSFX(&mState);
    // The object asks for a single controller, number 6; -1 ends the list.
    ASSERT_EQ(reverb.GetController(0), 6);
    EXPECT_EQ(reverb.GetController(1), -1);
    reverb.AttachController(&ctl);
    int outputs[16] = {};
    Morvex::DMixIO io;
    io.SetDMixOutputPtr(outputs);
    reverb.m_pDMixIO = &io;
    reverb.InitSFX();
    ASSERT_EQ(mMaster.levels.size(), 1u);
    EXPECT_FLOAT_EQ(mMaster.levels[0].a, 0.25f);
    EXPECT_FLOAT_EQ(mMaster.levels[0].b, 0.5f);
    EXPECT_TRUE(ctl.bFadingOut) << "the car starts in the open air";

    // The master voice takes the reverb under the car on the switch frame alone.
    ctl.m_ReverbDelay = 1.5f, ctl.m_ReverbSpaceSize = 30.0f, ctl.m_ReverbBrightness = 0.5f;
    int switches = 0;
    for (int i = 0; i < 8; ++i) {
        ctl.UpdateReflectionParams(kTunnelDt);
        switches += ctl.bIsReadyForSwitch ? 1 : 0;
        // The object runs after the controller in each frame, since the switch flag is up for one
        // frame only and would otherwise be missed.
        reverb.ProcessUpdate();
    }
    ASSERT_EQ(switches, 1);
    ASSERT_EQ(mMaster.params.size(), 1u);
    EXPECT_FLOAT_EQ(mMaster.params[0].a, 1.5f);
    EXPECT_FLOAT_EQ(mMaster.params[0].b, 30.0f);
    EXPECT_FLOAT_EQ(mMaster.params[0].c, 0.5f);

    // Output 0 scales the wet sends (Q15).
    outputs[0] = 16384;
    ctl.m_QUMSWetVol = 20000, ctl.m_SlickoWetVol = 10001, ctl.m_QUMSDryVol = 3000;
    reverb.UpdateParams(kTunnelDt);
    EXPECT_EQ(ctl.m_QUMSWetVol, 10000);
    EXPECT_EQ(ctl.m_SlickoWetVol, 5000);
    EXPECT_EQ(ctl.m_QUMSDryVol, 3000);
    EXPECT_EQ(mMaster.levels.size(), 2u) << "the levels follow the attributes each frame";

    // The front end leaves the sends and the master voice's reverb alone.
    mSound->m_eSndGameMode = SND_FRONTEND;
    reverb.UpdateParams(kTunnelDt);
    EXPECT_EQ(ctl.m_QUMSWetVol, 10000);
    // The flag is raised by hand, so only the game mode can be what keeps a second set of
    // parameters from being sent.
    ctl.bIsReadyForSwitch = true;
    reverb.ProcessUpdate();
    EXPECT_EQ(mMaster.params.size(), 1u);
}

}  // namespace
