// The game's remote procedures called by the fake tool: the catalogue, and
// answers and effects in the game's states.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GameLinkSupport.h"
#include "ai/AICopManager.h"
#include "database/UserProfile.h"
#include "devlink/ZYLExtension.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlowManager.h"
#include "main/MainServicesRegistration.h"
#include "support/TestSound.h"
#include "support/CopsOnDuty.h"

namespace {

using namespace Mosk;
using Integration::ZylRpcImplementation;

// One typed argument list: Int32 count, then tagged elements.
struct Args {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(4, 0);
    void Count() { bytes[0]++; }
    Args& Int(int v)
    {
        bytes.push_back(7), FakeLinkServer::Word(bytes, static_cast<unsigned int>(v)), Count();
        return *this;
    }
    Args& Bool(bool v)
    {
        bytes.push_back(1), bytes.push_back(v ? 1 : 0), Count();
        return *this;
    }
};

struct Procedure {
    unsigned int handle;
    unsigned int writer;  // 0 for a synchronous one
};

class GameProcedures : public GameLink {
protected:
    void SetUp() override
    {
        RegisterMainServices();
        GameLink::SetUp();
        rpc = &owner->mRpcPlugin;
        for (int command : {0, 1})
            for (const LinkMessage& m : Sent(rpc, command)) {
                Fields f{m.payload};
                Procedure p{f.Word(), command == 1 ? f.Word() : 0};
                f.Text();
                catalogue.emplace_back(f.Text(), p);
            }
        std::sort(catalogue.begin(), catalogue.end(),
                  [](const auto& a, const auto& b) { return a.second.handle < b.second.handle; });
    }
    const Procedure& Find(const std::string& name)
    {
        for (const auto& entry : catalogue)
            if (entry.first == name) return entry.second;
        static const Procedure none{0, 0};
        ADD_FAILURE() << name << " is not registered";
        return none;
    }
    // Calls a procedure and returns the reply's payload after the element count and the call id
    // (empty when none came).
    std::vector<unsigned char> Call(const std::string& name, const Args& args = Args())
    {
        const Procedure& p = Find(name);
        const int command = p.writer != 0 ? 1 : 0;
        const unsigned int callId = ++mCalls;
        std::vector<unsigned char> payload;
        FakeLinkServer::Word(payload, p.handle);
        FakeLinkServer::Word(payload, callId);
        if (command == 1) FakeLinkServer::Word(payload, p.writer);
        payload.insert(payload.end(), args.bytes.begin(), args.bytes.end());
        server.Send(FakeLinkServer::Message(rpc->mConsolePluginId, command, payload));
        const int replyCommand = command == 1 ? 3 : 2;
        auto answered = [&] {
            for (const LinkMessage& m : server.ReceivedFor(rpc->mServerPluginId, replyCommand))
                if (m.payload.size() >= 9 && m.payload[5] == (callId & 0xFF)) return true;
            return false;
        };
        PumpUntil(owner->mCore, [&] {
            owner->mCore.NotifyFlush();
            return answered();
        });
        for (const LinkMessage& m : server.ReceivedFor(rpc->mServerPluginId, replyCommand))
            if (m.payload.size() >= 9 && m.payload[5] == (callId & 0xFF))
                return std::vector<unsigned char>(m.payload.begin() + 9, m.payload.end());
        return {};
    }

    RPCPlugin* rpc = nullptr;
    std::vector<std::pair<std::string, Procedure>> catalogue;
    unsigned int mCalls = 0;
};

const std::vector<unsigned char> kTrue = {1, 1}, kFalse = {1, 0};

TEST_F(GameProcedures, TheCatalogueIsRegisteredInOrder)
{
    std::vector<std::string> names;
    for (const auto& entry : catalogue) names.push_back(entry.first);
    ASSERT_EQ(names.size(), 35u);
    EXPECT_EQ(names.front(), "GetCarName");
    EXPECT_EQ(names[11], "SetCursorPosition");
    EXPECT_EQ(names[12], "FinishRaceInPlace");
    EXPECT_EQ(names[33], "TeleportToTrack");
    EXPECT_EQ(names.back(), "CollectMemoryStats");
    EXPECT_TRUE(rpc->mRegistrationComplete);
}

TEST_F(GameProcedures, AwardCashRaisesSmallAmountsAndNeedsItsArgument)
{
    FEManager* savedManager = FEManager::mInstance;
    FEManager manager;
    FEManager::mInstance = &manager;
    manager.InitUserProfiles();
    UserProfile* profile = manager.GetUserProfile(0);
    ASSERT_NE(profile, nullptr);
    struct Case {
        const char* what;
        bool given;
        int cash;
        int added;
    };
    for (const Case& c : {Case{"500", true, 500, 10000}, Case{"25000", true, 25000, 25000}, Case{"none", false, 0, 0}}) {
        SCOPED_TRACE(c.what);
        const int before = static_cast<int>(profile->mCareerSettings.CurrentCash);
        Args args;
        if (c.given) args.Int(c.cash);
        EXPECT_EQ(Call("AwardCash", args), c.given ? kTrue : kFalse);
        EXPECT_EQ(static_cast<int>(profile->mCareerSettings.CurrentCash) - before, c.added);
    }
    FEManager::mInstance = savedManager;
}

TEST_F(GameProcedures, AnswersOutsideARace)
{
    ASSERT_FALSE(GRaceStatus::Exists());
    const std::vector<unsigned char> noRace = {7, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Call("GetRaceType"), noRace);
    std::vector<unsigned char> build = {3};
    FakeLinkServer::Text(build, "12345");
    EXPECT_EQ(Call("GetBuildName"), build);
    const GameFlowState saved = TheGameFlowManager.GetState();
    TheGameFlowManager.SetState(GAMEFLOW_STATE_IN_FRONTEND);
    std::vector<unsigned char> empty = {3};
    FakeLinkServer::Text(empty, "");
    EXPECT_EQ(Call("GetCameraPos"), empty);
    ForcePursuitStart = false;
    EXPECT_EQ(Call("EnablePursuit", Args().Bool(true)), kFalse) << "outside a race";
    EXPECT_TRUE(ForcePursuitStart) << "the AI's switch is set even so";
    TheGameFlowManager.SetState(saved);
}

TEST_F(GameProcedures, EnablePursuitInARaceLetsThePoliceIn)
{
    CopsOnDuty cops;
    const GameFlowState saved = TheGameFlowManager.GetState();
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    ICopMgr::mDisableCops = 1;
    EXPECT_EQ(Call("EnablePursuit", Args().Bool(true)), kTrue);
    EXPECT_EQ(ICopMgr::mDisableCops, 0);
    EXPECT_TRUE(ForcePursuitStart);
    EXPECT_EQ(Call("EnablePursuit", Args().Bool(false)), kTrue);
    EXPECT_EQ(ICopMgr::mDisableCops, 1);
    EXPECT_FALSE(ForcePursuitStart);
    EXPECT_EQ(Call("EnablePursuit"), kTrue) << "a missing argument keeps the switch";
    EXPECT_FALSE(ForcePursuitStart);
    TheGameFlowManager.SetState(saved);
    ICopMgr::mDisableCops = 0;
}

TEST_F(GameProcedures, SimulateControllerWithoutAFrontEndQueueSetsTheSwitchOnly)
{
    owner->mMoskDisableControllerUnplug = true;
    EXPECT_EQ(Call("SimulateController", Args().Bool(false).Int(3)), kFalse);
    EXPECT_FALSE(owner->mMoskDisableControllerUnplug);
    EXPECT_EQ(Call("SimulateController", Args().Bool(true).Int(3)), kFalse);
    EXPECT_TRUE(owner->mMoskDisableControllerUnplug);
}

TEST_F(GameProcedures, MemoryStatsLogSixEventsInOrder)
{
    std::vector<unsigned char> six = {7, 6, 0, 0, 0};
    Args when;
    when.bytes.push_back(3);
    FakeLinkServer::Text(when.bytes, "boot");
    when.Count();
    EXPECT_EQ(Call("CollectMemoryStats", when), six);
    std::vector<std::string> categories;
    for (const LinkMessage& m : Sent(&owner->mTelemetryPlugin, 5)) {
        Fields f{m.payload};
        f.Byte();
        EXPECT_EQ(f.Text(), "MemoryStats");
        EXPECT_EQ(f.Text(), "boot");
        f.Word(), f.Word(), f.Word(), f.Word();
        categories.push_back(f.Text());
    }
    EXPECT_EQ(categories,
              (std::vector<std::string>{"AttribHeap", "AudioHeap", "RenderHeap", "MainHeap", "MainHeap2", "SmallBloc"}));
}

TEST(GameReboot, TheSoundDriverIsRestoredBeforeARestartWhenThereIsOne)
{
    {
        TestSound sound;
        ZYLExtension::GetReadyToReboot();
    }
    ZubSound* saved = g_pZubSound;
    g_pZubSound = nullptr;
    ZYLExtension::GetReadyToReboot();  // no sound system: nothing to restore
    g_pZubSound = saved;
}

}  // namespace
