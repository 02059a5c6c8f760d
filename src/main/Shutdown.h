// The whole game's shutdown: what MainStartup started, stopped in the
// reverse order, so that a later MainStartup in the same process starts as
// the first did. The console never calls it (it powers off); tests that
// start the game do, once each start is done with.
#pragma once

// Leaves the game flow where it stands (a race or the front end unloaded,
// loads in flight finished), then shuts every start-up service down,
// the platform's last. Nothing happens when the game is not running.
void MainShutdown();
