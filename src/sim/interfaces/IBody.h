// Anything with a pose in the world: transform, motion, size, attributes and world id.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"

namespace Attrib { class Instance; }

// Reads pose, motion, size, attributes and world id without letting the caller change any of them;
// the vector and matrix queries write their answer into a variable the caller supplies.
class IBody : public UCOM::IUnknown {
public:
    // Passed uncalled to UCOM::IUnknown, so it has to stay static and without parameters.
    static const char* _IName() { return "IBody"; }
    explicit IBody(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IBody() override {}

    virtual void GetTransform(UMath::Matrix4& transform) const = 0;
    virtual void GetLinearVelocity(UMath::Vector3& velocity) const = 0;
    virtual void GetAngularVelocity(UMath::Vector3& velocity) const = 0;
    virtual void GetDimension(UMath::Vector3& dimension) const = 0;
    virtual const Attrib::Instance& GetAttributes() const = 0;
    virtual unsigned int GetWorldID() const = 0;
};
