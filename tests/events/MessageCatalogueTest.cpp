// Tests of the generated message classes and their registry: layouts, kinds, definitions and Deliver.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "MessageTestSupport.h"
#include "events/EventQueue.h"
#include "events/messages/MessageRegistry.h"
#include "events/messages/Messages.h"

namespace {

using Dudaza::Registry::FieldDef;
using Dudaza::Registry::LookupMessage;
using Dudaza::Registry::MessageDef;
using EventSys::Hash32;

// The base takes 16 bytes: kind, port, size and id, four each. MMiscSound adds one int for 20, and
// MEnteringGameplay adds no field. MSpawnCop ends its last bool at byte 46 and is padded to 48,
// which holds only with four-byte pointers.
static_assert(sizeof(MMiscSound) == 20);
static_assert(sizeof(MEnteringGameplay) == 16);
static_assert(sizeof(MControlPathfinder) == 32);
static_assert(sizeof(MSpawnCop) == 48);
static_assert(sizeof(MGamePlayMoment) == 72);

// Byte offset of a field in a message object (messages derive from the base,
// so offsetof does not apply).
template <typename M, typename F>
unsigned int OffsetOf(const M& message, const F& field)
{
    // Subtracts the two addresses as byte pointers. The field must belong to the very message
    // passed, or the difference means nothing.
    return static_cast<unsigned int>(reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&message));
}

class MessageCatalogue : public ::testing::Test {
protected:
    void SetUp() override { MessageTest::StartBus(); }
};

TEST_F(MessageCatalogue, ConstructorSetsTheHeaderAndFields)
{
    MMiscSound sound(5);
    EXPECT_EQ(sound.mKind.Value, 0xd32299d9u);
    // A new message has no port; Send fills it in.
    EXPECT_EQ(sound.mPort.Value, 0u);
    EXPECT_EQ(sound.mSize, sizeof(MMiscSound));
    EXPECT_EQ(sound.mID, 0u);
    EXPECT_EQ(sound.fSoundID, 5);

    MControlPathfinder path(true, 1, 2, 3);
    EXPECT_EQ(path.mSize, 32u);
    EXPECT_TRUE(path.fLicenced);
    EXPECT_EQ(path.fPartID, 3u);
    // The bool takes one byte at 16, and the next field needs four-byte alignment, so three bytes
    // of padding follow and it starts at 20.
    EXPECT_EQ(OffsetOf(path, path.fLicenced), 16u);
    EXPECT_EQ(OffsetOf(path, path.fPathEvent), 20u);
    EXPECT_EQ(OffsetOf(path, path.fPartID), 28u);

    // The two bools of MSpawnCop follow its text pointer byte by byte.
    MSpawnCop cop(UMath::Vector3{1, 2, 3}, UMath::Vector3{4, 5, 6}, "cop", true, false);
    EXPECT_EQ(OffsetOf(cop, cop.fInitialVec), 28u);
    EXPECT_EQ(OffsetOf(cop, cop.fVehicleName), 40u);
    EXPECT_EQ(OffsetOf(cop, cop.fInPursuit), 44u);
    EXPECT_EQ(OffsetOf(cop, cop.fRoadBlock), 45u);
    EXPECT_EQ(cop.mSize, 48u);

    MGamePlayMoment moment(UMath::Vector4{}, UMath::Vector4{}, UMath::Vector4{}, 7, 8);
    // The base and three vectors of 16 bytes put the first integer at 16 + 48 = 64.
    EXPECT_EQ(OffsetOf(moment, moment.fWorldID), 64u);
    EXPECT_EQ(moment.fAttribKey, 8u);
}

TEST_F(MessageCatalogue, EveryDefinitionIsFoundByItsKind)
{
    // A set drops repeated names, so reaching the full count below also proves that no two
    // definitions share one.
    std::set<std::string> names;
    std::vector<std::string> withoutData;
    for (const MessageDef* def : Dudaza::Registry::gMessageDefs) {
        ASSERT_NE(def, nullptr);
        names.insert(def->Name);
        // The kind is the hash of the class name, so renaming a message changes its kind and
        // breaks data that stores the old one.
        EXPECT_EQ(def->Kind, Hash32(def->Name).Value) << def->Name;
        EXPECT_EQ(LookupMessage(Hash32(def->Kind)), def) << def->Name;
        // Properties is either 3, with a Construct function and static data, or 0, with neither.
        // Code that builds messages from data must therefore check Construct for null first.
        if (def->Properties == 3) {
            EXPECT_NE(def->Construct, nullptr) << def->Name;
            // The static data starts with a kind and a port, four bytes each, so 8 is the least it
            // can be.
            EXPECT_GE(def->StaticDataSize, 8u) << def->Name;
            EXPECT_EQ(def->StaticDataSize % 4, 0u) << def->Name;
        } else {
            EXPECT_EQ(def->Properties, 0u) << def->Name;
            EXPECT_EQ(def->Construct, nullptr);
            EXPECT_EQ(def->PublicFieldCount, 0u);
            EXPECT_EQ(def->StaticDataSize, 0u);
            withoutData.push_back(def->Name);
        }
    }
    EXPECT_EQ(names.size(), 120u);
    EXPECT_EQ(withoutData.size(), 6u);  // 114 with Properties 3
    EXPECT_EQ(std::set<std::string>(withoutData.begin(), withoutData.end()),
              (std::set<std::string>{"MEnterCooldown", "MGamePlayMoment", "MKIVCarAttach", "MNotifyCollision",
                                     "MNotifyLapFinished", "MNotifyRaceStarted"}));
}

TEST_F(MessageCatalogue, KeyTableIsABreadthFirstSearchTree)
{
    std::vector<unsigned int> inOrder;
    // Visits the array as a binary tree in which entry i has its children at 2i + 1 and 2i + 2.
    // The lambda is passed to itself because it cannot call itself by name.
    auto walk = [&](auto&& self, unsigned int i) -> void {
        if (i >= Dudaza::Registry::kNumMessages) return;
        self(self, 2 * i + 1);
        inOrder.push_back(Dudaza::Registry::gMessageKeyOrderTable[i]);
        self(self, 2 * i + 2);
    };
    walk(walk, 0);
    ASSERT_EQ(inOrder.size(), 120u);
    // A walk in order through a search tree must rise strictly, which also rules out duplicate
    // keys.
    for (unsigned int i = 1; i < inOrder.size(); ++i) EXPECT_LT(inOrder[i - 1], inOrder[i]);
    // The definitions and the keys are parallel arrays: an index found in one is used in the
    // other, so both must be reordered together.
    for (unsigned int i = 0; i < 120; ++i)
        EXPECT_EQ(Dudaza::Registry::gMessageDefs[i]->Kind, Dudaza::Registry::gMessageKeyOrderTable[i]);
}

TEST_F(MessageCatalogue, DefinitionsDescribeTheirFields)
{
    const MessageDef* path = LookupMessage(Hash32("MControlPathfinder"));
    ASSERT_NE(path, nullptr);
    // Static data replaces the 16-byte base with an 8-byte head, so it is 8 bytes smaller than the
    // message: 32 - 8 = 24.
    EXPECT_EQ(path->StaticDataSize, 24u);
    ASSERT_EQ(path->PublicFieldCount, 4u);
    const FieldDef& licenced = path->PublicFields[0];
    EXPECT_EQ(licenced.Type, 0x199f65efu);
    EXPECT_EQ(licenced.Name, 0x76f20e96u);
    EXPECT_EQ(licenced.Properties, 0u);
    EXPECT_EQ(licenced.Size, 1u);
    EXPECT_EQ(path->PublicFields[3].Type, 0xafee4972u);

    // The offsets walked from a definition are the class's own.
    const MessageDef* cop = LookupMessage(Hash32("MSpawnCop"));
    std::vector<unsigned int> offsets, sizes;
    Dudaza::Registry::ForEachFieldOffset(*cop, [&](const FieldDef& field, unsigned int offset) {
        offsets.push_back(offset);
        sizes.push_back(field.Size);
    });
    // The offsets are those in the message object, starting at 16 after the base, and not those in
    // the static data.
    EXPECT_EQ(offsets, (std::vector<unsigned int>{16, 28, 40, 44, 45}));
    EXPECT_EQ(sizes, (std::vector<unsigned int>{12, 12, 4, 1, 1}));
    EXPECT_EQ(cop->PublicFields[2].Type, 0x2431b5e7u);
    EXPECT_EQ(cop->StaticDataSize, 40u);
}

TEST_F(MessageCatalogue, LookupOfUnknownKindIsNullAndOfZeroStops)
{
    // An unknown kind is an ordinary miss and returns null, while a zero kind stops on an
    // assertion.
    EXPECT_EQ(LookupMessage(Hash32(0x12345678u)), nullptr);
    EXPECT_NE(EventTest::AssertText([] { LookupMessage(Hash32()); }).find("Invalid tag in resolving message"),
              std::string::npos);
}

// Static data of MMiscSound and MNotifyTimer as data files lay them out.
struct SoundData {
    Dudaza::StaticData head;
    int fSoundID;
};
struct TimerData {
    Dudaza::StaticData head;
    const char* fName;
};

struct Receiver {
    mutable std::vector<std::string> log;
    void OnSound(const MMiscSound& m) const { log.push_back("sound " + std::to_string(m.fSoundID)); }
    void OnTimer(const MNotifyTimer& m) const { log.push_back(std::string("timer ") + m.fName); }
};

TEST_F(MessageCatalogue, DeliverSendsAtOnceOrThroughQueueZero)
{
    const Hash32 port("Gameplay");
    Receiver receiver;
    Dudaza::HHANDLER sound = Dudaza::Handler::Create(&receiver, &Receiver::OnSound, port, 0);
    Dudaza::HHANDLER timer = Dudaza::Handler::Create(&receiver, &Receiver::OnTimer, port, 0);

    SoundData data{{Hash32(MMiscSound::kKind), port}, 42};
    // The flag chooses the way: false sends before the call returns, true puts the message in
    // queue 0 until the flush.
    LookupMessage(Hash32(MMiscSound::kKind))->Construct(&data.head, false);
    EXPECT_EQ(receiver.log, std::vector<std::string>{"sound 42"});

    const EventSys::Internal::Queue* queue = EventSys::Internal::Queues[0];
    // Equal points mean an empty queue. Without that the check for exactly one event below would
    // prove nothing.
    ASSERT_EQ(queue->mCreationPoint, queue->mDeletionPoint);
    MMiscSound::Deliver(&data.head, true);
    const auto* postman = reinterpret_cast<const EventSys::Event*>(queue->mDeletionPoint);
    EXPECT_EQ(queue->mDeletionPoint + postman->fEventSize, queue->mCreationPoint) << "exactly one event";
    EXPECT_EQ(receiver.log.size(), 1u);

    char name[8] = "Lap";
    TimerData timerData{{Hash32(MNotifyTimer::kKind), port}, name};
    MNotifyTimer::Deliver(&timerData.head, true);
    // Changing the buffer after Deliver shows that the queued message holds its own text: the log
    // must say "Lap", not "Xap".
    name[0] = 'X';
    // Two events, the sound queued earlier and the timer; the first sound was sent directly and
    // does not count.
    EXPECT_EQ(EventSys::Flush(0), 2);
    EXPECT_EQ(receiver.log, (std::vector<std::string>{"sound 42", "sound 42", "timer Lap"}));

    // This fixture has no TearDown, so the handlers must go here, before the receiver they point
    // to does.
    Dudaza::Handler::Destroy(sound);
    Dudaza::Handler::Destroy(timer);
}

TEST_F(MessageCatalogue, DeliverRefusesStaticDataOfAnotherKind)
{
    // The head names another message's kind. Deliver compares it with its own before sending,
    // since the fields behind it would otherwise be read with the wrong layout.
    SoundData data{{Hash32(MNotifyTimer::kKind), Hash32("Gameplay")}, 1};
    EXPECT_NE(EventTest::AssertText([&] { MMiscSound::Deliver(&data.head, false); })
                  .find("(staticData->fMessageKind.Value==0xd32299d9)"),
              std::string::npos);
}

}  // namespace
