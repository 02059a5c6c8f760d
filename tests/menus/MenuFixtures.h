// Shared pieces of the menu tests: a front-end vault, a measurable font and
// packages of labelled, scripted objects pushed on the engine.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "frontend/FrontendChunkLoaders.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEngine.h"
#include "frontend/fonts/FEngFont.h"
#include "lib/ChunkWriter.h"
#include "lib/GlyphFontWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "support/EventQueues.h"
#include "support/ScopedFEProfiles.h"
#include "support/ScopedFEng.h"

// A front-end vault loaded from JSON as the attribute database for the life
// of the object; the previous database comes back afterwards.

struct ScopedMenuVault {
    explicit ScopedMenuVault(const std::string& json) : mSaved(Attrib::Database::sThis)
    {
        std::vector<uint8_t> pack;
        std::string error;
        EXPECT_TRUE(VaultWriter::BuildVaultPackFromJson(json.c_str(), pack, error)) << error;
        Attrib::Database::sThis = nullptr;
        mVault = LoadAttributeVaultFromPack("MENUSFX.BIN", "menusfx", pack.data(), static_cast<unsigned int>(pack.size()));
        EXPECT_NE(mVault, nullptr);
    }
    ~ScopedMenuVault()
    {
        if (mVault != nullptr) VaultTest::UnloadVault("menusfx", mVault, true);
        Attrib::Database::sThis = mSaved;
    }
    ScopedMenuVault(const ScopedMenuVault&) = delete;
    ScopedMenuVault& operator=(const ScopedMenuVault&) = delete;

    // A vault of one front-end sound collection with these fields (a JSON object's members).
    static std::string Sfx(const char* key, const std::string& fields)
    {
        return std::string(R"({"vaults": [{"name": "menusfx", "database": true, "classes": ["frontend_sfx"],
          "collections": [{"class": "frontend_sfx", "key": ")") +
               key + R"(", "fields": {)" + fields + "}}]}]}";
    }

    Attrib::Database* mSaved;
    Attrib::Vault* mVault = nullptr;
};

// A font ("menufont" unless named) whose every glyph from the space to 'z'
// advances 10 (or `advance`), or the font of a source, loaded while the
// object lives.
struct TestFont {
    explicit TestFont(const char* name = "menufont", short advance = 10) : TestFont(Uniform(name, advance)) {}
    explicit TestFont(const GlyphFontWriter::FontSource& f)
    {
        ChunkWriter w;
        const std::vector<unsigned char> payload = GlyphFontWriter::FontChunkPayload(f);
        w.AddChunk(kFontChunkId, payload.data(), payload.size());
        words.resize((w.GetBuffer().size() + 3) / 4);
        std::memcpy(words.data(), w.GetBuffer().data(), w.GetBuffer().size());
        EXPECT_TRUE(LoaderFEFont(reinterpret_cast<bChunk*>(words.data())));
    }
    ~TestFont() { UnloaderFEFont(reinterpret_cast<bChunk*>(words.data())); }
    static GlyphFontWriter::FontSource Uniform(const char* name, short advance)
    {
        GlyphFontWriter::FontSource f{name, "TEXTURE", 20, {}, false};
        for (unsigned short c = 32; c <= 'z'; ++c)
            f.glyphs.push_back({c, static_cast<unsigned char>(advance - 2), 20, 0, 0, 0, 0, advance, {}});
        return f;
    }
    TestFont(const TestFont&) = delete;
    TestFont& operator=(const TestFont&) = delete;
    static unsigned long Handle() { return FEHashUpper("menufont"); }
    std::vector<unsigned int> words;
};

namespace menutest {

// An object centred at (x, y) of size (w, h) with these extra scripts (names or ids).
inline fng::Object Obj(const char* name, unsigned long type, float x, float y, float w, float h,
                       std::initializer_list<unsigned long> scriptIds = {})
{
    fng::Object o;
    o.type = type;
    o.name = name;
    FEObjData data{};
    data.Col = FEColor{255, 255, 255, 255};
    data.Pos = FEVector3(x, y, 0.0f);
    data.Size = FEVector3(w, h, 1.0f);
    o.data = fng::WordsOf(data);
    o.scripts.push_back(fng::Script{});
    for (unsigned long id : scriptIds) {
        fng::Script s;
        s.name = "S" + std::to_string(id);
        s.id = id;
        o.scripts.push_back(s);
    }
    return o;
}

inline fng::Object Text(const char* name, const char16_t* text, float x, float y, unsigned long format = 0)
{
    fng::Object o = Obj(name, FE_String, x, y, 1.0f, 1.0f);
    o.text = text;
    o.format = format;
    o.flags = 0x2;
    return o;
}

// The engine with one package pushed, kept while the object lives.
struct PackageFixture : ::testing::Test {
    PackageFixture() { EnsureEventQueues(); }
    FEPackage* Push(const char* name, std::vector<fng::Object> objects)
    {
        fng::Package p;
        p.name = name;
        p.objects = std::move(objects);
        ScopedFEng::AddPackage(fng::WritePackage(p));
        const std::string file = std::string(name) + ".fng";
        feng->QueuePackagePush(file.c_str(), 0);
        feng.Frame();
        return feng->FindPackage(file.c_str());
    }
    // The messages queued on the engine, oldest first; the queue is emptied.
    std::vector<unsigned long> TakeQueued()
    {
        std::vector<unsigned long> out;
        FEMinList& q = feng->mFEng->MsgQ;
        while (FEMinNode* n = q.RemHead()) {
            out.push_back(static_cast<FEMessageNode*>(n)->MsgID);
            delete n;
        }
        return out;
    }
    static bool Has(const std::vector<unsigned long>& msgs, unsigned long m)
    {
        for (unsigned long x : msgs)
            if (x == m) return true;
        return false;
    }
    ScopedFEng feng;
    ScopedFEProfiles fe;
};

}  // namespace menutest
