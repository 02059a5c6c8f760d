// Checks of a vault's export records before anything is made from them: the
// database, class and collection records its export policies will use,
// against the data images the vault resolved.
#pragma once

namespace Attrib {

class Vault;

// Formats what a check found into one buffer (overwritten by the next
// finding) and returns it.
const char* VaultProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Bytes of attribute memory one vault's tables and blocks may take at most:
// the attribute category's budget.
unsigned int VaultMemoryLimit();

// After the pointer fix-ups, before Initialize: null when every record the
// policies will use is sound, else what is wrong. Sound means every count,
// size, key and type index is in range; every pointer a record holds lies
// in one of the vault's data images, at a word boundary, and no two values
// share a byte; array headers fit their elements; stored references hold no
// resolved collection; and every table fits its 16-bit size and the
// attribute memory.
const char* CheckVaultExports(const Vault& vault);

}  // namespace Attrib
