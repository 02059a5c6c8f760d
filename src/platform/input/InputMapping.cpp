// Building the rules of a controller configuration and reading a device into them.
#include "platform/input/InputMapping.h"

#include <cmath>
#include <cstring>

#include "attrib/AttribHash.h"
#include "attrib/Instance.h"
#include "attrib/gen/AttribGenTypes.h"
#include "core/memory/MemoryOperators.h"
#include "platform/input/ActionNames.h"
#include "platform/input/InputDevice.h"
#include "sim/Sim.h"

namespace {

// Lies outside the 0 to 1 range that the rules produce, so it cannot be taken for a reading.
constexpr float kNoValue = -1.0f;
constexpr int kMaxConsumed = 512;  // scalar indices a device may have

// The lowest scalar index whose name hash is `hash`, or -1.
int FindScalar(InputDevice* device, unsigned int hash)
{
    const int count = device->GetNumDeviceScalar();
    for (int i = 0; i < count; ++i) {
        DeviceScalar* scalar = device->GetDeviceScalar(i);
        if (scalar != nullptr && scalar->fName.GetValue() == hash) return i;
    }
    return -1;
}

// Maps lo..hi linearly onto 0..1 and clamps outside it: with lo 0.2 and hi 0.9, an x of 0.55 gives
// 0.35 / 0.7 = 0.5.
float Ramp(float x, float lo, float hi)
{
    // Dead zones that meet or cross leave no range to scale; returning 0 avoids a division by zero
    // or a reversed ramp.
    if (hi - lo <= 1e-6f) return 0.0f;
    const float t = (x - lo) / (hi - lo);
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

// The set of scalar indices already consumed by active combinations.
struct ConsumedSet {
    // Sixteen words of 32 bits: index 37 is bit 5 of word 1.
    unsigned int bits[kMaxConsumed / 32] = {};

    void Add(int i)
    {
        // Indices out of range are dropped, including the -1 that stands for no control.
        if (i >= 0 && i < kMaxConsumed) bits[i >> 5] |= 1u << (i & 31);
    }
    bool Has(int i) const { return i >= 0 && i < kMaxConsumed && (bits[i >> 5] & (1u << (i & 31))) != 0; }
};

}  // namespace

void* InputMapping::operator new(size_t bytes) { return ::operator new(bytes, kMemCategory_Input, "InputMapping", 0); }

void InputMapping::operator delete(void* block) { ::operator delete(block, kMemCategory_Input, "InputMapping", 0); }

InputMapping::InputMapping(InputDevice* device, const Attrib::Collection* atr)
{
    if (atr == nullptr || device == nullptr) return;
    const Attrib::Instance config(const_cast<Attrib::Collection*>(atr), 0);
    for (int id = 0; id < MAX_ACTIONID; ++id) {
        const char* name = GameActionConverter.ConvertNumberToString(id);
        if (name == nullptr) continue;
        const Attrib::Attribute records = config.Get(Attrib::StringToKey(name));
        const unsigned int length = records.GetLength();
        // An action may have several records, and each that matches becomes a rule of its own, so
        // several scalars can drive one action.
        for (unsigned int r = 0; r < length; ++r) {
            const ControllerDataRecord& record = records.Get<ControllerDataRecord>(r);
            if (record.mDeviceID.IsEmpty()) continue;
            unsigned int firstHash = record.mDeviceID.mHash32;
            unsigned int comboHash = 0;
            bool combination = false;
            // The name is split at the first plus sign: "A+B" gives the hash of "A" for the held
            // button and of "B" for the value control. Without a plus sign the record's stored
            // hash is used as it is.
            if (const char* plus = std::strchr(record.mDeviceID.mString, '+')) {
                firstHash = Attrib::StringHash32(record.mDeviceID.mString,
                                                 static_cast<unsigned int>(plus - record.mDeviceID.mString));
                comboHash = Attrib::StringHash32(plus + 1);
                combination = true;
            }
            const int index = FindScalar(device, firstHash);
            // A record naming a scalar this device lacks makes no rule, so mEntries holds only
            // rules whose first index was valid for this device.
            if (index < 0) continue;
            InputMapEntry entry;
            entry.UpdateType = static_cast<InputUpdateType>(record.mUpdateType);
            entry.LowerDZ = record.mLowerDZ;
            entry.UpperDZ = record.mUpperDZ;
            entry.Action = static_cast<ActionID>(id);
            entry.DeviceScalarIndex = index;
            entry.ComboDeviceScalarIndex = combination ? FindScalar(device, comboHash) : -1;
            entry.PreviousValue = kNoValue;
            entry.CurrentValue = kNoValue;
            entry.PressTime = -1.0f;
            mEntries.push_back(entry);
        }
    }
}

void InputMapping::Flush()
{
    for (InputMapEntry& entry : mEntries) {
        entry.PreviousValue = kNoValue;
        entry.CurrentValue = kNoValue;
    }
}

// Works in two passes, because the plain rules must know which scalars the combinations have
// taken, wherever the entries stand in the list. PreviousValue is not advanced here; it is only
// invalidated, together with the current value, when a rule's scalar does not exist.
void InputMapping::FetchCurrentValues(InputDevice* device)
{
    ConsumedSet consumed;

    // Pass 1: combinations. A held button hands its value control (and itself,
    // while the combination is active) to the combination alone.
    for (InputMapEntry& entry : mEntries) {
        if (entry.ComboDeviceScalarIndex == -1) continue;
        DeviceScalar* held = device->GetDeviceScalar(entry.DeviceScalarIndex);
        if (held == nullptr) {
            entry.PreviousValue = entry.CurrentValue = kNoValue;
            continue;
        }
        bool active = false;
        // Exactly 0.5 still counts as released here, while the press rules below accept 0.5 as
        // pressed.
        if (!(*held->fCurrentValue > 0.5f)) {
            // Released: the combination reads 0 and leaves both controls to plain rules.
            entry.CurrentValue = 0.0f;
            continue;
        }
        {
            DeviceScalar* control = device->GetDeviceScalar(entry.ComboDeviceScalarIndex);
            const float v = control != nullptr ? *control->fCurrentValue : 0.0f;
            switch (entry.UpdateType) {
            case kPress:
            case kRelease:
                active = v >= 0.5f;
                entry.CurrentValue = active ? 1.0f : 0.0f;
                break;
            case kAnalogPress:
            case kAnalogRelease:
                // The analog kinds use LowerDZ as their press threshold in place of the fixed 0.5.
                active = v >= entry.LowerDZ;
                entry.CurrentValue = active ? 1.0f : 0.0f;
                break;
            case kUpdate:
                // UpperDZ is measured down from 1. With both zones at 0.1 and v at 0.5, the ramp
                // runs from 0.1 to 0.9 and gives 0.5. The combination is active even at 0, so
                // holding the button is enough to claim it.
                entry.CurrentValue = Ramp(v, entry.LowerDZ, 1.0f - entry.UpperDZ);
                active = true;
                break;
            // Other kinds, kTap among them, leave the value as it was and the combination
            // inactive.
            default:
                break;
            }
        }
        // The value control is taken as soon as the button is held, the button only once the
        // combination is active. With a kPress combination, the button at 1.0 and the control at
        // 0.2, the control's plain rules are skipped while the button's own still fire.
        consumed.Add(entry.ComboDeviceScalarIndex);
        if (active) consumed.Add(entry.DeviceScalarIndex);
    }

    // Pass 2: plain rules on scalars no active combination took.
    for (InputMapEntry& entry : mEntries) {
        DeviceScalar* scalar = device->GetDeviceScalar(entry.DeviceScalarIndex);
        if (scalar == nullptr) {
            entry.PreviousValue = entry.CurrentValue = kNoValue;
            continue;
        }
        // Combinations have their value from pass 1 already. A plain rule on a consumed scalar is
        // not read and keeps the value it had.
        if (entry.ComboDeviceScalarIndex != -1 || consumed.Has(entry.DeviceScalarIndex)) continue;
        const float v = *scalar->fCurrentValue;
        switch (entry.UpdateType) {
        case kPress:
        case kRelease:
            entry.CurrentValue = v >= 0.5f ? 1.0f : 0.0f;
            break;
        case kAnalogPress:
        case kAnalogRelease:
            entry.CurrentValue = v >= entry.LowerDZ ? 1.0f : 0.0f;
            break;
        case kUpdate:
            entry.CurrentValue = Ramp(v, entry.LowerDZ, 1.0f - entry.UpperDZ);
            break;
        // The press only records its time and reads 0; the release decides. Pressed at 10.00 and
        // released at 10.15, the 0.15 seconds are under 0.2 and give 1, while a release at 10.30
        // gives 0. Until the next press or release neither branch runs, so the result stands. A
        // release needs exactly 0, so a value between 0 and 0.5 leaves the tap pending.
        case kTap: {
            const float now = Sim::GetTime();
            if (v >= 0.5f && entry.PressTime < 0.0f) {
                entry.PressTime = now;
                entry.CurrentValue = 0.0f;
            } else if (v == 0.0f && entry.PressTime >= 0.0f) {
                // A tap pending since simulation time 0 counts too; otherwise
                // it would stay pending and every later tap would be lost.
                entry.CurrentValue = std::fabs(now - entry.PressTime) < 0.2f ? 1.0f : 0.0f;
                entry.PressTime = -1.0f;
            }
            break;
        }
        default:
            break;
        }
    }
}
