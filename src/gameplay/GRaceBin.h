// A bin of the race database: the races of one career tier and its vault.
// Interim: only the vault flag a race bin's vault carries.
#pragma once

#include "gameplay/GVault.h"

class GRaceBin {
public:
    // Marks `vault` as the vault of a race bin.
    static void SetRaceBinFlag(GVault* vault) { vault->AddFlag(GVault::kFlag_RaceBin); }
};
