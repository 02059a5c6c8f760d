// The garage camera: orbits the displayed car, either easing to a goal pose
// the garage screen asks for or turning and zooming at the user's speeds.
#pragma once

#include "camera/CameraMover.h"

// One pose of the garage camera; angles in degrees.
struct SelectCarCameraData {
    float OrbitVAngle = 0.0f;
    float OrbitVAngleMax = 0.0f;
    float OrbitVAngleMin = 0.0f;
    float OrbitHAngle = 0.0f;
    float OrbitHAngleMax = 0.0f;
    float OrbitHAngleMin = 0.0f;
    float Radius = 0.0f;
    float RollAngle = 0.0f;
    float FOV = 0.0f;
    float FocalDistance = 0.0f;
    float FocalDOF = 0.0f;
    bVector3 LookAt{0.0f, 0.0f, 0.0f};        // aim point relative to the car
    bVector3 mCarPosition{0.0f, 0.0f, 0.0f};  // the car's position
    float TireAngle = 0.0f;
};

// Wraps an angle at or above max by max, then lifts one below min by max; an
// empty range (or no positive max) leaves it as it is. The second argument is unused.
float ConstrainAngle(float angle, float unused, float max, float min);

class SelectCarCameraMover : public CameraMover {
public:
    enum { kAnimating = 0, kUserControl = 1, kHolding = 2 };

    explicit SelectCarCameraMover(int view);
    ~SelectCarCameraMover() override;

    void Update(float dt) override;
    void CreateCameraMatrix(bMatrix4* m, SelectCarCameraData* pose);
    void SetCarPosition(bVector3& position) { CurrentCameraData.mCarPosition = position; }
    // orbit: vertical angle, heading, radius.
    void SetCurrentOrientation(bVector3& orbit, float roll, float fov, bVector3& lookAt, float tireAngle);
    // Starts an animation from the current pose; totalTime scales its pace.
    void SetDesiredOrientation(bVector3& orbit, float roll, float fov, bVector3& lookAt, float totalTime,
                               float damping, int periods, float tireAngle);
    // Speed requests are ignored while an animation runs; with takeOver the
    // roll and lens ease back to neutral as the user takes the camera.
    void SetVRotateSpeed(float speed, bool takeOver);
    void SetHRotateSpeed(float speed, bool takeOver);
    void SetZoomSpeed(float speed, bool takeOver);
    void SetManualCamMinMax(float hMin, float hMax, float vMin, float vMax);
    void SetDataForUserControl();
    // Of to, to + 360 and to - 360, the one nearest to from.
    static float FindBestAngleGoal(float from, float to);

    int ControlMode;
    int DramaticMode;
    int LookingAtParts;
    SelectCarCameraData CurrentCameraData;
    SelectCarCameraData StartAnimCameraData;
    SelectCarCameraData GoalAnimCameraData;
    float RadiusSpeed;
    float OrbitVSpeed;
    float OrbitHSpeed;
    float FocusSpeed;
    float RollSpeed;
    float Damping;
    int Periods;
    float CurrentAnimationTime;
    float TotalAnimationTime;

    static float Tweak_Percentage;
    static float Tweak_SnapThreshold;
    // The animation's progress, shared by every garage camera.
    static float AnimationProgress;

    // The user's orbit and zoom stops.
    static constexpr float kMinOrbitV = 80.0f;
    static constexpr float kMaxOrbitV = 180.0f;
    static constexpr float kMinRadius = 3.0f;
    static constexpr float kMaxRadius = 11.0f;

private:
    void SetSpeed(float* speed, float value, bool takeOver);
    void UpdateProgress(float dt);
    void ApplyUserSpeeds(float k);
    void Animate();
    void PublishLens();
};
