// Gameplay triggers and markers: the volume made from the placement data,
// occupancy and the script messages, race conditions and activation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "database/DALManager.h"
#include "gameplay/GCareer.h"
#include "events/messages/Messages.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GIcon.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/RaceStatusFixture.h"
#include "support/RaceRecords.h"
#include "core/hash/bStringHash.h"
#include "world/WorldModel.h"

namespace {

using RaceRecords::Record;
using RaceTest::RacerCar;

unsigned int VaultKey(const char* name) { return GameplayVault::Key(name); }

// A trigger derived from the engagetrigger template that points at a race record. The lambda keeps
// just the pointer, so race must still be alive when the record is written, as a string literal
// is.
Record Engage(const char* name, const char* race)
{
    return {name, "engagetrigger", [race](VaultWriter::CollectionBuilder& c) { RaceRecords::Key(c, "RaceReference", race); }};
}

// Placed objects: a marker, triggers of each volume kind, and templates.
std::vector<Record> Placements()
{
    // The second field names the parent record. Several triggers differ in nothing but their
    // ancestry, such as t_nitro, which comes from pickup_nitro and through it from pickup; the
    // template test relies on that chain.
    return {
        {"m_place", "marker",
         [](VaultWriter::CollectionBuilder& c) {
             // Records and game use different axes: a stored (x, y, z) becomes (-y, z, x), so this
             // point is (-2, 3, 1) in the game.
             RaceRecords::Vector3(c, "Position", 1.0f, 2.0f, 3.0f);
             RaceRecords::Float(c, "Rotation", 90.0f);
         }},
        {"t_round", "",
         [](VaultWriter::CollectionBuilder& c) {
             // Radius and dimensions are both given, so the volume test can tell which of them
             // wins.
             RaceRecords::Float(c, "Radius", 4.0f);
             RaceRecords::Vector3(c, "Dimensions", 10.0f, 20.0f, 30.0f);
             RaceRecords::Vector3(c, "Position", 1.0f, 2.0f, 3.0f);
         }},
        {"t_box", "",
         [](VaultWriter::CollectionBuilder& c) {
             // Dimensions swap axes like positions but without the sign: (6, 8, 2) becomes (8, 2,
             // 6).
             RaceRecords::Vector3(c, "Dimensions", 6.0f, 8.0f, 2.0f);
             RaceRecords::Vector3(c, "Position", 1.0f, 2.0f, 3.0f);
         }},
        {"t_gate", "",
         [](VaultWriter::CollectionBuilder& c) {
             // Width is the sole size given, which leaves height and length to the trigger's own
             // defaults, 100 and 1.
             RaceRecords::Float(c, "Width", 6.0f);
             RaceRecords::Bool(c, "OneShot");
         }},
        {"t_exit", "", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Bool(c, "FireOnExit"); }},
        {"t_flag", "",
         [](VaultWriter::CollectionBuilder& c) {
             RaceRecords::Vector3(c, "Position", 1.0f, 2.0f, 3.0f);
             RaceRecords::Text(c, "ModelName", "CHECK_FLAG");
             RaceRecords::Vector3(c, "ModelScale", 2.0f, 2.0f, 0.5f);
             RaceRecords::Float(c, "ModelHeight", 1.5f);
         }},
        {"finishline", "", nullptr},
        {"t_finish", "finishline", nullptr},
        {"pickup", "", nullptr},
        {"pickup_nitro", "pickup", nullptr},
        {"t_nitro", "pickup_nitro", nullptr},
        {"curvetag_stop", "", nullptr},
        {"t_curve", "curvetag_stop", nullptr},
        RaceRecords::Race("r_sprint", "e_sprint", "p2p"),
        {"trk_sprint", "", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Key(c, "RaceActivity", "r_sprint"); }},
        {"trk_drag", "", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Key(c, "RaceActivity", "r_drag"); }},
        RaceRecords::Race("r_elim", "e_elim", "eliminationrace"),
        RaceRecords::Race("r_drag", "e_drag", "drag"),
        RaceRecords::Race("r_check", "e_check", "checkpoint"),
        {"engagetrigger", "", nullptr},
        Engage("g_sprint", "r_sprint"),
        Engage("g_elim", "r_elim"),
        Engage("g_drag", "r_drag"),
        Engage("g_check", "r_check"),
        {"speedtrap", "", nullptr},
        {"t_trap", "speedtrap",
         [](VaultWriter::CollectionBuilder& c) {
             RaceRecords::Bool(c, "FreeWorldSpeedTrap");
             RaceRecords::Int(c, "BinIndex", 1);
         }},
        {"t_race_trap", "speedtrap", nullptr},
        {"t_posts", "",
         [](VaultWriter::CollectionBuilder& c) {
             RaceRecords::Vector3(c, "Position", 1.0f, 2.0f, 3.0f);
             RaceRecords::Float(c, "ParticleHalfSpacing", 3.0f);
         }},
    };
}

// Adds the placement records to the race status fixture. Tests build their triggers as locals, so
// these are destroyed at the end of the test body, before TearDown drops the records they were
// made from.
class TriggerTest : public RaceTest::RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        mPlacements = std::make_unique<RaceRecords::Database>(Placements(), true);
    }
    void TearDown() override
    {
        mParms.Clear();
        mPlacements.reset();
        RaceStatusTest::TearDown();
    }
    // The car as the racer the race status knows, on lap `lap` at race time `time`.
    RacerCar& Racer(int lap, float time)
    {
        RacerCar& car = AddCar(true);
        // AddCar has just put the car at the end of mCars, so the last index is its racer index.
        // This holds as long as racers are added through AddCar alone.
        GRacerInfo& info = RaceStatusTest::Racer(static_cast<int>(mCars.size()) - 1);
        // The race info counts finished laps, so being on lap 1 means 0 completed and lap 2 means
        // 1.
        info.mLapsCompleted = lap - 1;
        info.mRaceTimer.SetTime(time);
        return car;
    }
    // Returns the trigger messages queued since the last call, in queue order, and then empties
    // the queues. Other kinds of message are left out of the result but cleared as well, so a
    // second call in a row gives an empty list.
    static std::vector<std::string> Sent()
    {
        std::vector<std::string> kinds;
        for (const Dudaza::Message* m : ScriptTest::QueuedMessages()) {
            for (const char* kind : {"MTriggerEnter", "MTriggerInside", "MTriggerExit"})
                if (m->mKind == EventSys::Hash32(kind)) kinds.push_back(kind);
        }
        EventSys::ClearQueues(-1);
        return kinds;
    }

    std::unique_ptr<RaceRecords::Database> mPlacements;
};

void ExpectNear(const UMath::Vector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

TEST_F(TriggerTest, AMarkerTakesTheConvertedPointAndTheHeadingOfItsRotation)
{
    GMarker marker(VaultKey("m_place"));
    // Rotation 0 faces +z, and 90 degrees turns the heading to -x.
    ExpectNear(marker.mPosition, -2.0f, 3.0f, 1.0f);
    // A quarter turn the other way round from straight ahead.
    ExpectNear(marker.mDirection, -1.0f, 0.0f, 0.0f);
    UMath::Vector3 direction;
    ASSERT_TRUE(marker.GetDirection(direction));
    ExpectNear(direction, marker.mDirection.x, marker.mDirection.y, marker.mDirection.z);
}

TEST_F(TriggerTest, TheVolumeComesFromRadiusThenDimensionsThenWidth)
{
    struct Case {
        // The radius gives a volume 2 x 4 = 8 wide and long and 4 x 4 = 16 high. The box doubles
        // its converted height of 2 to 4. A box's bounding radius is half its diagonal seen from
        // above: sqrt(4 * 4 + 3 * 3) = 5 for t_box, sqrt(3 * 3 + 0.5 * 0.5) for the gate.
        const char* name;
        unsigned int shape;
        float width, height, length, radius;
    } cases[] = {
        {"t_round", 3, 8.0f, 16.0f, 8.0f, 4.0f},  // the radius wins over the dimensions
        {"t_box", 1, 8.0f, 4.0f, 6.0f, 5.0f},     // (6, 8, 2) becomes (8, 2, 6)
        {"t_gate", 1, 6.0f, 100.0f, 1.0f, std::sqrt(9.0f + 0.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GTrigger trigger(VaultKey(c.name));
        const WTrigger& w = trigger.mWorldTrigger;
        EXPECT_EQ(w.fShape, c.shape);
        // The volume packs its sizes into spare fourth components: width beside the first matrix
        // row, length beside the third and the radius beside the position.
        EXPECT_FLOAT_EQ(w.fMatRow0Width.w, c.width);
        EXPECT_FLOAT_EQ(w.fHeight, c.height);
        EXPECT_FLOAT_EQ(w.fMatRow2Length.w, c.length);
        EXPECT_FLOAT_EQ(w.fPosRadius.w, c.radius);
        EXPECT_EQ(w.fType, 1u);
        // Bit 0x2 is the one allowed to differ between the three triggers; the next check shows it
        // is the one-shot bit, set for t_gate alone.
        EXPECT_EQ(w.fFlags & ~0x2u, GTrigger::kWorldFlags);
        EXPECT_EQ((w.fFlags & WTrigger::kOneShot) != 0, std::string(c.name) == "t_gate");
        // The volume fires EGTriggerInternal with the trigger's key.
        ASSERT_NE(w.fEvent, nullptr);
        EXPECT_EQ(w.fEvent->fEventID, EventSys::Hash32("EGTriggerInternal").Value);
        EXPECT_EQ(trigger.mTriggerEventData[1], VaultKey(c.name));
    }
    GTrigger round(VaultKey("t_round"));
    UMath::Vector3 centre;
    ASSERT_TRUE(round.GetPosition(centre));
    ExpectNear(centre, -2.0f, 3.0f, 1.0f);
}

// A trigger that names a model carries it as a world model: scaled, raised
// by its height above the trigger, and shown only while its effects are.
TEST_F(TriggerTest, ATriggersModelIsAWorldModelShownWithItsEffects)
{
    GTrigger plain(VaultKey("t_box"));
    EXPECT_EQ(plain.mWorldModel, nullptr);
    GTrigger flag(VaultKey("t_flag"));
    WorldModel* model = flag.mWorldModel;
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetNameHash(), bStringHash("CHECK_FLAG"));
    // The model's matrix keeps the record's own axes, so x is 1 and not -2. The scale sits on the
    // diagonal, and the height is the record's 3 plus the ModelHeight of 1.5, which makes 4.5.
    const bMatrix4* m = model->GetMatrix();
    EXPECT_EQ(m->v0.x, 2.0f);
    EXPECT_EQ(m->v2.z, 0.5f);
    EXPECT_EQ(m->v3.x, 1.0f);
    EXPECT_EQ(m->v3.z, 4.5f) << "the third axis is up";
    EXPECT_FALSE(model->IsEnabled());
    flag.EnableParticleEffects(true);
    EXPECT_TRUE(model->IsEnabled());
    flag.EnableParticleEffects(false);
    EXPECT_FALSE(model->IsEnabled());
}

TEST_F(TriggerTest, EnteringPostsEnterOnceAndInsideEveryTimeAndExitOnlyWhenAsked)
{
    GTrigger quiet(VaultKey("t_gate"));
    GTrigger loud(VaultKey("t_exit"));
    RacerCar car;
    quiet.NotifySimableTrigger(&car, GTrigger::kStimulusEnter);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"MTriggerEnter", "MTriggerInside"}));
    // A repeated enter for a car already tracked posts the inside message alone, so a script sees
    // one enter per visit.
    quiet.NotifySimableTrigger(&car, GTrigger::kStimulusEnter);
    EXPECT_EQ(Sent(), std::vector<std::string>{"MTriggerInside"}) << "already inside: no second enter";
    EXPECT_TRUE(quiet.IsInside(&car));

    // The car is dropped from the inside list even though no exit message goes out; FireOnExit
    // governs the message, not the bookkeeping.
    quiet.NotifySimableTrigger(&car, GTrigger::kStimulusExit);
    EXPECT_TRUE(Sent().empty()) << "FireOnExit clear";
    EXPECT_FALSE(quiet.IsAnythingInside());

    loud.NotifySimableTrigger(&car, GTrigger::kStimulusEnter);
    loud.NotifySimableTrigger(&car, GTrigger::kStimulusExit);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"MTriggerEnter", "MTriggerInside", "MTriggerExit"}));
    EXPECT_FALSE(loud.IsAnythingInside());

    // A null object and a stimulus of 3 must both be ignored. The trigger is empty at this point,
    // so a car wrongly tracked would show in the last check.
    quiet.NotifySimableTrigger(nullptr, GTrigger::kStimulusEnter);
    quiet.NotifySimableTrigger(&car, 3);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(quiet.IsAnythingInside());
}

TEST_F(TriggerTest, AtMostSixteenCarsAreTrackedInside)
{
    GTrigger trigger(VaultKey("t_gate"));
    // One car more than the trigger can track. The last one finds the list full and is left out,
    // while removing a tracked car still works with a full list.
    std::vector<std::unique_ptr<RacerCar>> cars(GTrigger::kMaxSimablesInside + 1);
    for (auto& car : cars) {
        car = std::make_unique<RacerCar>();
        trigger.NotifySimableTrigger(car.get(), GTrigger::kStimulusEnter);
    }
    EXPECT_EQ(trigger.mSimObjInside.size(), static_cast<unsigned int>(GTrigger::kMaxSimablesInside));
    EXPECT_FALSE(trigger.IsInside(cars.back().get()));
    trigger.NotifySimableTrigger(cars.front().get(), GTrigger::kStimulusExit);
    EXPECT_FALSE(trigger.IsInside(cars.front().get()));
}

TEST_F(TriggerTest, ConditionsApplyOnlyInTheObservedLap)
{
    GTrigger trigger(VaultKey("t_gate"));
    // With an observed lap set, the conditions count in that lap alone: the racer on lap 1 passes
    // despite its second place, and the racer on lap 2 needs first place.
    trigger.mObserveConditionOnlyInLapX = 2;
    trigger.mCondPositionOfTriggerer = 1;
    RacerCar& first = Racer(1, 5.0f);
    RacerCar& second = Racer(2, 5.0f);
    RaceStatusTest::Racer(0).SetRanking(2);
    RaceStatusTest::Racer(1).SetRanking(2);
    EXPECT_TRUE(trigger.AllConditionsMet(&first)) << "lap 1 ignores the conditions";
    EXPECT_FALSE(trigger.AllConditionsMet(&second)) << "lap 2 must be in first place";
    RaceStatusTest::Racer(1).SetRanking(1);
    EXPECT_TRUE(trigger.AllConditionsMet(&second));

    RacerCar stranger;
    EXPECT_FALSE(trigger.AllConditionsMet(&stranger)) << "not a racer";
    // 0 switches a condition off. With none left, even a car that is not in the race passes,
    // whereas a single active condition turns it away.
    trigger.mObserveConditionOnlyInLapX = 0;
    trigger.mCondPositionOfTriggerer = 0;
    EXPECT_TRUE(trigger.AllConditionsMet(&stranger)) << "no conditions at all";
    trigger.mCondNumberOfLap = 2;
    EXPECT_FALSE(trigger.AllConditionsMet(&first));
    EXPECT_TRUE(trigger.AllConditionsMet(&second));
}

TEST_F(TriggerTest, ANegativeTimeConditionAcceptsOnlyTheOpeningSeconds)
{
    // The sign picks the side of the limit: -10 accepts times up to 10 seconds, 10 accepts times
    // from 10 seconds on. Exactly 10.0 passes both ways.
    const struct {
        int condition;
        float time;
        bool met;
    } cases[] = {{-10, 0.0f, true}, {-10, 10.0f, true}, {-10, 10.5f, false}, {10, 9.5f, false}, {10, 10.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.condition << " at " << c.time);
        // A new trigger per row, so no car from an earlier row is still counted inside.
        GTrigger trigger(VaultKey("t_gate"));
        trigger.mCondTimeSinceStart = c.condition;
        RacerCar& car = Racer(1, c.time);
        EXPECT_EQ(trigger.AllConditionsMet(&car), c.met);
        trigger.NotifySimableTrigger(&car, GTrigger::kStimulusEnter);
        EXPECT_EQ(trigger.IsInside(&car), c.met) << "a car turned away is not counted inside";
        // A car let in for the first time posts an enter and an inside message, hence two; a car
        // turned away posts nothing.
        EXPECT_EQ(Sent().size(), c.met ? 2u : 0u);
    }
}

TEST_F(TriggerTest, ALateCarTurnedAwayFromAOneShotGateKeepsItArmed)
{
    GTrigger trigger(VaultKey("t_gate"));
    trigger.mCondTimeSinceStart = -10;
    RacerCar& car = Racer(1, 20.0f);
    // The enabled bit is cleared by hand so the next check can see it come back. At 20 seconds the
    // limit of -10 refuses the car, and that refusal has to set the bit again.
    trigger.mWorldTrigger.fFlags = trigger.mWorldTrigger.fFlags & ~static_cast<unsigned int>(WTrigger::kEnabled);
    trigger.NotifySimableTrigger(&car, GTrigger::kStimulusEnter);
    EXPECT_NE(trigger.mWorldTrigger.fFlags & WTrigger::kEnabled, 0u);
    // Leaving again after being let in is always heard.
    trigger.mCondTimeSinceStart = 0;
    trigger.NotifySimableTrigger(&car, GTrigger::kStimulusEnter);
    // With the limit back at -10 the car, at 20 seconds, would no longer be let in. Its exit must
    // be handled all the same, or it would stay listed as inside.
    trigger.mCondTimeSinceStart = -10;
    trigger.NotifySimableTrigger(&car, GTrigger::kStimulusExit);
    EXPECT_FALSE(trigger.IsAnythingInside());
}

TEST_F(TriggerTest, ActivationReferencesEnableAndNeverGoBelowZero)
{
    GTrigger trigger(VaultKey("t_gate"));
    EXPECT_FALSE(trigger.IsEnabled());
    trigger.AddActivationReference();
    trigger.AddActivationReference();
    EXPECT_TRUE(trigger.IsEnabled());
    EXPECT_NE(trigger.mWorldTrigger.fFlags & WTrigger::kEnabled, 0u);
    trigger.RemoveActivationReference();
    EXPECT_TRUE(trigger.IsEnabled());
    // One reference is left, so three removals would reach -2 without a floor. The next
    // AddActivationReference would then give -1 instead of 1, and the trigger would stay off.
    for (int i = 0; i < 3; ++i) trigger.RemoveActivationReference();
    EXPECT_EQ(trigger.GetActivationReferences(), 0);
    EXPECT_FALSE(trigger.IsEnabled());
    EXPECT_EQ(trigger.mWorldTrigger.fFlags & WTrigger::kEnabled, 0u);
    trigger.AddActivationReference();
    EXPECT_EQ(trigger.GetActivationReferences(), 1);
    EXPECT_TRUE(trigger.IsEnabled());
}

TEST_F(TriggerTest, OneShotTriggersAreEnabledBeforeTheRace)
{
    GTrigger gate(VaultKey("t_gate"));
    GTrigger exit(VaultKey("t_exit"));
    // t_gate is the one with OneShot set in its record; t_exit lacks it, so the same reset leaves
    // it disabled.
    gate.PreRaceReset();
    exit.PreRaceReset();
    EXPECT_TRUE(gate.IsEnabled());
    EXPECT_FALSE(exit.IsEnabled());
}

TEST_F(TriggerTest, TemplatesClassifyTheTrigger)
{
    GTrigger finish(VaultKey("t_finish"));
    GTrigger nitro(VaultKey("t_nitro"));
    GTrigger curve(VaultKey("t_curve"));
    GTrigger plain(VaultKey("t_gate"));
    EXPECT_NE(finish.mFlags & GRuntimeInstance::kFlag_TriggerFinishLine, 0);
    EXPECT_EQ(plain.mFlags & GRuntimeInstance::kFlag_TriggerFinishLine, 0);
    // A trigger without a template still gives an answer: Random for the pickup type, and
    // eTunnelTagType_Num, one past the real values, for the tunnel tag.
    EXPECT_EQ(nitro.GetPickupType(), ePickUpType_Nitro);
    EXPECT_EQ(plain.GetPickupType(), ePickUpType_Random);
    EXPECT_EQ(curve.GetCurveTagType(), eCurveTagType_PowerslideStop);
    EXPECT_EQ(curve.mWorldTrigger.fFlags & WTrigger::kEnabled, 0u) << "curve tags start disabled";
    EXPECT_EQ(plain.GetTunnelTagType(), eTunnelTagType_Num);
}

// An engage trigger is on with its icon shown while its race is open in the
// career; otherwise its icon is hidden.
TEST_F(TriggerTest, EngageTriggersFollowTheirRacesAvailability)
{
    GRaceDatabase& races = mPlacements->Races();
    GTrigger open(VaultKey("g_sprint")), closed(VaultKey("g_elim"));
    ASSERT_NE(open.GetIcon(), nullptr);
    ASSERT_NE(closed.GetIcon(), nullptr);
    // The score record is found by the icon's race hash. Setting the career unlock bit there is
    // what makes this race count as open.
    races.GetScoreInfo(open.GetIcon()->mRaceHash)->mFlags |= GRaceDatabase::kUnlocked_Career;
    // Switched on and shown beforehand, so the refresh has an icon to hide; a hidden one would
    // pass without any work being done.
    closed.Enable(true);
    closed.ShowIcon();
    GManager::Get().RefreshEngageTriggerIcons();
    const unsigned int shown = GIcon::kFlag_Show | GIcon::kFlag_ShowOnMap;
    EXPECT_TRUE(open.IsEnabled());
    EXPECT_EQ(open.GetIcon()->mFlags & shown, shown);
    EXPECT_EQ(closed.GetIcon()->mFlags & shown, 0u);
}

TEST_F(TriggerTest, EngageTriggersShowTheirRaceTypeAndTrapsTheirKind)
{
    // kType_Invalid in this table stands for no icon at all. The checkpoint race is such a case:
    // its trigger still carries the engage flag, but GetIcon returns null.
    const struct {
        const char* name;
        GIcon::Type type;
    } cases[] = {{"g_sprint", GIcon::kType_RaceSprint},
                 {"g_elim", GIcon::kType_RaceCircuit},
                 {"g_drag", GIcon::kType_RaceDrag},
                 {"g_check", GIcon::kType_Invalid}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GTrigger trigger(VaultKey(c.name));
        EXPECT_NE(trigger.mFlags & GRuntimeInstance::kFlag_TriggerEngage, 0);
        if (c.type == GIcon::kType_Invalid) {
            EXPECT_EQ(trigger.GetIcon(), nullptr);
            continue;
        }
        ASSERT_NE(trigger.GetIcon(), nullptr);
        EXPECT_EQ(trigger.GetIcon()->mType, c.type);
        // The icon stores the hash of the race's event, not the key of its record, so the key in
        // the reference is first resolved to the race through the database.
        EXPECT_EQ(trigger.GetIcon()->mRaceHash,
                  mPlacements->Races().GetRaceFromKey(trigger.RaceReference().mCollectionKey)->GetEventHash());
    }
    GTrigger freeWorld(VaultKey("t_trap"));
    GTrigger inRace(VaultKey("t_race_trap"));
    ASSERT_NE(freeWorld.GetIcon(), nullptr);
    ASSERT_NE(inRace.GetIcon(), nullptr);
    EXPECT_EQ(freeWorld.GetIcon()->mType, GIcon::kType_SpeedTrap);
    EXPECT_EQ(freeWorld.GetIcon()->mFlags & 0x03, 0x03) << "shown from the start";
    EXPECT_EQ(inRace.GetIcon()->mType, GIcon::kType_SpeedTrapInRace);
    // The mask tests two bits at once: 0x40 must be set and 0x01 clear. ShowIcon then sets both
    // bits of 0x03 and HideIcon clears them.
    EXPECT_EQ(inRace.GetIcon()->mFlags & 0x41, 0x40);
    EXPECT_EQ(inRace.GetIcon()->mColour, 0xFFF29010u);
    inRace.ShowIcon();
    EXPECT_EQ(inRace.GetIcon()->mFlags & 0x03, 0x03);
    inRace.HideIcon();
    EXPECT_EQ(inRace.GetIcon()->mFlags & 0x03, 0);
}

TEST_F(TriggerTest, AnEngageIconIsColouredByItsEventsStanding)
{
    GTrigger trigger(VaultKey("g_sprint"));
    ASSERT_NE(trigger.GetIcon(), nullptr);
    const unsigned int hash = trigger.GetIcon()->mRaceHash;
    const struct {
        bool owned, dominated;
        unsigned int colour;
        const char* texture;
    } cases[] = {{false, false, 0xFF1ACDFC, "MINIMAP_ICON_EVENT"},
                 {true, false, 0xFF1ACDFC, "MINIMAP_ICON_EVENT_OWNED"},
                 {true, true, 0xFFFFBC13, "MINIMAP_ICON_EVENT_OWNED"}};
    gTheDALManager.Reset();
    if (GCareer::Get() == nullptr) GCareer::Init();
    GCareer& career = *GCareer::Get();
    // The drag track is added first and its event is marked dominated below. The sprint icon must
    // take its standing from its own race, so none of this may show in the first row's colour.
    ASSERT_NE(career.mTracks.Add(VaultKey("trk_drag")), nullptr);
    ASSERT_NE(career.mTracks.Add(VaultKey("trk_sprint")), nullptr);
    GRaceDatabase& db = GRaceDatabase::Get();
    const unsigned int drag = db.GetRaceFromKey(VaultKey("r_drag"))->GetEventHash();
    db.GetScoreInfo(drag)->mFlags = GRaceDatabase::kCompleted_ContextCareer_Dominated;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texture);
        // Assigned rather than or-ed in, so no row inherits the standing of the one before.
        db.GetScoreInfo(hash)->mFlags = (c.owned ? GRaceDatabase::kCompleted_ContextCareer_Owned : 0u) |
                                        (c.dominated ? GRaceDatabase::kCompleted_ContextCareer_Dominated : 0u);
        // The two flags act on different things: owning the event changes the texture, and
        // dominating it changes the colour on top of that.
        trigger.RefreshIconColor();
        EXPECT_EQ(trigger.GetIcon()->mColour, c.colour);
        EXPECT_EQ(trigger.GetIcon()->mTexHash, FEHashUpper(c.texture));
    }
    // The career is reached through a global, so the added tracks are removed here rather than
    // left for later tests.
    career.mTracks.Clear();
}

TEST_F(TriggerTest, PostsStandHalfTheSpacingEitherSideOfTheCentre)
{
    GTrigger posts(VaultKey("t_posts"));
    UMath::Vector3 left, right;
    // Facing (0, 0, 1): the side is world up crossed with it, +x.
    EXPECT_FALSE(posts.GetParticlePositions(left, right)) << "no ground asked for";
    // Both points are filled in even though the call returned false. From the centre (-2, 3, 1), 3
    // m to either side along x gives -5 and 1.
    ExpectNear(left, -5.0f, 3.0f, 1.0f);
    ExpectNear(right, 1.0f, 3.0f, 1.0f);
    posts.mFlags |= GRuntimeInstance::kFlag_TriggerOnGround;
    EXPECT_FALSE(posts.GetParticlePositions(left, right)) << "no ground under the posts";
}

TEST_F(TriggerTest, AFinishLineIsFreeAgainWhenTheLastCarLeaves)
{
    GTrigger finish(VaultKey("t_finish"));
    RacerCar a, b;
    finish.NotifySimableTrigger(&a, GTrigger::kStimulusEnter);
    EXPECT_NE(finish.mFlags & GRuntimeInstance::kFlag_TriggerOccupied, 0);
    // The flag follows the whole list of cars, not the one that set it: after a leaves, b still
    // keeps the line occupied, and b's exit frees it.
    finish.NotifySimableTrigger(&b, GTrigger::kStimulusEnter);
    finish.NotifySimableTrigger(&a, GTrigger::kStimulusExit);
    EXPECT_NE(finish.mFlags & GRuntimeInstance::kFlag_TriggerOccupied, 0);
    finish.NotifySimableTrigger(&b, GTrigger::kStimulusExit);
    EXPECT_EQ(finish.mFlags & GRuntimeInstance::kFlag_TriggerOccupied, 0);
}

}  // namespace
