// The results screen over a race status of finished racers, for the
// results and pages tests.
#pragma once

#include <functional>
#include <memory>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "database/UserProfile.h"
#include "frontend/FEManager.h"
#include "menus/ingame/FePostRaceResults.h"
#include "menus/ingame/InGameScreenFixture.h"
#include "support/DataIdOverride.h"
#include "support/DataIdRace.h"
#include "support/RaceRecords.h"
#include "support/RaceSetup.h"

namespace ingametest {

constexpr unsigned long kPageReady = 0x8A34017Fu, kTitleReady = 0x48FB6ED4u, kTableFilled = 0x067F3CE5u;

struct PostRaceTest : ScreenTest {
    ~PostRaceTest() override
    {
        if (race != nullptr) GRaceStatus::fObj->mRaceParms = nullptr;
    }
    // A race of `racers`, the first `players` of them local, finished in racer order.
    void Race(const char* type, int players, int racers, bool career, RaceRecords::Fill fields = nullptr)
    {
        if (race != nullptr) GRaceStatus::fObj->mRaceParms = nullptr;
        race.reset();
        race = std::make_unique<DataIdRace::Race>(players, racers);
        setup.mRaceTypeName = type;
        setup.mNumLaps = 1;
        setup.mRaceFields = std::move(fields);
        GRaceStatus::fObj->mRaceParms = setup.Bind();
        GRaceStatus::fObj->mRaceContext = career ? GRace::kRaceContext_Career : GRace::kRaceContext_QuickRace;
        gTheDALManager.SetInt(3009, players);
        for (int i = 0; i < racers; ++i) {
            race->Racer(i).mRanking = i + 1;
            bSNPrintf(race->Racer(i).mName, sizeof(race->Racer(i).mName), "Rival %d", i);
        }
    }
    static RaceRecords::Fill Cash(float cash)
    {
        return [cash](VaultWriter::CollectionBuilder& c) { RaceRecords::Float(c, "CashValue", cash); };
    }
    static RaceRecords::Fill Targets(float gold, float silver, float bronze)
    {
        return [=](VaultWriter::CollectionBuilder& c) {
            RaceRecords::Float(c, "CashValue", 1000.0f);
            RaceRecords::Float(c, "TargetGold", gold);
            RaceRecords::Float(c, "TargetSilver", silver);
            RaceRecords::Float(c, "TargetBronze", bronze);
        };
    }
    FePostRaceResults* Results() { return Push<FePostRaceResults>("FePostRaceResults"); }
    // The package reports the page it was set up for ready.
    void PageReady(FePostRaceResults* results) { results->BaseNotify(kPageReady, nullptr, 0, 0); }
    int GlowingStars(int player)
    {
        int n = 0;
        for (int s = 1; s <= 3; ++s) {
            char name[32];
            bSNPrintf(name, sizeof(name), "OBJECTIVE_STAR%d_PLAYER%d", s, player);
            n += Texture(name) == bStringHashUpper("STAR_GLOW") ? 1 : 0;
        }
        return n;
    }

    RaceSetup::Race setup;
    std::unique_ptr<DataIdRace::Race> race;
    DataIdOverride ids;

    // Pops the screen and forgets the race, for a table of races in one test.
    void Finish()
    {
        feng->PopNoControlPackage("FePostRaceResults.fng");
        feng.Frame();
        ScopedFEng::UnloadChunks();
        GRaceStatus::fObj->mRaceParms = nullptr;
    }
};

}  // namespace ingametest
