// The pick-up type enumeration, as messages carry it.
#pragma once

// Interim: a 32-bit enumeration that messages copy by value; the gameplay
// subsystem adds the pick-up kinds.
enum ePickUpType : int {
};
static_assert(sizeof(ePickUpType) == 4);
