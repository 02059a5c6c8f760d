// The base of the objects the game hands to the movie player's auxiliary
// core: each names its interface, and a live count helps find leaks.
#pragma once

namespace Qx::fytaux::runtime {

class ITrackedObject {
public:
    ITrackedObject();
    virtual ~ITrackedObject();
    ITrackedObject(const ITrackedObject&) = delete;
    ITrackedObject& operator=(const ITrackedObject&) = delete;

    virtual const char* GetObjectInfo() const { return ""; }
    virtual const char* GetObjectType() const = 0;

    // Live tracked objects; kept for diagnostics only.
    static unsigned int suObjectsAllocated;
};

}  // namespace Qx::fytaux::runtime
