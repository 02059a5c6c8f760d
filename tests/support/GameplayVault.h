// Gameplay collections for the gameplay tests, written with the vault writer
// and loaded as the attribute database: the templates "activity", "state"
// and "messagehandler"; an activity template "race_template" with the
// activity "race01" made from it; its states "initial" and "done"; and
// handlers whose bytecode is Lua source text (one of them in an LZ
// container) that append what they see to the script list `calls`.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "attrib/AttribHash.h"
#include "attrib/VaultTestSupport.h"
#include "events/messages/Messages.h"
#include "lib/LZWriter.h"
#include "lib/VaultWriter.h"
#include "render/EmitterSystem.h"
#include "main/AttribVaultLoad.h"

namespace GameplayVault {

// The script global a handler collection's function is called by.
inline std::string FunctionName(const std::string& handler)
{
    char name[16];
    std::snprintf(name, sizeof(name), "h_%08X", Attrib::StringToKey(handler.c_str()));
    return name;
}

// A handler's chunk: its function appends "<tag>" to `calls` and runs `body`.
inline std::string HandlerSource(const std::string& handler, const std::string& tag, const std::string& body = "")
{
    return "function " + FunctionName(handler) + "(activity, message, vars) calls = calls or {} " +
           "calls[#calls + 1] = '" + tag + "' " + body + " end";
}

inline VaultWriter::Element Byte(unsigned char value)
{
    VaultWriter::Element e;
    e.bytes = {value};
    return e;
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

struct Handler {
    std::string name, state, tag, body;
    unsigned int kind;
    bool compressed = false;
};

// The handlers of "race01": two for the tick in "initial" (a, then b), the
// state messages of both states, and an LZ-wrapped tick handler in "done".
inline const std::vector<Handler>& Handlers()
{
    static const std::vector<Handler> handlers = {
        {"tick_a", "race_initial", "a", "vars.seen = (vars.seen or 0) + 1 first_vars = vars first_box = activity",
         MNotifySimTick::kKind},
        {"tick_b", "race_initial", "b", "second_vars = vars second_box = activity", MNotifySimTick::kKind},
        {"enter_initial", "race_initial", "enter initial", "", MStateEnter::kKind},
        {"exit_initial", "race_initial", "exit initial", "", MStateExit::kKind},
        {"enter_done", "race_done", "enter done", "", MStateEnter::kKind},
        {"tick_done", "race_done", "packed", "", MNotifySimTick::kKind, true},
    };
    return handlers;
}

inline void SetKey(VaultWriter::CollectionBuilder* c, const std::string& field, const std::string& target)
{
    EXPECT_TRUE(c->SetUInt(field, Attrib::StringToKey(target.c_str())));
}

// A "speedtraps" tree of plain traps made from "speedtrap", in the order given.
inline void AddSpeedTraps(VaultWriter::VaultBuilder& db, const std::vector<std::string>& names)
{
    db.AddCollection("gameplay", "speedtrap");
    for (const std::string& name : names) db.AddCollection("gameplay", name, "speedtrap");
    // Last: a builder is only good until the next collection is added.
    VaultWriter::CollectionBuilder* root = db.AddCollection("gameplay", "speedtraps");
    for (unsigned int i = 0; i < names.size(); ++i)
        EXPECT_TRUE(root->SetUInt("Children", Attrib::StringToKey(names[i].c_str()), i));
}

inline std::vector<uint8_t> Pack(const std::function<void(VaultWriter::VaultBuilder&)>& extra = nullptr)
{
    VaultWriter::VaultBuilder db("db");
    db.AddDatabase();
    db.AddClass("gameplay");
    for (const char* t : {"activity", "state", "messagehandler"}) db.AddCollection("gameplay", t)->Set("Template", 0, Byte(1));
    db.AddCollection("gameplay", "race_template", "activity")->Set("Template", 0, Byte(1));
    VaultWriter::CollectionBuilder* race = db.AddCollection("gameplay", "race01", "race_template");
    race->Set("TemplateBinding", 0, Byte(1));
    race->Set("Persistent", 0, Byte(1));
    for (const auto& [name, label] : {std::pair{"race_initial", "initial"}, std::pair{"race_done", "done"}}) {
        VaultWriter::CollectionBuilder* s = db.AddCollection("gameplay", name, "state");
        SetKey(s, "templateref", "race_template");
        EXPECT_TRUE(s->SetStringKey("Name", label));
    }
    for (const Handler& h : Handlers()) {
        VaultWriter::CollectionBuilder* c = db.AddCollection("gameplay", h.name, "messagehandler");
        SetKey(c, "stateref", h.state);
        SetKey(c, "activityref", "race_template");
        EXPECT_TRUE(c->SetUInt("MessageKind", h.kind));
        const std::vector<uint8_t> source = Bytes(HandlerSource(h.name, h.tag, h.body));
        EXPECT_TRUE(c->SetBlob("bytecode", h.compressed ? LZWriteContainer(LZFormat::Best, source.data(), source.size())
                                                        : source));
    }
    if (extra) extra(db);
    return VaultWriter::BuildVaultPack({&db});
}

// Loads the pack as the attribute database while it lives.
class Loaded {
public:
    explicit Loaded(std::vector<uint8_t> pack) : mPack(std::move(pack))
    {
        mDb = LoadAttributeVaultFromPack("GAMEPLAY.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        EXPECT_NE(mDb, nullptr);
    }
    ~Loaded()
    {
        // The particle system's cached attributes hold the vault's collections.
        gEmitterSystem.Shutdown();
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

private:
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
};

inline unsigned int Key(const char* name) { return Attrib::StringToKey(name); }

}  // namespace GameplayVault
