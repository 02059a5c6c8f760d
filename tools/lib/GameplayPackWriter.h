// Gameplay pack writer: the vaults of gameplay collections (the resident
// "gpcore" and the race bins' vaults) as one vault pack, written on the disc
// plain as GLOBAL\GAMEPLAY.BIN and in one LZ container as GLOBAL\GAMEPLAY.LZC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/LZWriter.h"
#include "lib/VaultWriter.h"

namespace GameplayPackWriter {

// The pack with its entries ordered by vault name in the game's byte order
// (bStrCmp): the game finds its vaults by halving that order.
std::vector<uint8_t> BuildGameplayPack(std::vector<const VaultWriter::VaultBuilder*> vaults);

// A pack from the JSON text of a vault source whose vaults hold only the
// gameplay class, one of them "gpcore"; false with a reason otherwise. A
// handler collection names its Lua source file with "script" (read from
// scriptDir); the text, once checked, becomes its "bytecode".
bool BuildGameplayPackFromJson(const std::string& json, std::vector<uint8_t>& pack, std::string& error,
                               const std::string& scriptDir = std::string());

// Whether the handler script of collection `key` may be stored: Lua 5.1
// source text (no LZ container) that loads and runs in a state with no
// libraries and defines the one global h_%08X of its key; else false with
// the reason.
bool CheckHandlerScript(const std::vector<uint8_t>& text, unsigned int key, std::string& reason);

// Writes discDir/GLOBAL/<stem>.BIN and its twin <stem>.LZC; false when a file
// cannot be written.
bool WriteGameplayPack(const std::string& discDir, const std::string& stem, const std::vector<uint8_t>& pack,
                       LZFormat format = LZFormat::Best);

// GLOBAL\GAMEPLAY.BIN and GLOBAL\GAMEPLAY.LZC from srcDir/gameplay/GAMEPLAY.json.
bool BuildGameplayPackFiles(const std::string& srcDir, const std::string& discDir);

}  // namespace GameplayPackWriter
