// The garage camera: every garage and customisation screen has a front-end
// camera record; the garage picks the one for its camera mode and orbit
// level, aims the car-select camera at it with a blend, lets the customer
// orbit and zoom where the screen allows, spins the car on its turntable and
// sets the depth of field.
#include <cmath>
#include <cstdlib>

#include "attrib/AttribHash.h"
#include "attrib/AttribTweak.h"
#include "attrib/RefSpec.h"
#include "attrib/gen/AttribGen.h"
#include "camera/Camera.h"
#include "camera/SelectCarCameraMover.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "devlink/ScreenPrintf.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEInput.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEngine.h"
#include "main/TimeManager.h"
#include "menus/garage/FeGarageMain.h"
#include "platform/input/ActionQueue.h"
#include "render/View.h"
#include "world/TrackPositionMarkers.h"

// Orbit level on which ResetCameraPosition starts a mode. It is copied without clamping, so it
// must lie between 0 and kMaxOrbitLevel; outside that range the body shop and paint modes have no
// record name.
int Tweak_CameraDefaultOrbitLevel = 1;
// Degrees per second added to the goal heading when mCurrentHSpeed is 1: half a second gives 120 *
// 1 * 0.5 = 60 degrees.
float Tweak_HorizontalCameraConstantSpeed = 120.0f;
// Degrees per unit of pointer travel: a move of 50 turns the goal heading by 10.
float Tweak_HorizontalCameraSpeed = 0.2f;

namespace {

constexpr int kWideScreenOption = 5057;
constexpr int kSplitScreen = 3015;
// The key answered for a screen without a record; no record has it.
constexpr unsigned long kNoScreenCamera = 0xF907E767u;
// Lowest vertical orbit angle that the down action may reach on a screen with a user tweak speed.
constexpr float kMinTweakOrbitV = 45.0f;

// A front-end camera record: the fixed layout, and the rest by name.
class CameraRecord {
public:
    explicit CameraRecord(unsigned long key) : mRecord(static_cast<unsigned int>(key), 0) {}
    bool Exists() const { return mRecord.IsValid(); }
    float Float(const char* name) const { return Value<float>(name, 0.0f); }
    int Int(const char* name) const { return Value<int>(name, 0); }
    bool Bool(const char* name) const { return Value<bool>(name, false); }
    // The record a reference names; 0 when it names none.
    unsigned long Ref(const char* name) const
    {
        const auto* ref = static_cast<const Attrib::RefSpec*>(mRecord.GetAttributePointer(Attrib::StringToKey(name), 0));
        return ref != nullptr ? ref->GetCollectionKey() : 0;
    }
    float OrbitVAngle() const { return mRecord.OrbitVAngle(); }
    // Shows a live value of one of the record's fields in the development tools.
    void Tweak(const char* name, float value) const
    {
        Attrib::TweakAttribute(mRecord.Get(Attrib::StringToKey(name)), 0, name, value);
    }
    float Radius() const { return mRecord.Radius(); }
    float RollAngle() const { return mRecord.RollAngle(); }
    float FOV() const { return mRecord.FOV(); }
    bVector3 LookAt() const
    {
        const UMath::Vector3& at = mRecord.LookAt();
        return bVector3(at.x, at.y, at.z);
    }

private:
    template <typename T>
    T Value(const char* name, T otherwise) const
    {
        // A field the record lacks gives the fallback, so optional settings read as 0 or false.
        // The type is not checked here: asking for a float where an int is stored would
        // reinterpret its bits.
        const void* p = mRecord.GetAttributePointer(Attrib::StringToKey(name), 0);
        return p != nullptr ? *static_cast<const T*>(p) : otherwise;
    }
    Attrib::Gen::fecameras mRecord;
};

// A camera record's orbit; between two free-camera screens the heading the
// customer turned to carries over.
bVector3 StartOrbit(const CameraRecord& camera, bool carryOver, float goalHeading)
{
    // Orbit vectors in this code hold the vertical angle in x, the heading in y and the radius in
    // z.
    return bVector3(camera.OrbitVAngle(), carryOver ? goalHeading : camera.Float("OrbitHAngle"), camera.Radius());
}

bool IsWideScreen()
{
    int wide = 0;
    // An option that can't be read counts as normal screen, as does any value other than 1.
    return DALManager::Get().GetInt(kWideScreenOption, wide) && wide == 1;
}

const FEMouse* GaragePointer()
{
    if (cFEng::mInstance == nullptr || cFEng::mInstance->mFEng == nullptr) return nullptr;
    return &cFEng::mInstance->mFEng->Mouse[0];
}

// The screen record's name for a camera mode and orbit level; null outside the table.
const char* ScreenRecordName(FeGarageMain::eCameraMode mode, int level)
{
    // Both tables are indexed by orbit level and have three names, so kMaxOrbitLevel must not rise
    // above 2 without new entries. The other modes ignore the level.
    static const char* const kBodyShop[] = {"customize_0_fecustomizebodyshop_level1", "customize_0_fecustomizebodyshop_level2",
                                            "customize_0_fecustomizebodyshop_level3"};
    static const char* const kPaint[] = {"customize_0_fecustomizepaintshop", "customize_0_fecustomizepaintshop_level2",
                                         "customize_0_fecustomizepaintshop_level3"};
    switch (mode) {
    case FeGarageMain::eCamera_BodyShop:
        return level >= 0 && level <= FeGarageMain::kMaxOrbitLevel ? kBodyShop[level] : nullptr;
    case FeGarageMain::eCamera_Paint:
        return level >= 0 && level <= FeGarageMain::kMaxOrbitLevel ? kPaint[level] : nullptr;
    case FeGarageMain::eCamera_CTK:
        return "customize_0_fecustomizectk";
    case FeGarageMain::eCamera_Garage:
        return "customize_0_fecustomizegarage";
    case FeGarageMain::eCamera_Initial:
        return "customize_0_fecustomizeinitial";
    default:
        return nullptr;
    }
}

}  // namespace

unsigned long FeGarageMain::FindScreenInfo(FEPackage*)
{
    // Every call moves the current flag into mWasFreeCam, so two calls in the same mode leave both
    // flags equal.
    mWasFreeCam = mIsFreeCam;
    mIsFreeCam = mCameraMode == eCamera_BodyShop || mCameraMode == eCamera_Paint;
    const char* name = ScreenRecordName(mCameraMode, mCameraOrbitLevel);
    bAssertMsg(name != nullptr, "false");
    // Lets the lookup go on with the main screen's record if execution continues past the
    // assertion.
    if (name == nullptr) name = "customize_0_fecustomizemain";
    const unsigned long key = Attrib::StringToLowerCaseKey(name);
    if (CameraRecord(key).Exists()) return key;
    ScreenPrintf(-300, -226, "Couldn't find FE camera: %s\n", name);
    // Zero tells the callers to leave the camera as it is.
    return 0;
}

unsigned long FeGarageMain::FindScreenCameraInfo()
{
    const CameraRecord screen(mScreenKey);
    if (!screen.Exists()) return kNoScreenCamera;
    const unsigned long camera = screen.Ref("CameraRef");
    // The widescreen variant is found in two steps: the screen record names a camera, and that
    // camera's own CameraRef names the variant.
    if (IsWideScreen()) {
        // A widescreen variant without a usable lens keeps the normal camera.
        const unsigned long wide = CameraRecord(camera).Ref("CameraRef");
        if (wide != 0 && CameraRecord(wide).FOV() > 0.0f) return wide;
    }
    return camera;
}

// Looks both records up again from the current mode and orbit level, then gives the mover a new
// target to blend to. Callers change the mode, level, zoom or goal heading first and call this
// last.
void FeGarageMain::SetCameraDesiredOrientation()
{
    mScreenKey = FindScreenInfo();
    if (mScreenKey == 0) return;
    mCameraKey = FindScreenCameraInfo();
    const CameraRecord camera(mCameraKey);
    // The heading is the goal heading and not the record's OrbitHAngle, so a turn made by the
    // customer survives a change of level or zoom.
    bVector3 angles(camera.OrbitVAngle(), mGoalOrbitH, mZoomEnabled ? camera.Float("ZoomRadius") : camera.Radius());
    bVector3 lookAt = camera.LookAt();
    if (mpCameraMover != nullptr)
        mpCameraMover->SetDesiredOrientation(angles, camera.RollAngle(), camera.FOV(), lookAt, camera.Float("BlendTime"),
                                             camera.Float("Damping"), camera.Int("Periods"), camera.Float("TireAngle"));
}

// Mode and level have to be set before the lookup, which reads them, and the heading before the
// final call, which sends it to the mover. Without a screen record the heading and zoom keep their
// old values.
void FeGarageMain::ResetCameraPosition(eCameraMode mode)
{
    mCameraMode = mode;
    mCameraOrbitLevel = Tweak_CameraDefaultOrbitLevel;
    mScreenKey = FindScreenInfo();
    mCameraKey = FindScreenCameraInfo();
    if (mScreenKey == 0) return;
    mGoalOrbitH = CameraRecord(mCameraKey).Float("OrbitHAngle");
    mZoomEnabled = false;
    SetCameraDesiredOrientation();
}

void FeGarageMain::ChangeCameraOrbitLevel(bool up)
{
    // Steps beyond either end are clamped: going down from level 0 stays at 0.
    mCameraOrbitLevel += up ? 1 : -1;
    if (mCameraOrbitLevel < 0) mCameraOrbitLevel = 0;
    if (mCameraOrbitLevel > kMaxOrbitLevel) mCameraOrbitLevel = kMaxOrbitLevel;
    SetCameraDesiredOrientation();
}

void FeGarageMain::SetCameraZoom(bool on)
{
    mZoomEnabled = on;
    SetCameraDesiredOrientation();
}

void FeGarageMain::UpdateCamera(int lastMouseX, int mouseX)
{
    mGoalOrbitH += Tweak_HorizontalCameraConstantSpeed * mCurrentHSpeed * TimeManager::GetRealTimeElapsedInSeconds();
    // Pointer movement counts only while mUpdateCameraEnabled is set; the constant-speed turn
    // above does not depend on it.
    if (mUpdateCameraEnabled) mGoalOrbitH += Tweak_HorizontalCameraSpeed * static_cast<float>(mouseX - lastMouseX);
    // Brings the heading back into 0 to 360, so 355 plus 10 becomes 5. One turn at most is
    // corrected per call, which suits steps smaller than a full circle.
    if (mGoalOrbitH > 360.0f) mGoalOrbitH -= 360.0f;
    if (mGoalOrbitH < 0.0f) mGoalOrbitH += 360.0f;
    SetCameraDesiredOrientation();
}

void FeGarageMain::UpdateCameraForTick(float frameTime)
{
    const FEMouse* pointer = GaragePointer();
    // Without a pointer the last position is used again, which makes the movement zero instead of
    // a jump.
    const int mouseX = pointer != nullptr ? static_cast<int>(pointer->XPos) : mLastMouseX;
    UpdateCamera(mLastMouseX, mouseX);
    mLastMouseX = mouseX;

    mScreenKey = FindScreenInfo();
    if (mScreenKey != 0) {
        mCameraKey = FindScreenCameraInfo();
        // The block below runs only when the screen or camera record differs from the one last
        // applied. Mode, orbit level and the widescreen option can each cause that.
        if (mScreenKey != mScreenKeyCamIsSetTo || mCameraKey != mCameraKeyCamIsSetTo) {
            mScreenKeyCamIsSetTo = mScreenKey;
            mCameraKeyCamIsSetTo = mCameraKey;
            const CameraRecord camera(mCameraKey);
            if (mStartCam) {
                // The screen has just opened: the camera starts where the record says.
                mStartCam = false;
                bVector3 angles = StartOrbit(camera, mIsFreeCam && mWasFreeCam, mGoalOrbitH);
                bVector3 lookAt = camera.LookAt();
                if (mpCameraMover != nullptr)
                    mpCameraMover->SetCurrentOrientation(angles, camera.RollAngle(), camera.FOV(), lookAt,
                                                         camera.Float("TireAngle"));
            } else {
                const CameraRecord screen(mScreenKey);
                bUserRotate = screen.Bool("UserRotate");
                mUserTweak = screen.Float("UserTweakSpeed");
                bUserHasRotatedThisScreen = false;
                // mOrbitH serves two purposes: here it takes the screen's automatic turning speed,
                // and HandleJoyEvents later stores the customer's horizontal speed in it.
                mOrbitH = screen.Float("AutoRotateSpeed");
                mCarRotateSpeed = screen.Float("CarRotateSpeed");
                SetCameraDesiredOrientation();
                UpdateDepthOfField();
            }
        }
        // Read from the mover's current data on each tick, so the wheels follow the camera's blend
        // instead of snapping to the record's angle.
        if (mpCameraMover != nullptr) CarSelectTireSteerAngle = mpCameraMover->CurrentCameraData.TireAngle;
    }

    // Automatic turning is for screens where the customer has no control; with user rotation or a
    // tweak speed, the input handler drives the mover.
    if (mOrbitH != 0.0f && !bUserRotate && mUserTweak == 0.0f && mpCameraMover != nullptr)
        mpCameraMover->SetHRotateSpeed(mOrbitH, false);

    if (mCarPosition != nullptr) {
        // A speed of 1 covers the 16-bit angle range in one unit of frameTime, and the cast wraps
        // it. At speed 0.1 and frameTime 0.5 the step is 3276, so 64000 becomes 67276 - 65536 =
        // 1740. A speed of zero puts the car back to angle 0.
        if (mCarRotateSpeed != 0.0f)
            mCarPosition->Angle = static_cast<unsigned short>(mCarPosition->Angle +
                                                              static_cast<int>(65535.0f * mCarRotateSpeed * frameTime));
        else
            mCarPosition->Angle = 0;
    }
}

// Copies the focus values of the camera record into the mover's current data and on to the view's
// camera. It needs both objects and does nothing if either is absent. mCameraKey has to be up to
// date before the call.
void FeGarageMain::UpdateDepthOfField()
{
    View* view = View::Get(ViewID);
    Camera* camera = view != nullptr ? view->GetCamera() : nullptr;
    if (camera == nullptr || mpCameraMover == nullptr) return;
    const CameraRecord record(mCameraKey);
    mpCameraMover->CurrentCameraData.FocalDistance = record.Float("FocalDistance");
    mpCameraMover->CurrentCameraData.FocalDOF = record.Float("FocalDOF");
    camera->SetFocalDistance(mpCameraMover->CurrentCameraData.FocalDistance);
    camera->SetDepthOfField(mpCameraMover->CurrentCameraData.FocalDOF);
    // While camera updates are stopped, the current key is left untouched.
    if (!Camera::StopUpdating) {
        camera->CurrentKey.DOFFalloff = 1.0f;
        camera->CurrentKey.DOFMaxIntensity = 3.0f;
    }
}

void FeGarageMain::ZoomCameraView(float speed, bool zoomOut)
{
    // The two directions arrive in separate calls, so each speed is remembered between calls.
    // Zooming in is stored as a negative number.
    static float zoomIn = 0.0f;
    static float zoomOutSpeed = 0.0f;
    if (!bUserZoom) return;
    if (zoomOut)
        zoomOutSpeed = speed;
    else
        zoomIn = -speed;
    // The stronger direction wins: -0.5 in against 0.8 out gives 0.8. Equal speeds other than zero
    // match none of the branches, and mZoom keeps its previous value.
    if (std::fabs(zoomIn) > std::fabs(zoomOutSpeed))
        mZoom = zoomIn;
    else if (std::fabs(zoomOutSpeed) > std::fabs(zoomIn))
        mZoom = zoomOutSpeed;
    else if (zoomIn == 0.0f && zoomOutSpeed == 0.0f)
        mZoom = 0.0f;
    if (mpCameraMover != nullptr) mpCameraMover->SetZoomSpeed(mZoom, true);
}

void FeGarageMain::HandleJoyEvents()
{
    int first = 0, last = kNumActionQueues - 1;
    int split = 0;
    if (DALManager::Get().GetInt(kSplitScreen, split) && split != 0) {
        // In split screen only the player holding the focused screen turns the camera.
        FEPackage* focused = cFEng::mInstance != nullptr ? cFEng::mInstance->FindPackageWithControl() : nullptr;
        // Narrows the loop to a single port. If no package has control, the port is -1 and the
        // function returns with the queues unread.
        first = last = focused != nullptr ? cFEng::MapControlMaskToJoyport(static_cast<int>(focused->Controllers)) : -1;
        if (first < 0 || first >= kNumActionQueues) return;
    }
    for (int port = first; port <= last; ++port) {
        ActionQueue* queue = mActionQ[port];
        if (queue == nullptr) continue;
        // GetAction leaves the action at the front of the queue until PopAction at the end of the
        // loop removes it. A continue added in between would process the same action forever.
        while (ActionData* action = queue->GetAction()) {
            // A disconnected pad reads as zero, so an action still in its queue can't keep the
            // camera turning.
            const float analog = queue->IsConnected() ? action->data : 0.0f;
            const int id = action->id;
            if (mUserTweak != 0.0f) {
                const float value = mUserTweak * analog;
                // Skips the work when the scaled value has not changed since the last action,
                // whichever action that was.
                if (value != mLastTweak) {
                    mLastTweak = value;
                    const CameraRecord camera(mCameraKey);
                    // Starts from the record's orbit each time, so the stick gives an offset and
                    // not a running sum. With a tweak speed of 20, a half push moves the angle by
                    // 10, and letting go brings it back.
                    bVector3 angles = StartOrbit(camera, mIsFreeCam && mWasFreeCam, mGoalOrbitH);
                    if (id == FRONTENDACTION_RUP) angles.x += value;
                    // A step that would end below the limit is dropped, not shortened: from 50, a
                    // value of 5 reaches 45, while a value of 10 leaves the angle at 50.
                    if (id == FRONTENDACTION_RDOWN && angles.x - value >= kMinTweakOrbitV) angles.x -= value;
                    if (id == FRONTENDACTION_RLEFT) angles.y += value;
                    if (id == FRONTENDACTION_RRIGHT) angles.y -= value;
                    if (id == FRONTENDACTION_LTRIGGER) angles.z += value;
                    if (id == FRONTENDACTION_RTRIGGER) angles.z -= value;
                    bVector3 lookAt = camera.LookAt();
                    if (mpCameraMover != nullptr)
                        mpCameraMover->SetDesiredOrientation(angles, camera.RollAngle(), camera.FOV(), lookAt,
                                                             camera.Float("BlendTime"), camera.Float("Damping"),
                                                             camera.Int("Periods"), 0.0f);
                }
            } else if (bUserRotate) {
                // Zero readings on a still screen that the customer hasn't turned yet are ignored,
                // so they don't reach the mover. Once something moves, zeros must get through,
                // since they are what stops it.
                const bool idle = mOrbitV == 0.0f && mOrbitH == 0.0f && mZoom == 0.0f;
                if (bUserHasRotatedThisScreen || analog != 0.0f || !idle) {
                    if (id == FRONTENDACTION_RUP || id == FRONTENDACTION_RDOWN) {
                        mOrbitV = id == FRONTENDACTION_RUP ? analog : -analog;
                        if (mpCameraMover != nullptr) {
                            mpCameraMover->SetVRotateSpeed(mOrbitV, true);
                            if (id == FRONTENDACTION_RUP)
                                CameraRecord(mCameraKey).Tweak("OrbitVAngle", mpCameraMover->CurrentCameraData.OrbitVAngle);
                        }
                    } else if (id == FRONTENDACTION_RLEFT || id == FRONTENDACTION_RRIGHT) {
                        mOrbitH = id == FRONTENDACTION_RLEFT ? analog : -analog;
                        if (mpCameraMover != nullptr) mpCameraMover->SetHRotateSpeed(mOrbitH, true);
                    } else if (id == FRONTENDACTION_CANCEL) {
                        // Both calls are needed: each one clears only its own stored speed, and
                        // after the first alone an outward zoom would carry on.
                        ZoomCameraView(0.0f, false);
                        ZoomCameraView(0.0f, true);
                    }
                    // Stays set after the camera comes to rest, until UpdateCameraForTick applies
                    // another screen's settings.
                    if (mOrbitV != 0.0f || mOrbitH != 0.0f || mZoom != 0.0f) bUserHasRotatedThisScreen = true;
                }
            }
            queue->PopAction();
        }
    }
}
