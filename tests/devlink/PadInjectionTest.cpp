// The tool's four injected controllers: their description, and presses
// turned into actions in the game's queues, released in the next frame.
#include <gtest/gtest.h>

#include <vector>

#include "GameLinkSupport.h"
#include "devlink/ZYLMoskPad.h"
#include "menus/hud/FEngHud.h"
#include "frontend/FrontendServices.h"
#include "main/MainServicesRegistration.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/InputMapping.h"
#include "support/ScopedFEng.h"

namespace {

using namespace Mosk;

// Sends button presses as the tool would, runs input frames and reads what reaches the game's
// action queues. A press goes from the fake server through the link into the button state of one
// controller; the next frame turns it into an action, and the frame after that adds the release
// for actions that have one. Time comes from a variable that Frame moves on, so a press ends by
// frames and not by real time. Reading a queue also empties it for the next step.
struct Delivered {
    int id;
    float value;
    bool operator==(const Delivered&) const = default;
};

std::vector<Delivered> Drain(ActionQueue& queue)
{
    std::vector<Delivered> out;
    while (ActionData* a = queue.GetAction()) {
        // Copied out before PopAction removes the entry.
        out.push_back({a->id, a->data});
        queue.PopAction();
    }
    return out;
}

// Outside the fixture because the clock hook is a plain function pointer and cannot carry an
// object with it.
unsigned int sNow = 0;
unsigned int Now() { return sNow; }

class PadInjection : public GameLink {
protected:
    void SetUp() override
    {
        RegisterMainServices();
        GameLink::SetUp();
        sNow = 5000;
        Mosk::Util::sHostClock = Now;
        Mosk::Util::GetSessionTime();
        MoskInterface::sDirectPadMode = 0;  // started without SkipFE
        ZYLMoskPad::Instance().ReleaseAllButtons(MOSK_FORCED);
        // A non-null pointer is enough to mark a slot as ready. The int behind it is no
        // FeHudReady, so it must not be read through these pointers.
        for (FeHudReady*& ready : FEngHud::pReady) ready = reinterpret_cast<FeHudReady*>(&mReadyStandIn);
    }
    void TearDown() override
    {
        for (FeHudReady*& ready : FEngHud::pReady) ready = nullptr;
        Mosk::Util::sHostClock = nullptr;
        MoskInterface::sDirectPadMode = -1;
        GameLink::TearDown();
    }
    // A press from the tool held for 50 ms.
    void Press(int controller, int button, float value)
    {
        std::vector<unsigned char> p = {static_cast<unsigned char>(controller), static_cast<unsigned char>(button)};
        FakeLinkServer::Word(p, 50);
        FakeLinkServer::Word(p, 1);
        p.push_back(Gamepad::kFloat);
        unsigned int bits;
        // Copies the bit pattern without converting the number, so 1.0f is sent as 0x3F800000.
        std::memcpy(&bits, &value, 4);
        FakeLinkServer::Word(p, bits);
        server.Send(FakeLinkServer::Message(owner->mGamePadPlugin.mConsolePluginId, 0, p));
        GamePadButton& target = owner->mDeviceButtons[controller][button];
        // The message comes from the server's thread, so a frame run too early would miss it. A
        // failure here leaves this helper but not the calling test.
        ASSERT_TRUE(PumpUntil(owner->mCore, [&] { return target.mButtonValues[0].mButtonWasSet; }));
    }
    // A frame of input; the next one comes after the held presses ended.
    void Frame()
    {
        MoskInterface::UpdateGamePadInternal();
        // Longer than the 50 ms hold: a press taken at 5000 ends at 5050, and the next frame runs
        // at 5100.
        sNow += 100;
    }

    int mReadyStandIn = 0;
};

TEST_F(PadInjection, FourControllersAreDescribed)
{
    const std::vector<LinkMessage> devices = Sent(&owner->mGamePadPlugin, 0);
    ASSERT_EQ(devices.size(), 4u);
    for (int c = 0; c < 4; ++c) {
        // The reads have to follow the order of the payload, as they move through it one after
        // another.
        Fields f{devices[c].payload};
        EXPECT_EQ(f.Byte(), c);
        EXPECT_EQ(f.Text(), "Controller " + std::to_string(c));
        EXPECT_EQ(f.Word(), 26u);
        EXPECT_EQ(f.Byte(), 0);
        EXPECT_EQ(f.Text(), "Start");
    }
}

TEST_F(PadInjection, AButtonInARaceDrivesAndIsReleasedNextFrame)
{
    // Controller 0 feeds the queues at 4 and controller 1 those at 5, so `other` must stay empty.
    ActionQueue player(4, 0, "InputPlayer", false), hud(4, 0, "FEngHud", false), other(5, 0, "InputPlayer", false);
    Press(0, MOSK_BUTTON1, 1.0f);
    Frame();
    EXPECT_EQ(Drain(player), (std::vector<Delivered>{{GAMEACTION_GAS, 1.0f}}));
    Frame();
    EXPECT_EQ(Drain(player), (std::vector<Delivered>{{GAMEACTION_GAS, 0.0f}}));
    EXPECT_TRUE(Drain(other).empty()) << "controller 1 did not see controller 0's press";

    // An empty ready slot turns the button into skipping the cinematic.
    FEngHud::pReady[2] = nullptr;
    Press(0, MOSK_BUTTON1, 1.0f);
    Frame();
    EXPECT_EQ(Drain(hud), (std::vector<Delivered>{{HUDACTION_SKIPNIS, 1.0f}}));
    EXPECT_TRUE(Drain(player).empty());
    Frame();
    // Discards what the release frame left behind, so the gear check starts from an empty queue.
    // The ready slot stays null until the test ends.
    Drain(player);

    // A gear change has no release; "Plug In" does nothing in a race.
    Press(0, MOSK_R2, 1.0f);
    Frame();
    // Both frames run before the queue is read, so a release would show up as a second entry.
    Frame();
    EXPECT_EQ(Drain(player), (std::vector<Delivered>{{GAMEACTION_SHIFTUP, 1.0f}}));
    Press(0, MOSK_PLUG_CONTROLLER, 1.0f);
    Frame();
    Frame();
    EXPECT_TRUE(Drain(player).empty());
    EXPECT_TRUE(Drain(hud).empty());
}

TEST_F(PadInjection, DirectModePressesAtTheControllersPortAndReleasesFourOn)
{
    MoskInterface::sDirectPadMode = 1;  // started with SkipFE
    ActionQueue direct(1, 0, "InputPlayer", false), shifted(5, 0, "InputPlayer", false);
    Press(1, MOSK_BUTTON3, 1.0f);
    Frame();
    // Controller 1 presses at 1, its own number, but the release arrives at 1 + 4 = 5.
    EXPECT_EQ(Drain(direct), (std::vector<Delivered>{{GAMEACTION_BRAKE, 1.0f}}));
    Frame();
    EXPECT_EQ(Drain(shifted), (std::vector<Delivered>{{GAMEACTION_BRAKE, 0.0f}}));
}

TEST_F(PadInjection, PlugInInTheFrontEndReachesTheFrontEndQueue)
{
    ScopedFEng feng{"Main.fng"};
    feng->QueuePackagePush("Main.fng", 0);
    feng.Frame();
    // Asserted first, so that an action missing below cannot come from a screen that was not up.
    ASSERT_NE(feng->FindPackageWithControl(), nullptr);
    ActionQueue frontEnd(4, 0, "FEng", false);
    frontEnd.Enable(true);
    frontEnd.IO_SetConnected(true);
    frontEnd.mMappings = new InputMapping(nullptr, nullptr);  // the queue owns it
    Press(0, MOSK_PLUG_CONTROLLER, 1.0f);
    Frame();
    EXPECT_EQ(Drain(frontEnd), (std::vector<Delivered>{{ACTION_PLUGGED, 1.0f}}));
}

}  // namespace
