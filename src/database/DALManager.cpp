// The data-access manager: forwards each call to the interface of its id's block.
#include "database/DALManager.h"

#include "core/Korb.hpp"
#include "database/DALCareer.h"
#include "database/DALChallenge.h"
#include "database/DALEvent.h"
#include "database/DALFeVehicle.h"
#include "database/DALLangHash.h"
#include "database/DALOptions.h"
#include "database/DALPauseStates.h"
#include "database/DALPlayer.h"
#include "database/DALPursuit.h"
#include "database/DALRacer.h"
#include "database/DALStatistics.h"
#include "database/DALTemplate.h"
#include "database/DALVehicle.h"
#include "database/DALWorldMap.h"

// Builds the single manager on first use and routes data calls by id. Init fills the table of
// domain interfaces, For turns an id into a table slot, and each accessor passes its arguments on
// unchanged, so the domain interface sees the full id. Until Init has run the slots are null and
// the accessors answer false.
DALManager& DALManager::Get()
{
    static DALManager manager(-1);
    return manager;
}

// Bound during static initialisation, so another file's static initialiser may run before it;
// Get() works even then.
DALManager& gTheDALManager = DALManager::Get();

void DALManager::Init()
{
    // A second run would overwrite the pointers of the first set without deleting them.
    bAssertMsg(!mInited, "!mInited");
    mInited = true;
    // The slot, the constructor argument and the id's thousands must agree. Slot 12 stays null, so
    // ids 12000 to 12999 answer false.
    mInterfaces[0] = new DALTemplate(0);
    mInterfaces[1] = new DALRacer(1);
    mInterfaces[2] = new DALVehicle(2);
    mInterfaces[3] = new DALEvent(3);
    mInterfaces[4] = new DALLangHash(4);
    mInterfaces[6] = new DALCareer(6);
    mInterfaces[5] = new DALOptions(5);
    mInterfaces[7] = new DALFeVehicle(7);
    mInterfaces[8] = new DALPauseStates(8);
    mInterfaces[9] = new DALWorldMap(9);
    mInterfaces[10] = new DALPlayer(10);
    mInterfaces[11] = new DALPursuit(11);
    mInterfaces[13] = new DALStatistics(13);
    mInterfaces[14] = new DALChallenge(14);
}

void DALManager::Reset()
{
    // Has to come first: the casts below dereference slots 6, 7 and 10, which are null before
    // Init.
    if (!mInited) Init();
    DALEvent::m_iNumLocalRacers = 1;
    DALEvent::m_IsSplitScreen = false;
    DALEvent::mCurrentEventHash = 0;
    DALPauseStates::mPauseRequest = 0;
    DALPauseStates::mDisablePause = false;
    DALOptions::mCurrentSongKey = 0;
    // The cast is unchecked and relies on Init's slot numbers; moving an interface means changing
    // its index here too.
    auto* career = static_cast<DALCareer*>(mInterfaces[6]);
    career->mCupIndex = career->mCityIndex = career->mEventIndex = 0;
    for (int& points : career->mGPScores) points = 0;
    for (int& team : static_cast<DALPlayer*>(mInterfaces[10])->mPlayerTeam) team = 0;
    auto* feVehicle = static_cast<DALFeVehicle*>(mInterfaces[7]);
    feVehicle->mCarClassRestriction = 0;
    feVehicle->mQuickRaceCarName[0] = '\0';
}

DALInterface* DALManager::For(int valueType) const
{
    // Negative ids need their own test because division truncates toward zero: -1 / 1000 is 0 and
    // would reach the first interface.
    if (valueType < 0 || valueType >= kNumInterfaces * mDALEnumInterval) return nullptr;
    // Id 5045 gives slot 5, the options.
    return mInterfaces[valueType / mDALEnumInterval];
}

// Tells only whether Init has run; the id is ignored, and the accessors below do not consult it.
bool DALManager::IsInterfaceValid(int, int, int, int) { return mInited; }

// Expands to a whole function body, return included, and expects a parameter named valueType. With
// a null target the && stops before the call, so an out argument keeps its old value.
#define DAL_FORWARD(call)                       \
    DALInterface* target = For(valueType);      \
    return target != nullptr && target->call;

bool DALManager::GetFloat(int valueType, float& out, int p1, int p2, int p3)
{
    DAL_FORWARD(GetFloat(valueType, out, p1, p2, p3))
}
bool DALManager::SetFloat(int valueType, float value, int p1, int p2, int p3)
{
    DAL_FORWARD(SetFloat(valueType, value, p1, p2, p3))
}
bool DALManager::IncrementFloat(int valueType, float delta, int p1, int p2, int p3)
{
    DAL_FORWARD(IncrementFloat(valueType, delta, p1, p2, p3))
}
bool DALManager::DecrementFloat(int valueType, float delta, int p1, int p2, int p3)
{
    DAL_FORWARD(DecrementFloat(valueType, delta, p1, p2, p3))
}
bool DALManager::GetInt(int valueType, int& out, int p1, int p2, int p3)
{
    DAL_FORWARD(GetInt(valueType, out, p1, p2, p3))
}
bool DALManager::SetInt(int valueType, int value, int p1, int p2, int p3)
{
    DAL_FORWARD(SetInt(valueType, value, p1, p2, p3))
}
bool DALManager::IncrementInt(int valueType, int delta, int p1, int p2, int p3)
{
    DAL_FORWARD(IncrementInt(valueType, delta, p1, p2, p3))
}
bool DALManager::DecrementInt(int valueType, int delta, int p1, int p2, int p3)
{
    DAL_FORWARD(DecrementInt(valueType, delta, p1, p2, p3))
}
bool DALManager::GetString(int valueType, char* buffer, int bufferSize, int p1, int p2, int p3)
{
    DAL_FORWARD(GetString(valueType, buffer, bufferSize, p1, p2, p3))
}
bool DALManager::SetString(int valueType, const char* text, int textSize, int p1, int p2, int p3)
{
    DAL_FORWARD(SetString(valueType, text, textSize, p1, p2, p3))
}
bool DALManager::GetDefaultInt(int valueType, int& out, int p1, int p2, int p3)
{
    DAL_FORWARD(GetDefaultInt(valueType, out, p1, p2, p3))
}
bool DALManager::GetDefaultFloat(int valueType, float& out, int p1, int p2, int p3)
{
    DAL_FORWARD(GetDefaultFloat(valueType, out, p1, p2, p3))
}

#undef DAL_FORWARD
