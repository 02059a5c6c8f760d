// The profiles' save lines: the global profile (every track best) and a
// user profile with its whole career written into one buffer, and a user
// profile's line read back, career re-evaluation included (no race database).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/script/VeldScript.h"
#include "database/GlobalProfile.h"
#include "database/UserProfile.h"

namespace {

// A career with every event placed and a full set of personal bests.
std::unique_ptr<UserProfile> PlayedProfile()
{
    auto profile = std::make_unique<UserProfile>(0);
    profile->SetNameHash("UserProfile0");
    profile->mCareerSettings.Reset();
    std::strcpy(profile->mName, "Bench Player");
    for (CupCareerInformation& cup : profile->mCareerSettings.mCareerInformation) {
        for (CityCareerInformation& city : cup.cities) {
            city.visitedOnce = true;
            for (EventCareerInformation& event : city.events) event = {2, true, false, eUNLOCK_STATE_UNLOCKED};
        }
    }
    return profile;
}

void BM_SaveGlobalAndUserProfile(benchmark::State& state)
{
    auto global = std::make_unique<GlobalProfile>();
    global->SetNameHash("GlobalProfile");
    auto user = PlayedProfile();
    std::string buffer(global->GetSizeOfSaveData() + user->GetSizeOfSaveData() + 64, '\0');
    char* const end = buffer.data() + buffer.size();
    for (auto _ : state) {
        char* p = global->SaveToBuffer(buffer.data(), end);
        p = user->SaveToBuffer(p, end);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_SaveGlobalAndUserProfile)->Unit(benchmark::kMicrosecond);

void BM_LoadUserProfile(benchmark::State& state)
{
    auto saved = PlayedProfile();
    std::string line(saved->GetSizeOfSaveData() + 64, '\0');
    line.resize(static_cast<size_t>(saved->SaveToBuffer(line.data(), line.data() + line.size()) - line.data()));
    auto loaded = std::make_unique<UserProfile>(0);
    loaded->mCareerSettings.Reset();
    for (auto _ : state) {
        std::string text = line;
        VeldScript script("save", text.data(), 0);
        script.GetNextCommand();
        loaded->LoadData(&script);
        benchmark::DoNotOptimize(loaded->mCareerSettings.mAwardedStars);
    }
}
BENCHMARK(BM_LoadUserProfile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
