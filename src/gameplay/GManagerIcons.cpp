// The gameplay manager's world icons: the table, which icons are visible each
// step, their spawning with the track sections, the engage-trigger icons and
// the pulse of the car icons.
#include "gameplay/GManager.h"

#include <utility>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GIcon.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/GTrigger.h"
#include "main/Startup.h"
#include "sim/interfaces/INIS.h"
#include "world/TrackStreamer.h"

// Keeps a table of icon pointers whose filled slots run from 0 to mNumIcons - 1, with the visible
// icons gathered at the front. UpdateIconVisibility rebuilds that front run by swapping, and
// freeing an icon moves others into the hole, so an icon's index is not stable. Separately, icons
// spawn and unspawn with their track sections, and engage-trigger icons follow the availability of
// their race. The table must be allocated before icons are made, and the icons freed before the
// table is released.
int TWEAK_ShowAllGameplayIcons = 0;

namespace {
bool IsSectionLoaded(int section)
{
    if (section < 0) return false;
    const TrackStreamingSection* s = TheTrackStreamer.FindSection(section);
    // A section that is known but not yet activated counts as not loaded.
    return s != nullptr && s->Status == TrackStreamingSection::ACTIVATED;
}

// An icon belongs to two sections at once, its own and a combined one, and either is enough.
bool IsInSection(const GIcon& icon, int section) { return icon.mSectionID == section || icon.mCombSectionID == section; }

bool CurrentRaceIs(GRace::Type type)
{
    const GRaceStatus* status = GRaceStatus::fObj;
    return status != nullptr && status->mRaceParms != nullptr && status->mRaceParms->GetRaceType() == type;
}

// Race icons that a running race of the same kind shows otherwise.
void DisableRaceOwnedIcon(GIcon& icon)
{
    if (!icon.IsEnabled()) return;
    if ((icon.mType == GIcon::kType_SpeedTrapInRace && CurrentRaceIs(GRace::kRaceType_SpeedTrap)) ||
        (icon.mType == GIcon::kType_TimeBonusCheckPoint && CurrentRaceIs(GRace::kRaceType_Checkpoint)))
        icon.Disable();
}
}  // namespace

void GManager::AllocateIcons()
{
    bAssertMsg(mIcons == nullptr, "Gameplay icon array already allocated");
    if (mIcons != nullptr) return;
    mIcons = static_cast<GIcon**>(
        operator new[](kMaxIcons * sizeof(GIcon*), kMemCategory_Gameplay, "Gameplay icon pointers", 0));
    for (unsigned int i = 0; i < kMaxIcons; ++i) mIcons[i] = nullptr;
    mNumIcons = 0;
    mNumVisibleIcons = 0;
}

void GManager::ReleaseIcons()
{
    bAssertMsg(mIcons != nullptr, "Gameplay icon array does not exist");
    // The table came from a raw operator new[], so it is freed as bytes. This does not delete the
    // icons it points to; FreeAllIcons must run first.
    delete[] reinterpret_cast<unsigned char*>(mIcons);
    mIcons = nullptr;
    mNumIcons = 0;
    mNumVisibleIcons = 0;
}

GIcon* GManager::AllocIcon(GIcon::Type type, const UMath::Vector3& position, float rotation, bool disposable)
{
    // A full table (or none yet) gives no icon; the owner does without.
    if (mIcons == nullptr || mNumIcons >= kMaxIcons) return nullptr;
    GIcon* icon = new (kMemCategory_Gameplay, "GIcon", 0) GIcon(type, position, rotation);
    if (disposable) icon->mFlags |= GIcon::kFlag_Disposable;
    // The new icon lands behind the visible run, so it is not counted as visible until the next
    // UpdateIconVisibility.
    mIcons[mNumIcons++] = icon;
    return icon;
}

void GManager::FreeIcon(GIcon* icon)
{
    for (unsigned int i = 0; i < mNumIcons; ++i) {
        if (mIcons[i] != icon) continue;
        FreeIconAt(i);
        return;
    }
    bAssertMsg(false, "Icon not found in GManager::FreeIcon()");
}

// Deletes the icon and closes the gap so that both the visible run and the whole table stay
// unbroken. With 6 icons, 3 of them visible, freeing index 0 moves the icon in slot 2 to slot 0
// and the one in slot 5 to slot 2, leaving 5 icons with slots 0 and 1 visible. Callers looping
// over the table must expect another icon at the same index afterwards.
void GManager::FreeIconAt(unsigned int index)
{
    bAssertMsg(index < mNumIcons, "Invalid index in GManager::FreeIconAt()");
    if (index >= mNumIcons) return;
    bAssertMsg(mIcons[index] != nullptr, "NULL icon found in valid slot");
    delete mIcons[index];
    mIcons[index] = nullptr;
    const unsigned int last = mNumIcons - 1;
    if (index != last) {
        if (index + 1 < mNumVisibleIcons) {
            // The last visible icon fills the hole, the last icon fills its slot.
            const unsigned int lastVisible = mNumVisibleIcons - 1;
            mIcons[index] = mIcons[lastVisible];
            mIcons[lastVisible] = nullptr;
            // When all icons are visible, lastVisible is the last slot, so the hole has already
            // reached the end.
            if (mNumVisibleIcons < mNumIcons) {
                mIcons[lastVisible] = mIcons[last];
                mIcons[last] = nullptr;
            }
        } else {
            // Here the freed icon was the last visible one or a hidden one. With 6 icons and 3
            // visible, freeing index 2 brings the hidden icon from slot 5 there, and the count
            // drops to 2, so slot 2 is rightly hidden.
            mIcons[index] = mIcons[last];
            mIcons[last] = nullptr;
        }
    }
    // The test needs the old visible count, so the count must not be lowered earlier.
    if (index < mNumVisibleIcons) --mNumVisibleIcons;
    --mNumIcons;
}

// Freeing slot 0 until the count reaches zero avoids stepping over icons that FreeIconAt has just
// moved.
void GManager::FreeAllIcons()
{
    while (mNumIcons > 0) FreeIconAt(0);
}

void GManager::UnspawnAllIcons()
{
    for (unsigned int i = 0; i < mNumIcons; ++i) {
        // By this point owners should have freed their own icons, leaving disposable ones. Those
        // are unspawned but stay in the table.
        bAssertMsg((mIcons[i]->mFlags & GIcon::kFlag_Disposable) != 0,
                   "Non-disposable icon found during game exit... this is a leak");
        mIcons[i]->Unspawn();
    }
}

void GManager::UpdateIconVisibility()
{
    mEventIconsShown = mAllowEngageEvents;
    mSpeedTrapIconsShown = mAllowEngageEvents;
    // CurrentRaceIs is true only when the status exists, so it must stay on the left of the
    // dereference.
    mSpeedTrapRaceIconsShown =
        CurrentRaceIs(GRace::kRaceType_SpeedTrap) && GRaceStatus::fObj->GetPlayMode() == kPlayMode_Racing;
    mTimeBonusIconsShown = false;

    bool shown[GIcon::kType_Count];
    for (bool& entry : shown) entry = TWEAK_ShowAllGameplayIcons != 0;
    // While an INIS instance exists the entries stay false and all icons are hidden, unless the
    // tweak has already set them to true.
    if (TWEAK_ShowAllGameplayIcons == 0 && INIS::mInstance == nullptr) {
        // This relies on the event icon types being consecutive in the enum.
        for (int type = GIcon::kType_RaceSprint; type <= GIcon::kType_TimedCircuit; ++type)
            shown[type] = mEventIconsShown;
        shown[GIcon::kType_SpeedTrap] = mSpeedTrapIconsShown;
        shown[GIcon::kType_SpeedTrapInRace] = mSpeedTrapRaceIconsShown;
        shown[GIcon::kType_TimeBonusCheckPoint] = mTimeBonusIconsShown;
    }

    mNumVisibleIcons = 0;
    for (unsigned int i = 0; i < mNumIcons; ++i) {
        GIcon& icon = *mIcons[i];
        // The type is checked against kType_Count before it indexes shown. The show flag is needed
        // even when the tweak is on.
        const bool visible =
            (icon.mFlags & GIcon::kFlag_Show) != 0 && icon.mType < GIcon::kType_Count && shown[icon.mType];
        if (visible && !icon.IsEnabled())
            icon.Enable();
        else if (!visible && icon.IsEnabled())
            icon.Disable();
        // Slots below mNumVisibleIcons hold visible icons, and that count never passes i, so the
        // icon swapped back to slot i has already been handled. For A hidden, B and C visible, the
        // order goes from A B C to B A C and then B C A.
        if (visible) std::swap(mIcons[i], mIcons[mNumVisibleIcons++]);
    }
}

void GManager::UpdateCarIcons(float dt)
{
    // The scale runs back and forth between 0 and 1. Rising from 0.95 with a dt of 0.1 it reaches
    // 1.05, is held at 1.0 and turns, so the next such step gives 0.9.
    mCarIconScale += mCarIconPulseDirection * dt;
    if (mCarIconScale > 1.0f) {
        mCarIconScale = 1.0f;
        mCarIconPulseDirection = -1.0f;
    } else if (mCarIconScale < 0.0f) {
        mCarIconScale = 0.0f;
        mCarIconPulseDirection = 1.0f;
    }
}

void GManager::SpawnAllLoadedSectionIcons()
{
    if (INIS::mInstance != nullptr) return;
    for (unsigned int i = 0; i < mNumIcons; ++i) {
        GIcon& icon = *mIcons[i];
        // The section is looked up afresh for each icon here, whereas SpawnSectionIcons does so
        // only for icons that have none.
        icon.FindSection();
        if (icon.mSectionID < 0) continue;
        DisableRaceOwnedIcon(icon);
        if (IsSectionLoaded(icon.mSectionID) || IsSectionLoaded(icon.mCombSectionID)) icon.Spawn();
    }
}

void GManager::SpawnSectionIcons(int section)
{
    for (unsigned int i = 0; i < mNumIcons; ++i) {
        GIcon& icon = *mIcons[i];
        // An icon still without a section gets another lookup, so it can join the section that has
        // just loaded.
        if (icon.mSectionID < 0) icon.FindSection();
        if (!IsInSection(icon, section)) continue;
        DisableRaceOwnedIcon(icon);
        // Unlike SpawnAllLoadedSectionIcons, this does not check that the section is active; the
        // caller vouches for that.
        icon.Spawn();
    }
}

void GManager::UnspawnSectionIcons(int section)
{
    for (unsigned int i = 0; i < mNumIcons; ++i)
        if (IsInSection(*mIcons[i], section)) mIcons[i]->Unspawn();
}

void GManager::RefreshZoneIcons()
{
    if (mInGameplay) SpawnAllLoadedSectionIcons();
}

void GManager::RefreshTrackMarkerIcons()
{
    if (mInGameplay) SpawnAllLoadedSectionIcons();
}

void GManager::RefreshEngageTriggerIcons()
{
    if (!GRaceDatabase::Exists()) return;
    for (GObjectIterator<GTrigger> it(GRuntimeInstance::kFlag_TriggerEngage); it.IsValid(); it.Advance()) {
        GTrigger& trigger = *it.GetInstance();
        const unsigned int raceKey = trigger.RaceReference().mCollectionKey;
        GRaceParameters* race = raceKey != 0 ? GRaceDatabase::Get().GetRaceFromKey(raceKey) : nullptr;
        // A trigger with no race key, or with a key the database does not know, keeps its present
        // state.
        if (race == nullptr) continue;
        if (UnlockAllThings != 0 || race->GetIsAvailable(GRace::kRaceContext_Career)) {
            // Enable and Disable are called only on a change of state, while the icon's colour and
            // display are refreshed on each call.
            if (trigger.mTriggerEnabled == 0) trigger.Enable(true);
            trigger.RefreshIconColor();
            trigger.ShowIcon();
        } else {
            if (trigger.mTriggerEnabled != 0) trigger.Disable();
            trigger.HideIcon();
        }
    }
}

void GManager::RefreshWorldParticleEffects()
{
    for (GObjectIterator<GTrigger> it(0xFFFFFFFFu); it.IsValid(); it.Advance())
        it.GetInstance()->RefreshParticleEffects();
    for (unsigned int i = 0; i < mNumIcons; ++i) mIcons[i]->RefreshEffects();
}

void GManager::NotifyCollisionPackLoaded(int sectionNumber, bool activated)
{
    // This static call can come when there is no manager, and Get() would assert then. The
    // triggers are not told either in that case.
    if (mObj == nullptr) return;
    GManager& manager = Get();
    if (!activated)
        manager.UnspawnSectionIcons(sectionNumber);
    else if (INIS::mInstance == nullptr)
        manager.SpawnSectionIcons(sectionNumber);
    GTrigger::NotifyCollisionPackLoaded(sectionNumber, activated);
}
