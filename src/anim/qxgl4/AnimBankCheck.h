// Checks of a bank object and its records against the image that holds
// them, before the bank's records are set up in place.
#pragma once

#include "anim/qxgl4/AnimBank.h"

namespace QxGL4Anim {

// Stops the game with a data error naming the image's chunk when a record,
// array, name or count of the bank leaves the image.
void CheckAnimBank(const AnimBank* bank, const char* imageBegin, const char* imageEnd, const char* where);

}  // namespace QxGL4Anim
