// Tests of the sequencer events: stimuli with their queue modes and the
// "this" system, tag firing now or when performed, and resets.
#include "SequencerTestSupport.h"

#include <new>
#include "events/generated/EventClasses.h"
#include "gameplay/GRuntimeInstance.h"
#include "tests/sim/InterfaceStubs.h"

using namespace SequencerTest;
using EventSys::Hash32;

namespace {

class SequencerEventsTest : public Fixture {
protected:
    // "lamp": systems "a" and "b", each off -on-> lit (1 s, tag "ping" fires
    // "pinged") and lit -off-> off.
    void SetUp() override
    {
        Fixture::SetUp();
        EventSequenceWriter w;
        const uint32_t on = w.AddAction(H("on"), 1.0f, {{H("ping"), Marker(w, "pinged")}}, {});
        const uint32_t off = w.AddAction(H("off"), 1.0f, {}, {});
        const uint32_t offState = w.AddState(0, 0, 0, {{H("on"), H("lit"), on}});
        const uint32_t litState = w.AddState(0, 0, 0, {{H("off"), H("off"), off}});
        std::vector<std::pair<uint32_t, uint32_t>> systems;
        for (const char* name : {"a", "b"})
            systems.emplace_back(H(name), w.AddSystem(H("off"), H("off"), {{H("off"), offState}, {H("lit"), litState}}));
        w.AddEngine("lamp", systems);
        ASSERT_EQ(1, Register(w));
        mLamp = Create("lamp");
    }

    EventSequencer::System* Sys(const char* name) { return mLamp->FindSystem(Hash32(H(name))); }

    template <class E, class... Args>
    void Post(Args... args)
    {
        new (EventSys::Event::Allocate(sizeof(E), 0)) E(args...);
    }
    void Stimulus(const char* system, const char* stimulus, uint32_t mode, const char* firing = "a")
    {
        Post<EProcessStimulus>(Hash32(system ? H(system) : 0), Hash32(H(stimulus)), Hash32(mode), mLamp->GetHandle(),
                               Hash32(H(firing)));
        EventSys::Flush(0);
    }

    EventSequencer::IEngine* mLamp = nullptr;
};

TEST_F(SequencerEventsTest, ProcessStimulusReachesOneSystemOrAllWithItsQueueMode)
{
    Stimulus("a", "on", 0);
    EXPECT_TRUE(Sys("a")->IsInTransition());
    EXPECT_FALSE(Sys("b")->IsInAction());
    // Mode 0 is QUEUE_ALLOW: a second stimulus queues behind the transition.
    Stimulus("a", "off", 0);
    EXPECT_EQ(H("off"), Sys("a")->GetQueuedStimulus(0));
    // "this" is the firing system; QUEUE_DISABLE refuses during a transition.
    Stimulus("this", "on", 0, "b");
    EXPECT_TRUE(Sys("b")->IsInTransition());
    Stimulus("this", "off", H("QUEUE_DISABLE"), "b");
    EXPECT_EQ(0u, Sys("b")->GetQueuedStimulus(0));
    // QUEUE_FLUSH empties the queue and queues nothing.
    Stimulus("a", "on", H("QUEUE_FLUSH"));
    EXPECT_EQ(0u, Sys("a")->GetQueuedStimulus(0));
    // No name: every system.
    EventSequencer::Update(1.0f);
    Stimulus(nullptr, "off", H("QUEUE_ABORT"));
    EXPECT_TRUE(Sys("a")->IsInTransition());
    EXPECT_TRUE(Sys("b")->IsInTransition());
    // A handle of no instance does nothing.
    Post<EProcessStimulus>(Hash32(H("a")), Hash32(H("on")), Hash32(), 0u, Hash32());
    EXPECT_EQ(1, EventSys::Flush(0));
}

TEST_F(SequencerEventsTest, FireEventTagActsInItsConstructorOrWhenPerformed)
{
    Stimulus(nullptr, "on", 0);
    EventSys::DynamicData data;
    data.fEventSeqEngine = mLamp->GetHandle();
    data.fEventSeqSystem = Hash32(H("a"));
    Post<EFireEventTag>(Hash32(H("ping")), 0L, 0L, mLamp->GetHandle(), Hash32(H("a")), data);
    EXPECT_EQ(std::vector<std::string>{"pinged"}, Fired());

    // Delayed: nothing until the queue runs it; then on "a", or on both.
    for (long all : {0L, 1L}) {
        Post<EFireEventTag>(Hash32(H("ping")), 1L, all, mLamp->GetHandle(), Hash32(H("a")), data);
        EXPECT_TRUE(Fired(false).empty());
        EXPECT_EQ(1, EventSys::Pop(0));
        EXPECT_EQ(std::vector<std::string>(all ? 2 : 1, "pinged"), Fired());
    }
    // Other delay values never fire.
    Post<EFireEventTag>(Hash32(H("ping")), 2L, 1L, mLamp->GetHandle(), Hash32(), data);
    EventSys::Pop(0);
    EXPECT_TRUE(Fired().empty());
}

TEST_F(SequencerEventsTest, ResetsOfTheInstanceAndOfOneSystem)
{
    Stimulus(nullptr, "on", 0);
    Post<EResetSystem>(Hash32(H("this")), mLamp->GetHandle(), Hash32(H("b")));
    EventSys::Flush(0);
    EXPECT_TRUE(Sys("a")->IsInTransition());
    EXPECT_FALSE(Sys("b")->IsInAction());
    EXPECT_EQ(H("off"), Sys("b")->GetCurrentState().Value);
    Post<EResetSequencer>(mLamp->GetHandle());
    EventSys::Flush(0);
    EXPECT_FALSE(mLamp->AnySystemInAction());
}

}  // namespace

namespace {

TEST_F(SequencerEventsTest, ATagThatFiresItselfIsCutOff)
{
    EventSequenceWriter w;
    mMarkerNames.push_back("echoed");
    const uint32_t list = w.AddEventList(
        H("echo"), {{EProcessStimulus::kEventID, {H("nobody"), H("echoed"), 0}}, {EFireEventTag::kEventID, {H("ping"), 0, 0}}});
    const uint32_t action = w.AddAction(H("hum"), -1.0f, {{H("ping"), list}}, {});
    const uint32_t state = w.AddState(0, action, 1, {});
    w.AddEngine("echo", {{H("main"), w.AddSystem(H("s"), H("s"), {{H("s"), state}})}});
    ASSERT_EQ(1, Register(w));
    EventSequencer::IEngine* echo = Create("echo");
    EXPECT_TRUE(echo->FireEventTag(Hash32(H("ping")), nullptr));
    EXPECT_EQ(std::vector<std::string>(16, "echoed"), Fired());
}

}  // namespace

namespace {

// A car in the world, driven by the given class.
struct Car : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle {
    explicit Car(DriverClass driver) : UCOM::Object(2), Stubs::StubSimable(this), Stubs::StubVehicle(this), mDriver(driver) {}
    DriverClass GetDriverClass() const override { return mDriver; }
    DriverClass mDriver;
};

}  // namespace

// A car touching a gameplay trigger notifies it as the event is made, unless
// a cinematic drives it.
TEST_F(SequencerEventsTest, ATriggerIsNotifiedUnlessACinematicDrivesTheCar)
{
    for (DriverClass driver : {DRIVER_HUMAN, DRIVER_NIS}) {
        SCOPED_TRACE(driver);
        GTrigger trigger(0x7123u);
        Car car(driver);
        new (EventSys::Event::Allocate(sizeof(EGTriggerInternal), 0))
            EGTriggerInternal(static_cast<ISimable&>(car).GetInstanceHandle(), GTrigger::kStimulusEnter, 0x7123u);
        EventSys::ClearQueues(-1);
        EXPECT_EQ(trigger.IsInside(&car), driver != DRIVER_NIS);
    }
}
