// A police driver's pursuit side: patrols, road blocks, formations, targets and timers.
#pragma once

#include "core/com/UCOM.h"
#include "ai/AIFormationType.h"
#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"
#include "sound/SoundConn.h"

// Defines the abstract contract that steers one police driver through a pursuit and reports how it
// is going. Control enters through the Start, End and goal operations, while paired setters and
// getters expose the flags, offsets and targets that the implementer stores. Many of the getters
// are not const, so callers need a non-const IPursuitAI even to ask whether a pursuit is on.
class AITarget;
class ISimable;

class IPursuitAI : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IPursuitAI"; }
    explicit IPursuitAI(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IPursuitAI() override {}

    virtual void StartPatrol() = 0;
    virtual void StartRoadBlock() = 0;
    virtual void StartBothering1stRacer() = 0;
    virtual void SetInPursuit(bool inPursuit) = 0;
    virtual bool GetInPursuit() = 0;
    virtual void StartPursuit(AITarget* target, ISimable* simable, FormationType formation) = 0;
    virtual void DoInPositionGoal() = 0;
    virtual void EndPursuit() = 0;
    virtual AITarget* GetPursuitTarget() = 0;
    virtual bool StartSupportGoal() = 0;
    virtual bool PursuitRequest() = 0;
    virtual void SetInFormation(bool inFormation) = 0;
    virtual bool GetInFormation() = 0;
    virtual void SetInPosition(bool inPosition) = 0;
    virtual bool GetInPosition() = 0;
    virtual void SetInPositionGoal(const UCrc32& goal) = 0;
    // Returns a reference, so the implementer needs a stored UCrc32 that outlives the call; a
    // local or temporary would dangle.
    virtual const UCrc32& GetInPositionGoal() const = 0;
    virtual void SetInPositionOffset(const UMath::Vector3& offset) = 0;
    virtual const UMath::Vector3& GetInPositionOffset() const = 0;
    virtual void SetBreaker(bool breaker) = 0;
    virtual bool GetBreaker() = 0;
    virtual void SetDamagedByPerp(bool damaged) = 0;
    virtual bool GetDamagedByPerp() = 0;
    virtual SirenState GetSirenState() const = 0;
    virtual float GetTimeSinceTargetSeen() const = 0;
    virtual void ZeroTimeSinceTargetSeen() = 0;
    virtual bool CanSeeTarget(AITarget* target) = 0;
    virtual const UCrc32& GetSupportGoal() const = 0;
    // Takes the goal by value while GetSupportGoal returns a reference, so the implementer must
    // copy it into its own storage.
    virtual void SetSupportGoal(UCrc32 goal) = 0;
    // Takes no argument: this interface can set the mark and read it back through
    // WasWithinEngagementRadius, but offers no operation to clear it.
    virtual void SetWithinEngagementRadius() = 0;
    virtual bool WasWithinEngagementRadius() const = 0;
    virtual bool IsInvincible() const = 0;
    virtual void SetInvincible(bool invincible) = 0;
    virtual void SetOldTarget(ISimable* target) = 0;
    virtual ISimable* GetOldTarget() = 0;
    virtual float GetTimerBeforeReturning() = 0;
    virtual void ClearTimerBeforeReturning() = 0;
    virtual int GetLapSpawned() = 0;
    virtual void SetLapSpawned(int lap) = 0;
};
