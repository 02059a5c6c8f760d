// A small attribute database of emitter groups and emitter data for the
// particle tests, built with the vault writer, and the particle system
// started on it with a player view that has a camera.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "attrib/AttribHash.h"
#include "attrib/VaultTestSupport.h"
#include "camera/Camera.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "render/EmitterSystem.h"
#include "render/View.h"
#include "render/layers/LayerManager.h"
#include "support/DatabaseAside.h"

namespace ParticleTest {

template <typename T>
VaultWriter::Element Bytes(const T& value)
{
    VaultWriter::Element e;
    e.bytes.resize(sizeof(T));
    std::memcpy(e.bytes.data(), &value, sizeof(T));
    return e;
}

// A plain emitter: continuous, 60 particles a second, 1 s of life, white.
inline void PlainEmitter(VaultWriter::CollectionBuilder* d)
{
    d->SetFloat("EmissionRate", 60.0f);
    d->SetFloat("Life", 1.0f);
    d->Set("SizeKeys", 0, Bytes(UMath::Vector4{1.0f, 1.0f, 1.0f, 1.0f}));
    d->Set("ColourKeys", 0, Bytes(EmitterColourKeys{{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}}));
}

class ParticleVault : public ::testing::Test {
protected:
    DatabaseAside mAside;
    VaultWriter::VaultBuilder mDb{"particles"};
    std::vector<uint8_t> mPack;
    Attrib::Vault* mVault = nullptr;

    // Each test adds its collections, then calls Load.
    void SetUp() override
    {
        mDb.AddDatabase();
        for (const char* cls : {"emittergroup", "emitterdata"}) mDb.AddClass(cls);
        mDb.AddCollection("emittergroup", "default");
        mDb.AddCollection("emitterdata", "default");
    }
    VaultWriter::CollectionBuilder* Data(const std::string& name)
    {
        VaultWriter::CollectionBuilder* d = mDb.AddCollection("emitterdata", name);
        PlainEmitter(d);
        return d;
    }
    // A group of the named emitters, far clip 1000 m.
    VaultWriter::CollectionBuilder* Group(const std::string& name, const std::vector<std::string>& emitters)
    {
        VaultWriter::CollectionBuilder* g = mDb.AddCollection("emittergroup", name);
        for (size_t i = 0; i < emitters.size(); ++i) g->SetRefSpec("Emitters", "emitterdata", emitters[i], unsigned(i));
        g->SetFloat("FarClip", 1000.0f);
        return g;
    }
    void Load()
    {
        mPack = VaultWriter::BuildVaultPack({&mDb});
        mVault = LoadAttributeVaultFromPack("PARTICLES.BIN", "particles", mPack.data(), unsigned(mPack.size()));
        ASSERT_NE(mVault, nullptr);
        gEmitterSystem.Init();
        PlaceCamera(0.0f, 0.0f, 0.0f);
        Rendering::LayerManager::init();
        ViewMode::CurrentViewMode = EVIEWMODE_ONE;
    }
    void TearDown() override
    {
        gEmitterSystem.Shutdown();
        ViewMode::CurrentViewMode = EVIEWMODE_NONE;
        if (mVault != nullptr) VaultTest::UnloadVault("particles", mVault, true);
    }
    // Player 1's camera at (x, y, z) looking along +x; the interest points follow.
    static void PlaceCamera(float x, float y, float z, int view = 1)
    {
        epInitViews();
        View* v = View::Get(view);
        v->pCamera->CurrentKey.Position = bVector3(x, y, z);
        v->pCamera->CurrentKey.Direction = bVector3(1.0f, 0.0f, 0.0f);
        gEmitterSystem.UpdateInterestPoints();
    }
    static const Attrib::Collection* Collection(const char* cls, const char* name)
    {
        return Attrib::FindCollection(Attrib::StringHash32(cls), Attrib::StringHash32(name));
    }
    static bMatrix4 At(float x, float y, float z)
    {
        bMatrix4 m;
        m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
        m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
        m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
        m.v3 = bVector4(x, y, z, 1.0f);
        return m;
    }
};

}  // namespace ParticleTest
