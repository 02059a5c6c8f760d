// The steering wheel's device side: a wheel of up to four controllers, each
// with nine force slots over the wheel vendor's force-feedback library.
#pragma once

#include "host/input/LGFF.h"

namespace LogitechEZWheelWrapper {

constexpr int kMaxControllers = 4;

// Results of the wrapper's own checks.
constexpr long kErrNoHandle = -8;        // no library handle or no downloaded effect
constexpr long kErrBadChannel = -4;
constexpr long kErrControllerPresent = -5;
constexpr long kErrControllerAbsent = -6;

enum ForceType {
    LG_FORCE_NONE = -1,
    LG_FORCE_SPRING = 0,
    LG_FORCE_CONSTANT = 1,
    LG_FORCE_DAMPER = 2,
    LG_FORCE_SIDE_COLLISION = 3,
    LG_FORCE_FRONTAL_COLLISION = 4,
    LG_FORCE_DIRT_ROAD = 5,
    LG_FORCE_BUMPY_ROAD = 6,
    LG_FORCE_SLIPPERY_ROAD = 7,
    LG_FORCE_SURFACE_EFFECT = 8,
    LG_NUMBER_FORCE_EFFECTS = 9,
    LG_FORCE_CAR_AIRBORNE = 10,  // not a slot: the airborne state
};

namespace Utils {
// value clamped to [minIn, maxIn], mapped linearly onto [minOut, maxOut]
// (the scaled part truncated towards zero, in single precision).
long FromPercentage(long value, long minIn, long maxIn, long minOut, long maxOut);
}  // namespace Utils

// One force slot: the effect downloaded for it and whether it plays.
class Force {
public:
    Force();

    long Download(unsigned long handle, const LGFFForceEffect& effect);
    long Update(const LGFFForceEffect& effect);
    long Start();
    long Stop();
    long Destroy();

    unsigned long m_effectID;       // 0xFFFFFFFF: nothing downloaded
    LGFFForceEffect m_forceEffect;  // the last effect downloaded or updated
    bool m_isPlaying;
    ForceType m_forceType;
    bool m_wasPlaying;              // stopped by the airborne release
    unsigned char m_previousEffectType;
};

class ForceManager {
public:
    ForceManager();

    void Init(unsigned long handle);

    void PlaySpringForce(long offsetPercentage, long saturationPercentage, long coefficientPercentage);
    void PlayConstantForce(long magnitudePercentage);
    void StopConstantForce();
    void PlayDamperForce(long coefficientPercentage);
    void StopDamperForce();
    void PlayFrontalCollisionForce(long magnitudePercentage);
    void StopSlipperyRoadEffect();
    void PlaySurfaceEffect(unsigned char type, long magnitudePercentage, unsigned short period);
    void StopSurfaceEffect();
    void PlayCarAirborne();
    void StopCarAirborne();
    bool IsPlaying(ForceType type) const;

    void PlayEffect(ForceType type, const LGFFForceEffect& effect, bool restart);

    unsigned long m_wheelHandle;  // 0xFFFFFFFF until opened
    Force m_force[LG_NUMBER_FORCE_EFFECTS];
    bool m_isAirborne;

private:
    bool CanPlay() const { return m_wheelHandle != 0xFFFFFFFFu && !m_isAirborne; }
};

class Controller {
public:
    explicit Controller(unsigned long channel);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    long Init(unsigned long channel);
    long Read();
    const LGFFPosition* GetPosition() const { return &m_position; }
    bool ButtonIsPressed(unsigned short mask) const;
    bool ButtonTriggered(unsigned short mask) const;
    bool GetConnected();

    LGFFPosition m_position;
    LGFFPosition m_positionLast;
    ForceManager m_forceManager;
    long m_overallForceGainPercentage;
    long m_nonLinearWheel[1024];
    long m_nonLinearCoefficient;
    unsigned long m_chanNbr;   // 0xFFFFFFFF until opened
    unsigned long m_handle;    // 0xFFFFFFFF: not open
    float m_disconnectedTime;  // real time (s) the library last reported the wheel connected
};

class ControllerManager {
public:
    ControllerManager();
    ~ControllerManager();
    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;

    void ReadAll();
    void Update() { ReadAll(); }
    Controller* GetController(unsigned long channel) const;
    long CreateController(unsigned long channel);
    long DeleteController(unsigned long channel);

    Controller* m_controller[kMaxControllers];
    bool m_previousConnectionStatus[kMaxControllers];
};

// Per-channel requests to create or remove a controller, served by Wheel::ReadAll.
extern unsigned char g_deviceNeedsCreation[kMaxControllers];
extern unsigned char g_deviceNeedsRemoval[kMaxControllers];

// The wheel: every call takes the channel first; an absent controller gives
// false, null or nothing.
class Wheel {
public:
    void ReadAll();
    bool IsConnected(int ch);
    const LGFFPosition* GetPosition(int ch);
    bool ButtonTriggered(int ch, unsigned short mask);
    bool ButtonIsPressed(int ch, unsigned short mask);
    bool IsPlaying(int ch, ForceType type);
    void PlaySpringForce(int ch, long offsetPercentage, long saturationPercentage, long coefficientPercentage);
    void PlayConstantForce(int ch, long magnitudePercentage);
    void StopConstantForce(int ch);
    void PlayDamperForce(int ch, long coefficientPercentage);
    void StopDamperForce(int ch);
    void PlayFrontalCollisionForce(int ch, long magnitudePercentage);
    void StopSlipperyRoadEffect(int ch);
    void PlaySurfaceEffect(int ch, unsigned char type, long magnitudePercentage, unsigned short period);
    void StopSurfaceEffect(int ch);
    void PlayCarAirborne(int ch);
    void StopCarAirborne(int ch);

    ControllerManager m_controllerManager;

private:
    ForceManager* Forces(int ch);
};

}  // namespace LogitechEZWheelWrapper
