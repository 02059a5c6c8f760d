// The game's telemetry against the fake tool: the registered states, the
// throttled events, the tool's switches, and the game's texts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameLinkSupport.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "gameplay/GRaceStatus.h"
#include "host/so/SO.h"
#include "main/GameFlowManager.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/IPlayer.h"
#include "support/StubPlayer.h"

namespace {

using namespace Mosk;

class GameTelemetry : public GameLink {
protected:
    void SetUp() override
    {
        GameLink::SetUp();
        telemetry = &owner->mTelemetryPlugin;
        ZYLWiiTelemetry::LastEventLoged = 0.0f;
        ZYLWiiTelemetry::previousx = ZYLWiiTelemetry::previousy = ZYLWiiTelemetry::previousz = 0.0f;
    }
    std::vector<LinkMessage> Sent(int command) { return GameLink::Sent(telemetry, command); }
    // Category and name of each event sent so far.
    std::vector<std::string> Events()
    {
        std::vector<std::string> out;
        for (const LinkMessage& m : Sent(5)) {
            Fields f{m.payload};
            f.Byte();
            const std::string category = f.Text();
            out.push_back(category + "/" + f.Text());
        }
        return out;
    }
    TelemetryPlugin* telemetry = nullptr;
};

// One event as the tool reads it.
struct SentEvent {
    std::string category, name;
    float time = 0.0f;
    int intResult = 0;
    float floatResult = 0.0f;
    std::vector<std::string> texts;
};

SentEvent ReadEvent(const LinkMessage& m)
{
    Fields f{m.payload};
    SentEvent e;
    f.Byte();
    e.category = f.Text();
    e.name = f.Text();
    f.Word();  // session time
    auto real = [&f] {
        const unsigned int bits = f.Word();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    };
    e.time = real();
    e.intResult = static_cast<int>(f.Word());
    e.floatResult = real();
    for (int i = 0; i < 4; ++i) e.texts.push_back(f.Text());
    return e;
}

// "category/name" of each asset, and "name=value" of each state change.
std::vector<std::string> Pairs(const std::vector<LinkMessage>& messages)
{
    std::vector<std::string> out;
    for (const LinkMessage& m : messages) {
        Fields f{m.payload};
        const std::string first = f.Text();
        out.push_back(first + "/" + f.Text());
    }
    return out;
}

TEST_F(GameTelemetry, InitRegistersTheGameStatesInOrder)
{
    ASSERT_EQ(ZYLWiiTelemetry::mPlugin, telemetry);
    EXPECT_EQ(Sent(0).size(), 1u);
    EXPECT_EQ(Sent(2).size(), 1u);
    std::vector<std::string> states;
    for (const LinkMessage& m : Sent(1)) {
        Fields f{m.payload};
        const std::string name = f.Text();
        states.push_back(name + "=" + f.Text());
    }
    const std::vector<std::string> expected = {
        "Race=0",        "ScreenName=NA", "GameFlowState=NA", "MapRegion=NA", "TrackName=NA", "AutoPilot=False",
        "Language=NA",   "CursorHash=0",  "Car=NA",           "Pursuit=NA",   "QRLaps=0",     "QRCops=True",
        "QRTraffic=True", "QRPickups=True", "QRTier=0",       "QRNumRacers=0", "QRAISkill=0"};
    EXPECT_EQ(states, expected);
}

TEST_F(GameTelemetry, DamageAndUntaggedSurfaceEventsAreThrottled)
{
    const Coordinate3d at(0, 0, 0);
    ZYLWiiTelemetry::DamageEvent("d", 2.0f, 0, 0.0f, "Environment", "Human", at);
    ZYLWiiTelemetry::DamageEvent("d", 2.5f, 0, 0.0f, "Environment", "Human", at);
    ZYLWiiTelemetry::DamageEvent("d", 3.5f, 0, 0.0f, "Environment", "Human", at);
    ZYLWiiTelemetry::UntaggedSurface("MissingTag", 20, 20, 20, "s");
    ZYLWiiTelemetry::UntaggedSurface("MissingTag", 25, 25, 25, "s");
    ZYLWiiTelemetry::UntaggedSurface("MissingTag", 36, 25, 25, "s");
    const std::vector<std::string> expected = {"Damage/d", "Damage/d", "UntaggedSurface/MissingTag",
                                               "UntaggedSurface/MissingTag"};
    EXPECT_EQ(Events(), expected);
    // The event carries the game time and the image text of the empty zone.
    const std::vector<LinkMessage> events = Sent(5);
    ASSERT_EQ(events.size(), 4u);
    Fields f{events[1].payload};
    EXPECT_EQ(f.Byte(), 1);
    f.Text(), f.Text();
    f.Word();  // session time
    float time;
    const unsigned int bits = f.Word();
    std::memcpy(&time, &bits, 4);
    EXPECT_EQ(time, 3.5f);
    f.Word(), f.Word();
    EXPECT_EQ(f.Text(), "Environment");
    EXPECT_EQ(f.Text(), "Human");
    EXPECT_EQ(f.Text(), "");
    EXPECT_EQ(f.Text(), "_");
}

TEST_F(GameTelemetry, TheToolsEventSwitchStopsEventsOnly)
{
    std::vector<unsigned char> off = {0};
    server.Send(FakeLinkServer::Message(telemetry->mConsolePluginId, 1, off));
    ASSERT_TRUE(PumpUntil(owner->mCore, [&] { return !telemetry->mEventEnabled; }));
    const size_t states = Sent(3).size();
    telemetry->SetState("Car", "x");
    telemetry->LogAsset("FMV", "intro", nullptr, 1);
    telemetry->LogEvent("FMV", "Start", "intro", Coordinate3d(0, 0, 0));
    EXPECT_EQ(Sent(3).size(), states + 1);
    EXPECT_EQ(Sent(4).size(), 1u);
    EXPECT_TRUE(Events().empty());
}

TEST_F(GameTelemetry, AnEqualLocalisedStringInARowIsOneAsset)
{
    for (const char* s : {"HELLO", "HELLO", "BYE", "HELLO"}) ZYLExtension::LogLocalizedString(s);
    std::vector<std::string> names;
    for (const LinkMessage& m : Sent(4)) {
        Fields f{m.payload};
        EXPECT_EQ(f.Text(), "Localized String");
        names.push_back(f.Text());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"HELLO", "BYE", "HELLO"}));
}

TEST_F(GameTelemetry, TheScreenAndOptionTextsAreCutAtTheirSize)
{
    const std::string longName(200, 'S');
    ZYLExtension::LogScreenName(longName.c_str(), 0);
    ZYLExtension::LogButtonName(longName.c_str());
    EXPECT_EQ(std::string(ZYLExtension::Instance().mScreenName), longName.substr(0, 63));
    EXPECT_EQ(std::string(ZYLExtension::GetButtonName()), longName.substr(0, 63));
    const std::vector<LinkMessage> assets = Sent(4);
    ASSERT_EQ(assets.size(), 1u);
    Fields f{assets[0].payload};
    EXPECT_EQ(f.Text(), "MENU_SCREENS_GAME");
    EXPECT_EQ(f.Text(), longName.substr(0, 63));
}

TEST(GameTelemetryTexts, LocationsFinishReasonsAndCollisionSeverities)
{
    EXPECT_STREQ(ZYLWiiTelemetry::MapOrScreen(2), "[Unknown Location]");
    EXPECT_STREQ(ZYLWiiTelemetry::MapOrScreen(1), "[InFrontEnd] ::");
    EXPECT_STREQ(ZYLWiiTelemetry::MapOrScreen(-1), "[Loading] >>");
    EXPECT_STREQ(ZYLWiiTelemetry::MapOrScreen(0), "[InGame] ::");
    struct Reason {
        int code;
        const char* text;
    };
    for (const Reason& r : {Reason{1, "Completed"}, Reason{2, "Unknown"}, Reason{0, "Unknown"}, Reason{13, "Busted"},
                            Reason{133, "EngineBlown"}})
        EXPECT_STREQ(ZYLExtension::GetFinishReasonStr(r.code), r.text) << r.code;
    struct Hit {
        float force;
        const char* severity;
    };
    for (const Hit& h : {Hit{30000.0f, "COLLISION_HUGE"}, Hit{29999.9f, "COLLISION_MODERATE"},
                         Hit{15000.0f, "COLLISION_MODERATE"}, Hit{5000.0f, "COLLISION_MEDIUM"},
                         Hit{4999.0f, "COLLISION_LOW"}})
        EXPECT_STREQ(ZYLExtension::CollisionSeverity(h.force), h.severity) << h.force;
}

// A local player standing at a position.
class StandingPlayer : public UCOM::Object, public StubPlayer {
public:
    explicit StandingPlayer(UMath::Vector3 at) : UCOM::Object(1), StubPlayer(this), mAt(at) { AddToList(PLAYER_LOCAL); }
    const UMath::Vector3& GetPosition() const override { return mAt; }

private:
    UMath::Vector3 mAt;
};

TEST(GameTelemetryTexts, ThePlayersPositionAndTheScreenInFreeRoam)
{
    EXPECT_EQ(ZYLExtension::GetPlayerPosition().x, 0.0f) << "no player";
    EXPECT_STREQ(ZYLExtension::GetPlayerCar(), "NONE");
    {
        StandingPlayer player(UMath::Vector3{1.0f, 2.0f, 3.0f});
        const Coordinate3d p = ZYLExtension::GetPlayerPosition();
        EXPECT_EQ(p.x, 3.0f);
        EXPECT_EQ(p.y, -1.0f);
        EXPECT_EQ(p.z, 2.0f);
        EXPECT_STREQ(ZYLExtension::GetPlayerCar(), "NONE") << "a player without a car";
    }
    EXPECT_STREQ(ZYLExtension::GetScreenName(), "INVALID");
    GRaceStatus::Init();
    GRaceStatus::fObj->mPlayMode = kPlayMode_Roaming;
    EXPECT_STREQ(ZYLExtension::GetScreenName(), "BACK-END-ROAMING");
    GRaceStatus::fObj->mPlayMode = kPlayMode_Racing;
    EXPECT_STREQ(ZYLExtension::GetScreenName(), "BACK-END-RACING");
    GRaceStatus::Shutdown();
}

// A local player whose position the test moves, and the car it drives.
class MovingPlayer : public UCOM::Object, public StubPlayer {
public:
    explicit MovingPlayer(UMath::Vector3 at) : UCOM::Object(1), StubPlayer(this), mAt(at) { AddToList(PLAYER_LOCAL); }
    const UMath::Vector3& GetPosition() const override { return mAt; }
    UMath::Vector3 mAt;
};
class PlayerCar : public UCOM::Object, public StubSimable {
public:
    explicit PlayerCar(bool player) : UCOM::Object(1), StubSimable(this), mPlayer(player) {}
    bool IsPlayer() const override { return mPlayer; }
    bool mPlayer;
};

// Hits 100 apart in x are one place; a move of more than 1.5 in y or z is
// another; a hit on a car that is not the player's is not looked at.
TEST_F(GameTelemetry, ThePlayersWorldCollisionsAreOneEventAPlace)
{
    struct Race {
        Race() { GRaceStatus::Init(); }
        ~Race() { GRaceStatus::Shutdown(); }
    } race;
    GRaceStatus::fObj->mPlayMode = kPlayMode_Roaming;
    MovingPlayer player(UMath::Vector3{0.0f, 40.0f, 40.0f});
    PlayerCar car(true), other(false);
    Sim::Collision::Info hit;
    hit.force = 20000.0f;
    ZYLExtension::OnPlayerWorldCollision(hit, &car);  // sent
    player.mAt.x = 100.0f;
    ZYLExtension::OnPlayerWorldCollision(hit, &car);
    player.mAt.y += 1.5f;
    ZYLExtension::OnPlayerWorldCollision(hit, &car);
    player.mAt.z += 1.6f;
    ZYLExtension::OnPlayerWorldCollision(hit, &other);
    hit.force = 4000.0f;
    ZYLExtension::OnPlayerWorldCollision(hit, &car);  // sent: the other car's hit kept no place
    ZYLExtension::OnPlayerWorldCollision(hit, &car);
    const std::vector<LinkMessage> sent = Sent(5);
    ASSERT_EQ(sent.size(), 2u);
    const SentEvent first = ReadEvent(sent[0]), second = ReadEvent(sent[1]);
    EXPECT_EQ(first.category + "/" + first.name, "WORLD/Free Roam");
    EXPECT_EQ(first.time, 20000.0f);
    EXPECT_EQ(first.texts, (std::vector<std::string>{"COLLISION_MODERATE", "", "", "zyl_jw2"}));
    EXPECT_EQ(second.texts[0], "COLLISION_LOW");
    EXPECT_EQ(second.time, 4000.0f);
}

TEST_F(GameTelemetry, ACarLoadIsAFrontEndOrARaceAssetAndThePlayersCarIsDriven)
{
    ZYLExtension::OnCarLoad(true, "fe_car", true);
    ZYLExtension::OnCarLoad(false, "rival", false);
    const size_t states = Sent(3).size();
    ZYLExtension::OnCarLoad(false, "mine", true);
    EXPECT_EQ(Pairs(Sent(4)), (std::vector<std::string>{"CAR_LOAD_FE/fe_car", "CAR_LOAD_BE/rival", "CAR_LOAD_BE/mine",
                                                        "CAR_DRIVE/mine"}));
    const std::vector<std::string> changed = Pairs(Sent(3));
    ASSERT_EQ(changed.size(), states + 1) << "only the player's race car is a state";
    EXPECT_EQ(changed.back(), "Car/mine");
}

TEST_F(GameTelemetry, ResettingTheRaceStatesSendsFiveInOrder)
{
    const size_t before = Sent(3).size();
    ZYLExtension::ResetBEStates();
    const std::vector<std::string> changed = Pairs(Sent(3));
    ASSERT_EQ(changed.size(), before + 5);
    EXPECT_EQ(std::vector<std::string>(changed.end() - 5, changed.end()),
              (std::vector<std::string>{"MapRegion/NA", "TrackName/NA", "AutoPilot/False", "Pursuit/NA", "Car/NA"}));
}

// A default string is one event a label, until another label comes; the
// memory statistics carry their figures in the event's fields.
TEST_F(GameTelemetry, DefaultStringsAndMemoryStatisticsAsTheirEvents)
{
    ZYLExtension::LogDefaultString(7, "SEVEN");
    ZYLExtension::LogDefaultString(7, "SEVEN");
    ZYLExtension::LogDefaultString(8, "EIGHT");
    ZYLExtension::LogDefaultString(7, "SEVEN");
    ZYLExtension::LogMemoryStats("After boot", "MEM1", 1234, 24000, 0.25f);
    const std::vector<LinkMessage> sent = Sent(5);
    ASSERT_EQ(sent.size(), 4u);
    const SentEvent first = ReadEvent(sent[0]);
    EXPECT_EQ(first.category + "/" + first.name, "IncorrectString/DEFAULT STRING");
    EXPECT_EQ(first.intResult, 7);
    EXPECT_EQ(first.texts, (std::vector<std::string>{"INVALID", "Front-End", "SEVEN", ""}));
    EXPECT_EQ(ReadEvent(sent[1]).intResult, 8);
    EXPECT_EQ(ReadEvent(sent[2]).intResult, 7);
    const SentEvent memory = ReadEvent(sent[3]);
    EXPECT_EQ(memory.category + "/" + memory.name, "MemoryStats/After boot");
    EXPECT_EQ(memory.intResult, 1234);
    EXPECT_EQ(memory.floatResult, 0.25f);
    EXPECT_EQ(memory.time, 0.0f);
    EXPECT_EQ(memory.texts, (std::vector<std::string>{"MEM1", "24000", "", "zyl_jw2"}));
}

}  // namespace
