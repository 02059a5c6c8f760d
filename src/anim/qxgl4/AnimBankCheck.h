// Checks of a bank object and its records, and of skeletons, against the
// image that holds them, before they are used in place.
#pragma once

#include "anim/qxgl4/AnimBank.h"
#include "anim/qxgl4/Skeleton.h"

namespace QxGL4Anim {

// Stops the game with a data error naming the image's chunk when a record,
// array, name or count of the image's banks leaves the image, or when setting
// their records up would write over a table, header or name that the banks
// read, or two in-bank objects over each other.
void CheckAnimBanks(const AnimBank* const* banks, int count, const char* imageBegin, const char* imageEnd,
                    const char* where);

// The same for a skeleton: its bones, inverse scales, parents (each before
// its child) and mirror partners.
void CheckSkeleton(const Skeleton* skeleton, const char* imageBegin, const char* imageEnd, const char* where);

}  // namespace QxGL4Anim
