// The chase camera's reaction behaviours: small timer-driven state machines
// that bend the chase camera's eye, look point, up vector and field of view
// (all in the car frame) to what the car is doing. The chase camera owns them
// and runs them in registration order each frame.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/Timer.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "core/umath/UMathTypes.h"
#include "world/WRoadNav.h"

class CameraAnchor;

// What every behaviour is handed each frame. The pointers to the camera
// values are changed in place.
struct DCInputs {
    float dt;
    bool outside;                       // always true; read by none
    unsigned short lookAngle;           // 0 = straight ahead
    const Attrib::Gen::camera* camera;  // the chase camera's tuning
    const CameraAnchor* anchor;
    const bVector3* accel;              // mean acceleration mapped to -1..1, x forward
    unsigned short* fov;
    bVector3* up;
    bVector3* eye;
    bVector3* look;
    float* extraDuration;               // seconds added to the ease times
};

class DCBehavior : public bTNode<DCBehavior> {
public:
    DCBehavior();
    virtual ~DCBehavior();
    DCBehavior(const DCBehavior&) = delete;
    DCBehavior& operator=(const DCBehavior&) = delete;

    virtual void Reset() = 0;
    void Update(float dt, bool outside, unsigned short lookAngle, const Attrib::Gen::camera* camera,
                const CameraAnchor* anchor, const bVector3* accel, unsigned short* fov, bVector3* up,
                bVector3* eye, bVector3* look, float* extraDuration);
    virtual void Update(const DCInputs& in) = 0;

    // The tuning instances every chase camera shares; they hold their
    // collections while any behaviour exists.
    static int sLiveBehaviours;
};

// Degrees as a 16-bit angle, cut toward zero as the tuning expects.
unsigned short DCDegreesToAngle(float degrees);

// The blend-in / blend-out ramp of the nitrous, draft, powerslide and
// totalled views. Returns the blend weight 0..1.
float DCRamp(float* timer, bool* engaged, bool trigger, float timeIn, float timeOut, float dt, bool paused,
             bool disengageWhilePaused);

class DCNos : public DCBehavior {
public:
    DCNos() { Reset(); }
    void Reset() override;
    void Update(const DCInputs& in) override;
    float mTimer;
    bool mWasEngaged;
};

class DCDoubleNos : public DCBehavior {
public:
    DCDoubleNos() { Reset(); }
    void Reset() override;
    void Update(const DCInputs& in) override;
    float mTimer;
    bool mWasEngaged;
};

class DCPowerslide : public DCBehavior {
public:
    DCPowerslide() { Reset(); }
    void Reset() override;
    void Update(const DCInputs& in) override;
    float mTimer;
    bool mWasEngaged;
    float mSpeedScale;
    float mSteeringScale;
    float mDeccel;
};

class DCBraking : public DCBehavior {
public:
    DCBraking() { Reset(); }
    void Reset() override { mCamBrakeOn = false; }
    void Update(const DCInputs& in) override;
    bool mCamBrakeOn;
};

class DCGearChange : public DCBehavior {
public:
    DCGearChange() { Reset(); }
    void Reset() override;
    void Update(const DCInputs& in) override;
    bool mWasEngaged;
    float mTimer;
};

class DCDodgeCars : public DCBehavior {
public:
    void Reset() override {}
    void Update(const DCInputs& in) override;
};

class DCLookAhead : public DCBehavior {
public:
    DCLookAhead() { Reset(); }
    void Reset() override;
    void Update(const DCInputs& in) override;
    // Seats the navigator at a render-axis position and direction.
    void ResetNav(const UMath::Vector3& position, const UMath::Vector3& direction);
    void GetNavPosition(bVector3* out) const;
    void GetNavDirection(bVector3* out) const;
    void UpdateDebug() {}

    WRoadNav mLookatNav;
    float mAngle;  // radians
    bVector3 mPrevCarPosition;
    int mNavResets = 0;  // how often the navigator was re-seated
};

class DCImpact : public DCBehavior {
public:
    DCImpact() { Reset(); }
    void Reset() override;
    void Update(const DCInputs& in) override;
    float mCameraImpactX;
    float mCameraImpactTimerX;
    float mDamperTimer;
    bool mWasImpact;
};

class DCDraft : public DCBehavior {
public:
    DCDraft() { Reset(); }
    void Reset() override;
    void Update(const DCInputs& in) override;
    float mTimer;
    bool mCamDraftOn;
};

class DCJumping : public DCBehavior {
public:
    DCJumping() { Reset(); }
    void Reset() override;
    void Update(const DCInputs& in) override;
    bool mWasEngaged;
    float mTimer;
    Timer mTimeLeftGround;
    float mHighestPoint;
    float mProportionalDropHeight;
};

class DCStaging : public DCBehavior {
public:
    DCStaging() { Reset(); }
    void Reset() override;
    void Update(const DCInputs& in) override;
    float mTimer;
    bool mCamStagingOn;
    Timer mTimeCountdownStarted;
    bool mAlmostFinishedStaging;
    bool mTimeSet;
};

class DCTotaled : public DCBehavior {
public:
    DCTotaled() { Reset(); }
    void Reset() override;
    void Update(const DCInputs& in) override;
    float mTimer;
    bool mWasEngaged;
    float mRotationTimer;
};

class DCEndOfRace : public DCBehavior {
public:
    // The end-of-race orbit turns once per period. (Passing the turn in
    // radians where degrees are expected would crawl 6.28 degrees a period.)
    static constexpr float kOrbitDegreesPerPeriod = 360.0f;

    DCEndOfRace(int playerIndex, int splitScreenType);
    void Reset() override;
    void Update(const DCInputs& in) override;
    float mTimer;
    float mTimeSpentOnKeyPosition;
    int mKeyPositionIndex;
    bool mCamEndOfRaceOn;
    int mPlayerIndex;
    int mSplitScreenType;
    UMath::Vector3 mOldCamPosition;
};
