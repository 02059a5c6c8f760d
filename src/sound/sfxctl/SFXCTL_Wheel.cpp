// The wheel controller of the player car's tyre sounds.
#include "sound/sfxctl/SFXCTL_Wheel.h"

#include <cmath>

#include "sound/STATE_Base.h"
#include "sound/Zub_CarState.h"
#include "sound/sfxctl/ZubSndUtil.h"

// Turns the physics state of a car's four wheels into the figures the tyre sounds read: shaped and
// clamped slip, slip totals and ground contact per side, load, surfaces and positions. InitSFX
// looks up the skid attributes once. After that each UpdateParams runs UpdateTireParams, which
// loads the slip sensitivities, refreshes positions and terrain through the two Generate methods
// and then walks the wheels. The sensitivities and offset distances are globals shared by all
// instances, not members. Wheel order is front-left, front-right, rear-right, rear-left
// throughout, so indices 1 and 2 are the right side.
SndBase::TypeInfo SFXCTL_Wheel::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 1), "SFXCTL_Wheel", &SFXCTL::s_TypeInfo,
                                              SFXCTL_Wheel::CreateObject};

// Starts at zero, which makes every normalised slip zero until valid skid attributes have been
// loaded.
float gWheelSlipSensitivity[4] = {};
float gfTireOffsetDist = 2.0f;
float gfTireFwdOffsetDist = 2.0f;
float gfTireBackOffsetDist = 2.0f;

namespace {

constexpr float kMaxSlip = 1023.0f;

// Applied after the sensitivity factor, so the limit holds for the final normalised value whatever
// the tuning is.
float ClampSlip(float v) { return v < -kMaxSlip ? -kMaxSlip : (v > kMaxSlip ? kMaxSlip : v); }

// Lateral slip heard: a curve below the threshold, a line above it.
struct SlipShape {
    float threshold, atThreshold, exponent, slope;
    // Expects a magnitude: a negative v with a fractional exponent would make pow return NaN. The
    // front shape turns 10 into 30 * 0.25^1.5 = 3.75, while 50 stays 50. The rear shape leaves 2
    // at 2 and turns 7 into 3 + 1.25 * 4 = 8.
    float Apply(float v) const
    {
        if (v < threshold) return atThreshold * std::pow(v / threshold, exponent);
        return atThreshold + slope * (v - atThreshold);
    }
};
constexpr SlipShape kFrontSlip = {40.0f, 30.0f, 1.5f, 1.0f};
constexpr SlipShape kRearSlip = {3.0f, 3.0f, 1.0f, 1.25f};

bool IsBlown(const Zub_CarState& car, int wheel) { return car.mWheel[wheel].mBlownState == 2; }

}  // namespace

SFXCTL_Wheel::SFXCTL_Wheel()
{
    // The array has no initialiser in the class, unlike the slip totals, so it is zeroed here.
    for (bVector2& s : m_NormWheelSlip) s = bVector2(0.0f, 0.0f);
}

// Null while the controller has no state or the state has no car; callers test for it before
// reading wheels or matrix.
Zub_CarState* SFXCTL_Wheel::Car() const { return m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr; }

void SFXCTL_Wheel::InitSFX()
{
    for (SimSurface* s : {&LeftSideTerrain, &RightSideTerrain, &FrontLeftTerrain, &FrontRightTerrain,
                          &RearLeftTerrain, &RearRightTerrain, &PrevLeftSideTerrain, &PrevRightSideTerrain,
                          &PrevFrontLeftTerrain, &PrevFrontRightTerrain, &PrevRearLeftTerrain, &PrevRearRightTerrain})
        *s = SimSurface();
    // Without a car or valid attributes the lookup below runs with key 0.
    const Zub_CarState* car = Car();
    const unsigned int key = car != nullptr && car->mAttributes.IsValid()
                                 ? car->mAttributes.SkidAudio().GetCollectionKey()
                                 : 0u;
    skidInfo = Attrib::Gen::skidaudio(
        Attrib::FindCollectionWithDefault(Attrib::Gen::skidaudio::ClassKey(), key), 0);
}

// Returns pointers to live data, not copies: the values change with the next update, and in mode 1
// the pointer leads into the car's own matrix. In mode 2 any wheel but 0 gives the right front,
// and in the default mode any index outside 0 to 2 gives the left rear.
const bVector3* SFXCTL_Wheel::GetWheelPos(int wheel, int mode) const
{
    if (mode == 2) return wheel == 0 ? &v3NewPosLeftFront : &v3NewPosRightFront;
    if (mode == 1) {
        const Zub_CarState* car = Car();
        return car != nullptr ? reinterpret_cast<const bVector3*>(&car->mMatrix.v3) : &v3NewPosLeftFront;
    }
    switch (wheel) {
    case 0: return &v3NewPosLeftFront;
    case 1: return &v3NewPosRightFront;
    case 2: return &v3NewPosRightRear;
    default: return &v3NewPosLeftRear;
    }
}

void SFXCTL_Wheel::UpdateTireParams()
{
    Zub_CarState* car = Car();
    if (car == nullptr) return;
    if (skidInfo.IsValid()) {
        // Reloaded on every update because the array is shared: the loop below must work with this
        // car's figures, not those of the controller updated before it.
        gWheelSlipSensitivity[0] = skidInfo.FrontSlipSensitivityX();
        gWheelSlipSensitivity[1] = skidInfo.FrontSlipSensitivityY();
        gWheelSlipSensitivity[2] = skidInfo.RearSlipSensitivityX();
        gWheelSlipSensitivity[3] = skidInfo.RearSlipSensitivityY();
    }
    GenerateWheelPosition();
    GenerateTerrainTypes();

    FLSideTouchingGround = car->mWheel[0].mWheelOnGround != 0;
    FRSideTouchingGround = car->mWheel[1].mWheelOnGround != 0;
    RRSideTouchingGround = car->mWheel[2].mWheelOnGround != 0;
    RLSideTouchingGround = car->mWheel[3].mWheelOnGround != 0;
    // A side counts as touching only with both its wheels down, whereas the slip totals below take
    // in each grounded wheel by itself.
    LeftSideTouchingGround = FLSideTouchingGround && RLSideTouchingGround;
    RightSideTouchingGround = FRSideTouchingGround && RRSideTouchingGround;

    // The totals are summed in the loop, so they must restart from zero on each update.
    m_bvTotalRightWheelSlip = bVector2(0.0f, 0.0f);
    m_bvTotalLeftWheelSlip = bVector2(0.0f, 0.0f);
    const bool shaped = car->mContext != Sound::CONTEXT_TRAFFIC;
    for (int i = 0; i < 4; ++i) {
        const Sound::Wheel& wheel = car->mWheel[i];
        const bVector2 s = wheel.mWheelSlip;
        m_fWheelTractionMag[i] = std::fabs(wheel.mPercentFsFkTransfer);
        m_fLoad[i] = g_WheelLoadSlope.GetValue(wheel.mLoad);
        // A wheel in the air adds nothing to its side's total. The totals hold raw slip, without
        // sensitivity, shaping or clamping.
        if (wheel.mWheelOnGround != 0) {
            bVector2& side = i == 1 || i == 2 ? m_bvTotalRightWheelSlip : m_bvTotalLeftWheelSlip;
            side.x += s.x;
            side.y += s.y;
        }
        const bool front = i < 2;
        m_NormWheelSlip[i].x = ClampSlip(s.x * gWheelSlipSensitivity[front ? 0 : 2]);
        // The curve works on the magnitude, and the sign is put back afterwards. A rear slip of -7
        // with sensitivity 2 becomes 7, then 8, then -16. Traffic cars skip the curve and get only
        // sensitivity and clamp.
        float v = std::fabs(s.y);
        const float sign = s.y > 0.0f ? 1.0f : -1.0f;
        if (shaped) v = (front ? kFrontSlip : kRearSlip).Apply(v);
        m_NormWheelSlip[i].y = ClampSlip(v * sign * gWheelSlipSensitivity[front ? 1 : 3]);
    }
}

void SFXCTL_Wheel::GenerateWheelPosition()
{
    const Zub_CarState* car = Car();
    // Positions of traffic cars are not refreshed, so GetWheelPos returns whatever the members
    // already hold for them.
    if (car == nullptr || car->mContext == Sound::CONTEXT_TRAFFIC) return;
    if (m_pStateBase->IsCarState()) {
        gfTireOffsetDist = 1.0f;
        gfTireBackOffsetDist = 0.5f;
    }
    // The matrix rows are read as three-component vectors. Row v1 points to the car's left, which
    // is why the left wheels add it and the right wheels subtract it.
    const bVector3* forward = reinterpret_cast<const bVector3*>(&car->mMatrix.v0);
    const bVector3* across = reinterpret_cast<const bVector3*>(&car->mMatrix.v1);
    const bVector3* centre = reinterpret_cast<const bVector3*>(&car->mMatrix.v3);
    bVector3 side, ahead, back;
    bScale(&side, across, gfTireOffsetDist);
    bScale(&ahead, forward, gfTireFwdOffsetDist);
    bScale(&back, forward, gfTireBackOffsetDist);
    // With a side distance of 1 and a forward distance of 2, the front-left point lies one unit
    // left of the centre and two ahead of it.
    bAdd(&v3NewPosLeftFront, centre, &side);
    bAdd(&v3NewPosLeftFront, &v3NewPosLeftFront, &ahead);
    bAdd(&v3NewPosLeftRear, centre, &side);
    bSub(&v3NewPosLeftRear, &v3NewPosLeftRear, &back);
    bSub(&v3NewPosRightFront, centre, &side);
    bAdd(&v3NewPosRightFront, &v3NewPosRightFront, &ahead);
    bSub(&v3NewPosRightRear, centre, &side);
    bSub(&v3NewPosRightRear, &v3NewPosRightRear, &back);
}

void SFXCTL_Wheel::GenerateTerrainTypes()
{
    const Zub_CarState* car = Car();
    if (car == nullptr) return;
    SimSurface t[4];
    for (int i = 0; i < 4; ++i) t[i] = car->GetWheelTerrain(i);
    // A side on two surfaces keeps the one it had.
    const SimSurface right = t[1] == t[2] ? t[1] : RightSideTerrain;
    const SimSurface left = t[0] == t[3] ? t[0] : LeftSideTerrain;

    // The old surfaces must be saved before the new ones are written below, or a change of surface
    // could no longer be seen by comparing the two sets.
    PrevLeftSideTerrain = LeftSideTerrain;
    PrevRightSideTerrain = RightSideTerrain;
    PrevFrontLeftTerrain = FrontLeftTerrain;
    PrevFrontRightTerrain = FrontRightTerrain;
    PrevRearLeftTerrain = RearLeftTerrain;
    PrevRearRightTerrain = RearRightTerrain;

    // A blown tyre overrides the ground under it, and one blown wheel is enough to override its
    // whole side. Since this goes into the current set only, a blowout shows up as a change of
    // surface.
    const SimSurface blown(Attrib::StringHash32("blown_tire"));
    RightSideTerrain = IsBlown(*car, 1) || IsBlown(*car, 2) ? blown : right;
    LeftSideTerrain = IsBlown(*car, 0) || IsBlown(*car, 3) ? blown : left;
    FrontLeftTerrain = IsBlown(*car, 0) ? blown : t[0];
    FrontRightTerrain = IsBlown(*car, 1) ? blown : t[1];
    RearRightTerrain = IsBlown(*car, 2) ? blown : t[2];
    RearLeftTerrain = IsBlown(*car, 3) ? blown : t[3];
}
