// Shared helpers of the vault tests: a throwing assertion sink and the unload
// of a vault loaded from a pack (collections, vault, registered files).
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "attrib/AttribAsset.h"
#include "attrib/AttribHash.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/Vault.h"
#include "attrib/AttribSupport.h"
#include "attrib/gen/AttribSupport.h"
#include "main/AttribVaultLoad.h"

namespace VaultTest {

inline void ThrowingSink(const char* text) { throw std::runtime_error(text); }

// Releases the vault's collections (or de-initialises the database vault),
// then the vault, and unregisters its files and frees its data image. A
// vault may leave its data image unresolved (a damaged one that still loads),
// so its count is checked only when asked.
inline void UnloadVault(const std::string& name, Attrib::Vault* vault, bool database, bool checkDataCount = true)
{
    const std::string bin = name + ".bin", vlt = name + ".vlt";
    void* data = AttribFiles()[Attrib::StringToAssetID(bin.c_str())].mData;
    ReleaseAttributeVaultCollections(vault, database);
    if (!database) {
        EXPECT_FALSE(vault->ExportsReferenced());
    }
    if (checkDataCount) {
        EXPECT_EQ(GetDepFileRefCount(bin.c_str()), database ? 0 : 1);
    }
    EXPECT_TRUE(vault->Release());
    EXPECT_TRUE(RemoveDepFile(bin.c_str()));
    EXPECT_TRUE(RemoveVault(vlt.c_str()));
    delete[] static_cast<char*>(data);
}

}  // namespace VaultTest
