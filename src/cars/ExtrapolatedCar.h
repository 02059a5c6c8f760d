// The state a recordable player keeps for a remotely driven car: a ring of
// timed states it extrapolates from, and the police cars that chase it.
#pragma once

#include "core/containers/XMap.h"
#include "core/memory/MemCategory.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"
#include "events/EventHandles.h"
#include "physics/PhysicsTypes.h"

namespace Qx { namespace Thread { class Mutex; } }

class ExtrapolatedCar : public UTL::Collections::ListableSet<ExtrapolatedCar, 16, int, 1> {
public:
    static constexpr int kNumStates = 32;

    struct State {
        // Vectors zero (the three rotations w 1), floats zero but the blend
        // (1) and its rate (-1), no flight, no NOS, first gear; the priority stays.
        void Clear();

        UMath::Vector3 mPosition;
        float mSteering;
        UMath::Vector3 mLinearVelocity;
        float mGas;
        UMath::Vector3 mLinearAcceleration;
        float mBrake;
        UMath::Vector4 mRotation;
        UMath::Vector4 mAngularVelocity;
        UMath::Vector4 mAngularAcceleration;
        float mHandBrake;
        float mBlendRate;
        float mBlend;
        float mTime;
        bool mInFlight;
        bool mNOS;
        unsigned char mGear;
        unsigned char mPriority = 0;
    };
    // The police cars chasing this one, each owned.
    typedef xcore::xmap<HSIMABLE, ExtrapolatedCar*, _kCategoryIndex_Gameplay, 0> CopMap;

    ExtrapolatedCar(unsigned long carType, DriverClass driverClass);
    ~ExtrapolatedCar();
    ExtrapolatedCar(const ExtrapolatedCar&) = delete;
    ExtrapolatedCar& operator=(const ExtrapolatedCar&) = delete;

    State mStateArray[kNumStates];
    State mSaved;
    State mBlended;
    DriverClass mDriverClass;
    unsigned int mCarType;
    CopMap* mCops = nullptr;
    UMath::Vector3 mLastPosition{0.0f, 0.0f, 0.0f};
    State* mLast;
    float mLastPDPAesthetic = 0.0f;
    PhysicsMode mCurrentMode = PHYSICS_MODE_SIMULATED;
    int mHead = 0, mTail = 0;
    Qx::Thread::Mutex* mMutex = nullptr;
    float mCollisionTime = 0.0f;
    unsigned int mUpdateTime = 0;
    bool mActive = true;
    unsigned char mRepositionCount = 0;
    bool mHasHeadset = false;
    bool mPaused = false;
    bool mUseDriverAI = false;
};
