// Tests of the sequencer runtime: transitions over time, the stimulus queue
// modes, looping state actions, pause and resume, resets, unloading and the
// instance limit.
#include "SequencerTestSupport.h"

using namespace SequencerTest;
using EventSequencer::IEngine;
using EventSequencer::System;

namespace {

// Runs engine instances through simulated time and compares the markers they fire with the
// expected timeline. A test registers its data, creates an instance, sends stimuli and moves time
// on with Update, which takes absolute times and not steps. Fired returns the markers since its
// last call, so a bare call to it drops what the set-up produced. Events at time 0 fire as soon as
// a transition starts, and later ones wait for an Update that reaches them.
class SequencerRuntimeTest : public Fixture {
protected:
    // "door", system "main": closed -open-> opened (1 s: "opening" at 0,
    // "halfway" at 0.5) and opened -close-> closed (1 s: "closing" at 0).
    void RegisterDoor()
    {
        EventSequenceWriter w;
        // The event list under the tag "stop" fires when the transition is broken off, while the
        // timed lists fire as their times are reached.
        const uint32_t tOpen = w.AddAction(H("tOpen"), 1.0f, {{H("stop"), Marker(w, "stopped")}},
                                           {{0.0f, Marker(w, "opening")}, {0.5f, Marker(w, "halfway")}});
        const uint32_t tClose = w.AddAction(H("tClose"), 1.0f, {}, {{0.0f, Marker(w, "closing")}});
        // A state answers just the stimuli listed with it: "closed" knows "open", and "opened"
        // knows "close".
        const uint32_t closed = w.AddState(0, 0, 0, {{H("open"), H("opened"), tOpen}});
        const uint32_t opened = w.AddState(0, 0, 0, {{H("close"), H("closed"), tClose}});
        const uint32_t main = w.AddSystem(H("closed"), H("closed"), {{H("closed"), closed}, {H("opened"), opened}});
        w.AddEngine("door", {{H("main"), main}});
        ASSERT_EQ(1, Register(w));
    }

    // An engine of one system whose only state plays its own action.
    void RegisterStateAction(const char* engine, float duration, unsigned int flags,
                             std::vector<std::pair<float, const char*>> times)
    {
        EventSequenceWriter w;
        std::vector<std::pair<float, uint32_t>> lists;
        for (const auto& t : times)
            lists.emplace_back(t.first, Marker(w, t.second));
        // The tests below pass flags 1 for an action that plays once and 3 for one that loops.
        const uint32_t action = w.AddAction(H("own"), duration, {}, lists);
        const uint32_t idle = w.AddState(0, action, flags, {});
        w.AddEngine(engine, {{H("main"), w.AddSystem(H("idle"), H("idle"), {{H("idle"), idle}})}});
        ASSERT_EQ(1, Register(w));
    }

    System* Main(IEngine* engine) { return engine->FindSystem(EventSys::Hash32(H("main"))); }
};

TEST_F(SequencerRuntimeTest, StimulusWithoutResponseIsRefusedAndChangesNothing)
{
    RegisterDoor();
    IEngine* door = Create("door");
    ASSERT_NE(nullptr, door);
    // The door is in "closed", which has no response to "close"; the queue mode doesn't help, as
    // no transition is running to wait for.
    EXPECT_FALSE(door->ProcessStimulus(EventSys::Hash32(H("close")), 0.0f, nullptr, EventSequencer::QUEUE_ALLOW));
    EXPECT_FALSE(Main(door)->IsInAction());
    EXPECT_EQ(H("closed"), Main(door)->GetCurrentState().Value);
    EXPECT_TRUE(Fired().empty());
}

TEST_F(SequencerRuntimeTest, TransitionFiresItsTimedEventsAndEntersTheEndStateAtItsDuration)
{
    RegisterDoor();
    for (float rate : {1.0f, 2.0f}) {
        // The sequencer's clock has to stand at 10 before the engine is created and driven from
        // that time.
        EventSequencer::Reset(10.0f);
        IEngine* door = Create("door", 10.0f, rate);
        System* main = Main(door);
        EXPECT_TRUE(door->ProcessStimulus(EventSys::Hash32(H("open")), 10.0f, nullptr, EventSequencer::QUEUE_ALLOW));
        // The event at time 0 fires inside ProcessStimulus, before any Update.
        EXPECT_EQ(std::vector<std::string>{"opening"}, Fired());
        const float end = 10.0f + 1.0f / rate;
        // The rate divides all times of the action: at rate 2 the event at 0.5 comes at 10.25 and
        // the end at 10.5.
        EventSequencer::Update(10.0f + 0.5f / rate);
        EXPECT_EQ(std::vector<std::string>{"halfway"}, Fired());
        EventSequencer::Update(end - 0.01f);
        EXPECT_TRUE(main->IsInTransition()) << rate;
        EventSequencer::Update(end);
        EXPECT_FALSE(main->IsInAction()) << rate;
        EXPECT_EQ(H("opened"), main->GetCurrentState().Value);
        // The state "opened" has no action of its own, so the system stops being active once the
        // transition is over.
        EXPECT_EQ(0u, EventSequencer::gNumActiveSystems);
    }
}

TEST_F(SequencerRuntimeTest, QueueModesDuringATransition)
{
    RegisterDoor();
    using namespace EventSequencer;
    // The stimuli are close, open, close, open, close. QUEUE_SHALLOW holds one; QUEUE_ALLOW holds
    // four and refuses the fifth; the other two modes accept none while a transition runs.
    struct Case {
        QueueMode mode;
        int accepted;  // of five alternating close/open stimuli
    } cases[] = {{QUEUE_SHALLOW, 1}, {QUEUE_ALLOW, 4}, {QUEUE_DISABLE, 0}, {QUEUE_FLUSH, 0}};
    for (const Case& c : cases) {
        IEngine* door = Create("door");
        ASSERT_TRUE(door->ProcessStimulus(EventSys::Hash32(H("open")), 0.0f, nullptr, QUEUE_ALLOW));
        int accepted = 0;
        // No Update runs in this loop, so nothing leaves the queue and the count shows its
        // capacity.
        for (int i = 0; i < 5; ++i)
            accepted += door->ProcessStimulus(EventSys::Hash32(H(i % 2 == 0 ? "close" : "open")), 0.0f, nullptr, c.mode);
        EXPECT_EQ(c.accepted, accepted) << c.mode;
        EXPECT_EQ(c.accepted > 0 ? H("close") : 0u, Main(door)->GetQueuedStimulus(0)) << c.mode;
        door->Stop(0.0f, true, nullptr);
    }
    Fired();

    // The queued stimulus is taken when the transition ends.
    IEngine* door = Create("door");
    door->ProcessStimulus(EventSys::Hash32(H("open")), 0.0f, nullptr, QUEUE_ALLOW);
    door->ProcessStimulus(EventSys::Hash32(H("close")), 0.0f, nullptr, QUEUE_SHALLOW);
    Fired();
    // One Update passes 0.5, ends the transition at 1 and starts the queued one, whose event at
    // time 0 fires within the same call.
    Update(1.0f);
    EXPECT_EQ((std::vector<std::string>{"halfway", "closing"}), Fired());
    EXPECT_TRUE(Main(door)->IsInTransition());
    EXPECT_EQ(0u, Main(door)->GetQueuedStimulus(0));
}

TEST_F(SequencerRuntimeTest, AbortStopsTheTransitionAndTakesTheStimulusAtOnce)
{
    RegisterDoor();
    IEngine* door = Create("door");
    door->ProcessStimulus(EventSys::Hash32(H("open")), 0.0f, nullptr, EventSequencer::QUEUE_ALLOW);
    Fired();
    // "close" has a response just in "opened", so the broken-off transition still has to put the
    // system into its end state before the stimulus is taken.
    EXPECT_TRUE(door->ProcessStimulus(EventSys::Hash32(H("close")), 0.0f, nullptr, EventSequencer::QUEUE_ABORT));
    // The open transition stops without its remaining timed events.
    EXPECT_EQ((std::vector<std::string>{"stopped", "closing"}), Fired());
    EXPECT_TRUE(Main(door)->IsInTransition());
    // The close transition began at 0, when the abort came, and so ends at 1.
    EventSequencer::Update(1.0f);
    EXPECT_EQ(H("closed"), Main(door)->GetCurrentState().Value);
}

TEST_F(SequencerRuntimeTest, LoopingStateActionFiresItsStartEventsOnceAndItsLaterEventsEachLoop)
{
    RegisterStateAction("spinner", 1.0f, 3, {{0.0f, "l0"}, {0.5f, "l5"}});
    Create("spinner");
    // Steps of 0.25 are exact in binary, so t reaches 0.5, 1.5 and 2.5 exactly. These are the
    // middle of three loops and give three "l5", while "l0" fires at the start and not again at 1
    // and 2.
    for (float t = 0.25f; t <= 2.5f; t += 0.25f)
        EventSequencer::Update(t);
    EXPECT_EQ((std::vector<std::string>{"l0", "l5", "l5", "l5"}), Fired());
}

TEST_F(SequencerRuntimeTest, PausedTimeDoesNotCountAndUpdatesWhilePausedChangeNothing)
{
    // The action lasts 100 seconds so that it can't end during the test.
    RegisterStateAction("slow", 100.0f, 1, {});
    IEngine* engine = Create("slow");
    System* main = Main(engine);
    EventSequencer::Update(4.5f);
    EXPECT_FLOAT_EQ(4.5f, main->GetActionTime());
    engine->Pause(5.0f, nullptr);
    EventSequencer::Update(6.0f);
    // The action time stays at the value of the last Update before the pause, 4.5, and not at the
    // pause time 5.
    EXPECT_FLOAT_EQ(4.5f, main->GetActionTime());
    engine->Resume(7.0f, nullptr);
    EventSequencer::Update(8.0f);
    // The pause from 5 to 7 is left out: 8 - 2 = 6.
    EXPECT_FLOAT_EQ(6.0f, main->GetActionTime());
}

TEST_F(SequencerRuntimeTest, EngineResetSendsCreateTwiceToEverySystem)
{
    EventSequenceWriter w;
    const uint32_t t = w.AddAction(H("tCreate"), 1.0f, {}, {{0.0f, Marker(w, "created")}});
    const uint32_t s = w.AddState(0, 0, 0, {{H("create"), H("s"), t}});
    w.AddEngine("ticker", {{H("main"), w.AddSystem(H("s"), H("s"), {{H("s"), s}})}});
    ASSERT_EQ(1, Register(w));
    IEngine* engine = Create("ticker");
    // Creating an engine sends it "create" too, so the transition starts without a stimulus from
    // the test.
    EXPECT_EQ(std::vector<std::string>{"created"}, Fired());
    // This ends the first one-second transition; otherwise the reset would meet a system still in
    // action.
    EventSequencer::Update(2.0f);
    engine->Reset(2.0f);
    // Once from the system's reset; the engine's second one waits behind it.
    EXPECT_EQ(std::vector<std::string>{"created"}, Fired());
    EXPECT_EQ(H("create"), Main(engine)->GetQueuedStimulus(0));
    // The transition begun at 2 ends at 3, and the waiting "create" starts the next one at once.
    EventSequencer::Update(3.0f);
    EXPECT_EQ(std::vector<std::string>{"created"}, Fired());
}

TEST_F(SequencerRuntimeTest, UnregisteringTheDataUnloadsItsInstances)
{
    RegisterDoor();
    IEngine* door = Create("door");
    door->ProcessStimulus(EventSys::Hash32(H("open")), 0.0f, nullptr, EventSequencer::QUEUE_ALLOW);
    // The door is in the middle of a transition here, so unloading also has to take its system off
    // the active ones.
    EXPECT_EQ(1, EventSequencer::UnregisterEngines(mImages.back()->data()));
    mImages.pop_back();
    // The instance outlives its data: it can still be called, but it has no name and refuses
    // stimuli instead of reading the freed image.
    EXPECT_FALSE(door->IsLoaded());
    EXPECT_EQ(0u, EventSequencer::gNumActiveSystems);
    EXPECT_EQ(nullptr, door->Name());
    EXPECT_FALSE(door->ProcessStimulus(EventSys::Hash32(H("open")), 0.0f, nullptr, EventSequencer::QUEUE_ALLOW));
    EXPECT_EQ(nullptr, EventSequencer::Create(nullptr, EventSys::Hash32(H("door")), 0.0f, 1.0f));
}

TEST_F(SequencerRuntimeTest, InstancesAreLimitedAndHandlesOnlyGrow)
{
    RegisterStateAction("dot", -1.0f, 1, {});
    // mHandle is the last handle given out, so the next instance gets the value after it.
    const unsigned int first = EventSequencer::gInstanceMap->mHandle + 1;
    // 476 is the sequencer limit the test set-up starts the package with.
    for (int i = 0; i < 476; ++i)
        ASSERT_NE(nullptr, Create("dot")) << i;
    EXPECT_EQ(nullptr, Create("dot"));
    EXPECT_EQ(first, mEngines.front()->GetHandle());
    EXPECT_EQ(mEngines[10], EventSequencer::Find(first + 10));
    mEngines.front()->Release();
    // The released engine must also leave the fixture's list, which would otherwise keep a pointer
    // to it.
    mEngines.erase(mEngines.begin());
    EXPECT_EQ(nullptr, EventSequencer::Find(first));
    IEngine* again = Create("dot");
    ASSERT_NE(nullptr, again);
    // The 476 instances took first to first + 475. The refused creation used up no handle, and the
    // released one isn't given out again.
    EXPECT_EQ(first + 476, again->GetHandle());
}

}  // namespace
