// The world trigger around a standing prop: when a car enters it, it fires
// the event that knocks the prop loose.
#pragma once

#include "core/umath/UMathTypes.h"
#include "events/EventHandles.h"
#include "events/EventSys.h"

class IModel;
class WTrigger;

class SmackableTrigger {
public:
    // The static record of the knock-loose event the trigger fires.
    struct EventData : EventSys::StaticData {
        UMath::Vector3 fPosition;
        HMODEL fModel;
        UMath::Vector4 fOrientation;  // quaternion
    };

    // The trigger box of half extents `dimensions` at `matrix`, enabled.
    SmackableTrigger(IModel* model, const UMath::Matrix4& matrix, const UMath::Vector3& dimensions,
                     unsigned int flags);
    ~SmackableTrigger();
    SmackableTrigger(const SmackableTrigger&) = delete;
    SmackableTrigger& operator=(const SmackableTrigger&) = delete;

    // Fires the trigger's events with no simable.
    void Fire();
    void Enable();
    void Disable();
    // Moves the box and remembers the new orientation and position.
    void Move(const UMath::Matrix4& matrix, const UMath::Vector3& dimensions);
    // The placement rebuilt from the stored orientation and position.
    void GetObjectMatrix(UMath::Matrix4& out) const;

    WTrigger* GetTrigger() const { return mTrigger; }
    const EventData& GetEventData() const { return mEventData; }

private:
    WTrigger* mTrigger;
    EventData mEventData;
};
