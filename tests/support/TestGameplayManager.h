// Test programs run without a disc's gameplay pack: a manager without vaults
// stands in as the gameplay singleton, so that the runtime instances,
// activities and services that reach the manager find one.
#pragma once

// Makes the stand-in the singleton unless there is one, and the career
// unless there is one (every test program does this before each test).
void InstallTestGameplayManager();
// For tests that run the game's own start-up, which makes the real one.
void RemoveTestGameplayManager();
