// Fuzz target: the vault loader, over a vault pack holding a database vault
// "db" (its transient and data images), loaded and unloaded again.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "attrib/AttribAsset.h"
#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/Database.h"
#include "attrib/Vault.h"
#include "main/AttribVaultLoad.h"

static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer pack(data, size, 64);
    try {
        Attrib::Vault* vault = LoadAttributeVaultFromPack("GLOBAL\\ATTRIBUTES.BIN", "db", pack.Data(),
                                                          static_cast<unsigned>(size));
        void* image = AttribFiles()[Attrib::StringToAssetID("db.bin")].mData;
        vault->Deinitialize(false);
        vault->Release();
        RemoveDepFile("db.bin");
        RemoveVault("db.vlt");
        delete[] static_cast<char*>(image);
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
        // A refused vault stops the game; forget what can be forgotten of
        // it so the next input starts afresh.
        try {
            RemoveVault("db.vlt");
            RemoveDepFile("db.bin");
        } catch (const FuzzRejected&) {
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
