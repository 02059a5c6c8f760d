// A remote car's extrapolation record: made empty, listed when remote.
#include "cars/ExtrapolatedCar.h"

#include "core/memory/MemoryOperators.h"
#include "core/thread/Mutex.h"

// Resets extrapolation states and ties a record's setup to its teardown: the constructor clears
// the whole ring plus the saved and blended states, and the destructor frees the mutex and the
// chasing cars.
void ExtrapolatedCar::State::Clear()
{
    const UMath::Vector3 zero{0.0f, 0.0f, 0.0f};
    const UMath::Vector4 unit{0.0f, 0.0f, 0.0f, 1.0f};
    mPosition = mLinearVelocity = mLinearAcceleration = zero;
    mRotation = mAngularVelocity = mAngularAcceleration = unit;
    mSteering = mGas = mBrake = mHandBrake = mTime = 0.0f;
    mBlendRate = -1.0f;
    mBlend = 1.0f;
    mInFlight = mNOS = false;
    mGear = 1;
}

ExtrapolatedCar::ExtrapolatedCar(unsigned long carType, DriverClass driverClass)
    : mDriverClass(driverClass), mCarType(static_cast<unsigned int>(carType)), mLast(&mStateArray[0])
{
    for (State& s : mStateArray) s.Clear();
    mSaved.Clear();
    mBlended.Clear();
    if (driverClass == DRIVER_REMOTE) AddToList(0);
    mMutex = new (kMemCategory_Gameplay, "Mutex", 0) Qx::Thread::Mutex();
}

ExtrapolatedCar::~ExtrapolatedCar()
{
    delete mMutex;
    mMutex = nullptr;
    if (mCops != nullptr) {
        // Each value is an owned record, so it is deleted through its own destructor before the
        // map goes; deleting the map alone would leak them.
        for (auto& [simable, car] : *mCops) delete car;
        delete mCops;
        mCops = nullptr;
    }
}
