// The gameplay pack writer (see GameplayPackWriter.h).
#include "lib/GameplayPackWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Korb.hpp"

namespace GameplayPackWriter {

namespace fs = std::filesystem;

std::vector<uint8_t> BuildGameplayPack(std::vector<const VaultWriter::VaultBuilder*> vaults)
{
    std::stable_sort(vaults.begin(), vaults.end(), [](const VaultWriter::VaultBuilder* a, const VaultWriter::VaultBuilder* b) {
        return bStrCmp(a->GetName().c_str(), b->GetName().c_str()) < 0;
    });
    std::vector<uint8_t> pack = VaultWriter::BuildVaultPack(vaults);
    // The game reads each image rounded up to 16 bytes, the last one too.
    while (pack.size() % 16) pack.push_back(0);
    return pack;
}

namespace {
// Every vault holds gameplay collections only, no database, and "gpcore" is
// there exactly once.
bool CheckGameplaySource(const std::string& text, std::string& error)
{
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.contains("vaults") || !root["vaults"].is_array()) {
        error = "not a vault source (no \"vaults\" list)";
        return false;
    }
    int cores = 0;
    for (const nlohmann::json& v : root["vaults"]) {
        const std::string name = v.value("name", "");
        if (name.empty()) {
            error = "a vault without a name";
            return false;
        }
        cores += name == "gpcore" ? 1 : 0;
        if (v.value("database", false)) {
            error = "vault " + name + " is a database";
            return false;
        }
        for (const nlohmann::json& c : v.value("classes", nlohmann::json::array())) {
            if (c != "gameplay") {
                error = "vault " + name + " holds class " + c.dump();
                return false;
            }
        }
    }
    if (cores != 1) {
        error = cores == 0 ? "no \"gpcore\" vault" : "more than one \"gpcore\" vault";
        return false;
    }
    return true;
}
}  // namespace

bool BuildGameplayPackFromJson(const std::string& json, std::vector<uint8_t>& pack, std::string& error)
{
    std::vector<VaultWriter::VaultBuilder> vaults;
    if (!CheckGameplaySource(json, error) || !VaultWriter::VaultsFromJson(json, vaults, error)) return false;
    std::vector<const VaultWriter::VaultBuilder*> list;
    for (const VaultWriter::VaultBuilder& v : vaults) list.push_back(&v);
    pack = BuildGameplayPack(list);
    return true;
}

namespace {
bool WriteFile(const fs::path& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (out) return true;
    std::fprintf(stderr, "gameplay: cannot write '%s'\n", path.c_str());
    return false;
}
}  // namespace

bool WriteGameplayPack(const std::string& discDir, const std::string& stem, const std::vector<uint8_t>& pack,
                       LZFormat format)
{
    std::error_code ec;
    const fs::path global = fs::path(discDir) / "GLOBAL";
    fs::create_directories(global, ec);
    const std::vector<unsigned char> lzc = LZWriteContainer(format, pack.data(), pack.size());
    return WriteFile(global / (stem + ".BIN"), pack.data(), pack.size()) &&
           WriteFile(global / (stem + ".LZC"), lzc.data(), lzc.size());
}

bool BuildGameplayPackFiles(const std::string& srcDir, const std::string& discDir)
{
    const fs::path in = fs::path(srcDir) / "gameplay" / "GAMEPLAY.json";
    std::ifstream file(in);
    if (!file) {
        std::fprintf(stderr, "gameplay: cannot read '%s'\n", in.c_str());
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<uint8_t> pack;
    std::string error;
    if (!BuildGameplayPackFromJson(text.str(), pack, error)) {
        std::fprintf(stderr, "gameplay: '%s': %s\n", in.c_str(), error.c_str());
        return false;
    }
    return WriteGameplayPack(discDir, "GAMEPLAY", pack);
}

}  // namespace GameplayPackWriter
