// Action queues: mapping rules, combinations, taps, delivery, ids and the replay record.
#include <gtest/gtest.h>

#include "sim/SimInternal.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "attrib/Array.h"
#include "attrib/AttribHash.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/Vault.h"
#include "host/os/OSTime.h"
#include "main/Joylog.h"
#include "support/JoylogScratch.h"
#include "main/MainServicesRegistration.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputMapping.h"
#include "platform/InputTestDevice.h"

namespace {

using Attrib::StringHash32;

// One binding of an action to a device scalar, as the tests write it. The scalar may be a single
// name such as "T_X" or a combination such as "T_A+T_B"; lower and upper are the dead zones at the
// two ends of its range.
struct Rule {
    const char* action;
    const char* scalar;
    InputUpdateType type;
    float lower;
    float upper;
};

// The sizes must stay directly behind the header: the database is given the header alone, so
// position is the one link between the two.
struct DbImage {
    Attrib::DatabaseLoadData mHeader;
    unsigned int mSizes[1];
};

// A one-class attribute database ("controller") whose attributes, one per
// action name, are arrays of controller records. It lives as long as a suite
// of the queue tests: the tests after them load databases of their own.
class ControllerDb {
public:
    // Installs the new database as the global one. The destructor fetches it back from
    // Database::sThis, so nothing may replace that pointer while this object lives.
    ControllerDb()
    {
        mDb.mHeader = {1, Attrib::kDefaultDataAreaSize, 1, "ControllerDataRecord\0"};
        // Size of one controller record in bytes; Make builds its arrays with the same 20, and the
        // two must agree.
        mDb.mSizes[0] = 20;
        Attrib::Database::sThis = new Attrib::DatabasePrivate(mDb.mHeader);
        mClassData = {StringHash32("controller"), 8, 0, nullptr, 0, nullptr, 72, 0, 0};
        mClass = new Attrib::ClassPrivate(mClassData, nullptr, nullptr);
        // The collections' stand-in source is never freed: it keeps a reference of its own.
        reinterpret_cast<Attrib::Vault*>(mFakeVault)->AddRef();
    }
    // The collections made and the class go with their last references, then the database.
    ~ControllerDb()
    {
        Attrib::Database* db = Attrib::Database::sThis;
        for (Attrib::Collection* c : mMade) c->Release();
        mClass->Release();
        db->CollectGarbage();
        delete db;
    }
    // A copy would release the same collections and class again and delete the global database
    // twice.
    ControllerDb(const ControllerDb&) = delete;
    ControllerDb& operator=(const ControllerDb&) = delete;

    // A collection binding each rule's action to its scalar; records of one
    // action keep their order.
    Attrib::Collection* Make(unsigned int key, const std::vector<Rule>& rules)
    {
        std::vector<const char*> actions;
        for (const Rule& r : rules) {
            if (std::find(actions.begin(), actions.end(), r.action) == actions.end()) actions.push_back(r.action);
        }
        std::vector<Attrib::CollectionLoadData::Entry> entries;
        for (const char* action : actions) {
            // These pointers lead into the caller's vector, which stays unchanged for the whole
            // call, so they remain valid.
            std::vector<const Rule*> mine;
            for (const Rule& r : rules) {
                if (std::strcmp(r.action, action) == 0) mine.push_back(&r);
            }
            const unsigned int n = static_cast<unsigned int>(mine.size());
            // Room for n records of 20 bytes, plus 16 bytes before and 16 after: two rules for one
            // action take 16 + 40 + 16 = 72 bytes. The array object is built in place at the start
            // of the block, and the block is cleared first, so record bytes not set below read as
            // zero.
            unsigned char* block = static_cast<unsigned char*>(::operator new(16 + 20 * n + 16));
            std::memset(block, 0, 16 + 20 * n + 16);
            Attrib::Array* array = new (block) Attrib::Array(20, n, n, 0, false);
            for (unsigned int i = 0; i < n; ++i) {
                ControllerDataRecord* rec = static_cast<ControllerDataRecord*>(array->GetData(i));
                // A combination goes in as one text, plus sign included; it is not split here.
                rec->mDeviceID = Attrib::StringKey(mine[i]->scalar);
                rec->mUpdateType = mine[i]->type;
                rec->mLowerDZ = mine[i]->lower;
                rec->mUpperDZ = mine[i]->upper;
            }
            // The entry carries the array's address as a number, with the flag marking it as an
            // array. The cast compiles only where a pointer fits in an unsigned int, so this
            // helper needs a 32-bit build.
            entries.push_back({StringHash32(action), reinterpret_cast<unsigned int>(array), 0,
                               Attrib::Node::kFlag_Array, 0});
        }
        // Counted in 32-bit words: 8 for the collection header, 1 for the type hash and 3 for each
        // entry, so two actions need 8 + 1 + 6 = 15. If the header or Entry grows, these numbers
        // and the offsets 8 and 9 below must change with it.
        std::vector<unsigned int>* image = new std::vector<unsigned int>(8 + 1 + entries.size() * 3);
        auto* data = reinterpret_cast<Attrib::CollectionLoadData*>(image->data());
        void* layout = ::operator new(80);
        std::memset(layout, 0, 80);
        *data = {key, StringHash32("controller"), 0, 8, 0, static_cast<unsigned int>(entries.size()), 1, 1, layout};
        (*image)[8] = StringHash32("ControllerDataRecord");
        std::memcpy(image->data() + 9, entries.data(), entries.size() * sizeof(Attrib::CollectionLoadData::Entry));
        // The reference made here belongs to mMade and is released by the destructor; callers get
        // a plain pointer and must not release it.
        mMade.push_back(new Attrib::Collection(*data, reinterpret_cast<Attrib::Vault*>(mFakeVault)));
        return mMade.back();
    }

private:
    // Being members, the load data outlive the database and class built from them, which the
    // destructor's body ends before members are destroyed.
    DbImage mDb{};
    Attrib::ClassLoadData mClassData{};
    Attrib::Class* mClass = nullptr;
    std::vector<Attrib::Collection*> mMade;
    // Zeroed storage with a Vault's size and alignment. No Vault constructor or destructor runs on
    // it; collections just receive its address as their source.
    alignas(Attrib::Vault) unsigned char mFakeVault[sizeof(Attrib::Vault)]{};
};

// The device slot the fixture fills, and also the port given to queues that are built without
// rules.
constexpr int kPort = 0;
// Indices into the device's cur and prev arrays. Rules reach the same scalars by name: A is "T_A",
// X is "T_X".
enum { A, B, X, Y };  // the test device's scalars

// Gives each test its own device, clock and replay log, while the attribute database is shared by
// a whole suite. The derived unplug suite inherits the suite functions, so googletest builds and
// deletes a separate database for it.
class ActionQueueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sDb = new ControllerDb; }
    static void TearDownTestSuite()
    {
        delete sDb;
        sDb = nullptr;
    }
    void SetUp() override
    {
        OSHostUseVirtualClock(true, OSSecondsToTicks(10));
        RegisterMainServices();  // queues record and replay through the game's replay log
        IOModule* io = GetIOModule();
        // The I/O module outlives the test, so its device count is saved here and put back in
        // TearDown.
        mSavedCount = io->fNumDevices;
        io->fNumDevices = 12;
        io->fDevices[kPort] = &mDevice;
    }
    void TearDown() override
    {
        IOModule* io = GetIOModule();
        // mDevice is destroyed with the fixture; a slot left filled would point at a dead object
        // in later tests.
        io->fDevices[kPort] = nullptr;
        io->fNumDevices = mSavedCount;
        OSHostUseVirtualClock(false);
    }

    // A queue on the test device's port with the given rules.
    void Bind(ActionQueue& q, const std::vector<Rule>& rules)
    {
        // The counter gives each queue bound within a test its own collection key: four binds use
        // 0x1000 to 0x1003.
        Attrib::Collection* c = sDb->Make(0x1000u + mNextKey++, rules);
        q.Init(kPort, Attrib::Gen::controller(c, 0));
        // A failure here returns from Bind alone; the calling test carries on.
        ASSERT_NE(q.mMappings, nullptr);
    }

    // One input frame; the actions it delivered as (id, value).
    std::vector<std::pair<int, float>> Frame(ActionQueue& q)
    {
        // Copied before the update, so prev equals cur while the queue reads the device. A test
        // sets cur, then calls Frame once for each step in time.
        for (int i = 0; i < InputTestDevice::kScalars; ++i) mDevice.prev[i] = mDevice.cur[i];
        q.IO_UpdateFromDevice();
        return Drain(q);
    }

    // Every queued action as (id, value), oldest first; the queue is emptied.
    static std::vector<std::pair<int, float>> Drain(ActionQueue& q)
    {
        std::vector<std::pair<int, float>> out;
        while (!q.IsEmpty()) {
            // Id and value are read out before the pop, because the reference may no longer be
            // good once its entry has left the queue.
            ActionRef a(q.GetAction());
            out.push_back({a.ID(), a.Data()});
            q.PopAction();
        }
        return out;
    }

    using Actions = std::vector<std::pair<int, float>>;
    InputTestDevice mDevice{0};
    int mSavedCount = 0;
    JoylogScratch mLog;
    unsigned int mNextKey = 0;
    static inline ControllerDb* sDb = nullptr;
};

// X is already down when the queue is bound, so the press rule stays silent until X has been seen
// up. The update rule on Y has no such condition and reports 0.4 in the first frame.
TEST_F(ActionQueueTest, HeldButtonNeedsReleaseWhileStickReportsAtOnce)
{
    ActionQueue q(false);
    mDevice.cur[X] = 1.0f;
    mDevice.cur[Y] = 0.4f;
    Bind(q, {{"FRONTENDACTION_ACCEPT", "T_X", kPress, 0, 0}, {"GAMEACTION_GAS", "T_Y", kUpdate, 0, 0}});
    EXPECT_EQ(Frame(q), (Actions{{GAMEACTION_GAS, 0.4f}}));
    mDevice.cur[X] = 0.0f;
    // Y still reads 0.4, and an update rule reports changes, so the frame is empty even though the
    // stick is held.
    EXPECT_EQ(Frame(q), Actions{});
    mDevice.cur[X] = 1.0f;
    EXPECT_EQ(Frame(q), (Actions{{FRONTENDACTION_ACCEPT, 1.0f}}));

    // After a flush the held button again needs a release first.
    q.Flush();
    // The flush also forgets the last value reported: 0.4 is delivered again without the stick
    // having moved.
    EXPECT_EQ(Frame(q), (Actions{{GAMEACTION_GAS, 0.4f}}));
    mDevice.cur[X] = 0.0f;
    Frame(q);
    mDevice.cur[X] = 1.0f;
    EXPECT_EQ(Frame(q), (Actions{{FRONTENDACTION_ACCEPT, 1.0f}}));
}

TEST_F(ActionQueueTest, AnalogueRulesOfOneActionReportTheLargest)
{
    ActionQueue q(false);
    Bind(q, {{"GAMEACTION_GAS", "T_A", kUpdate, 0, 0}, {"GAMEACTION_GAS", "T_B", kUpdate, 0, 0}});
    mDevice.cur[A] = 0.3f;
    mDevice.cur[B] = 0.7f;
    EXPECT_EQ(Frame(q), (Actions{{GAMEACTION_GAS, 0.7f}}));
    mDevice.cur[A] = 0.5f;
    mDevice.cur[B] = 0.5f;
    EXPECT_EQ(Frame(q), (Actions{{GAMEACTION_GAS, 0.5f}, {GAMEACTION_GAS, 0.5f}}));
}

// Dead zones of 0.2 at both ends leave a ramp from 0.2 to 0.8: 0.5 gives (0.5 - 0.2) / 0.6 = 0.5,
// while 0.9 lies past the top and is capped at 1. The analogue press has its threshold at 0.3, so
// 0.1 gives nothing and 0.35 gives a full 1, not a ramped value.
TEST_F(ActionQueueTest, DeadZonesRampTheValue)
{
    ActionQueue q(false);
    Bind(q, {{"GAMEACTION_BRAKE", "T_A", kUpdate, 0.2f, 0.2f}, {"GAMEACTION_NOS", "T_B", kAnalogPress, 0.3f, 0}});
    mDevice.cur[A] = 0.5f;
    mDevice.cur[B] = 0.1f;
    EXPECT_EQ(Frame(q), (Actions{{GAMEACTION_BRAKE, 0.5f}}));
    mDevice.cur[A] = 0.9f;
    mDevice.cur[B] = 0.35f;
    EXPECT_EQ(Frame(q), (Actions{{GAMEACTION_BRAKE, 1.0f}, {GAMEACTION_NOS, 1.0f}}));
}

TEST_F(ActionQueueTest, CombinationTakesItsButtonsFromPlainRules)
{
    ActionQueue q(false);
    Bind(q, {{"GAMEACTION_NOS", "T_A+T_B", kPress, 0, 0},
             {"FRONTENDACTION_ACCEPT", "T_B", kPress, 0, 0},
             {"FRONTENDACTION_CANCEL", "T_A", kPress, 0, 0}});
    EXPECT_EQ(Frame(q), Actions{});
    mDevice.cur[A] = mDevice.cur[B] = 1.0f;
    // Both plain rules also see their buttons go down in this frame, but the combination claims A
    // and B, so neither ACCEPT nor CANCEL appears.
    EXPECT_EQ(Frame(q), (Actions{{GAMEACTION_NOS, 1.0f}}));
    // A released: the combination reads 0 and the plain rule on B works again.
    mDevice.cur[A] = 0.0f;
    // B has been down the whole time: losing the combination is enough to make its plain rule
    // fire, without a new press.
    EXPECT_EQ(Frame(q), (Actions{{FRONTENDACTION_ACCEPT, 1.0f}}));
}

// The three presses last 0.15, 0.3 and 0.1 seconds of simulation time; the first and last count as
// taps, so the limit lies between 0.15 and 0.3. The action comes with the release, and the press
// itself delivers nothing.
TEST_F(ActionQueueTest, TapFiresOnQuickReleaseOnly)
{
    Sim::Internal::mTime = 0.0f;  // the simulation clock's start (and its value without a race)
    ActionQueue q(false);
    Bind(q, {{"HUDACTION_SKIPNIS", "T_X", kTap, 0, 0}});
    mDevice.cur[X] = 1.0f;
    EXPECT_EQ(Frame(q), Actions{});
    OSHostAdvanceClock(OSMillisecondsToTicks(150));
    Sim::Internal::mTime += 0.15f;  // taps are timed on the simulation clock
    mDevice.cur[X] = 0.0f;
    EXPECT_EQ(Frame(q), (Actions{{HUDACTION_SKIPNIS, 1.0f}}));
    // The release is reported once; a button that stays up does not repeat the tap.
    EXPECT_EQ(Frame(q), Actions{});

    mDevice.cur[X] = 1.0f;
    Frame(q);
    OSHostAdvanceClock(OSMillisecondsToTicks(300));
    Sim::Internal::mTime += 0.3f;
    mDevice.cur[X] = 0.0f;
    EXPECT_EQ(Frame(q), Actions{});

    // The long press ended its tap: the next quick one fires again.
    mDevice.cur[X] = 1.0f;
    Frame(q);
    // The host clock is left alone here, so this tap is measured by the simulation clock by
    // itself.
    Sim::Internal::mTime += 0.1f;
    mDevice.cur[X] = 0.0f;
    EXPECT_EQ(Frame(q), (Actions{{HUDACTION_SKIPNIS, 1.0f}}));
}

// Sends the values 0 to 30 into a queue that holds 30 actions. The 31st pushes out the oldest,
// value 0, and 1 to 30 remain in order.
TEST_F(ActionQueueTest, FullQueueKeepsTheNewestThirty)
{
    ActionQueue q(kPort, 0, "Q", false);
    for (int i = 0; i < 31; ++i) {
        ActionData a(GAMEACTION_GAS, static_cast<float>(i), kPort);
        // Accepted even when the queue is full: the return value does not tell that an older
        // action was lost.
        EXPECT_TRUE(q.ReceiveAction(a, false));
    }
    EXPECT_EQ(q.fQueue.Size, 30);
    for (int i = 1; i <= 30; ++i) {
        ASSERT_FALSE(q.IsEmpty());
        EXPECT_EQ(ActionRef(q.GetAction()).Data(), static_cast<float>(i));
        q.PopAction();
    }
    // Reading an empty queue is allowed and yields the null action.
    EXPECT_EQ(ActionRef(q.GetAction()).ID(), NULL_ACTION);

    ActionData other(GAMEACTION_GAS, 1.0f, kPort + 1);
    // An action for another port is refused with false and leaves the queue untouched.
    EXPECT_FALSE(q.ReceiveAction(other, false));
    EXPECT_TRUE(q.IsEmpty());
}

// Connection state is separate from the mapping: queues in other tests deliver actions without
// ever being marked connected.
TEST_F(ActionQueueTest, PlugAndUnplugLeaveOnlyTheirRecord)
{
    ActionQueue q(false);
    Bind(q, {{"GAMEACTION_GAS", "T_A", kUpdate, 0, 0}});
    EXPECT_FALSE(q.IsConnected());
    q.IO_SetConnected(true);
    EXPECT_TRUE(q.IsConnected());
    mDevice.cur[A] = 0.5f;
    Frame(q);
    mDevice.cur[A] = 0.6f;
    // Updated without draining, so a gas action of 0.6 is waiting when the unplug comes and has to
    // be thrown away by it.
    q.IO_UpdateFromDevice();
    q.IO_SetConnected(false);
    EXPECT_EQ(Drain(q), (Actions{{ACTION_UNPLUGGED, 0.0f}}));
    q.IO_SetConnected(false);  // no change, no record
    EXPECT_TRUE(q.IsEmpty());
    q.IO_SetConnected(true);
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(ActionRef(q.GetAction()).ID(), ACTION_PLUGGED);
    EXPECT_EQ(q.fQueue.Size, 1);
}

TEST_F(ActionQueueTest, DisabledQueueMakesNoActionsButStillReceives)
{
    ActionQueue q(false);
    Bind(q, {{"GAMEACTION_GAS", "T_A", kUpdate, 0, 0}});
    q.Enable(false);
    mDevice.cur[A] = 0.5f;
    EXPECT_EQ(Frame(q), Actions{});
    // Unlike Flush, which leaves the queue empty, IO_Flush leaves a flush record for the reader,
    // and it does so on a disabled queue too.
    q.IO_Flush();
    EXPECT_EQ(Drain(q), (Actions{{ACTION_FLUSH, 0.0f}}));
}

TEST_F(ActionQueueTest, EnableFlushesTheQueueOnlyWhenItsStateChanges)
{
    // Covers all four state pairs. The waiting record survives the two pairs that keep the state
    // and is lost in the two that change it.
    struct Case { bool from, to; } cases[] = {{true, true}, {true, false}, {false, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        ActionQueue q(false);
        Bind(q, {{"GAMEACTION_GAS", "T_A", kUpdate, 0, 0}});
        q.Enable(c.from);
        // Must come after the first Enable, which may itself change the state and empty the queue.
        q.IO_Flush();  // one record waits, in either state
        ASSERT_FALSE(q.IsEmpty());
        q.Enable(c.to);
        EXPECT_EQ(q.IsEnabled(), c.to);
        EXPECT_EQ(q.IsEmpty(), c.from != c.to);
    }
}

// Counts on no other queue being alive, since the first id must be 0. Deleting the middle queue
// frees id 1, and the next queue takes that instead of 3; the queues are on the heap so that they
// can go in this order.
TEST_F(ActionQueueTest, UniqueIdsAreTheSmallestFree)
{
    ActionQueue* q0 = new ActionQueue(false);
    ActionQueue* q1 = new ActionQueue(false);
    ActionQueue* q2 = new ActionQueue(false);
    EXPECT_EQ(q0->GetUniqueID(), 0);
    EXPECT_EQ(q1->GetUniqueID(), 1);
    EXPECT_EQ(q2->GetUniqueID(), 2);
    delete q1;
    ActionQueue* q3 = new ActionQueue(false);
    EXPECT_EQ(q3->GetUniqueID(), 1);
    EXPECT_EQ(ActionQueue::FindActionQueue(1), q3);
    EXPECT_EQ(ActionQueue::FindActionQueue(7), nullptr);
    delete q0;
    delete q2;
    delete q3;
}

// Reads the raw log back field by field: 8 bits of queue id, 8 of action id, 32 of value, then an
// 8-bit end mark. Any change to this order or these widths makes existing logs unreadable.
TEST_F(ActionQueueTest, FrameRecordLayout)
{
    ActionQueue q(kPort, 0, "Q", false);
    mLog.Capture();
    ActionQueue::BeginJoylogFrame();
    EXPECT_TRUE(ActionQueue::sInJoylogFrame);
    ActionData a(FRONTENDACTION_ACCEPT, 0.75f, kPort);
    q.ReceiveAction(a, false);
    ActionQueue::EndJoylogFrame();
    EXPECT_FALSE(ActionQueue::sInJoylogFrame);
    ASSERT_TRUE(mLog.Replay());
    EXPECT_EQ(Joylog::GetSignedData(8, JOYLOG_CHANNEL_JOYEVENTS), q.GetUniqueID());
    EXPECT_EQ(static_cast<int>(Joylog::GetData(8, JOYLOG_CHANNEL_JOYEVENTS)), FRONTENDACTION_ACCEPT);
    // The value is stored as its float bits: 0.75 is 1.5 times 2 to the power -1, which gives
    // 0x3F400000.
    EXPECT_EQ(static_cast<unsigned int>(Joylog::GetData(32, JOYLOG_CHANNEL_JOYEVENTS)), 0x3F400000u);
    // The end mark stands where the next queue id would be. Read as a signed byte it is -1, so it
    // cannot be mistaken for a queue, whose ids start at 0.
    EXPECT_EQ(Joylog::GetData(8, JOYLOG_CHANNEL_JOYEVENTS), 0xFFu);
}

TEST_F(ActionQueueTest, ReplayDeliversTheRecordedFrame)
{
    ActionQueue q(kPort, 0, "Q", false);
    mLog.Capture();
    ActionQueue::BeginJoylogFrame();
    ActionData a(GAMEACTION_GAS, 0.25f, kPort);
    q.ReceiveAction(a, false);
    ActionQueue::EndJoylogFrame();
    ActionQueue::BeginJoylogFrame();
    ActionQueue::EndJoylogFrame();
    // Removes the live action, so what the queue holds later can only have come from the log.
    q.Flush();

    ASSERT_TRUE(mLog.Replay());
    ActionQueue::BeginJoylogFrame();
    // The queue has no rules bound, so the device update inside Frame adds nothing to the replayed
    // action.
    EXPECT_EQ(Frame(q), (Actions{{GAMEACTION_GAS, 0.25f}}));
    ActionQueue::EndJoylogFrame();
    EXPECT_TRUE(Joylog::IsReplaying());
    ActionQueue::BeginJoylogFrame();  // the second, empty frame is the log's last entry: the replay ends
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_FALSE(Joylog::IsReplaying());
}

// The queue is destroyed at the closing brace, before the replay, so the recorded id belongs to no
// queue. The replay is ended instead of skipping the action.
TEST_F(ActionQueueTest, ReplayOfAMissingQueueStops)
{
    mLog.Capture();
    {
        ActionQueue gone(kPort, 0, "Q", false);
        ActionData a(GAMEACTION_GAS, 1.0f, kPort);
        gone.ReceiveAction(a, false);
        ActionQueue::EndJoylogFrame();
    }
    ASSERT_TRUE(mLog.Replay());
    ActionQueue::BeginJoylogFrame();
    EXPECT_FALSE(Joylog::IsReplaying());
}

// The I/O module's unplug check over real queues: port 0 is a required
// controller, port 1 an optional one, port 2 a controller already seen.
class UnplugCheckTest : public ActionQueueTest {
protected:
    // The base fixture is set up first and torn down last, so the port changes here sit inside its
    // own save and restore of the I/O module.
    void SetUp() override
    {
        ActionQueueTest::SetUp();
        IOModule* io = GetIOModule();
        io->fDevices[1] = &mOptional;
        io->fDevices[2] = &mSeen;
        mSavedMask = io->fDisconnected;
        // One bit for each port: 0x3 marks ports 0 and 1 as unplugged, and the clear bit 2 marks
        // port 2 as connected.
        io->fDisconnected = 0x3;  // as at creation; port 2 was plugged at the last check
    }
    void TearDown() override
    {
        IOModule* io = GetIOModule();
        io->fDevices[1] = io->fDevices[2] = nullptr;
        io->fDisconnected = mSavedMask;
        ActionQueueTest::TearDown();
    }

    InputTestDevice mOptional{1};
    InputTestDevice mSeen{2};
    unsigned int mSavedMask = 0;
};

TEST_F(UnplugCheckTest, FirstCheckFlushesOnceZeroesAndPlugs)
{
    IOModule* io = GetIOModule();
    ActionQueue required(kPort, 0, "R", true);
    ActionQueue optional(1, 0, "O", false);
    ActionQueue seen(2, 0, "S", false);
    // Port 2 already counts as plugged, so the check will send no plug record; the queue's own
    // state is matched to that by hand and the resulting record drained.
    seen.IO_SetConnected(true);
    Drain(seen);
    mDevice.cur[A] = 1.0f;
    mSeen.cur[B] = 0.5f;

    // False means that no required controller is missing.
    EXPECT_FALSE(io->CheckUnplugged());
    EXPECT_EQ(Drain(required), (Actions{{ACTION_PLUGGED, 0.0f}}));
    EXPECT_EQ(Drain(optional), (Actions{{ACTION_PLUGGED, 0.0f}}));
    EXPECT_EQ(Drain(seen), (Actions{{ACTION_FLUSH, 0.0f}}));  // flushed once, its connection unchanged
    EXPECT_EQ(mDevice.cur[A], 0.0f);
    EXPECT_EQ(mSeen.cur[B], 0.0f);
    EXPECT_EQ(io->fDisconnected, 0u);

    // Nothing changed: no records and the values stand.
    mDevice.cur[A] = 1.0f;
    EXPECT_FALSE(io->CheckUnplugged());
    EXPECT_TRUE(required.IsEmpty());
    EXPECT_TRUE(seen.IsEmpty());
    EXPECT_EQ(mDevice.cur[A], 1.0f);
}

TEST_F(UnplugCheckTest, UnpluggingTheRequiredControllerLeavesOnlyItsRecord)
{
    IOModule* io = GetIOModule();
    ActionQueue required(kPort, 0, "R", true);
    ActionQueue seen(2, 0, "S", false);
    // Uses up the plug and flush records of the first check, so the drains below show just what
    // the unplug caused.
    io->CheckUnplugged();
    Drain(required);
    Drain(seen);

    ActionData gas(GAMEACTION_GAS, 1.0f, kPort);
    // Leaves an action waiting, so the test can see the unplug discard it.
    required.ReceiveAction(gas, false);
    mDevice.connected = false;
    mSeen.cur[B] = 0.5f;
    EXPECT_TRUE(io->CheckUnplugged());
    EXPECT_EQ(Drain(required), (Actions{{ACTION_UNPLUGGED, 0.0f}}));
    EXPECT_EQ(Drain(seen), (Actions{{ACTION_FLUSH, 0.0f}}));
    EXPECT_EQ(mSeen.cur[B], 0.0f);
    // Only port 0 is marked; the optional device on port 1 has stayed connected.
    EXPECT_EQ(io->fDisconnected, 0x1u);

    // Back again: one more flush for the others, a plug record for it.
    mDevice.connected = true;
    EXPECT_FALSE(io->CheckUnplugged());
    EXPECT_EQ(Drain(required), (Actions{{ACTION_PLUGGED, 0.0f}}));
    EXPECT_EQ(Drain(seen), (Actions{{ACTION_FLUSH, 0.0f}}));
}

// The flushes in these unplug tests follow one rule: other queues are flushed and device values
// zeroed when the check goes from no required controller missing to some missing, or back. An
// optional unplug, or a second required one while the first is still out, does not cross that
// line.
TEST_F(UnplugCheckTest, OptionalOrSecondRequiredUnplugFlushesNothingElse)
{
    IOModule* io = GetIOModule();
    ActionQueue required(kPort, 0, "R", true);
    ActionQueue optional(1, 0, "O", false);
    ActionQueue second(2, 0, "S", true);
    io->CheckUnplugged();
    Drain(required);
    Drain(optional);
    Drain(second);

    // An optional controller: its own record only, no flush, values kept.
    mOptional.connected = false;
    mDevice.cur[A] = 1.0f;
    EXPECT_FALSE(io->CheckUnplugged());
    EXPECT_EQ(Drain(optional), (Actions{{ACTION_UNPLUGGED, 0.0f}}));
    EXPECT_TRUE(required.IsEmpty());
    EXPECT_EQ(mDevice.cur[A], 1.0f);

    // A second required controller while one is missing: only connection records.
    mDevice.connected = false;
    EXPECT_TRUE(io->CheckUnplugged());
    Drain(required);
    Drain(second);
    mSeen.connected = false;
    // Set again after the previous check zeroed the values, so that another zeroing would show.
    mDevice.cur[A] = 1.0f;
    EXPECT_TRUE(io->CheckUnplugged());
    EXPECT_EQ(Drain(second), (Actions{{ACTION_UNPLUGGED, 0.0f}}));
    EXPECT_TRUE(required.IsEmpty());
    EXPECT_EQ(mDevice.cur[A], 1.0f);
    mDevice.connected = true;  // one back, the other still missing
    // Still true because port 2 is out. The returning controller gets its plug record, but no
    // flush follows until the last required one is back.
    EXPECT_TRUE(io->CheckUnplugged());
    EXPECT_EQ(Drain(required), (Actions{{ACTION_PLUGGED, 0.0f}}));
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(mDevice.cur[A], 1.0f);
}

TEST(ActionNames, TableNamesEveryIdButTheEditorPad)
{
    EXPECT_STREQ(getActionIDString(NULL_ACTION), "NULL_ACTION");
    EXPECT_STREQ(getActionIDString(GAMEACTION_GAS), "GAMEACTION_GAS");
    EXPECT_STREQ(getActionIDString(FRONTENDACTION_ACCEPT), "FRONTENDACTION_ACCEPT");
    EXPECT_STREQ(getActionIDString(DEBUGACTION_TOGGLEDEMOCAMERAS), "DEBUGACTION_TOGGLEDEMOCAMERAS");
    EXPECT_STREQ(getActionIDString(ACTION_UNPLUGGED), "ACTION_UNPLUGGED");
    EXPECT_STREQ(getActionIDString(ACTION_FLUSH), "ACTION_FLUSH");
    // Walks the editor pad ids as one unbroken range, 112 to 148; a new id placed inside it would
    // also be expected to have no name.
    for (int id = KIV_ACTION_START; id <= KIV_ACTION_RIGHTSTICK_UP; ++id) {
        EXPECT_EQ(getActionIDString(static_cast<ActionID>(id)), nullptr) << id;
    }
    EXPECT_EQ(getActionIDString(MAX_ACTIONID), nullptr);
    // The numbers themselves matter: action ids are written to the replay log as plain 8-bit
    // values, so shifting them would change what a recorded log means.
    EXPECT_EQ(KIV_ACTION_START, 112);
    EXPECT_EQ(KIV_ACTION_RIGHTSTICK_UP, 148);
}

// An editor pad id has no name in the table, so a rule using such a name gets no mapping. It is
// dropped quietly and the rule beside it is still bound.
TEST_F(ActionQueueTest, EditorPadNamesAreNeverBound)
{
    ActionQueue q(false);
    Bind(q, {{"KIV_ACTION_START", "T_A", kUpdate, 0, 0}, {"GAMEACTION_GAS", "T_B", kUpdate, 0, 0}});
    // Fatal on failure, because the next line indexes the first entry.
    ASSERT_EQ(q.mMappings->mEntries.size(), 1u);
    EXPECT_EQ(q.mMappings->mEntries[0].Action, GAMEACTION_GAS);
}

}  // namespace
