// Making way for the game's own start-up (see GameStartUp.h).
#include "support/GameStartUp.h"

#include "events/EventSys.h"
#include "support/TestGameplayManager.h"

void MakeWayForGameStartUp()
{
    RemoveTestGameplayManager();
    // Start-up makes the queues itself; the shutdown takes them down again,
    // and the next test that wants them makes them anew.
    EventSys::Shutdown();
}
