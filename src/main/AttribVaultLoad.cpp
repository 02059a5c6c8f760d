// Loading one attribute vault out of a vault pack: the whole-file read, the
// checks of the pack's header and entries, and the data image registration.
#include "main/AttribVaultLoad.h"

#include "attrib/AttribAsset.h"
#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/AttribVaultPack.h"
#include "attrib/Class.h"
#include "attrib/Database.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "platform/gamefile/bFile.h"

#include <cstdio>
#include <cstring>

namespace {
// Allocation names of the data images; they outlive the call.
const char* DataImageTag(const char* vaultName)
{
    // Eight tags are used in turn, so a tag stays readable until the eighth call after its own
    // writes over it. Names that do not fit are cut to 63 characters in all.
    static char sTags[8][64];
    static unsigned int sNext = 0;
    char* tag = sTags[sNext++ % 8];
    std::snprintf(tag, sizeof(sTags[0]), "Attributes - %s.bin", vaultName);
    return tag;
}

// Subtracting instead of adding keeps the test from wrapping: offset 0xFFFFFFF0 plus size 0x20
// would come to 0x10 and seem to fit. With 100 bytes, offset 90 and size 10 pass, size 11 does
// not.
bool InRange(u32 offset, u32 size, u32 bytes) { return offset <= bytes && size <= bytes - offset; }

// A little-endian word of the pack file.
u32 ReadLE32(const void* pack, u32 offset)
{
    // Putting the word together byte by byte gives the same value on a big-endian processor and
    // works at unaligned offsets.
    const unsigned char* b = static_cast<const unsigned char*>(pack) + offset;
    return static_cast<u32>(b[0]) | (static_cast<u32>(b[1]) << 8) | (static_cast<u32>(b[2]) << 16) |
           (static_cast<u32>(b[3]) << 24);
}
}  // namespace

// Reads the pack in its file byte order, so it has to run before EndianSwap. The reasons it
// returns are string literals and need no freeing.
const char* CheckAttribVaultPack(const void* pack, unsigned int bytes)
{
    if (pack == nullptr) return "no data";
    // This has to come before the header words are read, and it also keeps the subtraction in the
    // entry table test from going below zero.
    if (bytes < sizeof(AttribVaultPackHeader)) return "truncated header";
    if (std::memcmp(pack, "VPAK", 4) != 0) return "wrong magic (not VPAK)";
    const s32 count = static_cast<s32>(ReadLE32(pack, 4));
    const u32 stringOffset = ReadLE32(pack, 8);
    const u32 stringSize = ReadLE32(pack, 12);
    if (count < 0) return "negative entry count";
    // The product is taken in 64 bits, so a huge count cannot wrap to a small table size and pass.
    if (static_cast<u64>(count) * sizeof(AttribVaultPackEntry) > bytes - sizeof(AttribVaultPackHeader))
        return "entry table outside the file";
    if (!InRange(stringOffset, stringSize, bytes)) return "name block outside the file";
    const char* names = static_cast<const char*>(pack) + stringOffset;
    for (s32 i = 0; i < count; ++i) {
        // As read here, an entry holds its name offset at 0, the data image's size at 4 and offset
        // at 12, and the transient image's size at 8 and offset at 16.
        const u32 at = static_cast<u32>(sizeof(AttribVaultPackHeader) + i * sizeof(AttribVaultPackEntry));
        const u32 nameOffset = ReadLE32(pack, at);
        // The first test keeps the length given to memchr above zero. Demanding a terminator
        // inside the block means a later string compare cannot run off its end; an empty block
        // refuses any entry.
        if (nameOffset >= stringSize || std::memchr(names + nameOffset, '\0', stringSize - nameOffset) == nullptr)
            return "vault name outside the name block";
        if (!InRange(ReadLE32(pack, at + 12), ReadLE32(pack, at + 4), bytes)) return "data image outside the file";
        if (!InRange(ReadLE32(pack, at + 16), ReadLE32(pack, at + 8), bytes))
            return "transient image outside the file";
    }
    return nullptr;
}

// Works in a fixed order: check, swap, look up, copy and register the data image, then load the
// vault. The caller's buffer is handed to EndianSwap, so it should not be counted on to keep its
// file byte order.
Attrib::Vault* LoadAttributeVaultFromPack(const char* fileName, const char* vaultName, void* pack, unsigned int bytes)
{
    const char* problem = CheckAttribVaultPack(pack, bytes);
    if (problem != nullptr) bDataError(fileName, nullptr, "invalid attribute vault pack: %s", problem);
    AttribVaultPackImage* image = static_cast<AttribVaultPackImage*>(pack);
    image->EndianSwap();
    const int vaultIndex = image->GetVaultIndex(vaultName);
    if (vaultIndex < 0) bDataError(fileName, nullptr, "the pack holds no vault %s", vaultName);
    const AttribVaultPackEntry& entry = image->mEntry[vaultIndex];

    char binName[128];
    std::snprintf(binName, sizeof(binName), "%s.bin", vaultName);
    // The data image gets its own allocation because it has to outlive the pack. An empty image
    // still allocates one byte, while the copy and the registration use the true size of 0.
    char* data = new (xcore::MemCategoryID{_kCategoryIndex_Attrib}, DataImageTag(vaultName), 0, 16, 0)
        char[entry.mBinSize > 0 ? entry.mBinSize : 1];
    bAssert(data != nullptr);
    std::memcpy(data, static_cast<char*>(pack) + entry.mBinOffset, entry.mBinSize);
    const bool success = AddDepFile(binName, data, entry.mBinSize);
    bAssertMsg(success, "success (%s: %s is registered already)", fileName, binName);

    char name[128];
    std::snprintf(name, sizeof(name), "%s.vlt", vaultName);
    unsigned int collections = 0;
    const char* damage = nullptr;
    // The .vlt image is passed from inside the pack without a copy, and
    // InitializeSingleAttributeVault frees that pack as soon as this function returns.
    Attrib::Vault* vault =
        AddVault(name, static_cast<char*>(pack) + entry.mVltOffset, entry.mVltSize, collections, &damage);
    if (vault == nullptr) {
        // A damaged vault loaded nothing; its data image goes too.
        RemoveDepFile(binName);
        // Freed after its registration is removed, so no entry is left pointing at released
        // memory.
        delete[] data;
        bDataError(fileName, name, "invalid attribute vault: %s", damage != nullptr ? damage : "not loaded");
    }
    Attrib::SetVaultFileName(vault, fileName);
    return vault;
}

Attrib::Vault* InitializeSingleAttributeVault(const char* fileName, const char* vaultName)
{
    int bytes = 0;
    void* pack = bGetFile(fileName, &bytes, 0, _kCategoryIndex_System, 64, 0);
    if (pack == nullptr) bDataError(fileName, nullptr, "the attribute vault pack is missing or cannot be read");
    Attrib::Vault* vault = LoadAttributeVaultFromPack(fileName, vaultName, pack, static_cast<unsigned int>(bytes));
    // The pack can go here because the data image was copied out of it.
    delete[] static_cast<char*>(pack);
    return vault;
}

// The vault must not be null; UnloadAttributeVault tests that before calling.
void ReleaseAttributeVaultCollections(Attrib::Vault* vault, bool database)
{
    if (database) {
        vault->Deinitialize(false);
        return;
    }
    Attrib::Database* db = Attrib::Database::sThis;
    // Collections are stored by class, not by vault, so all classes are walked and collections
    // from other vaults are passed over. A key of 0 ends both walks.
    for (unsigned int c = db->GetFirstClass(); c != 0; c = db->GetNextClass(c)) {
        Attrib::Class* cls = db->GetClass(c);
        // A release changes the class's table: the walk starts again after each.
        for (unsigned int k = cls->GetFirstCollection(); k != 0;) {
            Attrib::Collection* collection = cls->GetCollection(k);
            if (!Attrib::IsSourceVault(collection, vault)) {
                k = cls->GetNextCollection(k);
                continue;
            }
            Attrib::ReleaseCollection(collection, 0);
            db->CollectGarbage();
            k = cls->GetFirstCollection();
        }
    }
}

// Both registered names are rebuilt from vaultName, so it must be the name the vault was loaded
// under. A null vault is ignored.
void UnloadAttributeVault(Attrib::Vault* vault, const char* vaultName, bool database)
{
    if (vault == nullptr) return;
    char binName[128], vltName[128];
    std::snprintf(binName, sizeof(binName), "%s.bin", vaultName);
    std::snprintf(vltName, sizeof(vltName), "%s.vlt", vaultName);
    // The image's address is fetched first, since it is found through the registration that
    // RemoveDepFile takes away below.
    void* data = AttribFiles()[Attrib::StringToAssetID(binName)].mData;
    ReleaseAttributeVaultCollections(vault, database);
    vault->Release();
    RemoveDepFile(binName);
    RemoveVault(vltName);
    // Freed last, once the vault is released and both registrations are gone.
    delete[] static_cast<char*>(data);
}
