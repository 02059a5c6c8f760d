// Collision sounds: who is near enough to hear, how the strength picks the
// loudness level and the splice, what stays silent, the mixer slots of each
// kind of hit, a scrape's tail after the world lets go, the reflection cue
// of a car's hit, and a world effect's impact reaching a collision state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../audio/TrelTestSupport.h"
#include "attrib/VaultTestSupport.h"
#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "events/Dudaza.h"
#include "events/messages/Messages.h"
#include "gameplay/GVehicleDamage.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "render/View.h"
#include "sound/CollisionEvent.h"
#include "sound/SoundStates.h"
#include "sound/StateManagers.h"
#include "sound/Zub_CarState.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/carsfx/SFXObj_Collision.h"
#include "support/EventQueues.h"
#include "support/TestSound.h"
#include "support/ThrowingAsserts.h"
#include "tests/sim/InterfaceStubs.h"
#include "tests/sound/SpliceBankFixture.h"
#include "world/WorldConn.h"
#include "world/WorldConnPackets.h"

namespace {

using Sound::AudioEventParams;
using Sound::CollisionEvent;
using namespace zyl::Audio::Splicer;

// Sends impacts, scrapes and a world effect through CollisionEvent and checks which collision
// state takes them and what its sound object then holds. The fixture loads this vault, makes three
// collision states with one SFXObj_Collision each, and puts a still camera at the origin as the
// listener. An event that is heard attaches to a state, the tests read it through Object(i), and
// Frame moves the states on in time. The class lists, the view's camera, the world server and the
// sound root's slots are shared with other tests, so TearDown restores or clears them.
const char* const kVault = R"({"vaults": [{"name": "db", "database": true,
  "classes": ["audioimpact", "audioscrape", "effects"],
  "collections": [
    {"class": "effects", "name": "carglass", "fields": {"AudioFX_FRONT": ["audioimpact", "car_front"]}},
    {"class": "effects", "name": "crash",
     "fields": {"AudioFX_DEFAULT": ["audioimpact", "car_front"], "AudioQuadratic": [0.0, 0.5, 0.0, 0.0],
                "AudioCullDist": 50.0}},
    {"class": "audioimpact", "name": "car_front",
     "fields": {"DESCRIPTION": ["CAR", "FRONT"], "STITCH_LEVEL_0": [10, 11, 12], "Volume0": 30000}},
    {"class": "audioimpact", "name": "gap",
     "fields": {"STITCH_LEVEL_0": [1], "STITCH_LEVEL_1": [2], "STITCH_LEVEL_3": [4],
                "Volume0": 100, "Volume1": 200, "Volume2": 300, "Volume3": 400}},
    {"class": "audioimpact", "name": "silent", "fields": {"DESCRIPTION": ["WALL"]}},
    {"class": "audioimpact", "name": "stunt",
     "fields": {"DESCRIPTION": ["EVENT"], "STITCH_LEVEL_0": [3],
                "StreamSweetner": [["nis", "strong", 100], ["nis", "soft", 20], ["nis", "any", 0]]}},
    {"class": "audioimpact", "name": "crate", "fields": {"DESCRIPTION": ["SMOKABLE", "WALL"], "STITCH_LEVEL_0": [5]}},
    {"class": "audioimpact", "name": "odd", "fields": {"DESCRIPTION": ["CAR", "BOGUS"], "STITCH_LEVEL_0": [5]}},
    {"class": "audioscrape", "name": "grind",
     "fields": {"DESCRIPTION": ["CAR", "WALL"], "TREL_EFFECT": "FX_Scrape", "QumsId": 3}},
    {"class": "audioscrape", "name": "mute", "fields": {"DESCRIPTION": ["CAR"]}}
  ]}]})";

// World ids of the two parties to a hit. kCar is also given to the car snapshot and the body stub
// further down, so that a hit can be matched to them.
constexpr unsigned int kCar = 5, kOtherCar = 6;
// The vault's impacts name splices up to 12, so each of them lies inside a bank of twenty.
constexpr int kSplices = 20;

// The reflection cues heard on the barrier port.
struct Reflections {
    // The handler is bound to this object, so the destructor has to remove it before a later
    // message can reach a dead listener.
    Reflections() { mHandler = Dudaza::Handler::Create(this, &Reflections::On, EventSys::Hash32("FRONT_BARRIER_HIT"), 0); }
    ~Reflections() { Dudaza::Handler::Destroy(mHandler); }
    void On(const MAudioReflection& m) const { players.push_back(m.fPlayerNum); }
    // Mutable because the handler method is const.
    mutable std::vector<int> players;
    Dudaza::HHANDLER mHandler;
};

// Each test starts with three unattached states and a listener at the origin. GoogleTest calls
// TearDown even when an ASSERT in SetUp fails, so TearDown has to cope with a setup that stopped
// halfway.
struct CollisionSoundTest : trel_test::TrelFixture {
    void SetUp() override
    {
        TrelFixture::SetUp();
        EnsureEventQueues();
        std::string error;
        ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(kVault, mPack, error)) << error;
        mDb = LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        // The registered classes are kept aside and the lists emptied, so that the states made
        // below get the collision sound object and no others.
        mObjects = CSTATEMGR_Base::m_SFXClassList;
        mControllers = CSTATEMGR_Base::m_SFXCTRLClassList;
        mStateClasses = CSTATEMGR_Base::m_STATEClassList;
        CSTATEMGR_Base::ClearClassLists();
        // Both classes are registered before CreateState and Setup, which build the states and
        // their objects from the lists.
        CSTATEMGR_Base::RegisterSTATE(&CSTATE_Collision::s_StateInfo);
        CSTATEMGR_Base::RegisterSFX(&SFXObj_Collision::s_TypeInfo);

        WorldConn::_Server = &mServer;
        mSound->mpSpliceManager = &mSplices.mManager;
        mStates.Initialize(eMM_COLLISION);
        for (int i = 0; i < 3; ++i) mStates.CreateState(0, 0)->Setup(0x1);
        // The qualified name runs the base class's EnterWorld, even if the derived manager has one
        // of its own.
        mStates.CSTATEMGR_Base::EnterWorld(SND_STREETRACE);
        // Collision events are started by static functions, which know no fixture and find the
        // manager through this slot.
        mSound->m_pStateMgr[eMM_COLLISION] = &mStates;

        epInitViews();  // made and wired as start-up does
        mView = View::Get(View::PLAYER1);
        mSavedCamera = mView->pCamera;
        mView->pCamera = &mCamera;
        mCamera.CurrentKey.Position = bVector3(0.0f, 0.0f, 0.0f);
        // The camera alone does not make a listener: without this mover DistanceToView reports no
        // player view, and nothing is heard.
        mMover = std::make_unique<CameraMover>(View::PLAYER1, CM_STILL);
        // The counter is static and drives the rotation through a level's splices. From zero, the
        // order expected in the tests is fixed.
        CollisionEvent::sImpactCounter = 0;
    }
    void TearDown() override
    {
        // The mover was made for the view with the test camera in it, so it goes before the old
        // camera returns.
        mMover.reset();
        // mView is still null if the vault failed to load.
        if (mView != nullptr) mView->pCamera = mSavedCamera;
        // The states leave the world first, while the splice manager and the world server they may
        // still use are in place.
        mStates.ExitWorld();
        mSound->m_pStateMgr[eMM_COLLISION] = nullptr;
        mSound->mpSpliceManager = nullptr;
        WorldConn::_Server = nullptr;
        CSTATEMGR_Base::m_SFXClassList = mObjects;
        CSTATEMGR_Base::m_SFXCTRLClassList = mControllers;
        CSTATEMGR_Base::m_STATEClassList = mStateClasses;
        // Unloaded after the states have left the world, since their events were built from its
        // collections.
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
        TrelFixture::TearDown();
    }

    // Builds the parameters of a hit between kCar and kOtherCar. The default position is one unit
    // from the camera, well within hearing, so a test passes its own only when distance or
    // direction matters.
    static AudioEventParams Params(const char* cls, const char* collection, float magnitude,
                                   bVector3 at = bVector3(1.0f, 0.0f, 0.0f))
    {
        AudioEventParams p;
        p.position = at;
        p.magnitude = magnitude;
        p.attributes = Attrib::RefSpec(Attrib::StringHash32(cls), Attrib::StringHash32(collection));
        p.object = kCar;
        p.other_object = kOtherCar;
        return p;
    }
    static AudioEventParams Impact(const char* collection, float magnitude, bVector3 at = bVector3(1.0f, 0.0f, 0.0f))
    {
        return Params("audioimpact", collection, magnitude, at);
    }
    // Counts the states that hold an event, which is how the tests tell a heard collision from a
    // silent one.
    int Attached() const
    {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += mStates.GetStateObj(i)->bIsAttached ? 1 : 0;
        return n;
    }
    // The cast is unchecked; it holds because SFXObj_Collision is the one sound class registered
    // in SetUp. The object exists whether or not its state is attached.
    SFXObj_Collision& Object(int i) const { return *static_cast<SFXObj_Collision*>(mStates.GetStateObj(i)->GetSFXObject(0)); }
    int SpliceIndex(const Splice* s) { return mSplices.IndexOf(s); }
    // One step of game time: the states first take in their new parameters, then the sounds are
    // processed with them.
    void Frame(float dt)
    {
        mStates.UpdateParams(dt);
        mStates.ProcessUpdate();
    }

    std::vector<unsigned char> mPack;
    Attrib::Vault* mDb = nullptr;
    // Copies of the class lists as they were before the test.
    CSTATEMGR_Base::SFXClassList mObjects;
    CSTATEMGR_Base::SFXCTLClassList mControllers;
    CSTATEMGR_Base::StateClassList mStateClasses;
    WorldConn::Server mServer;
    splicebank::LoadedSplices mSplices{kSplices};
    TestSound mSound;
    CSTATEMGR_Collision mStates;
    View* mView = nullptr;
    Camera mCamera;
    Camera* mSavedCamera = nullptr;
    std::unique_ptr<CameraMover> mMover;
};

TEST_F(CollisionSoundTest, OnlyCollisionsWithinAHundredOfAPlayerCameraAreHeard)
{
    const struct {
        // The camera is at the origin, so x is the distance. The limit itself still counts as near
        // enough.
        float x;
        bool heard;
    } cases[] = {{100.5f, false}, {100.0f, true}};
    for (const auto& c : cases) {
        // Play returns null for a heard impact too, so the attached state is what tells the cases
        // apart. Only PlayScrape gives its caller an event to hold.
        EXPECT_EQ(CollisionEvent::Play(Impact("car_front", 0.5f, bVector3(c.x, 0.0f, 0.0f))), nullptr);
        EXPECT_EQ(Attached(), c.heard ? 1 : 0) << c.x;
        mStates.GetStateObj(0)->Detach();
    }
    // With the mover gone the distance becomes 100000, so even a hit at the camera's own position
    // is too far.
    mMover.reset();
    const bVector3 origin(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Sound::DistanceToView(&origin), 100000.0f) << "no player view";
    CollisionEvent::Play(Impact("car_front", 0.5f, origin));
    EXPECT_EQ(Attached(), 0);
}

TEST_F(CollisionSoundTest, TheStrengthPicksAUsableLevelUpToTheFirstEmptyOne)
{
    // Levels 0 and 1 filled, 2 empty: level 3 is never reached.
    const struct {
        // The intensity is the magnitude held to 0 to 1, times 127, with the fraction dropped: 0.5
        // gives 63.5, so 63, and 0.49 gives 62. Two usable levels split the range in half, so 0.49
        // stays on level 0 with splice 1 and volume 100, while 0.5 reaches level 1 with splice 2
        // and volume 200.
        float magnitude;
        int intensity, splice, volume;
    } cases[] = {{1.7f, 127, 2, 200}, {-0.2f, 0, 1, 100}, {0.5f, 63, 2, 200}, {0.49f, 62, 1, 100}};
    for (const auto& c : cases) {
        // The event is constructed directly, so no state takes it and the choice of level is
        // checked alone.
        CollisionEvent e(Impact("gap", c.magnitude), false);
        EXPECT_EQ(e.Intensity, c.intensity) << c.magnitude;
        EXPECT_EQ(e.m_ImpactSpliceIdx, c.splice) << c.magnitude;
        EXPECT_EQ(e.mVolume, c.volume) << c.magnitude;
        EXPECT_EQ(e.mAudioFX, Attrib::StringHash32("gap"));
    }
}

TEST_F(CollisionSoundTest, ImpactsRotateThroughALevelsSplicesAndPlayThem)
{
    // The level holds 10, 11 and 12. The counter starts at zero and the first impact already takes
    // the second entry; the fourth is back at 11.
    const int expected[] = {11, 12, 10, 11};
    for (int want : expected) {
        // Only level 0 has splices, so even at 0.9 the volume is Volume0, 30000.
        CollisionEvent::Play(Impact("car_front", 0.9f));
        ASSERT_EQ(Attached(), 1);
        EXPECT_EQ(SpliceIndex(Object(0).m_pCollisionSplice), want);
        ASSERT_NE(Object(0).m_pCollisionEvent, nullptr);
        EXPECT_EQ(Object(0).m_pCollisionEvent->mVolume, 30000);
        EXPECT_EQ(Object(0).m_pCollisionEvent->Description, CollisionEvent::kCar | CollisionEvent::kFront);
        // Frees the first state, so that the next impact is again found in Object(0).
        mStates.GetStateObj(0)->Detach();
    }
}

TEST_F(CollisionSoundTest, SilentCasesPlayNothing)
{
    // A soft hit of something smashable against a wall (intensity 9), no
    // usable level, no collection, and a scrape without an effect name.
    CollisionEvent::Play(Impact("crate", 0.075f));
    // At full strength it is still silent, because its collection lists no splices at any level.
    CollisionEvent::Play(Impact("silent", 1.0f));
    // The vault has no collection of this name.
    CollisionEvent::Play(Impact("nothing", 1.0f));
    // Where "grind" returns an event, a scrape without TREL_EFFECT returns null, so the caller has
    // nothing to update or release.
    EXPECT_EQ(CollisionEvent::PlayScrape(Params("audioscrape", "mute", 1.0f)), nullptr);
    EXPECT_EQ(Attached(), 0);
    // 0.08 times 127 is 10.16, so 10, while 0.075 gives 9.525, so 9: the limit for a smashable
    // object against a wall lies between them.
    CollisionEvent::Play(Impact("crate", 0.08f));  // intensity 10 is heard
    EXPECT_EQ(Attached(), 1);
}

TEST_F(CollisionSoundTest, AWordOutsideTheDescriptionTableStops)
{
    // "odd" lists CAR, which is known, and then BOGUS. One unknown word is enough to raise the
    // assertion, whose text is caught here.
    EXPECT_NE(FailureOf([] { CollisionEvent e(Impact("odd", 0.5f), false); }).find("Failed! false:"), std::string::npos);
    EXPECT_EQ(Sound::GetCollisionDescription(Attrib::StringKey("ROLLOVER")), CollisionEvent::kRollover);
    Attrib::StringKey wallLike;
    // The key is given by its hash alone, without a text, so the lookup has to go by the hash.
    wallLike.mHash32 = 0xFDC476A6;
    EXPECT_EQ(Sound::GetCollisionDescription(wallLike), CollisionEvent::kWallLike);
}

TEST_F(CollisionSoundTest, TheMixerSlotsFollowTheDescription)
{
    using E = CollisionEvent;
    const struct {
        // Several bits may be set at once, and the rows show which one decides: rollover and
        // bottoming out win over front and side, and side wins over front. For a smashable object
        // it is the event bit that moves the volume slot from world to car.
        unsigned int description;
        eVOL_COLLISION vol, azim, pitch, reverb;
    } rows[] = {
        {E::kSmokable | E::kCar | E::kEvent, eVOL_COLLISION_SMOKABLE_CAR, eVOL_COLLISION_SMACKABLE_AZI,
         ePCH_COLLISION_SMAK_PITCH, eVRB_COLLISION_RVRB_COL},
        {E::kSmokable | E::kCar, eVOL_COLLISION_SMOKABLE_WORLD, eVOL_COLLISION_SMACKABLE_AZI, ePCH_COLLISION_SMAK_PITCH,
         eVRB_COLLISION_RVRB_SMAK},
        {E::kCar | E::kWall | E::kFront, eVOL_COLLISION_WORLD_WALL_FRONT, eAZI_COLLISION_COLLISION_AZI,
         ePCH_COLLISION_COL_PITCH, eVRB_COLLISION_RVRB_COL},
        {E::kCar | E::kWall | E::kSide, eVOL_COLLISION_WORLD_WALL_SIDE, eAZI_COLLISION_COLLISION_AZI,
         ePCH_COLLISION_COL_PITCH, eVRB_COLLISION_RVRB_COL},
        {E::kCar | E::kBottomOut | E::kSide, eVOL_COLLISION_WORLD_BOTTEMOUT, eAZI_COLLISION_COLLISION_AZI,
         ePCH_COLLISION_COL_PITCH, eVRB_COLLISION_RVRB_COL},
        {E::kCar | E::kRollover | E::kFront, eVOL_COLLISION_WORLD_ROLLOVER, eAZI_COLLISION_COLLISION_AZI,
         ePCH_COLLISION_COL_PITCH, eVRB_COLLISION_RVRB_COL},
        {E::kCar | E::kSide | E::kFront, eVOL_COLLISION_CAR_SIDE, eAZI_COLLISION_COLLISION_AZI,
         ePCH_COLLISION_COL_PITCH, eVRB_COLLISION_RVRB_COL},
        {E::kCar | E::kFront, eVOL_COLLISION_CAR_FRONT, eAZI_COLLISION_COLLISION_AZI, ePCH_COLLISION_COL_PITCH,
         eVRB_COLLISION_RVRB_COL},
        // No row: the previous event's volume slot stays.
        {E::kWall | E::kSide, eVOL_COLLISION_CAR_FRONT, eAZI_COLLISION_COLLISION_AZI, ePCH_COLLISION_COL_PITCH,
         eVRB_COLLISION_RVRB_COL},
    };
    // Empty parameters name no collection, so the event is a bare carrier whose description is set
    // by hand for each row.
    CollisionEvent event(AudioEventParams{}, false);
    // An index inside the loaded bank, in place of the one a collection would have supplied.
    event.m_ImpactSpliceIdx = 0;
    CSTATE_Collision state;
    state.m_pCollisionEvent = &event;
    SFXObj_Collision object;
    // The slot's value before any InitSFX has run.
    EXPECT_EQ(object.VolSlot, eVOL_COLLISION_WORLD_WALL_FRONT);
    object.SetupSFX(&state);
    // The same object serves all rows in order, and the last row depends on it: it expects the
    // volume slot that the row before it left behind.
    for (const auto& r : rows) {
        event.Description = r.description;
        object.InitSFX();
        EXPECT_EQ(object.VolSlot, r.vol) << std::hex << r.description;
        EXPECT_EQ(object.AzimSlot, r.azim) << std::hex << r.description;
        EXPECT_EQ(object.PitchSlot, r.pitch) << std::hex << r.description;
        EXPECT_EQ(object.ReverbSlot, r.reverb) << std::hex << r.description;
        // Ends what InitSFX started, so that the next row begins afresh.
        object.Destroy();
    }
    // The event is a local that the state does not own, so the link is cut before the state is
    // destroyed.
    state.m_pCollisionEvent = nullptr;
}

TEST_F(CollisionSoundTest, AReleasedScrapeSoundsAQuarterSecondMoreAndIsThenDeleted)
{
    // The strength of 0.5 is only a start value. A scrape lasts, so the caller keeps the event and
    // feeds it through Update until Release.
    Sound::AudioEvent* scrape = CollisionEvent::PlayScrape(Params("audioscrape", "grind", 0.5f));
    ASSERT_NE(scrape, nullptr);
    auto* event = static_cast<CollisionEvent*>(scrape);
    EXPECT_EQ(event->mRefCount, 2) << "the state's and the caller's";
    EXPECT_STREQ(event->mTRELEffect, "FX_Scrape");
    // The vault's words are just CAR and WALL; the scrape bit is added by the code.
    EXPECT_NE(event->Description & CollisionEvent::kScrape, 0u);
    ASSERT_NE(Object(0).m_ptrelScrape, nullptr);
    // Taken from the collection's QumsId.
    EXPECT_EQ(Object(0).m_ptrelScrape->mData.terrain_type, 3);

    // Moves the contact point to x 2 and sets the strength to 2, which is held to full: 127.
    scrape->Update(bVector3(2.0f, 0.0f, 0.0f), bVector3(0.0f, 0.0f, 1.0f), bVector3(0.0f, 0.0f, 0.0f), 2.0f);
    EXPECT_EQ(event->Intensity, 127);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Object(0).vScrapePos.x, 2.0f) << "the contact point is followed";
    // The instance's own data is looked at after a second frame; after the first, only the
    // position is checked.
    Frame(0.1f);
    EXPECT_EQ(Object(0).m_ptrelScrape->mData.impulse_magnitude, 127);
    EXPECT_EQ(Object(0).m_ptrelScrape->mData.filter_Effects_LoPass, 25000);

    // Gives up the caller's reference. The state's own one keeps the event alive for the tail, so
    // the test no longer touches its pointer after this.
    scrape->Release();
    EXPECT_EQ(Attached(), 1) << "the world let go; the tail plays";
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(Attached(), 1) << "0.2 s after the release";
    // The tail is a quarter of a second. Two frames of 0.1 s stay below it and the third passes
    // it, so the state lets go in this frame.
    Frame(0.1f);
    EXPECT_EQ(Attached(), 0) << "0.3 s after the release";
    EXPECT_EQ(Object(0).m_ptrelScrape, nullptr);
}

TEST_F(CollisionSoundTest, ACarsHitIsReflectedOnceAndEndsWithItsSplice)
{
    // Listens before the impact is played, so that a cue from the very first update is not missed.
    Reflections heard;
    CollisionEvent::Play(Impact("car_front", 0.5f));
    ASSERT_EQ(Attached(), 1);
    Frame(0.016f);
    Frame(0.016f);
    EXPECT_EQ(heard.players, std::vector<int>{static_cast<int>(kCar)}) << "on the first update only";
    // An impact lasts as long as its splice.
    mSplices.mManager.Update(0.016f);
    // The splice manager has to run once before the impact has a voice; without this check the
    // loop below could stop nothing and prove nothing.
    ASSERT_FALSE(mSplices.mManager.factory.voices.empty());
    Frame(0.016f);
    EXPECT_EQ(Attached(), 1);
    // Stands in for the sample reaching its end.
    for (auto* voice : mSplices.mManager.factory.voices) voice->playing = false;
    // The end of the voice has to pass through the splice manager before the state can see it, so
    // a few frames are allowed. The limit of five keeps a state that never lets go from hanging
    // the test.
    for (int i = 0; i < 5 && Attached() != 0; ++i) {
        mSplices.mManager.Update(0.016f);
        Frame(0.016f);
    }
    EXPECT_EQ(Attached(), 0);
}

// The stream moments posted, by stream collection and car.
struct Moments {
    Moments() { mHandler = Dudaza::Handler::Create(this, &Moments::On, EventSys::Hash32("MomentStrm"), 0); }
    ~Moments() { Dudaza::Handler::Destroy(mHandler); }
    // Keeps the stream's key, the car's world id and the x position, the three values the test
    // compares.
    void On(const MGamePlayMoment& m) const { heard.push_back({m.fAttribKey, m.fWorldID, m.fPosition.x}); }
    struct Heard {
        unsigned int key, car;
        float x;
        // Lets EXPECT_EQ compare a whole record at once.
        bool operator==(const Heard&) const = default;
    };
    mutable std::vector<Heard> heard;
    Dudaza::HHANDLER mHandler;
};

TEST_F(CollisionSoundTest, AnEventHitIsSweetenedByTheFirstStreamItsIntensityReaches)
{
    Moments moments;
    // The streams are tried in the order listed, with their least intensities 100, 20 and 0. 63
    // misses 100 and reaches 20, so "soft" is taken and "any" is not reached.
    CollisionEvent::Play(Impact("stunt", 0.5f, bVector3(1.0f, 2.0f, 0.0f)));  // intensity 63: not "strong"
    // The posted moment reaches the handler when the queue is flushed, so the checks come after
    // this.
    EventSys::Flush(0);
    ASSERT_EQ(moments.heard.size(), 1u);
    // No car state of that world id: no car. The simulation frame's x is the world's -y.
    EXPECT_EQ(moments.heard[0], (Moments::Heard{Attrib::StringHash32("soft"), 0u, -2.0f}));

    // Frees the first state before the second hit.
    mStates.GetStateObj(0)->Detach();
    // Constructing the snapshot is enough for the hit to find it by world id: the first hit
    // reported car 0, this one reports kCar. It has to stay in scope until the moment has been
    // heard.
    const Zub_CarState car(nullptr, Sound::CONTEXT_AIRACER, kCar, false, nullptr);
    CollisionEvent::Play(Impact("stunt", 1.0f, bVector3(1.0f, 2.0f, 0.0f)));
    EventSys::Flush(0);
    ASSERT_EQ(moments.heard.size(), 2u);
    EXPECT_EQ(moments.heard[1], (Moments::Heard{Attrib::StringHash32("strong"), kCar, -2.0f}));
}

// A car body at simulation (0, 0, 1), upright, followed by no camera.
struct GlassCar : UCOM::Object, Stubs::StubSimable, Stubs::StubRigidBody {
    GlassCar() : UCOM::Object(2), StubSimable(this), StubRigidBody(this) {}
    // The object is its own rigid body, so the damage code reads the position and up vector given
    // below.
    IRigidBody* GetRigidBody() override { return this; }
    const IRigidBody* GetRigidBody() const override { return this; }
    unsigned int GetWorldID() const override { return kCar; }
    const UMath::Vector3& GetPosition() const override { return position; }
    // Up is y in simulation axes, which becomes z in render axes.
    void GetUpVector(UMath::Vector3& out) const override { out = UMath::Vector3{0.0f, 1.0f, 0.0f}; }
    UMath::Vector3 position{0.0f, 0.0f, 1.0f};
};

TEST_F(CollisionSoundTest, ACrackedWindscreenPlaysTheCarGlassFrontImpactAtFullStrength)
{
    GlassCar car;
    GVehicleDamage damage(&car, Attrib::Gen::pvehicle());
    // The counter is static and may hold plays from other tests, so the test compares the
    // difference and not the total.
    const int played = GVehicleDamage::mNumAudioSFXPlayed;
    // The car is one unit from the camera, so its sound is near enough to be heard.
    damage.PlayAudioSFX(0.1f);
    EXPECT_EQ(GVehicleDamage::mNumAudioSFXPlayed, played + 1);
    ASSERT_EQ(Attached(), 1);
    const CollisionEvent& e = *Object(0).m_pCollisionEvent;
    EXPECT_EQ(e.Intensity, 127) << "magnitude 1";
    // The sound is reached in two steps: the "carglass" effect's AudioFX_FRONT field names this
    // impact.
    EXPECT_EQ(e.mAudioFX, Attrib::StringHash32("car_front"));
    EXPECT_EQ(e.mActor, kCar);
    // Nothing struck the glass, so there is no second party.
    EXPECT_EQ(e.mActee, 0u);
    // Render axes: the simulation's (x, y, z) is (z, -x, y).
    EXPECT_FLOAT_EQ(e.InitialContactPoint.x, 1.0f);
    // The normal is the car's up vector: simulation (0, 1, 0) is render (0, 0, 1).
    EXPECT_FLOAT_EQ(e.ImpulseNormal.z, 1.0f);
}

// A one-shot effect the world fires at a hit is heard as the effect's impact,
// as strong as the effect's sound curve makes it, and not beyond its hearing
// distance.
TEST_F(CollisionSoundTest, AWorldEffectsImpactIsPlayedByACollisionState)
{
    const Attrib::Collection* crash = Attrib::FindCollection(Attrib::StringHash32("effects"), Attrib::StringHash32("crash"));
    ASSERT_NE(crash, nullptr);
    // Simulation (x, y, z) is render (z, -x, y): this hit is 2 m from the camera, the far one 60 m.
    WorldConn::Pkt_Effect_Send hit(crash, UMath::Vector3{0.0f, 0.0f, 2.0f}, UMath::Vector3{0.0f, 2.0f, 0.0f}, kCar, nullptr,
                        nullptr, kOtherCar, 0);
    // Sixty is past the effect's AudioCullDist of 50 but within the general limit of 100, so it is
    // the effect's own distance that silences this hit.
    WorldConn::Pkt_Effect_Send far(crash, UMath::Vector3{0.0f, 0.0f, 60.0f}, UMath::Vector3{0.0f, 2.0f, 0.0f}, kCar, nullptr,
                        nullptr, kOtherCar, 0);
    // The far hit goes first, while no state is attached. The return value is 0 for both hits, so
    // it does not tell whether one was heard.
    EXPECT_EQ(WorldConn::World_OneShotEffect(&far), 0);
    EXPECT_EQ(Attached(), 0);
    EXPECT_EQ(WorldConn::World_OneShotEffect(&hit), 0);
    ASSERT_EQ(Attached(), 1);
    const CollisionEvent& e = *Object(0).m_pCollisionEvent;
    EXPECT_EQ(e.mAudioFX, Attrib::StringHash32("car_front"));
    // The second vector has length 2, and the curve turns it into 0.5 times 2, a magnitude of 1
    // and so an intensity of 127.
    EXPECT_EQ(e.Intensity, 127) << "a strength of 2 on the curve 0.5 x: full";
    EXPECT_EQ(e.mActor, kCar);
    EXPECT_EQ(e.mActee, kOtherCar);
    // The simulation z of 2 has become render x.
    EXPECT_FLOAT_EQ(e.InitialContactPoint.x, 2.0f);
}

}  // namespace
