// The steering wheel's device side: controllers, force slots and effect playback.
#include "platform/input/LogitechEZWheelWrapper.h"

#include <cstring>
#include <initializer_list>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "platform/MainServices.h"

namespace LogitechEZWheelWrapper {

namespace {

constexpr unsigned long kNone = 0xFFFFFFFFu;
constexpr u32 kEndless = 0xFFFFFFFFu;

bool Succeeded(s32 result) { return result >= 0; }

// Whether `next` differs from `last` in what the slot's kind of force uses.
bool EffectChanged(ForceType slot, const LGFFForceEffect& last, const LGFFForceEffect& next)
{
    switch (slot) {
    case LG_FORCE_SPRING:
    case LG_FORCE_DAMPER:
    case LG_FORCE_SLIPPERY_ROAD: {
        const LGFFConditionParams& a = last.p.condition;
        const LGFFConditionParams& b = next.p.condition;
        return a.offset != b.offset || a.saturation != b.saturation || a.coefficientNeg != b.coefficientNeg ||
               a.coefficientPos != b.coefficientPos;
    }
    case LG_FORCE_CONSTANT:
        return last.p.constant.magnitude != next.p.constant.magnitude ||
               last.p.constant.direction != next.p.constant.direction;
    case LG_FORCE_DIRT_ROAD:
    case LG_FORCE_BUMPY_ROAD:
    case LG_FORCE_SURFACE_EFFECT:
        return last.type != next.type || last.p.periodic.magnitude != next.p.periodic.magnitude ||
               last.p.periodic.period != next.p.periodic.period;
    default:
        return true;
    }
}

LGFFForceEffect NewEffect(u8 type, u32 duration)
{
    LGFFForceEffect effect;
    std::memset(&effect, 0, sizeof(effect));
    effect.type = type;
    effect.duration = duration;
    return effect;
}

}  // namespace

unsigned char g_deviceNeedsCreation[kMaxControllers];
unsigned char g_deviceNeedsRemoval[kMaxControllers];

long Utils::FromPercentage(long value, long minIn, long maxIn, long minOut, long maxOut)
{
    if (value < minIn) value = minIn;
    if (value > maxIn) value = maxIn;
    const float scaled = static_cast<float>(maxOut - minOut) * static_cast<float>(value - minIn) /
                         static_cast<float>(maxIn - minIn);
    return minOut + static_cast<long>(scaled);
}

// ---- Force ---------------------------------------------------------------------

Force::Force()
    : m_effectID(kNone), m_isPlaying(false), m_forceType(LG_FORCE_NONE), m_wasPlaying(false),
      m_previousEffectType(255)
{
    std::memset(&m_forceEffect, 0, sizeof(m_forceEffect));
}

long Force::Download(unsigned long handle, const LGFFForceEffect& effect)
{
    if (handle == kNone) return kErrNoHandle;
    if (m_effectID != kNone) Destroy();
    u32 id = kNone;
    const s32 result = LGFFDownloadForceEffect(handle, &id, &effect);
    if (!Succeeded(result)) {
        m_effectID = kNone;
    } else {
        m_effectID = id;
        m_forceEffect = effect;
    }
    return result;
}

long Force::Update(const LGFFForceEffect& effect)
{
    if (m_effectID == kNone) return kErrNoHandle;
    const s32 result = LGFFUpdateForceEffect(m_effectID, &effect);
    if (!Succeeded(result)) {
        m_effectID = kNone;
    } else {
        m_forceEffect = effect;
    }
    return result;
}

long Force::Start()
{
    if (m_effectID == kNone) return kErrNoHandle;
    const s32 result = LGFFStartForceEffect(m_effectID);
    if (Succeeded(result)) m_isPlaying = true;
    return result;
}

long Force::Stop()
{
    if (m_effectID == kNone) return kErrNoHandle;
    const s32 result = LGFFStopForceEffect(m_effectID);
    if (Succeeded(result)) m_isPlaying = false;
    return result;
}

long Force::Destroy()
{
    if (m_effectID == kNone) return kErrNoHandle;
    const s32 result = LGFFDestroyForceEffect(m_effectID);
    m_isPlaying = false;
    m_effectID = kNone;
    return result;
}

// ---- ForceManager ----------------------------------------------------------------

ForceManager::ForceManager() : m_wheelHandle(kNone), m_isAirborne(false)
{
    for (int i = 0; i < LG_NUMBER_FORCE_EFFECTS; ++i) m_force[i].m_forceType = static_cast<ForceType>(i);
}

void ForceManager::Init(unsigned long handle) { m_wheelHandle = handle; }

void ForceManager::PlayEffect(ForceType type, const LGFFForceEffect& effect, bool restart)
{
    Force& force = m_force[type];
    if (effect.type != force.m_previousEffectType) {
        if (force.m_effectID != kNone) force.Destroy();
        force.Download(m_wheelHandle, effect);
        force.Start();
        force.m_previousEffectType = effect.type;
    } else if (force.m_isPlaying) {
        if (EffectChanged(type, force.m_forceEffect, effect)) force.Update(effect);
        if (restart) force.Start();
    } else {
        if (force.m_effectID == kNone) {
            force.Download(m_wheelHandle, effect);
        } else if (EffectChanged(type, force.m_forceEffect, effect)) {
            force.Update(effect);
        }
        force.Start();
    }
}

void ForceManager::PlaySpringForce(long offsetPercentage, long saturationPercentage, long coefficientPercentage)
{
    if (!CanPlay() || m_force[LG_FORCE_SLIPPERY_ROAD].m_isPlaying) return;
    LGFFForceEffect effect = NewEffect(LGFF_EFFECT_SPRING, kEndless);
    LGFFConditionParams& c = effect.p.condition;
    c.offset = static_cast<s16>(Utils::FromPercentage(offsetPercentage, -100, 100, -511, 511));
    c.saturation = static_cast<u8>(Utils::FromPercentage(saturationPercentage, 0, 100, 0, 255));
    c.coefficientNeg = static_cast<s16>(Utils::FromPercentage(coefficientPercentage, -100, 100, -255, 255));
    c.coefficientPos = c.coefficientNeg;
    c.deadband = 0;
    PlayEffect(LG_FORCE_SPRING, effect, false);
}

void ForceManager::PlayConstantForce(long magnitudePercentage)
{
    if (!CanPlay()) return;
    LGFFForceEffect effect = NewEffect(LGFF_EFFECT_CONSTANT, kEndless);
    effect.p.constant.magnitude = static_cast<s16>(Utils::FromPercentage(magnitudePercentage, -100, 100, -255, 255));
    effect.p.constant.direction = 90;
    PlayEffect(LG_FORCE_CONSTANT, effect, false);
}

void ForceManager::StopConstantForce() { m_force[LG_FORCE_CONSTANT].Stop(); }

void ForceManager::PlayDamperForce(long coefficientPercentage)
{
    if (!CanPlay() || m_force[LG_FORCE_SLIPPERY_ROAD].m_isPlaying) return;
    LGFFForceEffect effect = NewEffect(LGFF_EFFECT_DAMPER, kEndless);
    LGFFConditionParams& c = effect.p.condition;
    c.saturation = 255;
    c.coefficientNeg = static_cast<s16>(Utils::FromPercentage(coefficientPercentage, -100, 100, -255, 255));
    c.coefficientPos = c.coefficientNeg;
    PlayEffect(LG_FORCE_DAMPER, effect, false);
}

void ForceManager::StopDamperForce() { m_force[LG_FORCE_DAMPER].Stop(); }

void ForceManager::PlayFrontalCollisionForce(long magnitudePercentage)
{
    if (m_wheelHandle == kNone) return;  // the jolt plays even while airborne
    LGFFForceEffect effect = NewEffect(LGFF_EFFECT_SQUARE, 150);
    LGFFPeriodicParams& p = effect.p.periodic;
    p.magnitude = static_cast<u8>(Utils::FromPercentage(magnitudePercentage, 0, 100, 0, 255));
    p.direction = 90;
    p.period = 75;
    p.envelope.fadeTime = 20;
    PlayEffect(LG_FORCE_FRONTAL_COLLISION, effect, true);
}

void ForceManager::StopSlipperyRoadEffect()
{
    m_force[LG_FORCE_SLIPPERY_ROAD].Stop();
    for (ForceType type : {LG_FORCE_DAMPER, LG_FORCE_SPRING}) {
        Force& force = m_force[type];
        if (force.m_wasPlaying) {
            force.Start();
            force.m_wasPlaying = false;
        }
    }
}

void ForceManager::PlaySurfaceEffect(unsigned char type, long magnitudePercentage, unsigned short period)
{
    if (!CanPlay()) return;
    LGFFForceEffect effect = NewEffect(type, kEndless);
    LGFFPeriodicParams& p = effect.p.periodic;
    p.magnitude = static_cast<u8>(Utils::FromPercentage(magnitudePercentage, 0, 100, 0, 255));
    p.direction = 90;
    p.period = period;
    PlayEffect(LG_FORCE_SURFACE_EFFECT, effect, false);
}

void ForceManager::StopSurfaceEffect() { m_force[LG_FORCE_SURFACE_EFFECT].Stop(); }

void ForceManager::PlayCarAirborne()
{
    if (!m_isAirborne) {
        for (Force& force : m_force) {
            if (force.m_isPlaying) {
                force.Stop();
                force.m_wasPlaying = true;
            }
        }
    }
    m_isAirborne = true;
}

void ForceManager::StopCarAirborne()
{
    if (m_isAirborne) {
        for (Force& force : m_force) {
            if (force.m_wasPlaying) {
                force.Start();
                force.m_wasPlaying = false;
            }
        }
    }
    m_isAirborne = false;
}

bool ForceManager::IsPlaying(ForceType type) const
{
    if (type == LG_FORCE_CAR_AIRBORNE) return m_isAirborne;
    if (type < 0 || type >= LG_NUMBER_FORCE_EFFECTS) return false;
    return m_force[type].m_isPlaying;
}

// ---- Controller ------------------------------------------------------------------

Controller::Controller(unsigned long channel) { Init(channel); }

Controller::~Controller()
{
    if (m_handle != kNone) LGFFClose(m_handle);
}

long Controller::Init(unsigned long channel)
{
    std::memset(&m_position, 0, sizeof(m_position));
    m_position.err = static_cast<s8>(LGFF_POSITION_NOT_READ);
    m_positionLast = m_position;
    m_overallForceGainPercentage = 100;
    m_nonLinearCoefficient = 0;
    std::memset(m_nonLinearWheel, 0, sizeof(m_nonLinearWheel));
    m_handle = kNone;
    m_chanNbr = kNone;
    m_disconnectedTime = 0.0f;
    u32 handle = kNone;
    if (LGFFOpen(channel, &handle) < 0) return kErrNoHandle;
    m_handle = handle;
    m_chanNbr = channel;
    m_forceManager.Init(handle);
    m_disconnectedTime = gMainServices.RealTimer->GetSeconds();
    return 0;
}

long Controller::Read()
{
    if (m_handle == kNone) return kErrNoHandle;
    m_positionLast = m_position;
    return LGFFRead(m_handle, &m_position);
}

bool Controller::ButtonIsPressed(unsigned short mask) const { return (m_position.button & mask) != 0; }

bool Controller::ButtonTriggered(unsigned short mask) const
{
    return (m_position.button & mask) != 0 && (m_positionLast.button & mask) == 0;
}

bool Controller::GetConnected()
{
    if (m_handle == 0 || m_handle == kNone) return false;
    u32 value = 0;
    if (LGFFGetDeviceProperty(m_handle, LGFF_PROPERTY_CONNECTED, &value) < 0) return false;
    const float now = gMainServices.RealTimer->GetSeconds();
    if (value != 0) {
        m_disconnectedTime = now;
        return true;
    }
    // A short drop-out of the connection flag does not disconnect the wheel.
    return now - m_disconnectedTime <= 0.45f;
}

// ---- ControllerManager -------------------------------------------------------------

ControllerManager::ControllerManager()
{
    for (int i = 0; i < kMaxControllers; ++i) {
        m_controller[i] = nullptr;
        m_previousConnectionStatus[i] = false;
    }
}

ControllerManager::~ControllerManager()
{
    for (int i = 0; i < kMaxControllers; ++i) DeleteController(i);
}

void ControllerManager::ReadAll()
{
    for (Controller* controller : m_controller) {
        if (controller != nullptr) controller->Read();
    }
}

Controller* ControllerManager::GetController(unsigned long channel) const
{
    return channel < kMaxControllers ? m_controller[channel] : nullptr;
}

long ControllerManager::CreateController(unsigned long channel)
{
    if (channel >= kMaxControllers) return kErrBadChannel;
    if (m_controller[channel] != nullptr) return kErrControllerPresent;
    m_controller[channel] = new (kMemCategory_Input, "Controller", 0) Controller(channel);
    return 0;
}

long ControllerManager::DeleteController(unsigned long channel)
{
    if (channel > kMaxControllers - 1) return kErrBadChannel;
    if (m_controller[channel] == nullptr) return kErrControllerAbsent;
    delete m_controller[channel];
    m_controller[channel] = nullptr;
    return 0;
}

// ---- Wheel -------------------------------------------------------------------------

void Wheel::ReadAll()
{
    m_controllerManager.Update();
    for (int ch = 0; ch < kMaxControllers; ++ch) {
        if (g_deviceNeedsCreation[ch]) {
            m_controllerManager.CreateController(ch);
            g_deviceNeedsCreation[ch] = 0;
        }
        if (g_deviceNeedsRemoval[ch]) {
            m_controllerManager.DeleteController(ch);
            g_deviceNeedsRemoval[ch] = 0;
        }
    }
}

ForceManager* Wheel::Forces(int ch)
{
    Controller* controller = m_controllerManager.GetController(static_cast<unsigned long>(ch));
    return controller != nullptr ? &controller->m_forceManager : nullptr;
}

bool Wheel::IsConnected(int ch)
{
    Controller* controller = m_controllerManager.GetController(static_cast<unsigned long>(ch));
    return controller != nullptr && controller->GetConnected();
}

const LGFFPosition* Wheel::GetPosition(int ch)
{
    Controller* controller = m_controllerManager.GetController(static_cast<unsigned long>(ch));
    return controller != nullptr ? controller->GetPosition() : nullptr;
}

bool Wheel::ButtonTriggered(int ch, unsigned short mask)
{
    Controller* controller = m_controllerManager.GetController(static_cast<unsigned long>(ch));
    return controller != nullptr && controller->ButtonTriggered(mask);
}

bool Wheel::ButtonIsPressed(int ch, unsigned short mask)
{
    Controller* controller = m_controllerManager.GetController(static_cast<unsigned long>(ch));
    return controller != nullptr && controller->ButtonIsPressed(mask);
}

bool Wheel::IsPlaying(int ch, ForceType type)
{
    ForceManager* forces = Forces(ch);
    return forces != nullptr && forces->IsPlaying(type);
}

void Wheel::PlaySpringForce(int ch, long offsetPercentage, long saturationPercentage, long coefficientPercentage)
{
    if (ForceManager* forces = Forces(ch)) forces->PlaySpringForce(offsetPercentage, saturationPercentage, coefficientPercentage);
}
void Wheel::PlayConstantForce(int ch, long magnitudePercentage)
{
    if (ForceManager* forces = Forces(ch)) forces->PlayConstantForce(magnitudePercentage);
}
void Wheel::StopConstantForce(int ch)
{
    if (ForceManager* forces = Forces(ch)) forces->StopConstantForce();
}
void Wheel::PlayDamperForce(int ch, long coefficientPercentage)
{
    if (ForceManager* forces = Forces(ch)) forces->PlayDamperForce(coefficientPercentage);
}
void Wheel::StopDamperForce(int ch)
{
    if (ForceManager* forces = Forces(ch)) forces->StopDamperForce();
}
void Wheel::PlayFrontalCollisionForce(int ch, long magnitudePercentage)
{
    if (ForceManager* forces = Forces(ch)) forces->PlayFrontalCollisionForce(magnitudePercentage);
}
void Wheel::StopSlipperyRoadEffect(int ch)
{
    if (ForceManager* forces = Forces(ch)) forces->StopSlipperyRoadEffect();
}
void Wheel::PlaySurfaceEffect(int ch, unsigned char type, long magnitudePercentage, unsigned short period)
{
    if (ForceManager* forces = Forces(ch)) forces->PlaySurfaceEffect(type, magnitudePercentage, period);
}
void Wheel::StopSurfaceEffect(int ch)
{
    if (ForceManager* forces = Forces(ch)) forces->StopSurfaceEffect();
}
void Wheel::PlayCarAirborne(int ch)
{
    if (ForceManager* forces = Forces(ch)) forces->PlayCarAirborne();
}
void Wheel::StopCarAirborne(int ch)
{
    if (ForceManager* forces = Forces(ch)) forces->StopCarAirborne();
}

}  // namespace LogitechEZWheelWrapper
