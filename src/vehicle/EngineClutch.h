// The clutch between engine and gearbox: engaged, engaging over a set time,
// or disengaged; a pressed clutch pedal sets the state directly.
#pragma once

class Clutch {
public:
    enum State {
        ENGAGED = 0,
        ENGAGING = 1,
        DISENGAGED = 2,
    };

    Clutch() : mState(ENGAGED), mTime(0.0f), mEngageTime(0.0f) {}

    // Starts closing a disengaged clutch over t seconds (at once for t <= 0).
    void Engage(float t);
    void Disengage()
    {
        if (mState == ENGAGED) mState = DISENGAGED;
    }
    void Reset()
    {
        mState = ENGAGED;
        mTime = 0.0f;
    }
    // The share of torque the clutch passes this step.
    float Update(float pedal, float dt);
    State GetState() const { return mState; }

private:
    State mState;
    float mTime;        // seconds left of the engagement
    float mEngageTime;  // length of the engagement
};
