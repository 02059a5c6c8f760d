// Race records for tests: a gameplay attribute database with the templates
// "race" and "race_bin", the races and bins a test describes, and markers;
// loaded while the object lives, with a race database made over it as the
// game's singleton.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "attrib/Class.h"
#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "attrib/gen/AttribGen.h"
#include "gameplay/GRaceDatabase.h"
#include "main/AttribVaultLoad.h"
#include "lib/VaultWriter.h"
#include "support/GameplayVault.h"

namespace RaceRecords {

using Fill = std::function<void(VaultWriter::CollectionBuilder&)>;

struct Record {
    std::string name;
    std::string parent;  // "race", "race_bin" or any other template
    Fill fill;
    std::string cls = "gameplay";  // a record of another class has no template flag
    unsigned int key = 0;          // non-zero: the collection's bare key, in place of the name's
};

template <typename T>
VaultWriter::Element Raw(const T& value)
{
    VaultWriter::Element e;
    e.bytes.resize(sizeof(T));
    std::memcpy(e.bytes.data(), &value, sizeof(T));
    return e;
}

inline void Bool(VaultWriter::CollectionBuilder& c, const std::string& field, bool on = true)
{
    EXPECT_TRUE(c.Set(field, 0, GameplayVault::Byte(on ? 1 : 0))) << field;
}
inline void Float(VaultWriter::CollectionBuilder& c, const std::string& field, float value, unsigned int i = 0)
{
    EXPECT_TRUE(c.SetFloat(field, value, i)) << field;
}
inline void Int(VaultWriter::CollectionBuilder& c, const std::string& field, int value)
{
    EXPECT_TRUE(c.SetInt(field, value)) << field;
}
inline void Text(VaultWriter::CollectionBuilder& c, const std::string& field, const std::string& text,
                 unsigned int i = 0)
{
    EXPECT_TRUE(c.SetStringKey(field, text, i)) << field;
}
inline void Key(VaultWriter::CollectionBuilder& c, const std::string& field, const std::string& target,
                unsigned int i = 0)
{
    EXPECT_TRUE(c.SetUInt(field, GameplayVault::Key(target.c_str()), i)) << field;
}
inline void Vector3(VaultWriter::CollectionBuilder& c, const std::string& field, float x, float y, float z)
{
    const float v[3] = {x, y, z};
    EXPECT_TRUE(c.Set(field, 0, Raw(v))) << field;
}

// A race record: the event id and type, then whatever `fill` adds.
inline Record Race(const std::string& name, const std::string& eventId, const std::string& type, Fill fill = nullptr)
{
    return {name, "race", [=](VaultWriter::CollectionBuilder& c) {
                Text(c, "EventID", eventId);
                Text(c, "RaceType", type);
                if (fill) fill(c);
            }};
}

inline std::vector<uint8_t> Pack(const std::vector<Record>& records, const std::string& name)
{
    VaultWriter::VaultBuilder db(name);
    db.AddDatabase();
    db.AddClass("gameplay");
    for (const char* t : {"race", "race_bin", "marker"}) db.AddCollection("gameplay", t)->Set("Template", 0, GameplayVault::Byte(1));
    std::vector<std::string> classes = {"gameplay"};
    for (const Record& r : records)
        if (std::find(classes.begin(), classes.end(), r.cls) == classes.end()) {
            classes.push_back(r.cls);
            db.AddClass(r.cls);
        }
    for (const Record& r : records) {
        VaultWriter::CollectionBuilder* c =
            r.key != 0 ? db.AddCollection(r.cls, r.key) : db.AddCollection(r.cls, r.name, r.parent);
        if (r.cls == "gameplay") c->Set("Template", 0, GameplayVault::Byte(0));  // an instance, not a template like its parent
        if (r.fill) r.fill(*c);
    }
    return VaultWriter::BuildVaultPack({&db});
}

// The records loaded as an attribute database while this lives, with the
// race database made over them as the singleton when asked. A database the
// test already has is set aside meanwhile; ShowOtherDatabase() brings it
// back once the races the test needs are bound to their records.
class Database {
public:
    explicit Database(const std::vector<Record>& records, bool makeRaceDatabase = true)
    {
        static int sSerial = 0;
        mName = "races" + std::to_string(++sSerial);
        mOther = Attrib::Database::sThis;
        Attrib::Database::sThis = nullptr;
        mPack = Pack(records, mName);
        const std::string file = mName + ".BIN";
        mVault = LoadAttributeVaultFromPack(file.c_str(), mName.c_str(), mPack.data(), static_cast<unsigned int>(mPack.size()));
        EXPECT_NE(mVault, nullptr);
        mMine = Attrib::Database::sThis;
        mMadeRaceDatabase = makeRaceDatabase;
        if (!makeRaceDatabase) return;
        GRaceDatabase::Shutdown();
        GRaceDatabase::Init();
    }
    ~Database()
    {
        if (mMadeRaceDatabase) GRaceDatabase::Shutdown();
        Attrib::Database::sThis = mMine;
        if (mVault != nullptr) VaultTest::UnloadVault(mName, mVault, true);
        Attrib::Database::sThis = mOther;
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    GRaceDatabase& Races() { return GRaceDatabase::Get(); }
    void ShowOtherDatabase()
    {
        Attrib::Database::sThis = mOther;
    }

private:
    std::string mName;
    std::vector<uint8_t> mPack;
    Attrib::Vault* mVault = nullptr;
    Attrib::Database* mOther = nullptr;
    Attrib::Database* mMine = nullptr;
    bool mMadeRaceDatabase = false;
};

}  // namespace RaceRecords
