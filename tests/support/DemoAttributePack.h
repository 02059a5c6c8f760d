// One of the demo disc's attribute sources (data/demo/attrib) built into a
// vault pack by the disc's own writer, for tests that load it as the game does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/VaultWriter.h"

inline std::vector<uint8_t> DemoAttributePack(const char* source = "ATTRIBUTES.json")
{
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/attrib/" + source);
    std::stringstream text;
    text << file.rdbuf();
    std::vector<uint8_t> pack;
    std::string error;
    EXPECT_TRUE(VaultWriter::BuildVaultPackFromJson(text.str(), pack, error)) << error;
    return pack;
}
