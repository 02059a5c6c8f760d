// The traffic manager as other subsystems see it; the singleton is null when
// no traffic manager runs.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"

class ITrafficMgr : public UCOM::IUnknown, public UTL::Collections::Singleton<ITrafficMgr> {
public:
    static const char* _IName() { return "ITrafficMgr"; }
    explicit ITrafficMgr(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ITrafficMgr() override {}

    // Set by the front end: no traffic at all.
    static inline bool mDisableTraffic = false;

    virtual void FlushAllTraffic(bool all) = 0;
    virtual void QuickDespawn(bool despawn) = 0;
    // Position of the traffic car nearest to the position.
    virtual UMath::Vector3 GetClosestPos(UMath::Vector3 position) = 0;
};
