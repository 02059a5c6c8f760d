// The sample players of the module instances the sound module banks hold
// live, found by the class entry a module is bound to, and a player's inputs:
// what a test reads to hear whether a module sounds, and how.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/qums/QumsInstance.h"

// The players of each live instance of a module bound to the class entry
// `desc`, in bank order; none without one.
inline std::vector<Snd9::QumsDef::PLAYERSTATE*> ModulePlayers(const void* desc)
{
    using namespace Snd9::QumsDef;
    std::vector<PLAYERSTATE*> players;
    for (ModuleBank* b = Snd9::sndqums.modulebank; b != nullptr; b = b->ln.pnext) {
        auto* m = At<Module>(b, b->moduleoffset);
        for (uint32_t i = 0; i < b->nummodules; ++i) {
            if (m->classHandle.mpPrivate == desc && m->moduleInstance != nullptr)
                for (uint32_t p = 0; p < m->numPlayers; ++p)
                    players.push_back(At<PLAYERSTATE>(m->moduleInstance, m->StateOffsets()[p]));
            m = reinterpret_cast<Module*>(reinterpret_cast<uint8_t*>(m) + m->RecordSize());
        }
    }
    return players;
}

// The player's input of that type (its last value) in `value`; false when
// the player has none.
inline bool FindPlayerInput(Snd9::QumsDef::PLAYERSTATE* player, uint8_t type, int* value)
{
    for (uint32_t i = 0; i < player->numinputs; ++i)
        if (player->Inputs()[i].type == type) {
            *value = player->Inputs()[i].value;
            return true;
        }
    return false;
}
