// The gameplay manager's world icons: the table, their spawning with the
// track sections, and the pulse of the car icons.
// Interim: which icons are shown comes with the icons' own rules; until then
// none is visible.
#include "gameplay/GManager.h"

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GIcon.h"
#include "gameplay/GRuntimeInstance.h"
#include "sim/interfaces/INIS.h"
#include "world/TrackStreamer.h"

namespace {
bool IsSectionLoaded(int section)
{
    if (section < 0) return false;
    const TrackStreamingSection* s = TheTrackStreamer.FindSection(section);
    return s != nullptr && s->Status == TrackStreamingSection::ACTIVATED;
}

bool IsInSection(const GIcon& icon, int section) { return icon.mSectionID == section || icon.mCombSectionID == section; }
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
    delete[] reinterpret_cast<unsigned char*>(mIcons);
    mIcons = nullptr;
    mNumIcons = 0;
    mNumVisibleIcons = 0;
}

void GManager::UnspawnAllIcons()
{
    for (unsigned int i = 0; i < mNumIcons; ++i) mIcons[i]->Unspawn();
}

void GManager::UpdateIconVisibility()
{
    mEventIconsShown = mAllowEngageEvents;
    mSpeedTrapIconsShown = mAllowEngageEvents;
    mSpeedTrapRaceIconsShown = false;
    mTimeBonusIconsShown = false;
    mNumVisibleIcons = 0;
    for (unsigned int i = 0; i < mNumIcons; ++i)
        if (mIcons[i]->IsEnabled()) mIcons[i]->Disable();
}

void GManager::UpdateCarIcons(float dt)
{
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
        icon.FindSection();
        if (IsSectionLoaded(icon.mSectionID) || IsSectionLoaded(icon.mCombSectionID)) icon.Spawn();
    }
}

void GManager::SpawnSectionIcons(int section)
{
    for (unsigned int i = 0; i < mNumIcons; ++i) {
        GIcon& icon = *mIcons[i];
        if (icon.mSectionID < 0) icon.FindSection();
        if (IsInSection(icon, section)) icon.Spawn();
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

void GManager::NotifyCollisionPackLoaded(int sectionNumber, bool activated)
{
    if (mObj == nullptr) return;
    GManager& manager = Get();
    if (!activated)
        manager.UnspawnSectionIcons(sectionNumber);
    else if (INIS::mInstance == nullptr)
        manager.SpawnSectionIcons(sectionNumber);
    GTrigger::NotifyCollisionPackLoaded(sectionNumber, activated);
}
