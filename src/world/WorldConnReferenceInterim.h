// A reference to a simulated object's placement as the world connection
// publishes it for the renderer and the cameras (render axes).
// Interim: the world connection's references are not built; this one reads
// the object's simulation transform and velocity directly and reports no
// acceleration.
#pragma once

#include "core/math/bVector.h"
#include "events/EventHandles.h"

namespace WorldConn {

class Reference {
public:
    Reference() = default;
    explicit Reference(HSIMABLE handle) { Set(handle); }

    void Set(HSIMABLE handle);
    // Re-reads the placement; false when the object is gone.
    bool Update();
    bool IsValid() const { return mValid; }
    HSIMABLE GetHandle() const { return mHandle; }
    const bMatrix4* GetMatrix() const { return &mMatrix; }
    const bVector3* GetVelocity() const { return &mVelocity; }
    const bVector3* GetAcceleration() const { return &mAcceleration; }

private:
    HSIMABLE mHandle = nullptr;
    bool mValid = false;
    bMatrix4 mMatrix;
    bVector3 mVelocity{0.0f, 0.0f, 0.0f};
    bVector3 mAcceleration{0.0f, 0.0f, 0.0f};
};

}  // namespace WorldConn
