// The developers' free cameras on the debug controller: one flies freely
// through the world, the other orbits the car the chase camera last followed.
#pragma once

#include "camera/CameraMover.h"
#include "core/tune/Graph.h"

class ActionQueue;
class IVehicle;
struct ActionData;

// How far a debug stick is pushed (0..1) to how fast the camera moves (0..1).
extern const GraphEntry<float> fDebugCameraInputData[5];
extern const tGraph<float> gDebugCameraInputGraph;

// The rates the debug stick and buttons set (per second), shared by both movers.
struct DebugCameraRates {
    float HeightInc = 0.0f;
    float ForwardInc = 0.0f;
    float ForwardAnalogInc = 0.0f;
    float StrafeInc = 0.0f;
    short TurnHInc = 0;
    short TurnVInc = 0;
};

class DebugWorldCameraMover : public CameraMover, public DebugCameraRates {
public:
    DebugWorldCameraMover(int view, const bVector3* eye, const bVector3* look, int joyPort);
    ~DebugWorldCameraMover() override;

    void JoyHandler();
    void Update(float dt) override;

    float RoadNetworkXInc;
    float RoadNetworkYInc;
    int JoyPort;
    float PrevNearZ;
    ActionQueue* mActionQ;

    static bVector3 Eye;
    static bVector3 Look;
    static int TurboOn;
    static int SuperTurboOn;
    static float TurboSpeed;
    static float SuperTurboSpeed;
    // Set by a developer tool: the camera jumps there on its next update.
    static bVector3 JumpToPosition;

private:
    float TurboFactor() const;
    // Puts the first local player's car 3 m above the ground under the camera.
    void DropCar() const;
};

class DebugCarCameraMover : public CameraMover, public DebugCameraRates {
public:
    DebugCarCameraMover(int view, const bVector3* eye, const bVector3* look, int joyPort);
    ~DebugCarCameraMover() override;

    void JoyHandler();
    void Update(float dt) override;

    float mCameraDistance;
    float mCameraPitch;
    float mCameraRotation;
    bVector3 mCarHeading;
    bVector3 mCarPosition;
    float RoadNetworkXInc;
    float RoadNetworkYInc;
    int JoyPort;
    float PrevNearZ;
    ActionQueue* mActionQ;

    static bVector3 Eye;
    static bVector3 Look;
    static int TurboOn;
    static int SuperTurboOn;
    // The car the chase camera follows; the drive action keeps it current.
    static IVehicle* mVehicle;
};

// A developer tool's eye and look for the free camera (simulation axes).
extern bool gDebugCameraSetEye;
extern bool gDebugCameraSetLook;
extern bVector3 gDebugCameraTweakableEye;
extern bVector3 gDebugCameraTweakableLook;
