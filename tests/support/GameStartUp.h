// Tests that start the whole game in their own process, as the program does,
// and shut it down again (MainShutdown) for the tests after them.
#pragma once

#include "main/Shutdown.h"

// What the test programs make in place of the game's own services goes, so
// that start-up makes its own: the stand-in gameplay manager, the career,
// the race database and the event queues.
void MakeWayForGameStartUp();

// Shuts the game down as it goes out of scope: made before the start, it
// leaves no game running behind a test that failed half-way.
struct ShutDownTheGameAtTheEnd {
    ShutDownTheGameAtTheEnd() = default;
    ShutDownTheGameAtTheEnd(const ShutDownTheGameAtTheEnd&) = delete;
    ShutDownTheGameAtTheEnd& operator=(const ShutDownTheGameAtTheEnd&) = delete;
    ~ShutDownTheGameAtTheEnd() { MainShutdown(); }
};
