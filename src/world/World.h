// The race world: one at a time, from the start of a world load to the
// unload of the track, registered in pCurrentWorld while it lives.
#pragma once

#include "core/CoreTypes.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"

class TrafficTeleporter;

// A car of the world's car list.
class Car : public bTNode<Car> {
public:
    virtual ~Car() {}
};

class World {
public:
    typedef void (*TimeScaleCallbackFunction)(int);

    // A second world while one exists is a programming error.
    World();
    // Unlinks and deletes every car and clears pCurrentWorld.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Scale 1.0; timer, remaining pause time, callback and its parameter 0.
    void ResetTimeScale();

    bTList<Car> CarList;
    int TotalNumCars = 0;
    int AICarPos = 0;
    int CopCarPos = 0;
    int TrafficCarPos = 0;
    int ParkedCarPos = 0;
    Car* CarTable[16] = {};
    bVector3 PlayerPositions[6];
    float PlayerDATs[6] = {};
    unsigned int WorldRandomSeed;
    float fTimeToRemainPaused = 0.0f;
    int OnlinePauseWorld = 0;
    float PreviousTimeToWaste = 0.0f;
    float fTimeScale = 1.0f;
    alignas(8) s64 fTimeScaleTimer = 0;
    TimeScaleCallbackFunction TimeScaleCallback = nullptr;
    int TimeScaleCallbackParam = 0;
    TrafficTeleporter* Teleporter = nullptr;
    unsigned int CollisionPredictionID = 1;
    unsigned int PotentialDriveTargetID = 1;
};

extern World* pCurrentWorld;
