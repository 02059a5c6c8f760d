// HUD elements in a race of a chosen kind: the demo HUD package pushed, the
// players' cars and AI cars of the data ids, race parameters from a race
// record, the world clock set by hand and the pick-up sounds counted.
#pragma once

#include <cmath>
#include <memory>

#include "main/TimeManager.h"
#include "menus/hud/HudElementFixture.h"
#include "support/DataIdOverride.h"
#include "support/RaceRecords.h"
#include "support/RaceSetup.h"

struct HudRaceTest : HudElementTest {
    HudRaceTest() { mSavedWorld = TimeManager::WorldTimer; }
    ~HudRaceTest() override
    {
        EndRace();
        TimeManager::WorldTimer = mSavedWorld;
    }
    // A race of this kind ("circuit", "driftchallenge" ...) with `players`
    // local players among `racers`, ranked in slot order.
    void StartRace(const char* type, int players, int racers, RaceRecords::Fill fields = nullptr)
    {
        EndRace();
        race = std::make_unique<DataIdRace::Race>(players, racers);
        setup.mRaceTypeName = type;
        setup.mRaceFields = std::move(fields);
        GRaceStatus::fObj->mRaceParms = setup.Bind();
        for (int i = 0; i < racers; ++i) race->Racer(i).mRanking = i + 1;
    }
    void EndRace()
    {
        if (race != nullptr) GRaceStatus::fObj->mRaceParms = nullptr;
        race.reset();
    }
    DataIdRace::Car& Car(int i = 0) { return race->CarOf(i); }
    IPlayer* Player(int i = 0) { return &race->PlayerOf(i); }
    GRacerInfo& Racer(int i = 0) { return race->Racer(i); }
    // The world clock counts whole ticks, as the main loop advances it.
    static void SetWorldSeconds(double seconds) { TimeManager::WorldTimer.mOSTime = std::llround(seconds * 60750000.0); }

    RaceSetup::Race setup;
    std::unique_ptr<DataIdRace::Race> race;
    DataIdOverride ids;
    Timer mSavedWorld;
};
