// Loading one attribute vault out of a vault pack file at start-up and when
// the front end loads.
#pragma once

namespace Attrib { class Vault; }

// Reads the pack, copies the vault's data image into the attribute category,
// registers it as "%s.bin" and loads the vault from its "%s.vlt" image. A
// missing or malformed pack, or a vault name the pack lacks, is fatal.
Attrib::Vault* InitializeSingleAttributeVault(const char* fileName, const char* vaultName);

// The same over a pack image already in memory (left to the caller to free).
Attrib::Vault* LoadAttributeVaultFromPack(const char* fileName, const char* vaultName, void* pack, unsigned int bytes);

// Null when the pack image is sound (magic, counts, every offset and size
// inside the image, names terminated inside the name block), else the reason.
const char* CheckAttribVaultPack(const void* pack, unsigned int bytes);

// The first step of a vault's unload: the database's vault ("db")
// deinitialised whole, any other's collections released.
void ReleaseAttributeVaultCollections(Attrib::Vault* vault, bool database);
// Unloads a vault loaded by the functions above, in the reverse of its
// loading: the database's vault ("db") deinitialised whole, any other's
// collections released; then the vault, its registrations and its data image.
void UnloadAttributeVault(Attrib::Vault* vault, const char* vaultName, bool database);
