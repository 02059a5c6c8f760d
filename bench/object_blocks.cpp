// Cost of making and unmaking the demo race's gameplay objects in the core
// vault's storage, and the allocations it makes per round (only the
// temporary key lists are expected).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "attrib/Database.h"
#include "core/memory/MemCategory.h"
#include "core/memory/XAllocator.h"
#include "database/DALManager.h"
#include "gameplay/GManager.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GVault.h"
#include "lib/GameplayPackWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "platform/gamefile/bFile.h"
#include "tests/support/DiscFolder.h"

namespace {

unsigned int Allocations(xcore::MemCategoryID category)
{
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(category);
    return info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs;
}

// The demo pack on a disc of its own, over a database with the gameplay
// class, loaded once by a manager made the singleton with the demo race ("bc_ct_11") chosen;
// the core vault, or null when any of it failed.
GVault* DemoCoreVault()
{
    static GVault* core = []() -> GVault* {
        char tmpl[] = "/tmp/zyl-bench-blocks-XXXXXX";
        const std::filesystem::path dir = mkdtemp(tmpl);
        if (!GameplayPackWriter::BuildGameplayPackFiles(ZYL_DEMO_DATA_DIR, dir.string())) return nullptr;
        if (!MountDiscFolder(dir.c_str())) return nullptr;
        static VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("gameplay");
        static std::vector<uint8_t> dbPack = VaultWriter::BuildVaultPack({&db});
        LoadAttributeVaultFromPack("DB.BIN", "db", dbPack.data(), static_cast<unsigned int>(dbPack.size()));
        GManager* manager = new GManager("GLOBAL\\GAMEPLAY.BIN");
        GManagerBase::mObj = manager;
        manager->InitializeInternalData();
        manager->InitializeVaults();
        GRaceDatabase::Init();
        manager->InitializeVaultStreaming();
        bFileFlushCachedFiles();
        DALManager::Get().SetInt(DALManager::kEventHash, static_cast<int>(Attrib::StringHash32("bc_ct_11")));
        return manager->FindVault("gpcore");
    }();
    return core;
}

void BM_DemoRaceObjectBlocks(benchmark::State& state)
{
    GVault* core = DemoCoreVault();
    if (core == nullptr) {
        state.SkipWithError("the demo gameplay pack could not be loaded");
        return;
    }
    const unsigned int before = Allocations(kMemCategory_Gameplay) + Allocations(kMemCategory_Attrib);
    for (auto _ : state) {
        core->CreateGameplayObjects();
        core->DestroyGameplayObjects();
    }
    const unsigned int made = Allocations(kMemCategory_Gameplay) + Allocations(kMemCategory_Attrib) - before;
    state.counters["objects"] = core->GetObjectCount();
    state.counters["allocs_per_round"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["storage_bytes"] = core->mGameObjSize;
}
BENCHMARK(BM_DemoRaceObjectBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
