// What a driver aims at: another simulated object or a fixed point, with the
// distance and direction from the driver's own object to it. Only objects in
// the register of targetable objects (at most 16) can be aimed at; every
// vehicle registers itself while it exists.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "sim/interfaces/ISimable.h"

class AITarget {
public:
    static constexpr int kMaxValidTargets = 16;

    explicit AITarget(ISimable* owner = nullptr);
    ~AITarget();
    AITarget(const AITarget&) = delete;
    AITarget& operator=(const AITarget&) = delete;

    // The register. A full register refuses newcomers (reported, not added).
    static void Register(ISimable* who);
    static void UnRegister(ISimable* who);
    static bool CanAquire(const ISimable* who);
    static int NumRegistered() { return sNumValid; }
    // Re-tracks every record aimed at or owned by `who`; TrackAll every record.
    static void Track(const ISimable* who);
    static void TrackAll();

    void Clear();
    void Aquire(ISimable* who);
    void Aquire(const UMath::Vector3& position);
    void Aquire(const UMath::Vector3& position, const UMath::Vector3& direction, bool isBreaker = false);
    void Aquire(const AITarget* other);
    bool IsTarget(const AITarget* other) const;
    float GetSpeed() const;
    UMath::Vector3 GetLinearVelocity() const;

    // The target object's interface; false and null for a fixed point.
    template <typename T>
    bool QueryInterface(T** out) const
    {
        *out = mTargetSimable != nullptr ? UCOM::QueryInterface<T>(mTargetSimable) : nullptr;
        return *out != nullptr;
    }

    ISimable* GetOwner() const { return mOwner; }
    ISimable* GetSimable() const { return mTargetSimable; }
    const UMath::Vector3& GetPosition() const { return mTargetPosition; }
    const UMath::Vector3& GetDirection() const { return mTargetDirection; }
    const UMath::Vector3& GetDirTo() const { return mDirTo; }
    float GetDistTo() const { return mDistTo; }
    bool IsValid() const { return mValid; }
    bool IsBreaker() const { return mIsBreaker; }

    ISimable* mOwner = nullptr;
    UMath::Vector3 mTargetPosition{};
    ISimable* mTargetSimable = nullptr;
    UMath::Vector3 mTargetDirection{};
    bool mValid = false;
    UMath::Vector3 mDirTo{};
    float mDistTo = 0.0f;
    bool mIsBreaker = false;

private:
    void TrackInternal();

    // Every record, newest first.
    static inline AITarget* sHead = nullptr;
    AITarget* mPrev = nullptr;
    AITarget* mNext = nullptr;

    static inline ISimable* sValid[kMaxValidTargets] = {};
    static inline int sNumValid = 0;
};
