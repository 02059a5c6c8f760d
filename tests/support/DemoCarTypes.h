// The car type table that start-up loads with the global bundle, for tests
// that make cars without loading it: "mkestrel8" is type 0, the rest are
// unnamed placeholders.
#pragma once

#include "cars/CarTypeInfo.h"

// Points the car type table at the test table when none is loaded.
void InstallDemoCarTypes();
