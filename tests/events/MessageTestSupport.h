// Shared set-up of the message tests: the started event package with the message bus on it.
#pragma once

#include "EventTestSupport.h"
#include "events/DudazaSystem.h"

namespace MessageTest {

// Starts the event package, which brings the bus up with it, once for the
// whole test program.
inline void StartBus()
{
    EventTest::StartEventSys();
}

}  // namespace MessageTest
