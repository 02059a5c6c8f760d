// The driving-situation monitors of synthesised engine sounds: a trigger's
// sustain and auto-trigger level, its release, and the state machine.
#include <gtest/gtest.h>

#include "sound/sfxctl/SFXCTL_Physics.h"
#include "sound/sfxctl/SndAIStateManager.h"
#include "support/ThrowingAsserts.h"
#include "tests/sound/ControllerFixture.h"

namespace {

// The acceleration monitor's tuning: threshold 0, auto-trigger 1, sustain 0.4 s, length 0.5 s.
void AccelLike(SndAITrigger& t)
{
    SndAIStateManager manager;
    manager.Initialize(nullptr);
    t.m_fThreshold = manager.AccelMonitor.m_fThreshold;
    t.m_fAutoTrigger = manager.AccelMonitor.m_fAutoTrigger;
    t.t_fSustain = manager.AccelMonitor.t_fSustain;
    t.t_TriggerLength = manager.AccelMonitor.t_TriggerLength;
    t.fSign = manager.AccelMonitor.fSign;
    t.Initialize(3);
}

TEST(SndAITrigger, ItTriggersOnlyAfterItsSustainAboveTheThresholdButAtOnceAboveTheAutoLevel)
{
    SndAITrigger t;
    AccelLike(t);
    ASSERT_FLOAT_EQ(t.t_fSustain, 0.4f);
    for (int i = 0; i < 3; ++i) t.Update(0.5f, 0.125f);
    EXPECT_FALSE(t.bTrigger) << "0.375 s above the threshold";
    t.Update(0.5f, 0.125f);
    EXPECT_TRUE(t.bTrigger) << "0.5 s";
    // Below the threshold for more than the trigger length releases it.
    for (int i = 0; i < 4; ++i) t.Update(-3.0f, 0.125f);
    EXPECT_TRUE(t.bTrigger);
    t.Update(-3.0f, 0.125f);
    EXPECT_FALSE(t.bTrigger);

    SndAITrigger fast;
    AccelLike(fast);
    fast.Update(4.0f, 0.01f);
    EXPECT_TRUE(fast.bTrigger) << "an average of 4/1 sample is past the auto-trigger level";

    // The right-hand steering monitor works with its comparisons flipped.
    SndAIStateManager manager;
    manager.Initialize(nullptr);
    EXPECT_FLOAT_EQ(manager.SteeringMonitorRight.m_fThreshold, -1.0f);
    EXPECT_FLOAT_EQ(manager.SteeringMonitorRight.fSign, -1.0f);
    manager.SteeringMonitorRight.Update(-40.0f, 0.01f);
    EXPECT_TRUE(manager.SteeringMonitorRight.bTrigger);
}

struct SndAIStateManagerTest : carsound::ControllerFixture {
    void SetUp() override
    {
        Wire(mPhysics, Sound::CONTEXT_AIRACER);
        mManager.Initialize(&mPhysics);
    }
    SFXCTL_Physics mPhysics;
    SndAIStateManager mManager;
};

TEST_F(SndAIStateManagerTest, ACarStartsAcceleratingAndASwitchToItsOwnStateStops)
{
    SndBase::m_fRunningTime = 0.0f;
    mManager.Update(0.03f);
    EXPECT_EQ(mManager.CurState, SND_AI_STATE_ACCEL);
    EXPECT_TRUE(mManager.bTransition);
    // At rest: idle, but only once the acceleration state has run for its second.
    SndBase::m_fRunningTime = 0.5f;
    mManager.Update(0.03f);
    EXPECT_EQ(mManager.CurState, SND_AI_STATE_ACCEL);
    EXPECT_FALSE(mManager.bTransition);
    SndBase::m_fRunningTime = 1.1f;
    mManager.Update(0.03f);
    EXPECT_EQ(mManager.CurState, SND_AI_STATE_IDLE);
    EXPECT_EQ(mManager.PrevState, SND_AI_STATE_ACCEL);

    ThrowingAsserts asserts;
    try {
        mManager.SwitchState(SND_AI_STATE_IDLE);
        ADD_FAILURE() << "no assertion";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("NewState != CurState"), std::string::npos) << e.what();
    }
    SndBase::m_fRunningTime = 0.0f;
}

}  // namespace
