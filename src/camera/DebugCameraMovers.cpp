// The developers' free cameras: the debug stick sets rates (through a
// response curve, so small pushes give fine control), and each update moves
// the eye and look by them. The world camera's eye and look, and the orbit
// camera's car, outlive the camera itself.
#include "camera/DebugCameraMovers.h"

#include <cmath>

#include "camera/CameraGeometry.h"
#include "core/math/bAngle.h"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "devlink/ScreenPrintf.h"
#include "platform/input/ActionQueue.h"
#include "render/eMath.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WCollisionMgr.h"
#include "world/WGridMaker.h"

using namespace CameraGeometry;

// Steers a camera by hand from queued debug input, either freely through the world or in orbit
// round a car. Each Update drains the mover's own action queue into rates, scales them by the time
// step, works out a new eye and look, and hands both to PublishLookAt. A rate stays in force until
// another action overwrites it, so one action can drive many updates. Construction borrows the
// camera's near plane and creates the queue; destruction gives back the first and deletes the
// second.
const GraphEntry<float> fDebugCameraInputData[5] = {
    {0.0f, 0.0f}, {0.3f, 0.03f}, {0.6f, 0.15f}, {0.9f, 0.4f}, {1.0f, 1.0f}};
const tGraph<float> gDebugCameraInputGraph(fDebugCameraInputData, 5);

bVector3 DebugWorldCameraMover::Eye(0.0f, 0.0f, 0.0f);
bVector3 DebugWorldCameraMover::Look(0.0f, 0.0f, 0.0f);
int DebugWorldCameraMover::TurboOn = 0;
int DebugWorldCameraMover::SuperTurboOn = 0;
float DebugWorldCameraMover::TurboSpeed = 3.06f;
float DebugWorldCameraMover::SuperTurboSpeed = 7.16f;
bVector3 DebugWorldCameraMover::JumpToPosition(0.0f, 0.0f, 0.0f);

bVector3 DebugCarCameraMover::Eye(0.0f, 0.0f, 0.0f);
bVector3 DebugCarCameraMover::Look(0.0f, 0.0f, 0.0f);
int DebugCarCameraMover::TurboOn = 0;
int DebugCarCameraMover::SuperTurboOn = 0;
IVehicle* DebugCarCameraMover::mVehicle = nullptr;

bool gDebugCameraSetEye = false;
bool gDebugCameraSetLook = false;
bVector3 gDebugCameraTweakableEye(0.0f, 0.0f, 0.0f);
bVector3 gDebugCameraTweakableLook(0.0f, 0.0f, 0.0f);

namespace {

constexpr unsigned short kDebugFieldOfView = 0x27D2;
// Pitch is a 16-bit angle with 0x4000 as a quarter turn. Both limits stop 10 units short of
// vertical, and 0xC00A is simply -0x3FF6 wrapped to 16 bits.
constexpr int kPitchUpLimit = 0x3FF6;
constexpr int kPitchDownLimit = 0xC00A;
// This is 0.1 radian short of a quarter turn, so the orbiting eye can't reach the point straight
// above or below the car, where its heading would mean nothing.
constexpr float kOrbitPitchLimit = 1.4707964f;
constexpr float kOrbitMinDistance = 2.7f;
constexpr float kTwoPi = 6.2831853f;
// Turns the 16-bit style turn rates into radians: a full push gives 20000, hence 2 radians a
// second.
constexpr float kOrbitTurnRate = 0.0001f;

// A push of 0.6 comes back as 0.15, so moving forward runs at 3 units a second rather than the 12
// a straight scale would give.
float Response(float analog)
{
    float v = 0.0f;
    gDebugCameraInputGraph.GetValue(&v, analog);
    return v;
}

// With the curve's top value of 1 the result is 20000, which fits a short. As a 16-bit angle that
// is about 110 degrees a second.
short TurnRate(float v) { return static_cast<short>(20000.0f * v); }

// The stick and buttons both cameras answer the same way. Returns false for
// the ones only the world camera knows.
bool ApplyCommonAction(DebugCameraRates& rates, int id, float v)
{
    switch (id) {
        case DEBUGACTION_MOVE_UP: rates.HeightInc = 10.0f * v; return true;
        case DEBUGACTION_MOVE_DOWN: rates.HeightInc = -10.0f * v; return true;
        case DEBUGACTION_MOVE_FORWARD: rates.ForwardAnalogInc = 20.0f * v; return true;
        case DEBUGACTION_MOVE_BACK: rates.ForwardAnalogInc = -20.0f * v; return true;
        case DEBUGACTION_LOOK_UP:
        case DEBUGACTION_LOOK_D_UP: rates.TurnVInc = TurnRate(-v); return true;
        case DEBUGACTION_LOOK_DOWN:
        case DEBUGACTION_LOOK_D_DOWN: rates.TurnVInc = TurnRate(v); return true;
        case DEBUGACTION_LOOK_LEFT:
        case DEBUGACTION_LOOK_D_LEFT: rates.TurnHInc = TurnRate(v); return true;
        case DEBUGACTION_LOOK_RIGHT:
        case DEBUGACTION_LOOK_D_RIGHT: rates.TurnHInc = TurnRate(-v); return true;
        default: return false;
    }
}

// The mover takes a closer near plane while it runs; the old one comes back after.
float TakeNearPlane(Camera* camera)
{
    // Both constructors call this from their initialiser lists, which works because the
    // CameraMover base, and so pCamera, is already set up by then. The 0 returned without a camera
    // is not written back, since the destructors check for a camera too.
    if (camera == nullptr) return 0.0f;
    const float previous = camera->CurrentKey.NearZ;
    camera->CurrentKey.NearZ = 0.5f;
    return previous;
}

void PublishLookAt(Camera* camera, bVector3* eye, bVector3* look, float dt)
{
    if (camera == nullptr) return;
    bVector3 up;
    CameraMover::ComputeBankedUpVector(&up, eye, look, 0);
    bMatrix4 m;
    eCreateLookAtMatrix(&m, *eye, *look, up);
    // Camera::StopUpdating holds back only the field of view; the matrix is still passed on.
    if (!Camera::StopUpdating) camera->CurrentKey.FieldOfView = kDebugFieldOfView;
    camera->SetCameraMatrix(m, dt);
}

// Works on the wrapped angle, where 0x8000 divides up from down. A pitch of 0x40F0 becomes 0x3FF6,
// and -0x4100 wraps to 0xBF00 and becomes 0xC00A.
int ClampPitch(int pitch)
{
    pitch &= 0xFFFF;
    if (pitch > kPitchUpLimit && pitch <= 0x8000) return kPitchUpLimit;
    if (pitch > 0x8000 && pitch < kPitchDownLimit) return kPitchDownLimit;
    return pitch;
}

// The caller owns the queue and must delete it.
ActionQueue* MakeDebugQueue(int joyPort, const char* tag)
{
    return new (kMemCategory_Debug, tag, 0) ActionQueue(joyPort, Attrib::StringHash32("debug"), "DebugWorld", false);
}

}  // namespace

DebugWorldCameraMover::DebugWorldCameraMover(int view, const bVector3* eye, const bVector3* look, int joyPort)
    : CameraMover(view, CM_DEBUG_WORLD), RoadNetworkXInc(0.0f), RoadNetworkYInc(0.0f), JoyPort(joyPort),
      PrevNearZ(TakeNearPlane(pCamera)), mActionQ(MakeDebugQueue(joyPort, "DebugWorldCameraMover"))
{
    // These are static, so without this a turbo left on by an earlier camera would carry over. The
    // eye and look pointers are read unchecked and must not be null.
    TurboOn = SuperTurboOn = 0;
    Eye = *eye;
    Look = *look;
}

DebugWorldCameraMover::~DebugWorldCameraMover()
{
    if (pCamera != nullptr) pCamera->CurrentKey.NearZ = PrevNearZ;
    delete mActionQ;
}

float DebugWorldCameraMover::TurboFactor() const
{
    // Super turbo wins when both are on; the two factors are not multiplied.
    if (SuperTurboOn) return SuperTurboSpeed;
    if (TurboOn) return TurboSpeed;
    return 1.0f;
}

void DebugWorldCameraMover::DropCar() const
{
    if (pCamera == nullptr) return;
    const IPlayer::List& players = IPlayer::GetList(PLAYER_LOCAL);
    ISimable* car = players.empty() ? nullptr : players[0]->GetSimable();
    IRigidBody* body = car != nullptr ? UCOM::QueryInterface<IRigidBody>(car) : nullptr;
    if (body == nullptr) return;
    bVector3 sim;
    // The rigid body uses simulation axes, where y is height, while the camera's height is z. The
    // position has to be converted before the ground query and before at.y is set.
    bConvertToVesk(sim, pCamera->CurrentKey.Position);
    UMath::Vector3 at{sim.x, sim.y, sim.z};
    WCollisionMgr mgr(0, 3);
    float height = 0.0f;
    // With no ground height to be found the car stays where it is.
    if (!mgr.GetWorldHeightAtPoint(at, height, nullptr)) return;
    at.y = height + 3.0f;
    body->SetPosition(at);
}

void DebugWorldCameraMover::JoyHandler()
{
    while (!mActionQ->IsEmpty()) {
        const ActionData* action = mActionQ->GetAction();
        const float v = Response(action->data);
        if (!ApplyCommonAction(*this, action->id, v)) {
            switch (action->id) {
                case DEBUGACTION_MOVE_LEFT:
                case DEBUGACTION_MOVE_D_LEFT: StrafeInc = 20.0f * v; break;
                case DEBUGACTION_MOVE_RIGHT:
                case DEBUGACTION_MOVE_D_RIGHT: StrafeInc = -20.0f * v; break;
                case DEBUGACTION_MOVE_D_FORWARD: ForwardInc = -20.0f * v; break;
                case DEBUGACTION_MOVE_D_BACK: ForwardInc = 20.0f * v; break;
                case DEBUGACTION_TURBO: TurboOn = v != 0.0f; break;
                case DEBUGACTION_SUPER_TURBO: SuperTurboOn = v != 0.0f; break;
                case DEBUGACTION_DROPCAR: DropCar(); break;
                default: break;
            }
        }
        // The action is popped only after its last use, because the pointer refers to the entry at
        // the head of the queue.
        mActionQ->PopAction();
    }
}

void DebugWorldCameraMover::Update(float dt)
{
    ScreenPrintf(70, 170, "Debug World Camera");
    // A non-zero y marks a pending jump. The vector is cleared at the end of the block so that the
    // jump happens once.
    if (JumpToPosition.y != 0.0f) {
        bVector3 sim;
        bConvertToVesk(sim, JumpToPosition);
        // The grid maker gets the requested point itself; the 3 units of height are added
        // afterwards, for the camera only.
        if (WGridMaker::fgGridMaker != nullptr) WGridMaker::fgGridMaker->SetStartPos(UMath::Vector3{sim.x, sim.y, sim.z});
        JumpToPosition.z += 3.0f;
        // Keeps the old viewing direction: the eye lands 10 units behind the new look point on the
        // same line.
        bVector3 back = Unit(Sub(Eye, Look));
        Eye = Add(JumpToPosition, Scale(back, 10.0f));
        Look = JumpToPosition;
        JumpToPosition = bVector3(0.0f, 0.0f, 0.0f);
    }
    // Handled after the jump, so an eye or look set by the tool replaces the one the jump chose.
    // Clearing the flag makes each request apply once.
    if (gDebugCameraSetEye) {
        bConvertFromVesk(Eye, gDebugCameraTweakableEye);
        gDebugCameraSetEye = false;
    }
    if (gDebugCameraSetLook) {
        bConvertFromVesk(Look, gDebugCameraTweakableLook);
        gDebugCameraSetLook = false;
    }
    JoyHandler();

    const float k = TurboFactor();
    const bVector3 ahead = Sub(Look, Eye);
    int heading = bATan(ahead.x, ahead.y);
    // The look point is rebuilt only when something turned or rose, always 20 units from the eye.
    // Rebuilding it after Eye.z changes keeps the view direction while the camera climbs. A full
    // push at 1/60 s turns 333 units, about 1.8 degrees.
    if (TurnHInc != 0 || TurnVInc != 0 || HeightInc != 0.0f) {
        heading = (heading + static_cast<int>(TurnHInc * dt)) & 0xFFFF;
        const float flat = std::sqrt(ahead.x * ahead.x + ahead.y * ahead.y);
        const int pitch = ClampPitch(bATan(flat, ahead.z) + static_cast<int>(TurnVInc * dt));
        Eye.z += HeightInc * k * dt;
        const float cp = bCos(pitch);
        Look = Add(Eye, Scale(bVector3(bCos(heading) * cp, bSin(heading) * cp, bSin(pitch)), 20.0f));
    }
    if (pCamera != nullptr) {
        const bVector3& direction = pCamera->CurrentKey.Direction;
        bVector3 step(0.0f, 0.0f, 0.0f);
        // ForwardInc takes precedence and ignores the direction's z, so it keeps the camera's
        // height; the analog rate follows the view up and down. Moving eye and look by the same
        // step leaves the view direction alone.
        if (ForwardInc != 0.0f)
            step = Scale(bVector3(direction.x, direction.y, 0.0f), ForwardInc * k * dt);
        else if (ForwardAnalogInc != 0.0f)
            step = Scale(direction, ForwardAnalogInc * k * dt);
        Eye = Add(Eye, step);
        Look = Add(Look, step);
    }
    if (StrafeInc != 0.0f) {
        // A quarter turn on from the heading, including any turn made above, so strafing follows
        // the new view.
        const int across = heading + 0x4000;
        const bVector3 step = Scale(bVector3(bCos(across), bSin(across), 0.0f), StrafeInc * k * dt);
        Eye = Add(Eye, step);
        Look = Add(Look, step);
    }
    PublishLookAt(pCamera, &Eye, &Look, dt);
}

DebugCarCameraMover::DebugCarCameraMover(int view, const bVector3* eye, const bVector3* look, int joyPort)
    : CameraMover(view, CM_DEBUG_WORLD), mCameraDistance(10.0f), mCameraPitch(0.001f), mCameraRotation(0.0f),
      mCarHeading(0.0f, 0.0f, 0.0f), mCarPosition(0.0f, 0.0f, 0.0f), RoadNetworkXInc(0.0f), RoadNetworkYInc(0.0f),
      JoyPort(joyPort), PrevNearZ(TakeNearPlane(pCamera)), mActionQ(MakeDebugQueue(joyPort, "DebugCarCameraMover"))
{
    TurboOn = SuperTurboOn = 0;
    Eye = *eye;
    Look = *look;
}

DebugCarCameraMover::~DebugCarCameraMover()
{
    if (pCamera != nullptr) pCamera->CurrentKey.NearZ = PrevNearZ;
    delete mActionQ;
}

void DebugCarCameraMover::JoyHandler()
{
    while (!mActionQ->IsEmpty()) {
        const ActionData* action = mActionQ->GetAction();
        // The result is ignored: actions only the world camera knows, such as strafing and turbo,
        // are still popped but do nothing here.
        ApplyCommonAction(*this, action->id, Response(action->data));
        mActionQ->PopAction();
    }
}

void DebugCarCameraMover::Update(float dt)
{
    ScreenPrintf(70, 170, "Debug Car Camera");
    // Without a car the update ends before the queue is read, so actions wait there and the camera
    // is not moved.
    if (mVehicle == nullptr) return;
    JoyHandler();
    if (TurnHInc != 0 || TurnVInc != 0 || ForwardAnalogInc != 0.0f) {
        mCameraRotation = UMath::Mod(mCameraRotation + kOrbitTurnRate * TurnHInc * dt, kTwoPi);
        // The look-up action gives a negative rate, so subtracting it raises the eye over the car.
        mCameraPitch -= kOrbitTurnRate * TurnVInc * dt;
        if (mCameraPitch > kOrbitPitchLimit) mCameraPitch = kOrbitPitchLimit;
        if (mCameraPitch < -kOrbitPitchLimit) mCameraPitch = -kOrbitPitchLimit;
        mCameraDistance -= ForwardAnalogInc * dt;
        if (mCameraDistance < kOrbitMinDistance) mCameraDistance = kOrbitMinDistance;
    }
    // If the car has no body to ask, the position and heading from the last update are used again.
    const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(mVehicle);
    if (body != nullptr) {
        const UMath::Vector3& p = body->GetPosition();
        bConvertFromVesk(mCarPosition, bVector3(p.x, p.y, p.z));
        UMath::Vector3 forward{0.0f, 0.0f, 1.0f};  // kept if the body has no heading to give
        body->GetForwardVector(forward);
        bConvertFromVesk(mCarHeading, bVector3(forward.x, forward.y, forward.z));
    }
    float cosHeading = mCarHeading.x;
    // Rounding can push the component just past 1, and acos would then give NaN.
    if (cosHeading > 1.0f) cosHeading = 1.0f;
    if (cosHeading < -1.0f) cosHeading = -1.0f;
    float h = std::acos(cosHeading);
    // acos covers only 0 to pi, so the sign of y picks the side: a heading of (0, -1) gives 1.571
    // and then -1.571.
    if (mCarHeading.y < 0.0f) h = -h;
    Look = mCarPosition;
    // The rotation is added to the car's heading, so the orbit turns with the car. At rotation 0
    // the eye sits ahead of the car, looking back at its front.
    const float around = h + mCameraRotation;
    const float cp = std::cos(mCameraPitch);
    Eye = Add(Look, Scale(bVector3(cp * std::cos(around), cp * std::sin(around), std::sin(mCameraPitch)),
                          mCameraDistance));
    PublishLookAt(pCamera, &Eye, &Look, dt);
}
