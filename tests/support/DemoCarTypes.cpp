// The test stand-in of the loaded car type table.
#include "support/DemoCarTypes.h"

#include <cstring>

#include "core/hash/bStringHash.h"

namespace {
CarTypeInfo sDemoCarTypes[NUM_CARTYPES];
}

void InstallDemoCarTypes()
{
    if (CarTypeInfoArray != nullptr) return;
    std::memset(static_cast<void*>(sDemoCarTypes), 0, sizeof(sDemoCarTypes));
    for (int i = 0; i < NUM_CARTYPES; ++i) sDemoCarTypes[i].Type = static_cast<CarType>(i);
    std::strcpy(sDemoCarTypes[0].CarTypeName, "mkestrel8");
    std::strcpy(sDemoCarTypes[0].BaseModelName, "MKESTREL8");
    // The demo car is priced as a racer.
    sDemoCarTypes[0].CarMemTypeHash = bStringHash("Racing");
    CarTypeInfoArray = sDemoCarTypes;
}
