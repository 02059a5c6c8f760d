// The steering wheel library on the host: no wheel unless a test attaches a
// simulated one; its effects are kept in a small table by id.
#include "host/input/LGFF.h"

namespace {

// Simulates steering wheels and their force effects in static tables. A test attaches a wheel with
// the LGFFHost calls, LGFFOpen then hands out channel + 1 as its handle, and effects downloaded to
// that handle are named by slot index + 1. Library calls look handles and ids up through WheelOf
// and EffectOf, which refuse closed wheels and free slots. Library calls are counted even when
// they fail; the host controls are not.
constexpr u32 kChannels = 4;
constexpr u32 kMaxEffects = 64;
// Stored in the caller's output before any check, so a failed call leaves a value that the lookups
// refuse.
constexpr u32 kNone = 0xFFFFFFFFu;

// An open wheel is also attached: LGFFOpen requires it and detaching clears the whole record.
// `connected` only feeds the property query.
struct SimWheel {
    bool attached;
    bool open;
    bool connected;
    LGFFPosition position;
};

struct SimEffect {
    bool used;
    bool playing;
    u32 handle;
    int starts;
    LGFFForceEffect effect;
};

SimWheel sWheels[kChannels];
SimEffect sEffects[kMaxEffects];
int sCalls = 0;

// The wheel of an open handle (channel + 1), null for any other value.
SimWheel* WheelOf(u32 handle)
{
    // Checked before the subtraction, since 0 - 1 would wrap to a huge index.
    if (handle == 0 || handle > kChannels) return nullptr;
    SimWheel* wheel = &sWheels[handle - 1];
    return wheel->open ? wheel : nullptr;
}

// Effect ids start at 1 so that no valid id is 0 or the "none" value.
SimEffect* EffectOf(u32 effectId)
{
    if (effectId == 0 || effectId > kMaxEffects) return nullptr;
    SimEffect* effect = &sEffects[effectId - 1];
    return effect->used ? effect : nullptr;
}

// Other slots stay where they are, so the ids of other wheels remain valid.
void DropEffects(u32 handle)
{
    for (SimEffect& effect : sEffects) {
        if (effect.used && effect.handle == handle) effect = SimEffect{};
    }
}

}  // namespace

s32 LGFFOpen(u32 channel, u32* handle)
{
    ++sCalls;
    if (handle != nullptr) *handle = kNone;
    if (channel >= kChannels || !sWheels[channel].attached || handle == nullptr) return LGFF_ERR_NO_DEVICE;
    sWheels[channel].open = true;
    *handle = channel + 1;
    return 0;
}

s32 LGFFClose(u32 handle)
{
    ++sCalls;
    SimWheel* wheel = WheelOf(handle);
    if (wheel == nullptr) return LGFF_ERR_INVALID_HANDLE;
    // A reopened channel gets the same handle again, so effects left here would come back to life
    // with it.
    DropEffects(handle);
    wheel->open = false;
    return 0;
}

s32 LGFFGetDeviceProperty(u32 handle, u32 property, u32* value)
{
    ++sCalls;
    if (value != nullptr) *value = 0;
    SimWheel* wheel = WheelOf(handle);
    if (wheel == nullptr || value == nullptr) return LGFF_ERR_INVALID_HANDLE;
    // Other properties succeed with the value 0.
    if (property == LGFF_PROPERTY_CONNECTED) *value = wheel->connected ? 1 : 0;
    return 0;
}

s32 LGFFRead(u32 handle, LGFFPosition* position)
{
    ++sCalls;
    SimWheel* wheel = WheelOf(handle);
    if (wheel == nullptr) {
        if (position != nullptr) *position = LGFFPosition{0, 0, 0, 0, 0, static_cast<s8>(LGFF_POSITION_NOT_READ)};
        return LGFF_ERR_INVALID_HANDLE;
    }
    if (position != nullptr) *position = wheel->position;
    return 0;
}

s32 LGFFDownloadForceEffect(u32 handle, u32* effectId, const LGFFForceEffect* effect)
{
    ++sCalls;
    if (effectId != nullptr) *effectId = kNone;
    if (WheelOf(handle) == nullptr || effectId == nullptr || effect == nullptr) return LGFF_ERR_INVALID_HANDLE;
    // Takes the lowest free slot of a table shared by all channels, so the id of a destroyed
    // effect is reused.
    for (u32 i = 0; i < kMaxEffects; ++i) {
        if (!sEffects[i].used) {
            sEffects[i] = SimEffect{true, false, handle, 0, *effect};
            *effectId = i + 1;
            return 0;
        }
    }
    return LGFF_ERR_NO_DEVICE;  // the effect memory is full
}

s32 LGFFUpdateForceEffect(u32 effectId, const LGFFForceEffect* effect)
{
    ++sCalls;
    SimEffect* slot = EffectOf(effectId);
    if (slot == nullptr || effect == nullptr) return LGFF_ERR_INVALID_HANDLE;
    // Only the parameters change; a playing effect goes on playing and keeps its start count.
    slot->effect = *effect;
    return 0;
}

s32 LGFFStartForceEffect(u32 effectId)
{
    ++sCalls;
    SimEffect* slot = EffectOf(effectId);
    if (slot == nullptr) return LGFF_ERR_INVALID_HANDLE;
    slot->playing = true;
    // Starting an effect that already plays counts again.
    ++slot->starts;
    return 0;
}

s32 LGFFStopForceEffect(u32 effectId)
{
    ++sCalls;
    SimEffect* slot = EffectOf(effectId);
    if (slot == nullptr) return LGFF_ERR_INVALID_HANDLE;
    slot->playing = false;
    return 0;
}

s32 LGFFDestroyForceEffect(u32 effectId)
{
    ++sCalls;
    SimEffect* slot = EffectOf(effectId);
    if (slot == nullptr) return LGFF_ERR_INVALID_HANDLE;
    *slot = SimEffect{};
    return 0;
}

void LGFFHostAttach(u32 channel, bool attached)
{
    if (channel >= kChannels) return;
    SimWheel& wheel = sWheels[channel];
    if (!attached && wheel.open) DropEffects(channel + 1);
    if (!attached) {
        wheel = SimWheel{};
        return;
    }
    // Attaching twice keeps the wheel's state. A new wheel starts connected, so
    // LGFFHostSetConnected(channel, false) must follow the attach.
    if (!wheel.attached) wheel = SimWheel{true, false, true, LGFFPosition{}};
}

void LGFFHostSetConnected(u32 channel, bool connected)
{
    if (channel < kChannels) sWheels[channel].connected = connected;
}

void LGFFHostSetPosition(u32 channel, const LGFFPosition& position)
{
    if (channel < kChannels) sWheels[channel].position = position;
}

bool LGFFHostIsOpen(u32 channel) { return channel < kChannels && sWheels[channel].open; }
bool LGFFHostHasEffect(u32 effectId) { return EffectOf(effectId) != nullptr; }
bool LGFFHostIsEffectPlaying(u32 effectId)
{
    const SimEffect* slot = EffectOf(effectId);
    return slot != nullptr && slot->playing;
}
int LGFFHostEffectStarts(u32 effectId)
{
    const SimEffect* slot = EffectOf(effectId);
    return slot != nullptr ? slot->starts : 0;
}
int LGFFHostCallCount() { return sCalls; }

void LGFFHostReset()
{
    for (SimWheel& wheel : sWheels) wheel = SimWheel{};
    for (SimEffect& effect : sEffects) effect = SimEffect{};
    sCalls = 0;
}
