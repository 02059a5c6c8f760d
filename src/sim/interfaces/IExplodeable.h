// Something an explosion can push.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"

// Hands an object the details of a blast: normal, position, time step and the explosion itself,
// which it can ask for radius, cause or targets. The bool is the object's answer to the caller.
class IExplosion;

class IExplodeable : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IExplodeable"; }
    explicit IExplodeable(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IExplodeable() override {}

    virtual bool OnExplosion(const UMath::Vector3& normal, const UMath::Vector3& position, float dt, IExplosion* explosion) = 0;
};
