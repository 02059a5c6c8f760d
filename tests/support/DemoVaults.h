// The demo disc's attribute vaults built from their text sources and loaded
// for one suite, then unloaded, so the next suite may load its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"

class DemoVaults {
public:
    // The database vault ("db"), and the front end's ("frontend") when asked.
    void Load(bool frontEnd)
    {
        const int count = frontEnd ? 2 : 1;
        for (int i = 0; i < count; ++i) {
            const Source& s = kSources[i];
            std::ifstream in(std::filesystem::path(ZYL_DEMO_DATA_DIR) / "attrib" / s.json, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string error;
            ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(text, mPacks[i], error)) << error;
            mVaults[i] = LoadAttributeVaultFromPack(s.bin, s.vault, mPacks[i].data(),
                                                    static_cast<unsigned>(mPacks[i].size()));
            ASSERT_NE(mVaults[i], nullptr) << s.bin;
        }
    }
    // In the reverse of their loading.
    void Unload()
    {
        for (int i = 1; i >= 0; --i) {
            if (mVaults[i] != nullptr) VaultTest::UnloadVault(kSources[i].vault, mVaults[i], i == 0);
            mVaults[i] = nullptr;
        }
    }

private:
    struct Source {
        const char* json;
        const char* bin;
        const char* vault;
    };
    static constexpr Source kSources[2] = {{"ATTRIBUTES.json", "ATTRIBUTES.BIN", "db"},
                                           {"FE_ATTRIB.json", "FE_ATTRIB.BIN", "frontend"}};
    std::vector<unsigned char> mPacks[2];
    Attrib::Vault* mVaults[2] = {};
};
