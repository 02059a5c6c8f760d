// The world of a rigid-body test, made and taken down with the fixture.
#pragma once

#include <cstdint>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "events/EventSys.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "RigidBodyScene.h"
#include "SimHost.h"

namespace RigidBodyScene {

// The world of a body test: the event system, a host simulation and the
// default tuning plus what add(db) puts in, loaded as vault "db" for the
// scene's life.
class Setup {
public:
    template <class AddTuning>
    explicit Setup(AddTuning&& add)
    {
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        VaultWriter::VaultBuilder db("db");
        AddDefaults(db);
        add(db);
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
    }
    Setup() : Setup([](VaultWriter::VaultBuilder&) {}) {}
    ~Setup()
    {
        SimHost::SetExists(false);
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    Setup(const Setup&) = delete;
    Setup& operator=(const Setup&) = delete;
    bool Loaded() const { return mDb != nullptr; }

private:
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
};

}  // namespace RigidBodyScene
