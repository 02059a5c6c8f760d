// A flow test's world: a recording root flow, no screens (a screen change
// completes when the test reports the screen gone), a front-end manager with
// its profiles, the front end's controller input, the memory card switched
// off (the memory-card flow then ends each operation at once) and the event
// queues that delete finished flows.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "events/EventSys.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/cFEng.h"
#include "frontend/flows/FEStateManager.h"
#include "main/Startup.h"
#include "support/EventQueues.h"
#include "support/ScopedFEProfiles.h"

// Ends a flow with an exit point, as its own screens would.
struct FlowFinisher : FEStateManager {
    static void Finish(FEStateManager* flow, int exitPoint)
    {
        const auto exit = static_cast<void (FEStateManager::*)(int, bool)>(&FlowFinisher::Exit);
        (flow->*exit)(exitPoint, false);
    }
};

struct RecordingRootFlow : FEStateManager {
    RecordingRootFlow() : FEStateManager(nullptr) {}
    void Start() override {}
    void HandleChildFlowDone(int exitPoint) override { done.push_back(exitPoint); }
    using FEStateManager::PushChildManager;
    std::vector<int> done;  // the exit points its children ended with
};

struct FlowTestBase : ::testing::Test {
    FlowTestBase()
    {
        EnsureEventQueues();
        EventSys::Flush(0);
        cFEng::mInstance = nullptr;
        cFEngJoyInput::mInstance = &joy;
        IsMemcardEnabled = 0;
    }
    ~FlowTestBase() override
    {
        EndChild();
        cFEng::mInstance = savedFEng;
        cFEngJoyInput::mInstance = savedJoy;
        IsMemcardEnabled = savedMemcard;
    }
    // Deletes the root's child flow and whatever it runs.
    void EndChild()
    {
        delete root.mChildManager;
        root.mChildManager = nullptr;
        EventSys::Flush(0);
    }
    // The screen the flow left has been destroyed.
    void Gone() { root.OnScreenDestructed(); }

    cFEng* savedFEng = cFEng::mInstance;
    cFEngJoyInput* savedJoy = cFEngJoyInput::mInstance;
    int savedMemcard = IsMemcardEnabled;
    ScopedFEProfiles fe;
    cFEngJoyInput joy;
    RecordingRootFlow root;
};
