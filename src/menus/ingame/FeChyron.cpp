// The two banners: see FeChyron.h.
#include "menus/ingame/FeChyron.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "frontend/FEManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/cFEng.h"

namespace {

// Builds the two banner screens in blocks reserved once, and feeds the music banner. Initialize
// has to run before the matching Create function, which otherwise returns null. A track name goes
// onto two queues, the base class's for timing and scrolling and the music queue for the separate
// track text, and Show takes one entry from each.
constexpr const char* kChyronPackage = "FeChyron.fng";
constexpr const char* kMusicChyronPackage = "QX_TRAX.fng";
constexpr unsigned int kMusicText = 0xF5387816u;
// What the console reserved; our screens are the larger.
constexpr size_t kChyronBytes = std::max<size_t>(1280, sizeof(FeChyron));
constexpr size_t kMusicChyronBytes = std::max<size_t>(1288, sizeof(FeMusicChyron));

void* ReserveScreen(size_t bytes, const char* tag)
{
    return xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_FE)->Alloc(bytes, tag, 0);
}

void PopIfPushed(const char* package)
{
    if (cFEng::mInstance != nullptr && cFEng::mInstance->IsPackagePushed(package))
        cFEng::mInstance->PopNoControlPackage(package);
}

}  // namespace

void FeChyron::Initialize()
{
    bAssertMsg(ChyronScreenPtr == nullptr, "ChyronScreenPtr == NULL");
    ChyronScreenPtr = ReserveScreen(kChyronBytes, "FeChyron");
}

void FeChyron::Dismiss() { PopIfPushed(kChyronPackage); }

void FeMusicChyron::Initialize()
{
    bAssertMsg(MusicChyronScreenPtr == nullptr, "MusicChyronScreenPtr == NULL");
    MusicChyronScreenPtr = ReserveScreen(kMusicChyronBytes, "FeMusicChyron");
}

void FeMusicChyron::Dismiss() { PopIfPushed(kMusicChyronPackage); }

// Null becomes an empty string, and a longer name is cut to 299 characters plus the terminator.
FeMusicChyronMessage::FeMusicChyronMessage(const char* text) : mText()
{
    std::snprintf(mText, sizeof(mText), "%s", text != nullptr ? text : "");
}

void FeMusicChyron::QueueMusicMessage(const char* text, float displayTime)
{
    QueueMessage(text, displayTime, CHYRON_NONE);
    mMusicMessageQueue.AddTail(new (kMemCategory_FE, "FeMusicChyronMessage", 0) FeMusicChyronMessage(text));
}

void FeMusicChyron::Show()
{
    // Returning before either queue is touched keeps the two in step, and the message stays queued
    // for a later tick.
    if (FEManager::mInstance == nullptr || !FEManager::mInstance->mChyronEnabled) return;
    FeMusicChyronMessage* music = mMusicMessageQueue.IsEmpty() ? nullptr : mMusicMessageQueue.RemoveHead();
    // The track's name is text, never a format.
    if (music != nullptr) FE::String::Printf(PackageFilename, kMusicText, "%s", music->mText);
    FeChyronBase::Show();
    delete music;
}

MenuScreen* CreateChyronScreen(ScreenConstructorData* sd)
{
    // Placement new only runs the constructor in the reserved block, so the block holds one live
    // screen at a time. The base class's empty operator delete leaves it in place for the next.
    return FeChyron::ChyronScreenPtr != nullptr ? new (FeChyron::ChyronScreenPtr) FeChyron(sd) : nullptr;
}

MenuScreen* CreateMusicChyronScreen(ScreenConstructorData* sd)
{
    return FeMusicChyron::MusicChyronScreenPtr != nullptr ? new (FeMusicChyron::MusicChyronScreenPtr) FeMusicChyron(sd)
                                                          : nullptr;
}
