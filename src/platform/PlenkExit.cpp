// The platform package's table of exit functions.
#include "platform/PlenkExit.h"

void (*exitfunctions[SYSTEM_MAXEXITS])();

void SYSTEM_addexit(void (*fn)())
{
    for (auto entry : exitfunctions) {
        if (entry == fn) return;
    }
    for (auto& entry : exitfunctions) {
        if (entry == nullptr) {
            entry = fn;
            return;
        }
    }
}
