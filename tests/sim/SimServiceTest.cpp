// Services, connections, packets and effects: opening, checking and closing
// connections, one-shot packets, the checked packet downcast and Sim::Effect.
#include <cstring>
#include <functional>

#include "SimServiceTestSupport.h"
#include "render/RenderConnPackets.h"
#include "sim/SimEffect.h"
#include "world/WorldConnPackets.h"

using namespace SimTest;

namespace {

// A client that answers its services with a fixed value and counts the calls.
class CountingClient : public Sim::IServiceable {
public:
    // Ignores the packet, so a test may pass any packet type. mLast keeps the handle, which lets a
    // test check which connection made the call.
    bool OnService(HSIMSERVICE service, Sim::Packet*) override
    {
        ++mCalls;
        mLast = service;
        return mAnswer;
    }
    int mCalls = 0;
    HSIMSERVICE mLast = nullptr;
    bool mAnswer = true;
};

// Stand-ins for attribute collections: only their addresses matter here.
const Attrib::Collection* FakeEffectCollection(int n) { return reinterpret_cast<const Attrib::Collection*>(0x1000 + 0x10 * n); }

// Unchecked downcast: it holds only for services built by RecordingConnection::Make, which the
// fixture registers for "TestConn" and "WorldEffectConn". A null or made-up handle must not be
// read through it.
RecordingConnection* AsRecording(HSIMSERVICE service) { return static_cast<RecordingConnection*>(service); }

}  // namespace

// Tests here read connections after closing them. That works because ServerFixture deletes the
// recorded ones in Reset, at SetUp and TearDown, and not on close.
class SimServiceTest : public ServerFixture {};

TEST_F(SimServiceTest, OpenServiceMakesTheConnectionClassThePacketNames)
{
    CountingClient client;
    Pkt_Test_Open open;
    // The packet's "TestConn" key picks the class to build, while "RENDER" is just handed to the
    // connection and recorded in mServer.
    HSIMSERVICE service = Sim::OpenService(UCrc32("RENDER"), &open, &client);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(Sim::Connection::Count(), 1);
    EXPECT_EQ(AsRecording(service)->mServer, UCrc32("RENDER"));
    EXPECT_EQ(AsRecording(service)->mOpenType, UCrc32("Pkt_Test_Open"));
    EXPECT_EQ(service->GetClient(), &client);

    // The connection pulls service packets from its client with its own handle.
    Pkt_Test_Open pkt;
    EXPECT_TRUE(service->Service(&pkt));
    EXPECT_EQ(client.mCalls, 1);
    EXPECT_EQ(client.mLast, service);

    // 7 is the status a RecordingConnection starts with. CheckService gets its result from
    // OnStatusCheck, so the 2 written next shows at once.
    EXPECT_EQ(Sim::CheckService(service), 7);
    AsRecording(service)->mStatus = 2;
    EXPECT_EQ(Sim::CheckService(service), 2);
}

TEST_F(SimServiceTest, ClosingIsIdempotentAndAClosedOrNullServiceChecksMinusOne)
{
    CountingClient client;
    Pkt_Test_Open open;
    HSIMSERVICE service = Sim::OpenService(UCrc32("RENDER"), &open, &client);
    ASSERT_NE(service, nullptr);

    EXPECT_EQ(Sim::CheckService(nullptr), -1);
    Sim::CloseService(nullptr);  // ignored

    Sim::CloseService(service);
    // The second close must not reach OnClose again, so mCloses stays at 1. The object still
    // exists here, which keeps this call and the reads below valid.
    Sim::CloseService(service);
    EXPECT_EQ(AsRecording(service)->mCloses, 1);
    EXPECT_TRUE(service->IsClosed());
    EXPECT_EQ(Sim::CheckService(service), -1);
    // mStatus is still 7, so -1 shows that being closed takes precedence over OnStatusCheck, also
    // when the connection is asked directly.
    EXPECT_EQ(service->DoStatusCheck(), -1);
}

TEST_F(SimServiceTest, AConnectionWithoutAClientServesNothing)
{
    Pkt_Test_Open open;
    HSIMSERVICE service = Sim::OpenService(UCrc32("RENDER"), &open, nullptr);
    ASSERT_NE(service, nullptr);
    // With no client to ask, Service has to return false instead of calling through the null
    // pointer.
    EXPECT_FALSE(service->Service(&open));
}

TEST_F(SimServiceTest, UnknownConnectionClassOrOneShotKeyIsNotAnError)
{
    CountingClient client;
    Pkt_Orphan_Open open;
    // "NoSuchConn" has no prototype, so callers must be ready for a null service. The count of 0
    // below shows that no connection is left behind.
    EXPECT_EQ(Sim::OpenService(UCrc32("RENDER"), &open, &client), nullptr);
    EXPECT_EQ(Sim::Connection::Count(), 0);

    Pkt_Test_Open test;  // "TestConn" has a connection class but no one-shot server
    // OneShotLog answers 5 unless told otherwise, so 0 means that Receive was not called.
    EXPECT_EQ(Sim::SendService(UCrc32("WORLD"), &test), 0);
}

TEST_F(SimServiceTest, SendServiceAnswersWithTheOneShotServerUnderThePacketsKey)
{
    WorldConn::Pkt_Effect_Send send(FakeEffectCollection(1), UMath::Vector3{1, 2, 3}, UMath::Vector3{4, 5, 6}, 9,
                                    FakeEffectCollection(2), FakeEffectCollection(3), 11, 12);
    // Differs from the default answer 5 and from the 0 given when no server is found, so the
    // result can only have come from Receive.
    OneShotLog::Get().answer = -4;
    // The server argument plays no part in the choice.
    EXPECT_EQ(Sim::SendService(UCrc32("SOMETHING ELSE"), &send), -4);
    ASSERT_EQ(OneShotLog::Get().packets.size(), 1u);
    // Receive stored packet->Size() bytes, so this covers the whole object, its virtual table
    // pointer and any padding included. The stored buffer must hold at least sizeof(send) bytes
    // for the comparison to be valid.
    EXPECT_EQ(0, std::memcmp(OneShotLog::Get().packets[0].data(), &send, sizeof(send)));
}

TEST_F(SimServiceTest, The529thLiveConnectionAsserts)
{
    CountingClient client;
    Pkt_Test_Open open;
    // One packet and one client may serve many connections: each pass makes a new one and adds one
    // to the count.
    for (unsigned int i = 0; i < Sim::MaxConnections; ++i) ASSERT_NE(Sim::OpenService(UCrc32("R"), &open, &client), nullptr);
    EXPECT_EQ(Sim::Connection::Count(), 528);

    // The sink throws out of OpenService, so the failed open never finishes. The count stays at
    // 528 afterwards, so no connection remains from the attempt.
    const std::string text = AssertText([&] { Sim::OpenService(UCrc32("R"), &open, &client); });
    EXPECT_NE(text.find("(unsigned)Sim::Connection::Count() < Sim::MaxConnections"), std::string::npos) << text;
    EXPECT_NE(text.find("SimServer.cpp"), std::string::npos) << text;
    EXPECT_EQ(Sim::Connection::Count(), 528);

    // One closed and deleted makes room again.
    RecordingConnection* last = RecordingConnection::Made().back();
    // The pointer has to leave Made() before the delete, or Reset in TearDown would delete the
    // same connection again. The delete lowers the count from 528 to 527, so the next open passes
    // the check.
    RecordingConnection::Made().pop_back();
    delete last;
    EXPECT_NE(Sim::OpenService(UCrc32("R"), &open, &client), nullptr);
}

TEST_F(SimServiceTest, PacketKeysAreTheHashesOfTheClassAndConnectionNames)
{
    const UMath::Vector3 z = UMath::Vector3::kZero;
    struct Case {
        const Sim::Packet& pkt;
        const char* type;
        const char* connection;
    };
    // Null and zero arguments will do, since the keys belong to the packet class and don't depend
    // on its fields.
    WorldConn::Pkt_Effect_Open effectOpen(nullptr, 0, nullptr, nullptr, 0, 0);
    WorldConn::Pkt_Effect_Send effectSend(nullptr, z, z, 0, nullptr, nullptr, 0, 0);
    WorldConn::Pkt_Effect_Service effectService;
    RenderConn::Pkt_Smackable_Open smackable(0, 0, nullptr, nullptr, 0, 0);
    // The opening and service packets share "WorldEffectConn" but differ in type: one key names
    // the connection class, the other tells its packets apart. Case holds references, so the
    // packets must be locals that outlive the table.
    const Case cases[] = {
        {effectOpen, "Pkt_Effect_Open", "WorldEffectConn"},
        {effectSend, "Pkt_Effect_Send", "World_OneShotEffect"},
        {effectService, "Pkt_Effect_Service", "WorldEffectConn"},
        {smackable, "Pkt_Smackable_Open", "SmackableRenderConn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The expected keys are hashed from literal names, so renaming a packet class or its
        // connection on one side only fails here.
        EXPECT_EQ(c.pkt.Type(), UCrc32(stringhash32(c.type)));
        EXPECT_EQ(c.pkt.ConnectionClass(), UCrc32(stringhash32(c.connection)));
    }
    EXPECT_EQ(smackable.Size(), 28u);
    // Packets do not compress by default.
    EXPECT_FALSE(effectOpen.Compress(&effectSend));
    EXPECT_FALSE(effectOpen.Decompress(&effectSend));
}

TEST_F(SimServiceTest, CastChecksPresenceSizeAndType)
{
    WorldConn::Pkt_Effect_Open effectOpen(nullptr, 3, nullptr, nullptr, 0, 0);
    RenderConn::Pkt_Smackable_Open smackable(0, 0, nullptr, nullptr, 0, 0);  // same size as effectOpen
    WorldConn::Pkt_Effect_Service service;

    EXPECT_EQ(Sim::Packet::Cast<WorldConn::Pkt_Effect_Open>(&effectOpen)->mOwner, 3u);

    struct Case {
        std::function<void()> cast;
        const char* expression;
    };
    // The null pointer must be caught before Size() is called on it. The service packet is wrong
    // in type as well as size, yet the size text is expected, so size is checked before type. Only
    // smackable, equal in size, gets as far as the type check.
    const Case cases[] = {
        {[] { Sim::Packet::Cast<WorldConn::Pkt_Effect_Open>(static_cast<Sim::Packet*>(nullptr)); }, "pkt!=NULL"},
        {[&] { Sim::Packet::Cast<WorldConn::Pkt_Effect_Open>(&service); }, "sizeof(TYPE)==pkt->Size()"},
        {[&] { Sim::Packet::Cast<WorldConn::Pkt_Effect_Open>(&smackable); }, "TYPE::SType()==pkt->Type()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // AssertText returns an empty string when nothing fires, so a cast that wrongly succeeds
        // fails both searches below.
        const std::string text = AssertText(c.cast);
        EXPECT_NE(text.find(c.expression), std::string::npos) << text;
        EXPECT_NE(text.find("SimConn.h"), std::string::npos) << text;
    }
}

// ---- Sim::Effect ------------------------------------------------------------

class SimEffectTest : public ServerFixture {
protected:
    // These components are exact in binary floating point, so copies can be compared with
    // EXPECT_EQ. kPos1 and kPos2 differ in each component, which tells which Set call a value came
    // from.
    const UMath::Vector3 kPos1{1, 2, 3};
    const UMath::Vector3 kPos2{4, 5, 6};
    const UMath::Vector3 kMag{0.5f, 0, 0};
};

TEST_F(SimEffectTest, SetOpensTheWorldServiceWithTheOpeningPacket)
{
    Sim::Effect effect(42, FakeEffectCollection(9));
    EXPECT_EQ(effect.GetService(), nullptr);
    effect.Set(FakeEffectCollection(1), kPos1, kMag, FakeEffectCollection(2), true, 77, 0x10);

    HSIMSERVICE service = effect.GetService();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(AsRecording(service)->mServer, UCrc32("WORLD"));
    EXPECT_EQ(AsRecording(service)->mOpenType, WorldConn::Pkt_Effect_Open::SType());
    EXPECT_EQ(service->GetClient(), static_cast<Sim::IServiceable*>(&effect));
    EXPECT_EQ(effect.GetEffect(), FakeEffectCollection(1));
    // Owner 42 and attributes 9 come from the constructor, the other fields from Set. The recorded
    // copy is taken while the connection is built, so it does not depend on how long the opening
    // packet lives.
    const auto& open = AsRecording(service)->mEffectOpen;
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->mEffectGroup, FakeEffectCollection(1));
    EXPECT_EQ(open->mOwner, 42u);
    EXPECT_EQ(open->mOwnerAttributes, FakeEffectCollection(9));
    EXPECT_EQ(open->mContext, FakeEffectCollection(2));
    EXPECT_EQ(open->mActee, 77u);
    EXPECT_EQ(open->mFlags, 0x10u);

    // The connection reads position, magnitude and tracking through its service.
    WorldConn::Pkt_Effect_Service pkt;
    EXPECT_TRUE(service->Service(&pkt));
    EXPECT_EQ(pkt.mPosition.x, 1.0f);
    EXPECT_EQ(pkt.mPosition.z, 3.0f);
    EXPECT_EQ(pkt.mMagnitude.x, 0.5f);
    EXPECT_TRUE(pkt.mTracking);
}

TEST_F(SimEffectTest, MovingKeepsTheServiceAndChangingWhatPlaysReopensIt)
{
    Sim::Effect effect(42, nullptr);
    effect.Set(FakeEffectCollection(1), kPos1, kMag, FakeEffectCollection(2), false, 77, 0);
    HSIMSERVICE first = effect.GetService();
    ASSERT_NE(first, nullptr);

    effect.Set(FakeEffectCollection(1), kPos2, kMag, FakeEffectCollection(2), false, 77, 0);
    // The same pointer and a single recorded connection show that a new position alone reopens
    // nothing. The connection finds the new x of 4 when it next asks through Service.
    EXPECT_EQ(effect.GetService(), first);
    EXPECT_EQ(RecordingConnection::Made().size(), 1u);
    WorldConn::Pkt_Effect_Service pkt;
    EXPECT_TRUE(first->Service(&pkt));
    EXPECT_EQ(pkt.mPosition.x, 4.0f);

    // Another effect, context or actee each close the old service and open a new one.
    struct Change {
        const char* what;
        const Attrib::Collection* effect;
        const Attrib::Collection* context;
        unsigned int actee;
    };
    // Each row changes one value of the state before it, (1, 2, 77) to (3, 2, 77), (3, 4, 77) and
    // (3, 4, 78), so each reopening has a single cause.
    const Change changes[] = {
        {"effect", FakeEffectCollection(3), FakeEffectCollection(2), 77},
        {"context", FakeEffectCollection(3), FakeEffectCollection(4), 77},
        {"actee", FakeEffectCollection(3), FakeEffectCollection(4), 78},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        HSIMSERVICE before = effect.GetService();
        effect.Set(c.effect, kPos2, kMag, c.context, false, c.actee, 0);
        EXPECT_NE(effect.GetService(), nullptr);
        // The old connection is still allocated, so its address can't have been reused and a
        // different pointer proves a new service.
        EXPECT_NE(effect.GetService(), before);
        EXPECT_EQ(AsRecording(before)->mCloses, 1);
        EXPECT_EQ(Sim::CheckService(before), -1);
    }
}

TEST_F(SimEffectTest, TrackingNeedsAnOwner)
{
    Sim::Effect unowned(0, nullptr);
    unowned.Set(FakeEffectCollection(1), kPos1, kMag, nullptr, true, 0, 0);
    EXPECT_FALSE(unowned.IsTracking());
    WorldConn::Pkt_Effect_Service pkt;
    // Preset to true so that the false read below must have been written by the effect. Owner 0
    // counts as no owner, which overrides the true passed to Set.
    pkt.mTracking = true;
    EXPECT_TRUE(unowned.GetService()->Service(&pkt));
    EXPECT_FALSE(pkt.mTracking);

    Sim::Effect owned(5, nullptr);
    owned.Set(FakeEffectCollection(1), kPos1, kMag, nullptr, true, 0, 0);
    EXPECT_TRUE(owned.IsTracking());
}

TEST_F(SimEffectTest, APausedEffectOrAStrangeServiceGetsNoAnswer)
{
    Sim::Effect effect(5, nullptr);
    effect.Set(FakeEffectCollection(1), kPos1, kMag, nullptr, false, 0, 0);
    HSIMSERVICE service = effect.GetService();

    WorldConn::Pkt_Effect_Service pkt;
    pkt.mPosition = UMath::Vector3{9, 9, 9};
    effect.SetPaused(true);
    EXPECT_FALSE(service->Service(&pkt));
    EXPECT_EQ(pkt.mPosition.x, 9.0f);  // untouched

    effect.SetPaused(false);
    EXPECT_FALSE(effect.OnService(nullptr, &pkt));
    // No connection lives at 0x40, so OnService may only compare the handle with its own, not
    // follow it.
    EXPECT_FALSE(effect.OnService(reinterpret_cast<HSIMSERVICE>(0x40), &pkt));
    EXPECT_EQ(pkt.mPosition.x, 9.0f);
    EXPECT_TRUE(effect.OnService(service, &pkt));
    EXPECT_EQ(pkt.mPosition.x, 1.0f);
}

TEST_F(SimEffectTest, ANullEffectStopsAndDestructionCloses)
{
    Sim::Effect* effect = new Sim::Effect(5, nullptr);
    effect->Set(FakeEffectCollection(1), kPos1, kMag, nullptr, false, 0, 0);
    HSIMSERVICE first = effect->GetService();
    effect->Set(nullptr, kPos2, kMag, nullptr, false, 0, 0);
    EXPECT_EQ(effect->GetService(), nullptr);
    EXPECT_EQ(effect->GetEffect(), nullptr);
    EXPECT_EQ(AsRecording(first)->mCloses, 1);

    // The same effect as before the stop opens a fresh service, so stopping must also forget what
    // was playing.
    effect->Set(FakeEffectCollection(1), kPos1, kMag, nullptr, false, 0, 0);
    HSIMSERVICE second = effect->GetService();
    ASSERT_NE(second, nullptr);
    delete effect;
    // The connection outlives the effect, which is why its close count can still be read after the
    // delete.
    EXPECT_EQ(AsRecording(second)->mCloses, 1);
}

TEST_F(SimEffectTest, FireSendsOneShotOnlyForAnEffect)
{
    Sim::Effect::Fire(nullptr, kPos1, kMag, 5, FakeEffectCollection(2), FakeEffectCollection(3), 6, 7);
    EXPECT_TRUE(OneShotLog::Get().packets.empty());

    Sim::Effect::Fire(FakeEffectCollection(1), kPos1, kMag, 5, FakeEffectCollection(2), FakeEffectCollection(3), 6, 7);
    ASSERT_EQ(OneShotLog::Get().packets.size(), 1u);
    WorldConn::Pkt_Effect_Send sent(nullptr, UMath::Vector3::kZero, UMath::Vector3::kZero, 0, nullptr, nullptr, 0, 0);
    // Overwrites the whole object with the recorded bytes, virtual table pointer included. That
    // only works because the packet came from the same class in the same process; the constructor
    // arguments above are placeholders.
    std::memcpy(static_cast<void*>(&sent), OneShotLog::Get().packets[0].data(), sizeof(sent));
    EXPECT_EQ(sent.mPosition.y, 2.0f);
    EXPECT_EQ(sent.mMagnitude.x, 0.5f);
    EXPECT_EQ(sent.mOwner, 5u);
    EXPECT_EQ(sent.mEffectGroup, FakeEffectCollection(1));
    EXPECT_EQ(sent.mOwnerAttributes, FakeEffectCollection(2));
    EXPECT_EQ(sent.mContext, FakeEffectCollection(3));
    EXPECT_EQ(sent.mActee, 6u);
    EXPECT_EQ(sent.mFlags, 7u);
}
