// Which non-player cars get which car sound states.
// Interim: the car attachment logic is not built yet; entering and leaving
// the world and the frame update attach no car, so its attach lists stay
// empty; a car that goes away loses the state it holds.
#pragma once

#include "core/containers/UTLVector.h"

class Zub_CarState;

namespace zyl { namespace Audio {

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

    void EnterWorld() {}
    void ExitWorld() {}
    void Update() {}
    // The cars to give a full or a light state this frame.
    const CarList& GetHighLodAttachList(eCarContextType) const { return mDummyList; }
    const CarList& GetLowLodAttachList(eCarContextType) const { return mDummyList; }
    // Detaches the car's state when it has one.
    void OnDestroyCar(Zub_CarState* car);

    CarList mDummyList;
};

}}  // namespace zyl::Audio
