// Pick-up sounds: what a collection lets play and for whom, the hearing
// distance of positional sounds, one-shots and held sounds through the
// pick-up states and their sound objects, the player number given to the
// sound module, and the pause silencing every pick-up sound in a race.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "../audio/TrelTestSupport.h"
#include "audio/mixer/ZYLMixShape.h"
#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "database/DALManager.h"
#include "render/View.h"
#include "sound/PickupEvent.h"
#include "sound/SoundStates.h"
#include "sound/StateManagers.h"
#include "sound/carsfx/SFXObj_Pickup.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/ScopedFEProfiles.h"
#include "support/StubPlayer.h"
#include "support/TestSound.h"
#include "tests/sound/CarSoundFixture.h"
#include "tests/sound/SoundProbes.h"

namespace {

using zyl::Audio::AudioEvent;
using zyl::Audio::AudioEventParams;
using zyl::Audio::PickupEvent;
using zyl::Audio::SFXObj_Pickup;

// Plays pick-up collections through PickupEvent and follows each sound through its state and sound
// object to the fields the sound module receives. EventType picks the kind: 0 is a one-shot, 1 a
// held sound, 2 a positional one-shot and 3 a positional held sound. Play only claims a free
// state; frames then send one-shots, update held sounds and free finished states. The "default"
// collection holds the scales and the master volume, and "odd" and "minus" lie outside the four
// kinds.
const char* const kVault = R"({"vaults": [{"name": "db", "database": true, "classes": ["audio_pickup"],
  "collections": [
    {"class": "audio_pickup", "name": "default",
     "fields": {"PositionalVolumeScale": 0.5, "NonPositionalVolumeScale": 0.25, "PickupsMasterVolume": 0.5}},
    {"class": "audio_pickup", "name": "ding", "fields": {"EventType": 0, "QUMS_Id": 7, "Volume": 0.5}},
    {"class": "audio_pickup", "name": "hum", "fields": {"EventType": 1, "QUMS_Id": 9, "Volume": 1.0}},
    {"class": "audio_pickup", "name": "ping", "fields": {"EventType": 2, "QUMS_Id": 8, "Volume": 1.0}},
    {"class": "audio_pickup", "name": "buzz", "fields": {"EventType": 3, "QUMS_Id": 10, "Volume": 1.0}},
    {"class": "audio_pickup", "name": "off", "fields": {"Disable": true, "EventType": 0, "QUMS_Id": 7}},
    {"class": "audio_pickup", "name": "crowd", "fields": {"PlayForNonPlayers": true, "EventType": 0, "QUMS_Id": 3}},
    {"class": "audio_pickup", "name": "odd", "fields": {"EventType": 4}},
    {"class": "audio_pickup", "name": "minus", "fields": {"EventType": -1}}
  ]}]})";

// Two states mean at most two pick-up sounds at a time, few enough for a test to use them all up.
constexpr int kStates = 2;
constexpr int kDalAudioMode = 5058;

unsigned long Key(const char* name) { return Attrib::StringHash32(name); }

// A player whose settings index, here the seat number, can be set by the test.
struct Seat : StubPlayer {
    using StubPlayer::StubPlayer;
    int GetSettingsIndex() const override { return index; }
    int index = 0;
};

// A car with a player seat or none; its position is in the simulation frame.
struct Car : UCOM::Object, StubSimable {
    explicit Car(bool player) : UCOM::Object(2), StubSimable(this), seat(this), mPlayer(player) {}
    // The method is const but the interface hands out a changeable player, hence the cast. An AI
    // car returns null, which is how it differs from a player's car.
    IPlayer* GetPlayer() const override { return mPlayer ? const_cast<Seat*>(&seat) : nullptr; }
    bool IsPlayer() const override { return mPlayer; }
    const UMath::Vector3& GetPosition() const override { return position; }
    void GetLinearVelocity(UMath::Vector3& v) const override { v = velocity; }
    Seat seat;
    bool mPlayer;
    UMath::Vector3 position{0.0f, 0.0f, 0.0f};
    UMath::Vector3 velocity{0.0f, 0.0f, 0.0f};
};

// Builds the chain a pick-up sound passes through: the subscribed sound project, listeners on its
// one-shot classes and master volume, two pick-up states with one sound object each, and a camera
// for the hearing distance. The view and the settings are shared with other tests, so TearDown
// restores them.
struct PickupSoundTest : trel_test::TrelFixture {
    void SetUp() override
    {
        TrelFixture::SetUp();
        // These handles are global and would otherwise still point into the project of an earlier
        // test.
        for (Trel::ClassHandle* h : {&Trel::gFXP_singleHandle, &Trel::gFX_POS_singleHandle, &Trel::gFXP_persHandle,
                                     &Trel::gFX_POS_persHandle})
            h->mpPrivate = nullptr;
        Trel::gVolume_pick_upsHandle.mpPrivate = nullptr;
        Subscribe(TrelImageWriter::FromProject("pickups").Write());
        Listen(mSingles, &Trel::FXP_singleId);
        Listen(mPosSingles, &Trel::FX_POS_singleId);
        ASSERT_EQ(mMaster.Set(&Trel::Volume_pick_upsId), Trel::RESULT_OK);
        Trel::GlobalVariable::SubscribeFast(&mMaster, &mMasterClient);

        // Both types must be registered before the manager below creates states and their sound
        // objects from them.
        CSTATEMGR_Base::RegisterSTATE(&zyl::Audio::CSTATE_Pickup::s_StateInfo);
        CSTATEMGR_Base::RegisterSFX(&SFXObj_Pickup::s_TypeInfo);

        mStates.Initialize(eMM_PICKUP);
        // Setup gives each state the sound object that Object(i) later fetches at index 0.
        for (int i = 0; i < kStates; ++i) mStates.CreateState(0, 0)->Setup(0x1);
        // The qualified name runs the base class's version, not one of the pick-up manager's own.
        mStates.CSTATEMGR_Base::EnterWorld(SND_STREETRACE);
        mSound->m_pStateMgr[eMM_PICKUP] = &mStates;
        std::memset(mOutputs, 0, sizeof mOutputs);
        mIO.SetDMixOutputPtr(mOutputs);
        mIO.SetDMixInputPtr(mInputs);
        // Both sound objects share one mixer block, so an output set by a test applies to both,
        // and either may write the inputs.
        for (int i = 0; i < kStates; ++i) Object(i).m_pDMixIO = &mIO;

        epInitViews();  // made and wired as start-up does
        mView = View::Get(View::PLAYER1);
        // The view outlives the fixture while mCamera doesn't, so the old camera is kept and put
        // back in TearDown.
        mSavedCamera = mView->pCamera;
        mView->pCamera = &mCamera;
        mCamera.CurrentKey.Position = bVector3(300.0f, 0.0f, 0.0f);  // world frame
        mMover = std::make_unique<CameraMover>(View::PLAYER1, CM_STILL);
        DALManager::Get().Reset();
        DALManager::Get().SetInt(DALManager::kNumLocalRacers, 1);
    }
    void TearDown() override
    {
        mMover.reset();
        // mView is still null if a check in SetUp failed and returned early, because TearDown runs
        // even then.
        if (mView != nullptr) mView->pCamera = mSavedCamera;
        mStates.ExitWorld();
        mSound->m_pStateMgr[eMM_PICKUP] = nullptr;
        DALManager::Get().Reset();
        TrelFixture::TearDown();
    }

    // The fields of each instance of that class made, in order.
    struct Made {
        // The number of 32-bit fields to copy from each instance; it must not exceed what the
        // class carries.
        int fields;
        std::vector<std::vector<int>> made;
        size_t size() const { return made.size(); }
        const std::vector<int>& operator[](size_t i) const { return made[i]; }
    };
    void Listen(Made& seen, const Trel::InterfaceId* id)
    {
        // Kept in a list, because the sound module is given the addresses of the handle and the
        // client. A growing vector would move the earlier ones.
        Trel::ClassHandle& handle = mHandles.emplace_back();
        ASSERT_EQ(handle.Set(id), Trel::RESULT_OK);
        mClients.push_back({{}, OnMade, &seen});
        ASSERT_EQ(Trel::Class::SubscribeConstructorFast(&handle, &mClients.back()), Trel::RESULT_OK);
    }
    static void OnMade(Trel::Class*, void* data, void* self)
    {
        const int32_t* f = static_cast<const int32_t*>(data);
        auto& seen = *static_cast<Made*>(self);
        seen.made.push_back(std::vector<int>(f, f + seen.fields));
    }
    static void Value(void* value, void* seen) { static_cast<std::vector<int>*>(seen)->push_back(*static_cast<int*>(value)); }

    // Even outputs sit in the low half of an int and odd ones in the high half, so output 3 is the
    // high half of mOutputs[1]. Values must fit 16 bits, or an even output would run into its
    // neighbour.
    void SetOutput(int n, int value)
    {
        uint32_t& w = reinterpret_cast<uint32_t&>(mOutputs[n / 2]);
        w = n & 1 ? (w & 0xFFFFu) | uint32_t(value) << 16 : (w & 0xFFFF0000u) | uint32_t(value);
    }
    static AudioEventParams Params(const char* collection, ISimable* owner, bVector3 at = bVector3(0.0f, 0.0f, 300.0f))
    {
        AudioEventParams p;
        p.position = at;  // simulation frame: world (300, 0, 0), the camera's place
        p.attribKey = Key(collection);
        p.pPickupOwner = owner;
        return p;
    }
    // Counts the states that hold a sound, which shows whether Play was heard even when it returns
    // null.
    int Attached() const
    {
        int n = 0;
        for (int i = 0; i < kStates; ++i) n += mStates.GetStateObj(i)->bIsAttached ? 1 : 0;
        return n;
    }
    zyl::Audio::CSTATE_Pickup& State(int i) const
    {
        return *static_cast<zyl::Audio::CSTATE_Pickup*>(mStates.GetStateObj(i));
    }
    SFXObj_Pickup& Object(int i) const { return *static_cast<SFXObj_Pickup*>(mStates.GetStateObj(i)->GetSFXObject(0)); }
    // Runs one frame in the order the states need: parameters first, then the update that acts on
    // them.
    void Frame()
    {
        mStates.UpdateParams(1.0f / 60.0f);
        mStates.ProcessUpdate();
    }

    // Declared first and so destroyed last, which keeps the collections readable for as long as
    // the states and sound objects below exist.
    carsound::SoundVault mVault{kVault};
    soundprobe::ClassListsAside mClasses;
    TestSound mSound;
    zyl::Audio::CSTATEMGR_Pickup mStates;
    int mOutputs[16];
    int mInputs[16] = {};
    Morvex::DMixIO mIO;
    View* mView = nullptr;
    Camera mCamera;
    Camera* mSavedCamera = nullptr;
    std::unique_ptr<CameraMover> mMover;
    std::list<Trel::ClassHandle> mHandles;
    std::list<Trel::ClassConstructorClient> mClients;
    // Four fields are type, volume, avatar and player; the positional class has six, with azimuth
    // after the volume and pitch at the end.
    Made mSingles{4, {}}, mPosSingles{6, {}};
    Trel::GlobalVariableHandle mMaster;
    std::vector<int> mMasterValues;
    Trel::FunctionClient mMasterClient = {{}, Value, &mMasterValues};
    Car mPlayer{true};
    Car mAI{false};
};

TEST_F(PickupSoundTest, APositionalSoundIsHeardUpToFourHundredFromACameraAnyOtherAnywhere)
{
    // Simulation (0, 0, z) lies at world (z, 0, 0): z - 300 from the camera.
    const struct {
        // A z of 700 lies exactly 400 from the camera and is still heard, as is -100 on the other
        // side, while 700.1 is too far. "ding" has no position and is heard from 4700 away. "buzz"
        // shows that the limit holds for held sounds too.
        const char* collection;
        float z;
        bool heard;
    } cases[] = {{"ping", 700.0f, true}, {"ping", 700.1f, false}, {"ping", -100.0f, true},
                 {"ding", 5000.0f, true}, {"buzz", 700.1f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.collection) + " at " + std::to_string(c.z));
        // Null comes back for a one-shot whether it is heard or not, and for a held sound that is
        // refused, so the attached count has to tell them apart.
        EXPECT_EQ(PickupEvent::Play(Params(c.collection, &mPlayer, bVector3(0.0f, 0.0f, c.z))), nullptr);
        EXPECT_EQ(Attached(), c.heard ? 1 : 0);
        Frame();
        EXPECT_EQ(Attached(), 0) << "a one-shot holds its state one frame";
    }
    // Of the five calls two pings and one ding were heard; the refused ones sent nothing.
    EXPECT_EQ(mPosSingles.size(), 2u);
    EXPECT_EQ(mSingles.size(), 1u);
}

TEST_F(PickupSoundTest, OnlyAnEnabledCollectionPlaysAndOnlyForAPlayerUnlessItSaysOtherwise)
{
    // "crowd" is marked to play for non-players, which covers both an AI owner and no owner at
    // all. "off" stays silent even for a player.
    const struct {
        const char* collection;
        ISimable* owner;
        bool heard;
    } cases[] = {{"ding", &mPlayer, true}, {"off", &mPlayer, false}, {"ding", &mAI, false},
                 {"ding", nullptr, false}, {"crowd", &mAI, true}, {"crowd", nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collection);
        PickupEvent::Play(Params(c.collection, c.owner));
        EXPECT_EQ(Attached(), c.heard ? 1 : 0);
        Frame();
    }
    // The switch is global, so it is turned back on right after the call.
    IsSoundEnabled = 0;
    PickupEvent::Play(Params("ding", &mPlayer));
    IsSoundEnabled = 1;
    EXPECT_EQ(Attached(), 0) << "sound off";
}

TEST_F(PickupSoundTest, AOneShotPlaysOnceAtTheMixersLevelsScaledByTheDefaults)
{
    SetOutput(0, 40000);  // azimuth
    SetOutput(1, 20000);  // positional volume
    SetOutput(2, 0x0100); // pitch, in cents
    SetOutput(3, 16000);  // volume
    // With four racers the player number is the seat index plus one, so seat 1 is sent as 2.
    DALManager::Get().SetInt(DALManager::kNumLocalRacers, 4);
    mPlayer.seat.index = 1;
    PickupEvent::Play(Params("ding", &mPlayer));
    // The sound goes out in the frame, not in Play, so the mixer's outputs at that moment decide
    // its levels.
    Frame();
    // type, volume (16000 x 0.25 x 0.5), avatar (the module's least), player
    ASSERT_EQ(mSingles.size(), 1u);
    EXPECT_EQ(mSingles[0], (std::vector<int>{7, 2000, 1, 2}));
    Frame();
    EXPECT_EQ(mSingles.size(), 1u) << "played once";

    ScopedFEProfiles profiles;
    DALManager::Get().SetInt(kDalAudioMode, 1);  // stereo: azimuths are heard
    PickupEvent::Play(Params("ping", &mPlayer));
    Frame();
    // type, volume (20000 x 0.5 x 1), azimuth, avatar, player, pitch
    ASSERT_EQ(mPosSingles.size(), 1u);
    EXPECT_EQ(mPosSingles[0],
              (std::vector<int>{8, 10000, 40000, 1, 2, ZYLMixShape::GetIntPitchMultFromCents(0x0100)}));
    // A leftover value that the free object must overwrite, not just leave alone.
    mInputs[0] = 123;
    Object(0).UpdateParams(1.0f / 60.0f);
    EXPECT_EQ(mInputs[0], 0) << "a free state's object tells the mixer nothing plays";
}

TEST_F(PickupSoundTest, AHeldSoundFollowsItsHolderUntilReleased)
{
    SetOutput(3, 16000);
    // A held sound returns its event, and with it a reference that the caller must release to end
    // the sound.
    AudioEvent* held = PickupEvent::Play(Params("hum", &mPlayer));
    ASSERT_NE(held, nullptr);
    auto* event = static_cast<PickupEvent*>(held);
    EXPECT_EQ(event->mRefCount, 2) << "the holder's and the state's";
    // The sound module's object exists as soon as Play returns, before any frame has run.
    ASSERT_NE(Object(0).mpPersistentEvt, nullptr);
    EXPECT_EQ(Object(0).mpPersistentEvt->mData.type, 9);
    held->Update(0.37f);
    // Two frames, since a one-shot would have given up its state after the first.
    Frame();
    Frame();
    EXPECT_EQ(Attached(), 1);
    EXPECT_EQ(mInputs[0], 32767);
    EXPECT_EQ(Object(0).mpPersistentEvt->mData.perc, 37);
    EXPECT_EQ(Object(0).mpPersistentEvt->mData.volume, 4000) << "16000 x 0.25 x 1";

    // The holder moves it: the sound object hears the world frame.
    held->Update(bVector3(1.0f, 2.0f, 3.0f), bVector3(0.0f, 4.0f, 0.0f), 0.5f);
    Frame();
    // World axes are simulation z, minus x and y: (1, 2, 3) becomes (3, -1, 2), and the velocity
    // (0, 4, 0) becomes (0, 0, 4).
    EXPECT_EQ(Object(0).mPickupPos.x, 3.0f);
    EXPECT_EQ(Object(0).mPickupPos.y, -1.0f);
    EXPECT_EQ(Object(0).mPickupPos.z, 2.0f);
    EXPECT_EQ(Object(0).mPickupVel.z, 4.0f);
    EXPECT_EQ(Object(0).mpPersistentEvt->mData.perc, 50);

    // Drops only the holder's reference. The state keeps its own until the next frame, when it
    // finds itself the last one and stops the sound.
    held->Release();
    EXPECT_EQ(Attached(), 1) << "stopped on the next frame";
    Frame();
    EXPECT_EQ(Attached(), 0);
    EXPECT_EQ(Object(0).mpPersistentEvt, nullptr);
}

TEST_F(PickupSoundTest, AHeldSoundAskedForAsAOneShotKeepsItsStateAfterTheCallerLetsGo)
{
    mPlayer.position = {0.0f, 0.0f, 300.0f};
    // The one-shot call hands no event back, so it gives up the caller's reference itself. Nobody
    // is left to release the loop, and it must go on with the state's reference alone.
    PickupEvent::PlaySingleShotPickup(Key("buzz"), &mPlayer);
    ASSERT_EQ(Attached(), 1);
    EXPECT_EQ(State(0).mpEvent->mRefCount, 1) << "only the state's";
    ASSERT_NE(Object(0).mpPosPersistentEvt, nullptr);
    // The mixer's pitch output is still zero here.
    EXPECT_EQ(Object(0).mpPosPersistentEvt->mData.pitch, 4096);
    Frame();
    Frame();
    EXPECT_EQ(Attached(), 1) << "the loop plays on";
    State(0).Detach();  // taken away: the last reference goes
    EXPECT_EQ(State(0).mpEvent, nullptr);

    PickupEvent::PlaySingleShotPickup(Key("ding"), nullptr);
    EXPECT_EQ(Attached(), 0) << "no owner, no sound";
}

TEST_F(PickupSoundTest, AHeldSoundNoStateTakesIsDropped)
{
    // The returned events aren't kept, so their holder references stay open until the loop below
    // releases them through the states.
    for (int i = 0; i < kStates; ++i) EXPECT_NE(PickupEvent::Play(Params("hum", &mPlayer)), nullptr);
    EXPECT_EQ(PickupEvent::Play(Params("hum", &mPlayer)), nullptr) << "every state is busy";
    EXPECT_EQ(Attached(), kStates);
    // Each event survives this call through the state's own reference, and the frame that follows
    // lets it go.
    for (int i = 0; i < kStates; ++i) State(i).mpEvent->Release();
    Frame();
    EXPECT_EQ(Attached(), 0);
}

TEST_F(PickupSoundTest, ThePlayerNumberFollowsTheNumberOfLocalRacers)
{
    // Three racers give the seat index plus two, four give it plus one, and every other number
    // gives 0: seat 1 is 3, then 2, then 0. A car without a player is 0 as well.
    const struct {
        int racers, index;
        bool player;
        int expected;
    } cases[] = {{3, 1, true, 3}, {4, 1, true, 2}, {2, 1, true, 0}, {1, 0, true, 0},
                 {3, 0, true, 2}, {4, 3, true, 4}, {3, 1, false, 0}, {5, 1, true, 0}};
    for (const auto& c : cases) {
        DALManager::Get().SetInt(DALManager::kNumLocalRacers, c.racers);
        Car car(c.player);
        car.seat.index = c.index;
        // Starts at a value that is never a result, so an id left unwritten would show.
        int id = -1;
        PickupEvent::GetPlayerParams(&car, id);
        EXPECT_EQ(id, c.expected) << c.racers << " racers, seat " << c.index << (c.player ? "" : ", no player");
    }
    int id = -1;
    PickupEvent::GetPlayerParams(nullptr, id);
    EXPECT_EQ(id, 0);
}

TEST_F(PickupSoundTest, PausingInARaceSilencesPickUpsAndResumingRestoresTheMaster)
{
    // Drops the master volumes sent while SetUp made the sound objects.
    mMasterValues.clear();
    mSound->mbIsInGame = false;
    SFXObj_Pickup::Pause();
    SFXObj_Pickup::Resume();
    EXPECT_TRUE(mMasterValues.empty()) << "outside a race nothing changes";
    mSound->mbIsInGame = true;
    SFXObj_Pickup::Pause();
    SFXObj_Pickup::Resume();
    // Pausing sends 0 and resuming sends the collection's master, 16383.5 cut to a whole number.
    EXPECT_EQ(mMasterValues, (std::vector<int>{0, 16383})) << "32767 x 0.5";
    SFXObj_Pickup::Pause();
    mMasterValues.clear();
    mStates.CreateState(0, 0)->Setup(0x1);
    EXPECT_EQ(mMasterValues, (std::vector<int>{16383})) << "a new sound object sends the master";
}

// A collection the game plays that the disc lacks stops the game, so the
// demo disc carries each one, of a kind of the four.
TEST(PickupDemoDisc, EveryCollectionTheGamePlaysIsOnTheDiscWithAKnownKind)
{
    std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/attrib/ATTRIBUTES.json", std::ios::binary);
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    carsound::SoundVault vault(json.c_str());
    std::vector<unsigned long> keys;
    for (const char* name :
         {"1_star_up", "add_police_badge", "best_lap_time", "busted_by_cop", "criminal_damage", "dangerous_driving",
          "drag_totalled", "drift_targetpoints_changed", "endofrace_flash", "engine_blown", "full_points",
          "heat_opponent_gather", "heat_opponent_used_fail", "heat_opponent_used_success", "heat_opponent_victim",
          "hit_cop", "hit_traffic", "increment_points", "lose_heat_gather", "lose_heat_used", "nitro_bar_broken",
          "nitro_charge", "nitro_full", "nitro_trigger", "nitro_use_fail", "offroad_tire", "oil",
          "pickup_already_gathered", "popup_appear", "popup_disappear", "race_lap_complete", "race_last_lap",
          "race_leader", "racer_eliminated", "repair_appear", "repair_reminder", "repair_use", "rival_damage",
          "rival_damage_busted", "rocket_blast", "rocket_blast_wall", "rocket_shoot", "speed_trap_flash",
          "street_racing", "timeattack_targettime_fail", "projectile_impact", "rocket_target", "rocket_homing"})
        keys.push_back(Key(name));
    // Adds 22 keys, two for each number from 0 to 10.
    for (int i = 0; i <= 10; ++i) {
        keys.push_back(Key(("countdown_" + std::to_string(i)).c_str()));
        keys.push_back(Key(("general_countdown_" + std::to_string(i)).c_str()));
    }
    keys.push_back(0xEC6479A9);  // the drift bars' refill
    for (unsigned long key : keys) {
        const Attrib::Gen::audio_pickup sound(static_cast<unsigned int>(key), 0);
        // Ends the test at the first collection that is missing, since the kind can't be read from
        // it.
        ASSERT_TRUE(sound.IsValid()) << std::hex << key;
        EXPECT_GE(sound.EventType(), 0) << std::hex << key;
        EXPECT_LT(sound.EventType(), zyl::Audio::eAudioPickupEventType_Max) << std::hex << key;
    }
    const Attrib::Gen::audio_pickup defaults(Key("default"), 0);
    // Any of these at zero would silence its sounds, because the volumes are multiplied: 16000 x
    // 0.25 x 0 is 0.
    EXPECT_GT(defaults.PickupsMasterVolume(), 0.0f);
    EXPECT_GT(defaults.PositionalVolumeScale(), 0.0f);
    EXPECT_GT(defaults.NonPositionalVolumeScale(), 0.0f);
}

using PickupSoundDeathTest = PickupSoundTest;

TEST_F(PickupSoundDeathTest, AKindOutsideTheFourOrAMissingCollectionStops)
{
    // In this style the child process starts the test program anew and runs SetUp itself, so it
    // doesn't depend on threads lost in a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first two have kinds just past either end of the valid range, 4 and -1; the third isn't
    // in the vault at all.
    for (const char* collection : {"odd", "minus", "missing"}) {
        SCOPED_TRACE(collection);
        EXPECT_DEATH(PickupEvent::Play(Params(collection, &mPlayer)), "break");
    }
}

}  // namespace
