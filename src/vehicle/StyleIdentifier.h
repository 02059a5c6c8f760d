// The style scoring of a player's car: every 0.1 s it checks the drifting,
// air, drafting and boosting styles and pays their points to the player's
// in-the-zone record. Hits pause the scoring for 1.5 s, and in time attack a
// hit prop of the race's selection sets costs a time penalty.
#pragma once

#include "physics/VehicleBehavior.h"
#include "sim/SimCollision.h"

class ISimable;

namespace Style {
class StyleBase;
class VehicleMonitor;
}  // namespace Style

class StyleIdentifier : public VehicleBehavior, public Sim::Collision::IListener {
public:
    static constexpr float kUpdateTime = 0.1f;        // seconds between style updates
    static constexpr float kCollisionPause = 1.5f;    // seconds without scoring after a hit
    static constexpr unsigned int kPenaltyText = 0xc42fcc8e;  // the localised time-penalty text
    static constexpr int kTextSize = 64;
    static constexpr unsigned int kNumStyles = 4;
    static constexpr unsigned int kMaxMonitors = 8;

    explicit StyleIdentifier(const BehaviorParams& bp);
    ~StyleIdentifier() override;
    static Behavior* Construct(const BehaviorParams& bp);

    void Reset() override { Cleanup(); }
    void OnTaskSimulate(float dT) override;
    void OnBehaviorChange(const UCrc32&) override {}
    void OnCollision(const Sim::Collision::Info& info) override;

    bool Initialise();
    void Cleanup();
    void TimeAttackCollideWithSmackable(ISimable* other);

    float GetDisabledTimer() const { return mDisabledTimer; }
    float GetTimeAttackDisabledTimer() const { return mTimeAttackDisabledTimer; }
    bool IsInitialised() const { return mInitialised; }

private:
    float mDisabledTimer;
    float mUpdateTimer;
    float mTimeAttackDisabledTimer;
    Style::StyleBase* mStyle[kNumStyles];
    unsigned int mNumStyles;
    Style::VehicleMonitor* mMonitor[kMaxMonitors];
    unsigned int mNumMonitors;
    int mPlayer;
    bool mInitialised;
};
