// Calls a function of the running vector UI movie.
// Interim: records the last call, until the player's call-in is built.
#pragma once

void FytCallFunction(const char* path, const char* function);
extern const char* gFytLastCalledFunction;
extern int gFytFunctionCalls;
