// The gameplay pack writer (see GameplayPackWriter.h).
#include "lib/GameplayPackWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "attrib/AttribHash.h"
#include "core/Korb.hpp"
#include "lua/LuaCompat.h"

namespace GameplayPackWriter {

namespace fs = std::filesystem;

// The list is taken by value, so sorting leaves the caller's order alone. The builders are only
// pointed to and must outlive the call.
std::vector<uint8_t> BuildGameplayPack(std::vector<const VaultWriter::VaultBuilder*> vaults)
{
    // Stable, so vaults that compare equal keep the order they were given in.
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
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    // contains() is false for anything but an object, so a top-level array or number is turned
    // down here as well, before root is indexed by name.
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
        // Counted rather than flagged, so that none and more than one can be told apart after the
        // loop.
        cores += name == "gpcore" ? 1 : 0;
        if (v.value("database", false)) {
            error = "vault " + name + " is a database";
            return false;
        }
        // A vault without a "classes" list passes, as the default is an empty array. An entry that
        // is not a string compares unequal to "gameplay" and is refused; dump() can print it
        // whatever its type.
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

namespace {
// A script that never ends stops the check instead of the build.
void StopRunaway(lua_State* state, lua_Debug*) { luaL_error(state, "runs too long"); }

// False only when the file cannot be opened. An empty file gives true and no bytes, and is left
// for CheckHandlerScript to judge.
bool ReadBytes(const fs::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Every handler's script: read, checked and stored as its bytecode.
bool AttachScripts(const nlohmann::json& root, std::vector<VaultWriter::VaultBuilder>& vaults,
                   const std::string& scriptDir, std::string& error)
{
    const nlohmann::json& list = root["vaults"];
    // The n-th vault in the JSON is taken to be the n-th builder, so both lists must keep the
    // source's order.
    for (size_t v = 0; v < list.size() && v < vaults.size(); ++v) {
        for (const nlohmann::json& c : list[v].value("collections", nlohmann::json::array())) {
            // Collections without a script are left as VaultsFromJson built them.
            if (!c.contains("script")) continue;
            const std::string name = c.value("name", "");
            // The script path is relative to scriptDir; an absolute path would replace scriptDir
            // altogether.
            const fs::path file = fs::path(scriptDir) / c["script"].get<std::string>();
            std::vector<uint8_t> text;
            if (!ReadBytes(file, text)) {
                error = name + ": cannot read script " + file.string();
                return false;
            }
            std::string reason;
            // The key is the hash of the collection's name, and the script's function is named
            // after that key. Renaming a collection therefore means renaming the function in its
            // script too.
            if (!CheckHandlerScript(text, Attrib::StringHash32(name.c_str()), reason)) {
                error = name + ": " + file.filename().string() + ": " + reason;
                return false;
            }
            // The checked bytes are stored unchanged. An unknown collection and a refused blob
            // give the same message.
            VaultWriter::CollectionBuilder* col = vaults[v].FindCollection(c.value("class", ""), name);
            if (col == nullptr || !col->SetBlob("bytecode", text)) {
                error = name + ": cannot store its script";
                return false;
            }
        }
    }
    return true;
}
}  // namespace

// The tests go from cheap to costly: first the leading bytes, then compiling and running, then a
// walk over the globals the script left behind. From the run onwards, an empty reason means
// success.
bool CheckHandlerScript(const std::vector<uint8_t>& text, unsigned int key, std::string& reason)
{
    // Compressed chunks are unpacked by the game before they load: only
    // plain text is stored, and Lua 5.1 has no verifier for precompiled ones.
    for (const char* magic : {"HUFF", "COMP", "RAWW", "JDLZ"}) {
        // The size is tested first so that memcmp does not read past a text shorter than 4 bytes.
        if (text.size() >= 4 && std::memcmp(text.data(), magic, 4) == 0) {
            reason = std::string("begins with the LZ magic ") + magic;
            return false;
        }
    }
    // This byte starts Lua's precompiled chunks. luaL_loadbuffer accepts those as readily as
    // source, so they have to be caught before it is called.
    if (!text.empty() && text[0] == 0x1b) {
        reason = "a precompiled chunk";
        return false;
    }
    char wanted[16];
    // Key 0x1A2B gives "h_00001A2B": ten characters and the closing zero, within the 16 bytes.
    std::snprintf(wanted, sizeof(wanted), "h_%08X", key);
    // No library is opened, so the table of globals starts empty and whatever is found in it later
    // was put there by the script. It also means that a top-level call to print or the like fails
    // the check.
    lua_State* state = luaL_newstate();
    // The hook fires after a million VM instructions, and its error unwinds to lua_pcall, which
    // returns it like any other script error. It must be set before the chunk runs.
    lua_sethook(state, StopRunaway, LUA_MASKCOUNT, 1000000);
    // The caller's string may hold an older message, and both the loop below and the result depend
    // on it being empty.
    reason.clear();
    // Loading only compiles; the global function comes into being when the chunk runs. The handler
    // itself is not called, so errors inside its body do not show here.
    if (luaL_loadbuffer(state, reinterpret_cast<const char*>(text.data()), text.size(), wanted) != 0 ||
        lua_pcall(state, 0, 0, 0) != 0) {
        // The error value is on top of the stack. lua_tostring gives null when it is neither a
        // string nor a number, hence the fallback text.
        reason = lua_tostring(state, -1) != nullptr ? lua_tostring(state, -1) : "does not run";
    } else {
        // The chunk defines its handler function and nothing else.
        bool found = false;
        lua_pushnil(state);
        // lua_next takes the key off the stack and pushes the next key and value, or nothing at
        // the end. The first unwanted global ends the walk.
        while (reason.empty() && lua_next(state, LUA_GLOBALSINDEX) != 0) {
            // The type is tested first because lua_tostring turns a number key into a string in
            // place, which would confuse the next lua_next.
            const char* name = lua_type(state, -2) == LUA_TSTRING ? lua_tostring(state, -2) : nullptr;
            if (name != nullptr && std::strcmp(name, wanted) == 0 && lua_type(state, -1) == LUA_TFUNCTION)
                found = true;
            else
                reason = std::string("defines ") + (name != nullptr ? name : "a global") + " besides " + wanted;
            // Drops the value but keeps the key, from which lua_next goes on.
            lua_pop(state, 1);
        }
        // An empty script, for one, runs without error and defines nothing, so it ends up here.
        if (reason.empty() && !found) reason = std::string("does not define ") + wanted;
    }
    // Strings from Lua belong to the state; reason holds its own copies, so it outlives the close.
    lua_close(state);
    return reason.empty();
}

namespace {
// The game finds a collection's parent as it loads the collection, in file
// order, and takes a parent it has not met yet for none: the child inherits
// nothing, and a race so made never starts. So a parent comes
// earlier in its child's vault, or in "gpcore", which is resident before any
// race bin loads; a bin is never loaded with another bin.
bool CheckParentOrder(const nlohmann::json& root, const std::vector<VaultWriter::VaultBuilder>& vaults,
                      std::string& error)
{
    using VaultWriter::CollectionBuilder;
    // The class has to match as well as the key: a collection of another class with the same key
    // is no parent.
    auto same = [](const CollectionBuilder& a, const CollectionBuilder& child) {
        return a.mClass == child.mClass && a.mKey == child.mParentKey;
    };
    // Looked up before the loop, since gpcore may stand anywhere in the source.
    const VaultWriter::VaultBuilder* core = nullptr;
    for (const VaultWriter::VaultBuilder& v : vaults)
        if (v.GetName() == "gpcore") core = &v;
    for (size_t n = 0; n < vaults.size(); ++n) {
        const VaultWriter::VaultBuilder& v = vaults[n];
        const std::vector<CollectionBuilder>& list = v.Collections();
        for (size_t i = 0; i < list.size(); ++i) {
            const CollectionBuilder& child = list[i];
            // Key 0 stands for no parent.
            if (child.mParentKey == 0) continue;
            const std::string where = child.mClass->name + "/" + child.mName + " in vault " + v.GetName();
            // Tested ahead of the searches, because the one for a later parent starts at the child
            // itself and would report it as coming after itself.
            if (child.mParentKey == child.mKey) {
                error = where + " is its own parent";
                return false;
            }
            bool before = false;
            // Only entries before the child count: a parent at index 3 serves a child at 5, but
            // not one at 2.
            for (size_t j = 0; j < i && !before; ++j) before = same(list[j], child);
            if (before) continue;
            // Within gpcore its own order decides, so the vault is not searched a second time as a
            // whole.
            if (core != nullptr && core != &v &&
                std::any_of(core->Collections().begin(), core->Collections().end(),
                            [&](const CollectionBuilder& c) { return same(c, child); }))
                continue;
            // The parent as the source names it (by name or by its bare key).
            const nlohmann::json& source = root["vaults"][n]["collections"][i];
            // Indexing the JSON by n and i relies on the builders keeping the source's order of
            // vaults and collections. The text is used only in the message.
            const std::string parent = source.contains("parentKey") ? source["parentKey"].get<std::string>()
                                                                    : source.value("parent", "");
            // Does not change the outcome, only whether the message speaks of a wrong order or of
            // a missing parent.
            const bool later = std::any_of(list.begin() + static_cast<std::ptrdiff_t>(i), list.end(),
                                           [&](const CollectionBuilder& c) { return same(c, child); });
            if (later)
                error = where + ": its parent " + parent + " comes after it (a parent must come first)";
            else if (&v == core)
                error = where + ": its parent " + parent + " is not in vault gpcore";
            else
                error = where + ": its parent " + parent + " is in neither vault " + v.GetName() + " nor gpcore";
            return false;
        }
    }
    return true;
}
}  // namespace

bool BuildGameplayPackFromJson(const std::string& json, std::vector<uint8_t>& pack, std::string& error,
                               const std::string& scriptDir)
{
    std::vector<VaultWriter::VaultBuilder> vaults;
    // The source is checked before any builder is made. On each failure error holds the reason and
    // pack is left untouched.
    if (!CheckGameplaySource(json, error) || !VaultWriter::VaultsFromJson(json, vaults, error)) return false;
    // CheckGameplaySource has already parsed this same text with success, so the result needs no
    // second test.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    // Scripts are attached before packing because they add data to the builders.
    if (!CheckParentOrder(root, vaults, error) || !AttachScripts(root, vaults, scriptDir, error)) return false;
    std::vector<const VaultWriter::VaultBuilder*> list;
    // These point into vaults, which must not grow or move from here on.
    for (const VaultWriter::VaultBuilder& v : vaults) list.push_back(&v);
    pack = BuildGameplayPack(list);
    return true;
}

namespace {
bool WriteFile(const fs::path& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the stream, so a write that fails late, as on a full disk, shows in the test
    // below. A file that did not open fails there too.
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
    // The error code is not looked at: an existing directory is fine, and one that could not be
    // made shows up when WriteFile fails.
    fs::create_directories(global, ec);
    const std::vector<unsigned char> lzc = LZWriteContainer(format, pack.data(), pack.size());
    // The container is not written if the plain file fails.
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
    // Script names are resolved against the directory that holds the JSON file.
    if (!BuildGameplayPackFromJson(text.str(), pack, error, in.parent_path().string())) {
        std::fprintf(stderr, "gameplay: '%s': %s\n", in.c_str(), error.c_str());
        return false;
    }
    return WriteGameplayPack(discDir, "GAMEPLAY", pack);
}

}  // namespace GameplayPackWriter
