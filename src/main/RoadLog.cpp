#include "main/RoadLog.h"

#include <string>
#include <utility>
#include <vector>

#include "frontend/cFEng.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEngine.h"
#include "frontend/fyt/FytAssetPackage.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GActivity.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "host/ax/AXHost.h"
#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "sim/interfaces/ICopMgr.h"

namespace {

const long* sFrame = nullptr;
std::vector<std::string> sUp;  // the packages up after the last frame
bool sChased = false;          // police cars pursued a player after the last frame
std::string sRaceState;        // the race activity's state after the last frame
std::vector<unsigned int> sMissingLabels;  // labels shown with the default text so far

long Frame() { return sFrame != nullptr ? *sFrame : 0; }

void LogState(GameFlowState state)
{
    OSReport("zyl: frame %ld game flow %s\n", Frame(),
             state >= 0 && state < kNumGameFlowStates ? GameFlowStateNames[state] : "unknown");
}

void LogScreen(const char* name) { OSReport("zyl: frame %ld screen %s\n", Frame(), name); }

// A screen or the HUD asked for a text the language files lack: named once a run.
void LogMissingText(unsigned int label)
{
    for (unsigned int known : sMissingLabels)
        if (known == label) return;
    sMissingLabels.push_back(label);
    OSReport("zyl: frame %ld shows missing text for label 0x%08X\n", Frame(), label);
}

// The file name of a package, without its folders.
std::string PackageName(const FEPackage& package)
{
    const char* path = package.pFilename != nullptr ? package.pFilename : "?";
    for (const char* c = path; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\') path = c + 1;
    return path;
}

bool Holds(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

}  // namespace

const char* CurrentRaceStateName()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    const GActivity* activity = race != nullptr && race->mRaceParms != nullptr ? race->mRaceParms->GetActivity() : nullptr;
    const GState* state = activity != nullptr ? activity->GetCurrentState() : nullptr;
    return state != nullptr ? state->Name().GetString() : nullptr;
}

void RoadLogStart(const long* frame)
{
    sFrame = frame;
    GameFlowManager::sStateHook = LogState;
    FytAssetPackageFactory::sScreenHook = LogScreen;
    gMissingStringHook = LogMissingText;
}

void RoadLogAfterFrame()
{
    if (sFrame == nullptr) return;
    std::vector<std::string> up;
    if (cFEng::Get() != nullptr && cFEng::Get()->mFEng != nullptr)
        for (FEPackage* p = cFEng::Get()->mFEng->PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
            up.push_back(PackageName(*p));
    bool changed = false;
    for (const std::string& name : sUp)
        if (!Holds(up, name)) {
            OSReport("zyl: frame %ld pops package %s\n", Frame(), name.c_str());
            changed = true;
        }
    for (const std::string& name : up)
        if (!Holds(sUp, name)) {
            OSReport("zyl: frame %ld pushes package %s\n", Frame(), name.c_str());
            changed = true;
        }
    sUp = std::move(up);
    const bool chased = ICopMgr::mInstance != nullptr && ICopMgr::mInstance->PlayerPursuitHasCop();
    if (chased != sChased)
        OSReport("zyl: frame %ld %s\n", Frame(), chased ? "the police chase a player" : "no police chase a player");
    sChased = chased;
    const char* raceState = CurrentRaceStateName();
    if (raceState != nullptr && sRaceState != raceState) {
        OSReport("zyl: frame %ld race %s\n", Frame(), raceState);
        changed = true;
    }
    sRaceState = raceState != nullptr ? raceState : "";
    // Where the run's sound stood then (96 samples a sound frame), to find a screen or a race's state in it.
    if (changed)
        OSReport("zyl: frame %ld sound sample %llu\n", Frame(), static_cast<unsigned long long>(AXHostFramesRun()) * 96ull);
}
