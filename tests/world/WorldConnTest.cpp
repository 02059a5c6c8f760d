// The world connections: the body records and their references, body
// connections and the one-off placement, effect connections and one-shot
// effects with their emitters and sounds, and the sound chosen by impact side.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "attrib/AttribHash.h"
#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "support/DatabaseAside.h"
#include "core/math/bCoordSys.h"
#include "events/EventSys.h"
#include "gameplay/GRaceStatus.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "render/EmitterSystem.h"
#include "sim/SimServer.h"
#include "sound/AudioEvent.h"
#include "support/PhysicsCars.h"
#include "support/ThrowingAsserts.h"
#include "world/TriggerBodies.h"
#include "world/WorldConn.h"
#include "world/WorldEffectConn.h"

namespace {

using PhysicsCars::Value;
using WorldConn::Pkt_Body_Open;
using WorldConn::Pkt_Body_Send;
using WorldConn::Pkt_Body_Service;
using WorldConn::Pkt_Effect_Open;
using WorldConn::Pkt_Effect_Send;
using WorldConn::Pkt_Effect_Service;

// At this step a velocity change of 3 in one frame is an acceleration of 3 / 0.05 = 60.
constexpr float kUpdateDt = 0.05f;
const UCrc32 kWorld(WorldConn::kServiceKey);

unsigned int Key(const char* name) { return Attrib::StringHash32(name); }

// The text of the assertion f fails with, or "".
template <class F>
std::string AssertText(F&& f)
{
    // The guard has to exist before f runs, since it turns a failed assertion into the exception
    // caught below, and its scope limits that to this one call.
    ThrowingAsserts guard;
    try {
        f();
    } catch (const AssertionThrown& thrown) {
        return thrown.what();
    }
    // Callers search the result for the assertion's text, so a call that raises no assertion fails
    // their check: nothing is found in "".
    return "";
}

// What the sounds of the effects heard.
struct Heard {
    std::vector<float> made;  // magnitude at creation
    std::vector<unsigned int> sides;  // collection key of the attributes at creation
    std::vector<float> updated;
    int released = 0;
};
// Shared by every RecordingSound and by the factory, because a sound deletes itself and could not
// be asked afterwards. SetUp replaces it with a fresh record, so counts never carry over from one
// test to the next.
Heard gHeard;

struct RecordingSound : Sound::AudioEvent {
    explicit RecordingSound(const Sound::AudioEventParams& params) : AudioEvent(params) {}
    void Pause(bool) override {}
    void Update(const bVector3&, const bVector3&, const bVector3&, float magnitude) override
    {
        gHeard.updated.push_back(magnitude);
    }
    // Ends the object's life, so the caller may not use its pointer afterwards. The count lives in
    // gHeard and survives the delete.
    void Release() override
    {
        ++gHeard.released;
        delete this;
    }
    // Notes the parameters before it makes the sound, so creation can be told apart from later
    // Update calls. The heap object belongs to whoever receives it, until Release.
    static Sound::AudioEvent* Make(const Sound::AudioEventParams& params)
    {
        gHeard.made.push_back(params.magnitude);
        gHeard.sides.push_back(params.attributes.GetCollectionKey());
        return new RecordingSound(params);
    }
};
// Ties the factory to the key of audio_lod, the class that the AudioFX references of the test
// effect point to. As a namespace-scope object it is constructed before the tests run.
Sound::AudioEvent::Prototype gSound(Key("audio_lod"), RecordingSound::Make);

// A simulated object that serves a body or an effect record while it is told to.
struct Client : Sim::IServiceable {
    bool serve = true;
    UMath::Matrix4 matrix = UMath::Matrix4::kIdentity;
    UMath::Vector3 velocity{0.0f, 0.0f, 0.0f};
    UMath::Vector3 position{0.0f, 0.0f, 0.0f};
    UMath::Vector3 magnitude{0.0f, 0.0f, 0.0f};
    // Answers both kinds of service. Whatever is not a body packet is cast to an effect packet, so
    // a Client may only be opened with one of these two. While serve is false the packet stays
    // untouched and the caller is told there is no record.
    bool OnService(HSIMSERVICE, Sim::Packet* packet) override
    {
        if (!serve) return false;
        if (packet->Type() == Pkt_Body_Service::SType()) {
            auto* body = Sim::Packet::Cast<Pkt_Body_Service>(packet);
            body->mMatrix = matrix;
            body->mVelocity = velocity;
        } else {
            auto* effect = Sim::Packet::Cast<Pkt_Effect_Service>(packet);
            effect->mPosition = position;
            effect->mMagnitude = magnitude;
        }
        return true;
    }
};

// Gives expected values in render axes, where simulation z becomes render x: a body at simulation
// (1, 2, 3) has render x = 3.
bVector3 Render(const UMath::Vector3& v)
{
    bVector3 out;
    bConvertFromVesk(out, bVector3(v.x, v.y, v.z));
    return out;
}

// Each test gets its own vault, world server and sound record. Tests open services through the
// helpers, which remember the handles, drive them with UpdateServices and read the server's
// records directly; TearDown undoes the setup in reverse.
class WorldConnTest : public ::testing::Test {
protected:
    DatabaseAside mAside;  // goes last, after TearDown unloaded this test's database
    void SetUp() override
    {
        // The vault brings the database and its value types (one made by an
        // earlier test in the same process lacks the vector type, so it waits aside).
        if (!EventSys::Exists()) InitEventSystem();
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        for (const char* cls : {"effects", "emittergroup", "audio_lod", "pvehicle", "simsurface"}) db.AddClass(cls);
        for (const char* side : {"default_snd", "front_snd", "rear_snd", "top_snd", "bottom_snd"})
            db.AddCollection("audio_lod", side);
        db.AddCollection("emittergroup", "sparks");
        db.AddCollection("pvehicle", "car");
        db.AddCollection("simsurface", "asphalt");
        VaultWriter::CollectionBuilder* scrape = db.AddCollection("effects", "scrape");
        scrape->SetRefSpec("AudioFX_DEFAULT", "audio_lod", "default_snd");
        scrape->SetRefSpec("AudioFX_FRONT", "audio_lod", "front_snd");
        scrape->SetRefSpec("AudioFX_REAR", "audio_lod", "rear_snd");
        scrape->SetRefSpec("AudioFX_TOP", "audio_lod", "top_snd");
        scrape->SetRefSpec("AudioFX_BOTTOM", "audio_lod", "bottom_snd");
        scrape->SetRefSpec("emittergroup", "emittergroup", "sparks");
        // The components are the constant, linear and square terms of the strength curve, so the
        // sound gets 0.25 times the magnitude: 2 gives 0.5 and 0.5 gives 0.125.
        scrape->Set("AudioQuadratic", 0, Value(UMath::Vector4{0.0f, 0.25f, 0.0f, 0.0f}));
        // Twice as steep as the sound's curve, so a test can tell which curve was used: magnitude
        // 2 gives the particles 1.0 where the sound gets 0.5.
        scrape->Set("EmitterQuadratic", 0, Value(UMath::Vector4{0.0f, 0.5f, 0.0f, 0.0f}));
        scrape->SetFloat("AudioCullDist", 200000.0f);
        scrape->SetFloat("VisualCullDist", 200000.0f);
        scrape->SetFloat("InheritVelocity", 0.5f);
        // Has particles but neither curves nor sounds; the one-shot test sends it with zero
        // magnitude.
        db.AddCollection("effects", "far")->SetRefSpec("emittergroup", "emittergroup", "sparks");
        mPack = VaultWriter::BuildVaultPack({&db});
        // The vault is loaded from the bytes in mPack, a member, so they stay in place until
        // TearDown has unloaded it.
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        // Asserts when a server already exists, so it must stay paired with RestoreServices in
        // TearDown.
        WorldConn::InitServices();
        gHeard = Heard();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an ASSERT ended SetUp. Without a database the
        // services were not started either, so there is nothing to undo.
        if (mDb == nullptr) return;
        // Services close first, while their server still exists, and the vault goes last because
        // effects and sounds refer to its collections. The Clients were locals of the test body
        // and are already destroyed, so UpdateServices must not be called from here on.
        for (HSIMSERVICE s : mServices) Sim::CloseService(s);
        gEmitterSystem.KillEverything();
        WorldConn::RestoreServices();
        VaultTest::UnloadVault("db", mDb, true);
    }
    static const Attrib::Collection* Collection(const char* cls, const char* name)
    {
        return Attrib::FindCollection(Key(cls), Key(name));
    }
    // The client is handed over by address and asked again on each serviced frame, so it has to
    // outlive the last UpdateServices call of the test. The packet is a local and serves only for
    // opening.
    HSIMSERVICE OpenBody(unsigned int id, Client& client, const UMath::Matrix4& m = UMath::Matrix4::kIdentity)
    {
        Pkt_Body_Open open(id, m);
        mServices.push_back(Sim::OpenService(kWorld, &open, &client));
        return mServices.back();
    }
    HSIMSERVICE OpenEffect(unsigned int owner, Client& client, const char* effect = "scrape")
    {
        // The last argument, 0x4, comes back as a bit in the emitter flags that the AI racer test
        // expects.
        Pkt_Effect_Open open(Collection("effects", effect), owner, Collection("pvehicle", "car"),
                             Collection("simsurface", "asphalt"), 77, 0x4);
        mServices.push_back(Sim::OpenService(kWorld, &open, &client));
        return mServices.back();
    }
    // Takes the tail of the emitter list, so it must be called straight after the effect of
    // interest was opened or sent; a later effect puts its own emitters there. Null when there are
    // none.
    static AcidEffect* LastEmitters()
    {
        return gEmitterSystem.mAcidEffects.IsEmpty() ? nullptr : gEmitterSystem.mAcidEffects.GetTail();
    }

    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    std::vector<HSIMSERVICE> mServices;
};

TEST_F(WorldConnTest, ABodysAccelerationStartsOnItsSecondServicedFrame)
{
    Client car;
    UMath::Matrix4 start = UMath::Matrix4::kIdentity;
    start.v3 = {1.0f, 2.0f, 3.0f, 1.0f};
    OpenBody(5, car, start);
    const WorldConn::Reference ref(5);
    ASSERT_TRUE(ref.IsLocked());
    // One count is held by the open service, the other by ref.
    EXPECT_EQ(WorldConn::_Server->mBodies.at(5)->refcount, 2);
    const bVector3 at = Render({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(ref.mMatrix->v3.x, at.x);
    EXPECT_EQ(ref.mMatrix->v3.y, at.y);

    const struct {
        bool serve;
        float speed;       // along simulation z (render x)
        float acceleration;  // render x
    } frames[] = {
        {true, 10.0f, 0.0f},              // first serviced frame: nothing to compare with
        {true, 13.0f, 3.0f / kUpdateDt},  // velocity difference over dt
        {false, 13.0f, 0.0f},             // no record: the time starts again
        {true, 20.0f, 0.0f},              // so the next frame skips it once more
        {true, 19.0f, -1.0f / kUpdateDt},
    };
    // The rows act on one and the same body and each depends on the row before, so they can't be
    // reordered. In the third row the client gives no record and the body keeps its velocity of 13
    // while the acceleration drops to 0.
    for (const auto& f : frames) {
        car.serve = f.serve;
        car.velocity = {0.0f, 0.0f, f.speed};
        WorldConn::UpdateServices(kUpdateDt);
        EXPECT_NEAR(ref.mVelocity->x, f.speed, 1e-4f);
        EXPECT_NEAR(ref.mAcceleration->x, f.acceleration, 1e-2f) << f.speed;
    }
    // Only the two frames since the missing record count: 2 * 0.05 = 0.1, not the four serviced
    // frames.
    EXPECT_NEAR(WorldConn::_Server->mBodies.at(5)->time, 2.0f * kUpdateDt, 1e-6f);
}

TEST_F(WorldConnTest, AOneOffPlacementMovesOnlyHeldBodies)
{
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v3 = {4.0f, 5.0f, 6.0f, 1.0f};
    Pkt_Body_Send nobody(9, m);
    // A send to an id that nobody holds creates no body. The 0 is no sign of failure: the one-shot
    // effect that does play returns it too.
    EXPECT_EQ(Sim::SendService(kWorld, &nobody), 0);
    EXPECT_TRUE(WorldConn::_Server->mBodies.empty());

    Client car;
    car.velocity = {0.0f, 0.0f, 8.0f};
    OpenBody(9, car);
    WorldConn::UpdateServices(kUpdateDt);
    const WorldConn::Reference ref(9);
    // Makes sure there is a velocity to lose, otherwise the zero expected after the send would
    // prove nothing.
    EXPECT_NE(ref.mVelocity->x, 0.0f);
    // The same packet as before, which now finds body 9. It sets the matrix and clears velocity
    // and time, so a jump in position does not count as motion.
    Sim::SendService(kWorld, &nobody);
    EXPECT_EQ(ref.mMatrix->v3.x, Render({4.0f, 5.0f, 6.0f}).x);
    EXPECT_EQ(ref.mVelocity->x, 0.0f);
    EXPECT_EQ(WorldConn::_Server->mBodies.at(9)->time, 0.0f);
}

TEST_F(WorldConnTest, ReferencesCountOnTheirBodies)
{
    // A reference alone creates the record; no service has to be open for the id.
    WorldConn::Reference a(3);
    {
        WorldConn::Reference b(3);
        EXPECT_EQ(WorldConn::_Server->mBodies.at(3)->refcount, 2);
        EXPECT_EQ(a.mMatrix, b.mMatrix);
    }
    EXPECT_EQ(WorldConn::_Server->mBodies.at(3)->refcount, 1);
    // Moving to another id releases the old one. That was its last count, so record 3 is erased
    // rather than kept at zero.
    a.Set(4);
    EXPECT_EQ(WorldConn::_Server->mBodies.count(3), 0u);
    EXPECT_EQ(WorldConn::_Server->mBodies.count(4), 1u);
    // Id 0 stands for no body: the reference lets go of 4 and locks nothing, since LockID asserts
    // on 0.
    a.Set(0);
    EXPECT_FALSE(a.IsLocked());
    EXPECT_TRUE(WorldConn::_Server->mBodies.empty());
}

TEST_F(WorldConnTest, TheSoundIsChosenByTheSideOfTheImpact)
{
    const Attrib::Gen::effects fx(Key("scrape"), 0);
    bMatrix4 owner;
    // The owner is the identity in simulation axes, converted to render axes. The directions below
    // are built from its converted rows, so they hold whatever the conversion does to the axes.
    bConvertFromVesk(owner, [] {
        bMatrix4 m;
        m.v0 = bVector4(1, 0, 0, 0);
        m.v1 = bVector4(0, 1, 0, 0);
        m.v2 = bVector4(0, 0, 1, 0);
        m.v3 = bVector4(0, 0, 0, 1);
        return m;
    }());
    const struct {
        bVector3 direction;
        const char* side;
    } cases[] = {
        {bVector3(-owner.v0.x, -owner.v0.y, -owner.v0.z), "front_snd"},  // straight ahead
        {bVector3(owner.v0.x, owner.v0.y, owner.v0.z), "rear_snd"},
        {bVector3(-owner.v2.x, -owner.v2.y, -owner.v2.z), "top_snd"},
        {bVector3(owner.v2.x, owner.v2.y, owner.v2.z), "bottom_snd"},
        {bVector3(owner.v1.x, owner.v1.y, owner.v1.z), "default_snd"},  // the side names no sound
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorldConn::ChooseAudioAttributes(fx, &owner, &c.direction).GetCollectionKey(), Key(c.side)) << c.side;
    // Without an owner there are no sides to compare with, so even the direction that chose
    // front_snd above gets the default.
    EXPECT_EQ(WorldConn::ChooseAudioAttributes(fx, nullptr, &cases[0].direction).GetCollectionKey(), Key("default_snd"));
}

TEST_F(WorldConnTest, EffectStrengthCurvesAreClampedToOne)
{
    const UMath::Vector4 q{0.5f, 1.0f, -1.0f, 0.0f};
    const struct {
        float x, value;
    } cases[] = {{0.0f, 0.5f}, {0.5f, 0.75f}, {3.0f, 0.0f}, {-1.0f, 0.0f}};
    // With these terms x = 0.5 gives 0.5 + 0.5 - 0.25 = 0.75. x = 3 gives 0.5 + 3 - 9 = -5.5 and x
    // = -1 gives -1.5, both raised to 0.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(WorldConn::SolveEffectQuadratic(c.x, q), c.value) << c.x;
    EXPECT_FLOAT_EQ(WorldConn::SolveEffectQuadratic(4.0f, {0.0f, 1.0f, 0.0f, 0.0f}), 1.0f);
}

TEST_F(WorldConnTest, AnAIRacersScrapeSoundsAtAFixedIntensityAPlayersFollowsItsCurve)
{
    TriggerBodies::Thing ai({0.0f, 0.0f, 0.0f}), player({0.0f, 0.0f, 0.0f});
    // The ids match the owners passed to OpenEffect below; that is how an effect is traced to a
    // racer and to its player flag.
    ai.car.worldId = 21;
    player.car.worldId = 22;
    player.car.player = true;
    GRaceStatus race;
    race.mRacerCount = 2;
    race.mRacerInfo[0].mIsimable = &ai.car;
    race.mRacerInfo[1].mIsimable = &player.car;
    GRaceStatus::fObj = &race;

    Client aiScrape, playerScrape;
    aiScrape.magnitude = {0.0f, 0.0f, 2.0f};
    playerScrape.magnitude = {0.0f, 0.0f, 2.0f};
    OpenEffect(21, aiScrape);
    AcidEffect* aiSparks = LastEmitters();
    OpenEffect(22, playerScrape);
    WorldConn::UpdateServices(kUpdateDt);
    // The race is a local, so the global must not keep its address. Clearing it here comes before
    // any ASSERT that could leave the test, and also puts the next frames outside a race.
    GRaceStatus::fObj = nullptr;
    // Both scrapes have magnitude 2. The player's curve gives 0.25 * 2 = 0.5, while the AI car
    // gets the fixed 0.6.
    EXPECT_EQ(gHeard.made, (std::vector<float>{0.6f, 0.5f}));

    // The particles get the clamped curve's value, not a value raised to one.
    ASSERT_NE(aiSparks, nullptr);
    EXPECT_TRUE(aiSparks->IsEnabled());
    EXPECT_FLOAT_EQ(aiSparks->mIntensity, 1.0f);
    // The bits 0x10 and 0x08 are left out of the comparison; all others must match exactly.
    EXPECT_EQ(aiSparks->mFlags & ~0x18u, 0x10000000u | 0x01000000u | 0x00800000u | 0x4u);
    aiScrape.magnitude = {0.0f, 0.0f, 0.5f};
    WorldConn::UpdateServices(kUpdateDt);
    EXPECT_FLOAT_EQ(aiSparks->mIntensity, 0.25f);
    // Two entries after two frames: the frame that creates a sound passes its magnitude at
    // creation and does not call Update as well.
    EXPECT_EQ(gHeard.updated, (std::vector<float>{0.125f, 0.5f})) << "outside the race the AI car's curve holds";

    // No record: the sound goes and the sparks stop until the next record.
    aiScrape.serve = false;
    WorldConn::UpdateServices(kUpdateDt);
    EXPECT_EQ(gHeard.released, 1);
    EXPECT_FALSE(aiSparks->IsEnabled());
    aiScrape.serve = true;
    WorldConn::UpdateServices(kUpdateDt);
    // The released sound deleted itself, so a third one is made, while the emitters are the same
    // object switched on again.
    EXPECT_EQ(gHeard.made.size(), 3u);
    EXPECT_TRUE(aiSparks->IsEnabled());
}

TEST_F(WorldConnTest, AOneShotEffectPlaysItsSparksAndSoundOnce)
{
    const UMath::Vector3 at{1.0f, 2.0f, 3.0f};
    Pkt_Effect_Send hit(Collection("effects", "scrape"), at, UMath::Vector3{0.0f, 1.0f, 0.0f}, 0,
                        Collection("pvehicle", "car"), nullptr, 0, 0);
    EXPECT_EQ(Sim::SendService(kWorld, &hit), 0);
    AcidEffect* sparks = LastEmitters();
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->mFlags & 1u, 1u);
    // The magnitude has length 1, so the particles get 0.5 and the sound 0.25.
    EXPECT_FLOAT_EQ(sparks->mIntensity, 0.5f);
    EXPECT_EQ(sparks->mFlags & ~0x19u, 0x10000000u | 0x02000000u | 0x00400000u);
    EXPECT_EQ(sparks->mLocalWorld.v3.x, Render(at).x);
    EXPECT_EQ(gHeard.made, std::vector<float>{0.25f});
    // Already released when the send returns: a one-shot effect has no open service that could
    // update or release its sound later.
    EXPECT_EQ(gHeard.released, 1);

    // Without strength neither plays.
    const int effects = int(gEmitterSystem.mNumAcidEffects);
    // Zero strength must add no emitters, hence the count taken beforehand; the one sound still on
    // record is that of the first hit.
    Pkt_Effect_Send still(Collection("effects", "far"), at, UMath::Vector3{0.0f, 0.0f, 0.0f}, 0, nullptr, nullptr,
                          0, 0);
    Sim::SendService(kWorld, &still);
    EXPECT_EQ(int(gEmitterSystem.mNumAcidEffects), effects);
    EXPECT_EQ(gHeard.made.size(), 1u);
}

TEST_F(WorldConnTest, TheServerRefusesWhatBreaksItsLifetime)
{
    // SetUp has already started the server, so this second start must assert.
    const std::string text = AssertText([] { WorldConn::InitServices(); });
    EXPECT_EQ(text.find("WorldConn::_Server==NULL") != std::string::npos, true) << text;
    EXPECT_NE(AssertText([] { WorldConn::_Server->LockID(0); }).find("WUID_IsValid(id)"), std::string::npos);
    // Id 12 was not locked in this test, so there is no record whose count could go down.
    EXPECT_NE(AssertText([] { WorldConn::_Server->UnlockID(12); }).find("iter != mBodies.end()"), std::string::npos);
}

}  // namespace
