// A world trigger: an invisible box that fires its event data when a body
// enters it (the trigger manager tests it) or when it is fired directly.
#pragma once

#include "core/umath/UMathTypes.h"
#include "events/EventHandles.h"

namespace EventSys { struct StaticData; }

class WTrigger {
public:
    enum Flags : unsigned int {
        kEnabled = 0x000001,
        kOneShot = 0x000002,
        kExternallyOwned = 0x000100,
        kTilted = 0x001000,
        kDisabled = 0x004000,
        kFireOnExit = 0x008000,
    };
    enum Shape { kShape_Box = 1, kShape_Sphere = 2, kShape_Cylinder = 3 };

    WTrigger();
    WTrigger(const UMath::Matrix4& m, const UMath::Vector3& halfExtents, EventSys::StaticData* eventData,
             unsigned int flags);
    // Interim: the event data belongs to whoever made the trigger; its owner clears it first.
    ~WTrigger() {}

    // Re-shapes the box from a new matrix and half extents (flags and event kept).
    void UpdateBox(const UMath::Matrix4& m, const UMath::Vector3& halfExtents);
    // Moves the centre and the trigger's grid entry (named gridIndex) on the live grid; true.
    bool UpdatePos(const UMath::Vector3& centre, unsigned int gridIndex);
    // Fires the event data (if any) for the simable; a one-shot trigger disables itself.
    void FireEvents(HSIMABLE simable);
    // The placement matrix; with bottom, the translation is the middle of the bottom face.
    void MakeMatrix(UMath::Matrix4& out, bool withTranslation, bool bottom) const;

    bool IsEnabled() const { return (fFlags & kEnabled) != 0 && (fFlags & kDisabled) == 0; }

    UMath::Vector4 fMatRow0Width;  // row 0, w the full width
    unsigned int fFlags : 24;
    unsigned int fShape : 4;
    unsigned int fType : 4;
    float fHeight;  // full height
    EventSys::StaticData* fEvent;
    unsigned short fIterStamp;
    unsigned short fFingerprint;
    UMath::Vector4 fMatRow2Length;  // row 2 (forward), w the full length
    UMath::Vector4 fPosRadius;      // centre, w the bounding radius
};
static_assert(sizeof(WTrigger) == 64);
