// The garage screen behind the garage and customisation movies: it shows one
// stable car on its turntable marker in the front-end world, keeps it in step
// with what the customise manager previews, completes each car description
// with the parts that follow from others, stands the car on its wheels, and
// runs the garage camera from the front-end camera records.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "menus/MenuScreen.h"
#include "platform/input/IUnplugErrorAllowable.h"

class ActionQueue;
struct DBCarPart;
class FECustomizationRecord;
class SelectCarCameraMover;
class GarageCarLoader;
class LightStreak;
class FEPackage;
struct FrontEndRenderingCar;
class RideInfo;
struct TrackPositionMarker;

class FeGarageMain : public MenuScreen, public IUnplugErrorAllowable {
public:
    enum eCameraMode : int {
        eCamera_BodyShop = 0,
        eCamera_Paint = 1,
        eCamera_CTK = 2,
        eCamera_Initial = 3,
        eCamera_Garage = 4,
        eCamera_NUM = 5,
    };
    static constexpr int kNumActionQueues = 12;
    static constexpr int kMaxOrbitLevel = 2;

    explicit FeGarageMain(ScreenConstructorData* sd);
    ~FeGarageMain() override;
    FeGarageMain(const FeGarageMain&) = delete;
    FeGarageMain& operator=(const FeGarageMain&) = delete;

    void NotificationMessage(unsigned long message, FEObject* object, unsigned long param1, unsigned long param2) override;
    bool IsUnplugMessageAllowed() override { return !mBlackPolyVisible; }

    // Shows a stable car, or a customisation record, or a description.
    void SetRideInfo(unsigned int carHandle);
    void SetRideInfo(FECustomizationRecord* record, int vinylLayer);
    void SetRideInfo(RideInfo* ride, FECustomizationRecord* record);
    // The parts that follow from others: exhaust and brake lights from the
    // rear bumper, the engine from the hood.
    void HandleSpecialCustomization(RideInfo* ride, FECustomizationRecord* record);
    void InstallPart(RideInfo* ride, FECustomizationRecord* record, unsigned int slot, bool addToInventory, DBCarPart* part);
    void InstallPart(RideInfo* ride, FECustomizationRecord* record, unsigned int slot, bool addToInventory,
                     unsigned int partNameHash);
    void InstallPart(RideInfo* ride, FECustomizationRecord* record, unsigned int slot, bool addToInventory,
                     const char* format, ...) __attribute__((format(printf, 6, 7)));

    void EnableCarRendering();
    void DisableCarRendering();
    void UpdateRenderingCarParameters(FrontEndRenderingCar* car);
    bVector3 GetFECarPosition() const;
    int GetCarType() const;
    void SetSafehouseGeometry(bool);
    void SetTrackPositionMarker(const char* name);
    void ShowBlackPoly();
    void HideBlackPoly();

    // The garage camera.
    void SetCameraHRotateSpeed(float speed) { mCurrentHSpeed = speed; }
    void SetCameraZoom(bool on);
    void ChangeCameraOrbitLevel(bool up);
    void ResetCameraPosition(eCameraMode mode);
    void SetCameraDesiredOrientation();
    void UpdateCamera(int lastMouseX, int mouseX);
    void ZoomCameraView(float speed, bool zoomOut);
    void UpdateDepthOfField();
    unsigned long FindScreenInfo(FEPackage* package = nullptr);
    unsigned long FindScreenCameraInfo();
    void HandleJoyEvents();

    void HandleTick();

    static inline FeGarageMain* spInstance = nullptr;
    // The next camera placement is immediate.
    static inline bool mStartCam = false;
    static const unsigned int BlackPolyFrame;
    static const unsigned int ShowBlackPolyFrame;
    static const unsigned int HideBlackPolyFrame;
    // Degrees of steer of the front wheels, shared with the car layer.
    static inline float CarSelectTireSteerAngle = 0.0f;

    bTList<LightStreak> m_LightStreaks;
    FrontEndRenderingCar* mRenderingCar = nullptr;
    GarageCarLoader* mGarageCarLoader = nullptr;
    SelectCarCameraMover* mpCameraMover = nullptr;
    TrackPositionMarker* mCarPosition = nullptr;
    int mCarState = 1;
    ActionQueue* mActionQ[kNumActionQueues] = {};
    int HideEntireScreen = 0;
    int ViewID = 1;
    unsigned long mScreenKey = 0;
    unsigned long mCameraKey = 0;
    unsigned long mScreenKeyCamIsSetTo = 0;
    unsigned long mCameraKeyCamIsSetTo = 0;
    bool bUserRotate = false;
    bool bUserZoom = true;
    bool bUserHasRotatedThisScreen = false;
    float mOrbitV = 0.0f;
    float mOrbitH = 0.0f;
    float mZoom = 0.0f;
    float mCarRotateSpeed = 0.0f;
    float mCurrentHSpeed = 0.0f;
    float mUserTweak = 0.0f;
    float mLastTweak = 0.0f;
    int mLastMouseX = 0;
    bool mUpdateCameraEnabled = false;
    int mCameraOrbitLevel = 0;
    float mGoalOrbitH = 0.0f;
    bool mZoomEnabled = false;
    eCameraMode mCameraMode = eCamera_Initial;
    bool mIsFreeCam = false;
    bool mWasFreeCam = false;
    bool mBlackPolyVisible = false;
    bool mCarShownLocked = false;
    char mTrackPositionMarkerName[32] = {};

private:
    void DestroyLightStreaks();
    // The camera part of the tick: the pointer's turn, the screen's records,
    // automatic rotation and the turntable.
    void UpdateCameraForTick(float frameTime);
};

// Tuning of the garage camera.
extern int Tweak_CameraDefaultOrbitLevel;
extern float Tweak_HorizontalCameraConstantSpeed;
extern float Tweak_HorizontalCameraSpeed;
