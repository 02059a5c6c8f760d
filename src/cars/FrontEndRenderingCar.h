// The front end's display cars: each its own car description, the render
// data built from it, and the matrices the garage places it with. The
// front end's car passes draw the whole list.
#pragma once

#include "cars/RideInfo.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"

class CarRenderInfo;
class eModel;
class eView;

struct FrontEndRenderingCar : public bTNode<FrontEndRenderingCar> {
    // Appends the car to the list; a null ride leaves it without render data.
    FrontEndRenderingCar(RideInfo* ride, int viewId);
    ~FrontEndRenderingCar();
    FrontEndRenderingCar(const FrontEndRenderingCar&) = delete;
    FrontEndRenderingCar& operator=(const FrontEndRenderingCar&) = delete;

    // Replaces the render data with one built on a copy of the ride.
    void ReInit(RideInfo* ride);
    // The wheel's hub in car space, raised by the ride's drop; 0 without
    // render data (out untouched).
    int LookupWheelPosition(unsigned int wheel, bVector4* out) const;
    int LookupWheelRadius(unsigned int wheel, float& out) const;
    void SetTireMatrices(const bMatrix4* m);
    void SetBrakeMatrices(const bMatrix4* m);
    // Moves the body back along its third row, as each pass leaves it.
    void UpdateRenderMatrix();

    RideInfo mRideInfo;
    CarRenderInfo* RenderInfo = nullptr;
    int ViewID;
    bVector3 Position = bVector3(0.0f, 0.0f, 0.0f);
    bMatrix4 BodyMatrix;
    bMatrix4 TireMatrices[4];
    bMatrix4 BrakeMatrices[4];
    eModel* OverrideModel = nullptr;
    int Visible = 1;
    int nPasses = 1;
    int Reflection = 0;
    int LightsOn = 0;
    int CopLightsOn = 0;
    // The body matrix as the front end last set it, and as the last pass
    // left it: a frame's later passes draw the front end's, not one that
    // the earlier passes have moved down.
    bMatrix4 mFrontEndBody;
    bMatrix4 mPassedBody;
    bool mPassed = false;
};

// Never destroyed: the program leaves without tearing the game down, and a
// list destroyed at exit would delete the cars still linked (the garage's)
// while the renderer they wait on is being destroyed.
extern bTList<FrontEndRenderingCar>& FrontEndRenderingCarList;

// Draws every visible front-end car with render data in the view.
void RenderFrontEndCars(eView* view, int reflection, int stamping, int picking);
