// Calls into the vector UI movie (interim; see FytCallFunctionInterim.h).
#include "fyt/FytCallFunctionInterim.h"

const char* gFytLastCalledFunction = nullptr;
int gFytFunctionCalls = 0;

void FytCallFunction(const char*, const char* function)
{
    gFytLastCalledFunction = function;
    ++gFytFunctionCalls;
}
