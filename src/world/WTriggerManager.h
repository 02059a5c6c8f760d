// The world trigger manager: once per simulation step it tests every rigid
// body against the triggers of the grid cells around it and fires their
// events, and it remembers which body is inside which fire-on-exit trigger
// until the body leaves.
#pragma once

#include <set>

#include "core/containers/QxSTLAllocator.h"
#include "core/containers/UTLVector.h"
#include "core/umath/UMathTypes.h"
#include "events/EventHandles.h"

class IRigidBody;
class WTrigger;

// A body inside a fire-on-exit trigger.
struct FireOnExitRec {
    WTrigger* mTrigger;
    HSIMABLE mhSimable;

    // By body handle, then by trigger address (both unsigned).
    bool operator<(const FireOnExitRec& other) const;
};

class FireOnExitList : public std::set<FireOnExitRec, std::less<FireOnExitRec>,
                                       xcore::qxstl_std_allocator<FireOnExitRec, _kCategoryIndex_Gameplay, 0>> {};

class WTriggerManager {
public:
    // Lists of the area query; it stops at its capacity.
    typedef UTL::FixedVector<WTrigger*, 128, 16> TriggerList;
    typedef UTL::FixedVector<unsigned int, 64, 16> NodeIndList;

    static inline WTriggerManager* fgTriggerManager = nullptr;  // null when none

    // A fresh manager replaces the one there is (the collision assets call it
    // once per world and delete it at shutdown).
    static void Init();

    WTriggerManager();
    ~WTriggerManager();
    WTriggerManager(const WTriggerManager&) = delete;
    WTriggerManager& operator=(const WTriggerManager&) = delete;

    // Forgets every body inside an exit trigger and lets silenceable triggers fire.
    void Restart();
    // Tests every body, then fires the exit triggers their bodies have left.
    void Update(float dt);
    void ProcessRB(IRigidBody* body, float dt);
    void ProcessSRB(IRigidBody* body, float dt);
    // 1 when the body (two steps ahead) touches the trigger, else 0.
    int CheckCollideRB(const IRigidBody* body, const WTrigger* trigger, float dt) const;
    int CheckCollideSRB(const IRigidBody* body, const WTrigger* trigger, float dt) const;
    void SubmitForFire(WTrigger& trigger, HSIMABLE simable);
    // Appends the triggers near a point, enabled or not, while out has room.
    void GetIntersectingTriggers(const UMath::Vector3& pt, float radius, TriggerList* out);
    // Forgets the bodies inside one trigger, or inside every trigger.
    void DeleteRefs(const WTrigger* trigger);
    void ClearAllFireOnExit();

    NodeIndList nodeInds1;  // full bodies
    NodeIndList nodeInds2;  // simple bodies
    NodeIndList nodeInds3;  // area queries
    bool fSilencableEnabled = true;
    int fProcessingStimulus = 0;  // 1 entering, 2 exiting; 0 before the first update
    FireOnExitList* fgFireOnExitList = nullptr;
    unsigned short fIterCount = 0;

private:
    // Calls visit(trigger) once for every trigger listed by the nodes not yet
    // stamped with the current count.
    template <typename Visit>
    void ForEachNewTrigger(const NodeIndList& nodes, Visit visit);
    void ProcessBody(IRigidBody* body, float dt, bool simple);
};

