// Which non-player cars are heard, and at which detail. States are scarce, so
// every sound frame the cars of the AI, cop, truck and traffic contexts are
// ordered by their distance to the nearest player's listening position: the
// nearest unheard cars within a context's audible radius are listed for a
// full or a light state, cars beyond the detach radius lose theirs, and a full
// context frees the state of its farthest heard car outside the audible
// radius so that a nearer one takes it on a following frame.
#pragma once

#include "attrib/gen/AttribGenTypes.h"
#include "core/containers/UTLVector.h"
#include "sound/SoundConn.h"

class Zub_CarState;

namespace zyl { namespace Audio {

class CSTATEMGR_CarState;

class CarAttachmentLogic {
public:
    enum eCarContextType {
        eCarContextType_Ai = 0,
        eCarContextType_Cop = 1,
        eCarContextType_Truck = 2,
        eCarContextType_Traffic = 3,
        eCarContextType_Max = 4,
    };
    using CarList = UTL::FixedVector<Zub_CarState*, 16, 16>;

    struct CarContext {
        CarList hiLodAttachList;
        CarList loLodAttachList;
        StatesLimit statesLimit = {0, 0};
        StatesLimit curStatesLimit = {0, 0};
        float fDetatchRadSquared = 0.0f;
        float fAudibleRadSquared = 0.0f;
        CSTATEMGR_CarState* pStateMgr = nullptr;
    };

    // A candidate for a state or for losing one; the distance is squared and
    // divided by the context's squared detach distance.
    struct CarListItem {
        Zub_CarState* pCarState;
        float fNormalizedDist;
    };
    // At most the car table's cars are candidates at once.
    struct CandidateList {
        CarListItem items[16];
        int count = 0;
        void Add(Zub_CarState* car, float dist);
        void Remove(int i);
        // Stable, so cars at one distance keep the connection table's order.
        void SortNearestFirst();
        void SortFarthestFirst();
    };

    CarAttachmentLogic() = default;
    CarAttachmentLogic(const CarAttachmentLogic&) = delete;
    CarAttachmentLogic& operator=(const CarAttachmentLogic&) = delete;

    // Rebuilds the contexts from the sound system's detail settings.
    void EnterWorld();
    // Takes every non-player car's state back.
    void ExitWorld();
    void Update();
    // The cars to give a full or a light state this frame; empty while inactive.
    const CarList& GetHighLodAttachList(eCarContextType type) const;
    const CarList& GetLowLodAttachList(eCarContextType type) const;
    // Detaches the car's state when it has one.
    void OnDestroyCar(Zub_CarState* car);
    void AttachPlayerCar(Zub_CarState* car);
    void DebugShowCars();

    static eCarContextType getContext(Sound::Context context);

    CarContext mCarContexts[eCarContextType_Max];
    int mMaxCombinedHiLodCars = 0;
    int mCurMaxCombinedHiLodCars = 0;
    bool mbIsActive = false;
    CarList mDummyList;

private:
    void ClearContext();
    void AttachCars(CandidateList& attachCandidates, CandidateList& detachCandidates);
    // The first detach candidate of the state's kind and of the car's own
    // context (or of any, with `context` CONTEXT_MAX); -1 when none.
    static int GetKickOutCandidate(const CandidateList& candidates, Sound::Context context, bool light);
    void AttachState(Zub_CarState* car, bool light);
    void DetachState(Zub_CarState* car);
    // Whether the car is one the selection orders this frame.
    static bool IsOrderedContext(Sound::Context context);
    static bool SimSkipsCar(const Zub_CarState* car);
    // The squared distance to the nearest player's sound camera.
    static float DistSqrdToListener(const Zub_CarState* car);
};

}}  // namespace zyl::Audio
