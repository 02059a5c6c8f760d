// A world trigger: an invisible box, sphere or upright cylinder that fires
// its event data when a body is found inside it (the trigger manager tests
// it every step) or when it is fired directly.
#pragma once

#include "core/umath/UMathTypes.h"
#include "events/EventHandles.h"

namespace EventSys { struct StaticData; }

class WTrigger {
public:
    enum Flags : unsigned int {
        kEnabled = 0x000001,
        kOneShot = 0x000002,
        kPlayerOwnedOnly = 0x000080,  // simple bodies fire it only when a player owns them
        kExternallyOwned = 0x000100,  // the event data and the trigger belong to someone else
        kSilencable = 0x000400,
        kDirectional = 0x000800,  // only bodies moving along the forward axis
        kTilted = 0x001000,
        kDisabled = 0x004000,
        kFireOnExit = 0x008000,
        kFireOnEnter = 0x040000,  // with kFireOnExit: also every step inside
        kRacer0 = 0x100000,       // racer-only bits: 0x100000 << race index
    };
    enum Shape { kShape_Box = 1, kShape_Sphere = 2, kShape_Cylinder = 3 };

    WTrigger();
    WTrigger(const UMath::Matrix4& m, const UMath::Vector3& halfExtents, EventSys::StaticData* eventData,
             unsigned int flags);
    // Frees the event data unless it is owned elsewhere; forgets the bodies inside.
    ~WTrigger();
    WTrigger(const WTrigger&) = delete;
    WTrigger& operator=(const WTrigger&) = delete;

    // Re-shapes the box from a new matrix and half extents (flags and event
    // kept) and moves its grid entry, when there is a live grid.
    void UpdateBox(const UMath::Matrix4& m, const UMath::Vector3& halfExtents);
    // Moves the centre and the trigger's grid entry (named gridIndex) on the live grid; true.
    bool UpdatePos(const UMath::Vector3& centre, unsigned int gridIndex);
    // Fires the event data (if any) for the simable; a one-shot trigger disables itself.
    void FireEvents(HSIMABLE simable);
    // The placement matrix; with bottom, the translation is the middle of the bottom face.
    void MakeMatrix(UMath::Matrix4& out, bool withTranslation, bool bottom) const;

    bool IsEnabled(bool silencableEnabled) const;
    // True when v does not point against the forward axis.
    bool TestDirection(const UMath::Vector3& v) const;
    // True when the event data has this id; out (when given) receives it.
    bool HasEvent(unsigned int eventId, const EventSys::StaticData** out) const;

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

private:
    // Rows, centre, extents and shape from m and h; flags and event untouched.
    void Shape(const UMath::Matrix4& m, const UMath::Vector3& h);
};
static_assert(sizeof(WTrigger) == 64);
