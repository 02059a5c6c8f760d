// A controller configuration turned into rules: each rule ties one device
// scalar (or a held button plus a value control) to one action.
#pragma once

#include <vector>

#include "core/containers/QxSTLAllocator.h"
#include "core/memory/MemCategory.h"
#include "platform/input/ActionData.h"

class InputDevice;
namespace Attrib {
class Collection;
}

struct InputMapEntry {
    InputUpdateType UpdateType;
    float LowerDZ;
    float UpperDZ;
    ActionID Action;
    int DeviceScalarIndex;       // the scalar read (for a combination: the held button)
    int ComboDeviceScalarIndex;  // the value control of a combination, -1 for a plain rule
    float PreviousValue;         // -1.0: no valid value
    float CurrentValue;
    float PressTime;             // simulation time a tap started; negative when none is pending
};

class InputMapping {
public:
    typedef std::vector<InputMapEntry, xcore::qxstl_std_allocator<InputMapEntry, _kCategoryIndex_Input, 0>> EntryList;

    // Rules for every named action the configuration binds to a scalar of
    // the device; a null collection gives no rules.
    InputMapping(InputDevice* device, const Attrib::Collection* atr);

    static void* operator new(size_t bytes);
    static void operator delete(void* block);

    // Reads the device's current values into the rules.
    void FetchCurrentValues(InputDevice* device);
    // Every rule loses its values.
    void Flush();

    EntryList mEntries;
};
