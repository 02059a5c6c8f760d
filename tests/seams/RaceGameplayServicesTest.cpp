// The race-gameplay services the AI and race flow call before their own
// subsystem is complete: the scripts' timers, the career block, speed-trap
// records, icons, the typed object walk and the vault records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "attrib/AttribVaultPack.h"
#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GCareer.h"
#include "gameplay/GEventTimer.h"
#include "gameplay/GIcon.h"
#include "gameplay/GManager.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GRaceBin.h"
#include "gameplay/GSpeedTrap.h"
#include "gameplay/GTrafficMarker.h"
#include "gameplay/GVault.h"
#include "main/Startup.h"
#include "support/ThrowingAsserts.h"

namespace {

// On is const and records through a pointer, so the const listener held by TimerPort can still add
// names. The vector belongs to the port and must outlive the listener.
struct TimerListener {
    void On(const MNotifyTimer& m) const { heard->push_back(m.fName); }
    std::vector<std::string>* heard;
};

// Listens for MNotifyTimer on the "Gameplay" port while it lives.
class TimerPort {
public:
    // The event system is made only when none exists yet, so tests can run in any order or alone.
    // The queues are cleared before the handler is created, so messages left by an earlier test
    // are not counted here.
    TimerPort()
    {
        if (!EventSys::Exists()) InitEventSystem();
        EventSys::ClearQueues(-1);
        mHandler = Dudaza::Handler::Create(&mListener, &TimerListener::On, EventSys::Hash32("Gameplay"), 0);
    }
    // The handler was given the address of mListener, so it is destroyed in this body, while that
    // member is still alive. Clearing the queues afterwards leaves nothing for the next test.
    ~TimerPort()
    {
        Dudaza::Handler::Destroy(mHandler);
        EventSys::ClearQueues(-1);
    }
    // Timer messages are queued, not delivered at once, so this flushes before it answers. It
    // returns a copy of all names since the port was made, not just the new ones: after two
    // firings the size is 2.
    std::vector<std::string> Heard()
    {
        EventSys::Flush(0);
        return heard;
    }
    // Declared ahead of mListener, which keeps its address: members are built in order and
    // destroyed in reverse, so the vector is there for the listener's whole life.
    std::vector<std::string> heard;

private:
    const TimerListener mListener{&heard};
    Dudaza::HHANDLER mHandler;
};

TEST(RaceGameplayTimers, AnEventTimerTellsTheGameplayPortEachInterval)
{
    TimerPort port;
    GEventTimer timer;
    EXPECT_FLOAT_EQ(timer.mInterval, 1.0f) << "a reset timer's interval";
    timer.SetName("cop_wave");
    timer.SetInterval(2.0f);
    timer.Update(5.0f);
    EXPECT_FLOAT_EQ(timer.mElapsed, 0.0f) << "a stopped timer does not count";
    timer.Start();
    // Three updates of 0.5 reach 1.5, still under the interval of 2.0. The fourth reaches exactly
    // 2.0, which is enough to fire, and the elapsed time falls back to 0.
    for (int update = 1; update <= 3; ++update) timer.Update(0.5f);
    EXPECT_TRUE(port.Heard().empty());
    timer.Update(0.5f);
    EXPECT_EQ(port.Heard(), std::vector<std::string>{"cop_wave"}) << "the fourth update fires";
    EXPECT_FLOAT_EQ(timer.mElapsed, 0.0f);

    // One message an update: a short interval carries the surplus forward.
    timer.SetInterval(0.25f);
    // 1.0 holds four intervals of 0.25, yet one message goes out and one interval is taken off,
    // leaving 0.75. The count of 2 below is the earlier firing plus this one.
    timer.Update(1.0f);
    EXPECT_FLOAT_EQ(timer.mElapsed, 0.75f);
    EXPECT_EQ(port.Heard().size(), 2u);
    // Stopping also drops the 0.75 carried over, so a later start would count from zero.
    timer.Stop();
    EXPECT_FALSE(timer.mRunning);
    EXPECT_FLOAT_EQ(timer.mElapsed, 0.0f);
}

// The saved record's bytes, a long name cut to 18 characters, and a restored
// timer that runs on from its saved elapsed time.
TEST(RaceGameplayTimers, ASavedTimerIs32BytesAndRunsOnWhenRestored)
{
    TimerPort port;
    GEventTimer timer;
    timer.SetName("abcdefghijklmnopqrstuvwxy");  // 25 characters
    EXPECT_STREQ(timer.mName, "abcdefghijklmnopqr");
    timer.SetInterval(2.0f);
    timer.Start();
    timer.Update(1.5f);

    SavedTimerInfo saved{};
    timer.Serialize(&saved);
    unsigned char bytes[kSavedTimerInfoBytes];
    // The filler makes a byte the writer leaves out show up as a mismatch, above all the padding
    // after the name.
    std::memset(bytes, 0xEE, sizeof(bytes));
    WriteSavedTimerInfo(saved, bytes);
    // Floats are stored high byte first: 2.0 is 0x40000000 and 1.5 is 0x3FC00000. The running flag
    // is a 1 followed by three zero bytes. These 12 bytes and the 20 of the name make up the 32.
    const unsigned char head[12] = {0x40, 0x00, 0x00, 0x00, 1, 0, 0, 0, 0x3F, 0xC0, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(bytes, head, sizeof(head)), 0) << "interval 2.0, running, elapsed 1.5";
    EXPECT_EQ(std::memcmp(bytes + 12, "abcdefghijklmnopqr\0\0", 20), 0) << "18 characters, then zeros";

    SavedTimerInfo read{};
    ReadSavedTimerInfo(bytes, read);
    GEventTimer restored;
    restored.Deserialize(&read);
    EXPECT_TRUE(restored.mRunning);
    EXPECT_FLOAT_EQ(restored.mElapsed, 1.5f);
    EXPECT_EQ(restored.mNameHash, timer.mNameHash);
    // 1.5 saved plus 0.5 reaches the saved interval of 2.0. The first timer is not updated again,
    // so the one message heard comes from the restored timer.
    restored.Update(0.5f);
    EXPECT_EQ(port.Heard(), std::vector<std::string>{"abcdefghijklmnopqr"}) << "fires at the saved interval";

    // A saved name that never ends is cut, not read past.
    std::memset(bytes + 12, 'z', 20);
    ReadSavedTimerInfo(bytes, read);
    EXPECT_EQ(std::strlen(read.mName), 19u);
    // The record is overfilled by hand after reading, so its name has no terminator. Deserialize
    // must set its own bound and cut to the timer's 18 characters, not rely on
    // ReadSavedTimerInfo's 19.
    std::memset(read.mName, 'z', sizeof(read.mName));
    restored.Deserialize(&read);
    EXPECT_STREQ(restored.mName, std::string(18, 'z').c_str());
}

// The tests share the one career that GCareer::Get returns, so a change made by one would reach
// the next without the teardown.
class RaceGameplayCareer : public ::testing::Test {
protected:
    // Clearing the tracks is a step of its own because ResetCareerData keeps them: the round-trip
    // test still uses its track pointers after a reset. The saving switch is static and must
    // return to 0, or later tests would write no block.
    void TearDown() override
    {
        mCareer.mTracks.Clear();
        mCareer.ResetCareerData();
        GCareer::Tweak_DisableCareerDataSaving = 0.0f;
    }
    GCareer& mCareer = *GCareer::Get();
};

TEST_F(RaceGameplayCareer, AFreshCareerIs32BytesAndAForeignBlockLeavesItReset)
{
    mCareer.ResetCareerData();
    unsigned char buffer[64];
    std::memset(buffer, 0xEE, sizeof(buffer));
    unsigned char* cursor = buffer;
    unsigned int bytes = 0;
    ASSERT_TRUE(mCareer.SerializeCareerData(cursor, buffer, 3072, bytes));
    // The bytes not listed are zero, so the comparison also requires zeros in the other 28.
    unsigned char expected[32] = {0xBD, 0x00, 0x01, 0x03};
    EXPECT_EQ(bytes, 32u);
    EXPECT_EQ(cursor, buffer + 32);
    EXPECT_EQ(std::memcmp(buffer, expected, 32), 0);
    EXPECT_EQ(buffer[32], 0xEE) << "nothing written past the block";

    // Both fields are moved off their reset values first, so the checks below prove that a refused
    // block resets the career and does not merely leave it alone.
    mCareer.mCurrentStage = 5;
    mCareer.mCarClass = kRaceCar_ClassExotic;
    buffer[0] = 0xBC;
    cursor = buffer;
    EXPECT_FALSE(mCareer.DeserializeCareerData(cursor, 3072));
    EXPECT_EQ(cursor, buffer) << "the cursor stays at a foreign block";
    EXPECT_EQ(mCareer.mCarClass, kRaceCar_ClassTuner);
    EXPECT_EQ(mCareer.mCurrentStage, 1);
}

TEST_F(RaceGameplayCareer, TheBlockRoundTripsAndIsCheckedAgainstTheBytesLeft)
{
    GCareerTrack* tracks[3];
    // The keys are added out of order on purpose. The block stores flags by ascending key, so
    // 0x100 lands at offset 16 and 0x300 at offset 18, whatever the order of adding.
    const unsigned long keys[3] = {0x300, 0x100, 0x200};
    for (int i = 0; i < 3; ++i) ASSERT_NE(tracks[i] = mCareer.mTracks.Add(keys[i]), nullptr);
    tracks[1]->mFlags = 0x11;  // key 0x100: first in key order
    tracks[0]->mFlags = 0x33;  // key 0x300: last
    mCareer.mCurrentStage = 4;
    mCareer.mWonAttackRaces = 0x01020304;
    mCareer.mMoviePlayed = 0x80000001u;

    unsigned char buffer[64] = {};
    unsigned char* cursor = buffer;
    unsigned int bytes = 0;
    ASSERT_TRUE(mCareer.SerializeCareerData(cursor, buffer, 3072, bytes));
    // With no tracks the block is 32 bytes. Three tracks make it 48, with their flags from offset
    // 16 and the movie bits from offset 32.
    EXPECT_EQ(bytes, 48u);
    const unsigned char won[4] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(buffer + 8, won, 4), 0) << "the won count sits at offset 8, high byte first";
    EXPECT_EQ(buffer[16], 0x11);
    EXPECT_EQ(buffer[18], 0x33);
    EXPECT_EQ(buffer[32], 0x80);

    mCareer.ResetCareerData();
    cursor = buffer;
    EXPECT_FALSE(mCareer.DeserializeCareerData(cursor, 48)) << "a block must stay below the bytes given";
    EXPECT_EQ(cursor, buffer);
    EXPECT_EQ(mCareer.mCurrentStage, 1) << "nothing read";
    // The refused read left the cursor in place, so the same buffer can be tried again. 49 is the
    // smallest size that accepts a 48-byte block, because the comparison is strict.
    ASSERT_TRUE(mCareer.DeserializeCareerData(cursor, 49));
    EXPECT_EQ(cursor, buffer + 48);
    EXPECT_EQ(mCareer.mCurrentStage, 4);
    EXPECT_EQ(mCareer.mWonAttackRaces, 0x01020304);
    EXPECT_EQ(tracks[0]->mFlags, 0x33);
    EXPECT_EQ(mCareer.mMoviePlayed, 0x80000001u);
}

TEST_F(RaceGameplayCareer, SwitchedOffSavingNeitherWritesNorReads)
{
    mCareer.mCurrentStage = 3;
    unsigned char buffer[64];
    std::memset(buffer, 0xEE, sizeof(buffer));
    unsigned char* cursor = buffer;
    unsigned int bytes = 0;
    GCareer::Tweak_DisableCareerDataSaving = 1.0f;
    // Success with a byte count of 0 is the answer when saving is off, so a caller must go by the
    // count or the cursor to learn whether anything was written.
    EXPECT_TRUE(mCareer.SerializeCareerData(cursor, buffer, 3072, bytes));
    EXPECT_EQ(cursor, buffer);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(buffer[0], 0xEE);
    // The first byte is given the value a career block starts with, so a foreign block cannot be
    // the reason that nothing is read.
    buffer[0] = 0xBD;
    EXPECT_TRUE(mCareer.DeserializeCareerData(cursor, 3072));
    EXPECT_EQ(cursor, buffer);
    EXPECT_EQ(mCareer.mCurrentStage, 3) << "the career is untouched";
}

TEST_F(RaceGameplayCareer, OnlyTheFirst32PlayOnceMoviesAreRecorded)
{
    mCareer.MarkMoviePlayed("SMS51");
    EXPECT_EQ(mCareer.mMoviePlayed, 0u);
    EXPECT_TRUE(mCareer.CheckPlayOnceMovieRegister("SMS51"));
    EXPECT_TRUE(mCareer.CheckPlayOnceMovieRegister("zyl09_fmv2"));
    mCareer.MarkMoviePlayed("zyl09_fmv2");
    // The first recorded name sets bit 0 and zyl09_fmv33 sets bit 31, so the two together give
    // 0x80000001. SMS51 sets no bit and may be played again even after being marked.
    EXPECT_EQ(mCareer.mMoviePlayed, 1u);
    EXPECT_FALSE(mCareer.CheckPlayOnceMovieRegister("zyl09_fmv2"));
    mCareer.MarkMoviePlayed("zyl09_fmv33");
    EXPECT_EQ(mCareer.mMoviePlayed, 0x80000001u);
    for (const char* free : {"", "intro", "Seq07_Restaurant"}) {
        mCareer.MarkMoviePlayed(free);
        EXPECT_TRUE(mCareer.CheckPlayOnceMovieRegister(free)) << free;
    }
    mCareer.MarkMoviePlayed(nullptr);
    EXPECT_TRUE(mCareer.CheckPlayOnceMovieRegister(nullptr));
    EXPECT_EQ(mCareer.mMoviePlayed, 0x80000001u);
}

// The pending movie's name comes from a script and later names a file.
TEST_F(RaceGameplayCareer, APendingMovieNameMustBeAPlainShortName)
{
    // 31 characters and the terminator fill the 32-byte buffer, so this is the longest name
    // accepted. A null name clears the pending one.
    const std::string thirtyOne(31, 'm');
    mCareer.SetPendingFEMovie(thirtyOne.c_str());
    EXPECT_STREQ(mCareer.GetPendingFEMovie(), thirtyOne.c_str());
    mCareer.SetPendingFEMovie(nullptr);
    EXPECT_STREQ(mCareer.GetPendingFEMovie(), "");

    // A known name is set first so that each refusal can be seen to leave it in place. Separators
    // of both kinds and a double dot are refused without an assertion, unlike a name that is too
    // long.
    mCareer.SetPendingFEMovie("outro");
    for (const char* refused : {"../outro", "movies/outro", "movies\\outro", "a..b"}) {
        mCareer.SetPendingFEMovie(refused);
        EXPECT_STREQ(mCareer.GetPendingFEMovie(), "outro") << refused;
    }
    EXPECT_NE(FailureOf([&] { mCareer.SetPendingFEMovie(std::string(32, 'm').c_str()); })
                  .find("bStrLen( movie ) < sizeof( mPendingFEMovie )"),
              std::string::npos);
    EXPECT_STREQ(mCareer.GetPendingFEMovie(), "outro") << "a name too long is refused";
}

TEST(RaceGameplaySpeedTraps, LoadingMatchesSavedRecordsByTrapKey)
{
    GSpeedTrap live[3];
    for (unsigned int i = 0; i < 3; ++i) live[i].mSpeedTrapKey = 0x10 + i;
    GManager manager;
    // The manager is lent the test's array, so the pointer is taken back at the end, before the
    // manager is destroyed.
    manager.mSpeedTraps = live;
    manager.mNumSpeedTraps = 3;

    GSpeedTrap saved[2];
    // The match goes by key, not position: record 0 with key 0x12 must reach live[2]. Key 0x99
    // matches no trap, so its 99.0 must appear nowhere.
    saved[0].mSpeedTrapKey = 0x12;
    saved[0].mRecordedValue = 40.0f;
    saved[0].mFlags = GSpeedTrap::kFlag_Triggered;
    saved[1].mSpeedTrapKey = 0x99;  // a trap this world no longer has
    saved[1].mRecordedValue = 99.0f;
    manager.LoadSpeedTraps(saved, 2);
    EXPECT_FLOAT_EQ(live[2].mRecordedValue, 40.0f);
    EXPECT_EQ(live[2].mFlags, GSpeedTrap::kFlag_Triggered);
    EXPECT_FLOAT_EQ(live[0].mRecordedValue, 0.0f);
    EXPECT_FLOAT_EQ(live[1].mRecordedValue, 0.0f);

    GSpeedTrap copy[3];
    EXPECT_EQ(manager.SaveSpeedTraps(copy), 3u);
    EXPECT_EQ(copy[2].mSpeedTrapKey, 0x12u);
    EXPECT_EQ(live[2].GetTrapTrigger(), nullptr) << "no trigger of that key is loaded";
    manager.mSpeedTraps = nullptr;  // the records are the test's own
    manager.mNumSpeedTraps = 0;
}

TEST(RaceGameplayIcons, HeadingIsIn16BitUnitsAndEnableSetsTheShownBit)
{
    const struct {
        float degrees;
        // Units are degrees * 65536 / 360, with the fraction dropped: 90 gives 16384, and 359
        // gives 65353.96, stored as 65353.
        unsigned short units;
    } headings[] = {{0.0f, 0}, {90.0f, 16384}, {180.0f, 32768}, {359.0f, 65353}};
    for (const auto& h : headings) {
        const GIcon icon(GIcon::kType_SpeedTrap, UMath::Vector3{1.0f, 2.0f, 3.0f}, h.degrees);
        EXPECT_EQ(icon.mRotation, h.units) << h.degrees;
        EXPECT_EQ(icon.mSectionID, -1);
    }
    GIcon icon(GIcon::kType_Checkpoint, UMath::Vector3{0.0f, 0.0f, 0.0f}, 0.0f);
    icon.Spawn();
    icon.Enable();
    EXPECT_EQ(icon.mFlags & 0x08, 0x08);
    icon.Unspawn();
    EXPECT_EQ(icon.mFlags, 0) << "unspawning hides the icon too";
}

TEST(RaceGameplayObjects, TheObjectWalkKeepsToItsKindAndMask)
{
    GTrigger a(0x501), b(0x502), c(0x503);
    GMarker marker(0x504);
    GTrafficMarker traffic(0x505);
    a.mFlags = 0x1;
    b.mFlags = 0x2;
    c.mFlags = 0x3;
    // The marker has all 16 low bits set and so would match the mask, but it is of another kind
    // and must not be visited. Of the triggers, 0x1 and 0x3 share bit 0 with the mask while 0x2
    // does not.
    marker.mFlags = 0xFFFF;
    std::vector<unsigned int> seen;
    for (GObjectIterator<GTrigger> it(0x1); it.IsValid(); it.Advance()) seen.push_back(it.GetInstance()->GetCollectionKey());
    EXPECT_EQ(seen, (std::vector<unsigned int>{0x501, 0x503})) << "in making order, flags sharing a bit with the mask";

    EXPECT_TRUE(traffic.IsEnabled());
    traffic.Update(1.5f);
    traffic.Update(0.5f);
    EXPECT_FLOAT_EQ(traffic.GetTimeSinceSpawn(), 2.0f);
    // The countdown replaces the 2.0 already counted and is read back through the same clock,
    // which may therefore be negative.
    traffic.SetRespawnCountdown(-3.0f);
    EXPECT_FLOAT_EQ(traffic.GetTimeSinceSpawn(), -3.0f);
}

TEST(RaceGameplayVaults, SizesAreRoundedTo16AndStorageCountsConnections)
{
    AttribVaultPackEntry entry{0, 100, 33, 0x40, 0x800};
    GVault vault(&entry, "race01");
    // 100 rounds up to 112 and 33 to 48, the next multiples of 16. The offsets are passed through
    // unrounded.
    EXPECT_EQ(vault.GetDataSize(), 112u);
    EXPECT_EQ(vault.GetLoadDataSize(), 48u);
    EXPECT_EQ(vault.GetDataOffset(), 0x40u);
    EXPECT_EQ(vault.GetLoadDataOffset(), 0x800u);
    EXPECT_STREQ(vault.GetName(), "race01");
    EXPECT_FALSE(vault.IsLoaded());
    EXPECT_TRUE(vault.IsTransient());
    GRaceBin::SetRaceBinFlag(&vault);
    EXPECT_TRUE(vault.IsFlagSet(GVault::kFlag_RaceBin));

    // A collection that is not there has no children: only its object counts.
    GManagerBase::CalculateVaultStorage(vault, 0x12345678, 96);
    EXPECT_EQ(vault.mGameObjSize, 96u);
    EXPECT_EQ(vault.GetObjectCount(), 1u);
    vault.mAttribObjSize = vault.GetLoadDataSize();  // as preloading leaves it
    EXPECT_EQ(vault.GetFootprint(), 96u + 112u + 48u);
}

}  // namespace
