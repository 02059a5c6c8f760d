// The gameplay manager's generic steps: the singleton, beginning and ending
// gameplay around each race or free-roam session, and the named timers.
#include "gameplay/GManager.h"

#include "attrib/Class.h"
#include "attrib/Database.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "events/messages/Messages.h"
#include "gameplay/GManagerActivities.h"
#include "gameplay/GVault.h"

// Holds the single manager and takes it through gameplay sessions. BeginGameplay turns loaded
// vaults into connected objects and starts activities; EndGameplay destroys those objects and
// clears the session data. The two must alternate, and mInGameplay records which state holds. The
// manager also owns a fixed array of timers, found by the hash of a shortened name, which is reset
// with the rest of the gameplay data.
GManagerBase* GManagerBase::mObj = nullptr;

GManagerBase* GManagerBase::Get()
{
    bAssertMsg(mObj != nullptr, "mObj != NULL");
    return mObj;
}

void GManagerBase::Init(GManagerBase* manager)
{
    bAssertMsg(mObj == nullptr, "GManagerBase can only be initialized once");
    if (mObj != nullptr) return;
    // The pointer is stored before the two initialisers run, so code they reach can already use
    // Get().
    mObj = manager;
    manager->InitializeInternalData();
    manager->InitializeVaults();
}

void GManagerBase::InitializeInternalData()
{
    Attrib::Database* db = Attrib::Database::sThis;
    mGameplayClass = db != nullptr ? db->GetClass(Attrib::Gen::gameplay::ClassKey()) : nullptr;
    // The buffer is allocated only if there is none yet; the reset below needs it in place.
    if (mObjectStateBuffer == nullptr) AllocateObjectStateStorage();
    ResetAllGameplayData();
}

void GManagerBase::ResetAllGameplayData()
{
    ResetObjectStateStorage();
    ResetTimers();
}

namespace {
bool IsVaultLoaded(const GVault& vault) { return vault.IsLoaded() || vault.IsResident(); }
}  // namespace

void GManagerBase::StartActivities()
{
    // Activities without AutoStart are left for something else to run.
    ForEachActivity([](GActivity& activity) {
        if (activity.AutoStart()) activity.Run();
    });
}

void GManagerBase::BeginGameplay()
{
    bAssertMsg(!mInGameplay, "GManagerBase is already in gameplay mode");
    // Objects of all loaded vaults are created before any are connected, so a reference from one
    // vault to another can find its target.
    for (unsigned int i = 0; i < mVaultCount; ++i)
        if (IsVaultLoaded(mVaults[i])) mVaults[i].CreateGameplayObjects();
    PreConnectRuntimeInstances();
    ConnectRuntimeInstances();
    StartActivities();
    PostStartActivities();
    MEnteringGameplay().Enqueue(EventSys::Hash32("Gameplay"), 0);
    // Set last, so code run by the steps above still sees gameplay as not begun; RefreshZoneIcons,
    // for one, does nothing until then.
    mInGameplay = true;
}

void GManagerBase::EndGameplay()
{
    bAssertMsg(mInGameplay, "GManagerBase is not in gameplay mode");
    // This hook comes first, while the gameplay objects still exist.
    PreDestroyGameplayObjects();
    for (unsigned int i = 0; i < mVaultCount; ++i)
        if (IsVaultLoaded(mVaults[i])) mVaults[i].DestroyGameplayObjects();
    PreClearSessionData();
    ClearAllSessionData();
    PostClearSessionData();
    mWorstHashCollision = 0;
    mInGameplay = false;
    PerformEndGameplayChecks();
}

// ---- the named timers ----

bool GManagerBase::SetTimer(const char* name, float interval)
{
    // The length must be strictly below the limit, and it is the full name that is measured, not
    // the shortened one.
    bAssertMsg(bStrLen(name) < GTIMER_MAX_NAME_LEN, "GStrLen( name ) < GTIMER_MAX_NAME_LEN");
    if (bStrLen(name) >= GTIMER_MAX_NAME_LEN) return false;
    // Timers keep a shortened name: they are found by the hash of that.
    const unsigned int hash = GEventTimer::StoredNameHash(name);
    for (GEventTimer& timer : mTimers) {
        // The whole array is searched for the name before a free slot is taken, so setting a known
        // timer restarts it with the new interval instead of adding a second. Names that shorten
        // to the same text share one timer.
        if (timer.mNameHash != hash) continue;
        timer.Stop();
        timer.SetInterval(interval);
        timer.Start();
        return true;
    }
    for (GEventTimer& timer : mTimers) {
        // A stopped slot counts as free even if it was used before; taking it gives it the new
        // name.
        if (timer.mRunning) continue;
        timer.SetName(name);
        timer.SetInterval(interval);
        timer.Start();
        return true;
    }
    // Reached when every slot is running under another name.
    bAssertMsg(false, "false");
    return false;
}

void GManagerBase::KillTimer(const char* name)
{
    // The hash must be made the same way as in SetTimer, or the timer would not be found. An
    // unknown name changes nothing.
    const unsigned int hash = GEventTimer::StoredNameHash(name);
    for (GEventTimer& timer : mTimers) {
        if (timer.mNameHash != hash) continue;
        timer.Stop();
        return;
    }
}

void GManagerBase::ResetTimers()
{
    for (GEventTimer& timer : mTimers) timer.Reset();
}

void GManagerBase::UpdateTimers(float dt)
{
    for (GEventTimer& timer : mTimers) timer.Update(dt);
}

unsigned int GManagerBase::SaveTimerInfo(SavedTimerInfo* info)
{
    // The caller's array must have room for kNumTimers entries; the returned count is what
    // LoadTimerInfo expects back.
    for (unsigned int i = 0; i < kNumTimers; ++i) mTimers[i].Serialize(&info[i]);
    return kNumTimers;
}

void GManagerBase::LoadTimerInfo(SavedTimerInfo* info, unsigned int count)
{
    // Both limits matter: a count above kNumTimers is cut off, and a smaller one leaves the
    // remaining timers as they were.
    for (unsigned int i = 0; i < count && i < kNumTimers; ++i) mTimers[i].Deserialize(&info[i]);
}
