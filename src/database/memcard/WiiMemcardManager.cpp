// The console's memory-card manager.
#include "database/memcard/WiiMemcardManager.h"

#include "core/Korb.hpp"
#include "frontend/localization/Localization.h"
#include "platform/gamefile/bFile.h"

using namespace PlenkmcIface;

namespace {

constexpr unsigned int kBannerCommentKey = 0x56DE5824u;
// Buffer size in UTF-16 units, terminator included, so at most 63 characters of the comment are
// kept.
constexpr int kCommentUnits = 64;

// A picture of exactly `bytes` bytes from the disc, or null (reported).
char* LoadPicture(const char* path, int bytes)
{
    int size = 0;
    char* data = static_cast<char*>(bGetFile(path, &size, kMB_ALLOW_FAIL, _kCategoryIndex_System, 128, 0));
    // A longer file passes and is kept whole; only a shorter one is refused. For the icon, 4608
    // bytes pass and 4607 do not.
    if (data != nullptr && size >= bytes) return data;
    bReleasePrintf("The save banner picture \"%s\" is %s; saves carry no banner\n", path,
                   data == nullptr ? "missing" : "too short");
    delete[] data;
    return nullptr;
}

}  // namespace

WiiMemcardManager::~WiiMemcardManager() { FreeBanner(); }

// The pictures and the second comment go before the records that point to them. The nulls at the
// end make a repeated call harmless, as when the destructor follows CreateGameInfo. mComment1 is
// left alone because it is only mpGameTitle's pointer.
void WiiMemcardManager::FreeBanner()
{
    if (mpIconData != nullptr) delete[] static_cast<const char*>(mpIconData->imageData[0]);
    if (mpBannerData != nullptr) delete[] static_cast<const char*>(mpBannerData->imageData);
    if (mpBanner != nullptr) delete[] mpBanner->mComment2;
    delete mpIconData;
    delete mpBannerData;
    delete mpBanner;
    mpIconData = nullptr;
    mpBannerData = nullptr;
    mpBanner = nullptr;
}

// The banner and icon are disc data: without either, the entries are
// saved without a banner rather than the game stopping.
GameInfo* WiiMemcardManager::CreateGameInfo()
{
    GameInfo* info = MemcardManager::CreateGameInfo();
    FreeBanner();
    char* icon = LoadPicture(GetSaveIconFilePath(), kIconFrameBytes);
    char* banner = LoadPicture("memcard/banner.raw", kBannerBytes);
    if (icon == nullptr || banner == nullptr) {
        // One picture may have loaded although the other failed; delete[] ignores the null one.
        delete[] icon;
        delete[] banner;
        return info;
    }
    mpIconData = new REVIconDataInfo{};
    mpIconData->numIconFrames = 1;
    // From here the picture belongs to the record, and FreeBanner releases it.
    mpIconData->imageData[0] = icon;
    mpIconData->animationPause[0] = REVIS_NONE;
    mpIconData->imageFormat = REVIF_RGB5A3;
    mpIconData->animationLoop = REVIL_NONE;
    mpBannerData = new REVBannerDataInfo{REVIF_RGB5A3, banner};
    mpBanner = new REVSaveBanner();
    mpBanner->mIconDataInfo = mpIconData;
    mpBanner->mBannerDataInfo = mpBannerData;
    mpBanner->mComment1 = mpGameTitle;
    // The parentheses zero all units. The loop below stops after index 62, so the text is
    // terminated without writing a zero.
    mpBanner->mComment2 = new char16_t[kCommentUnits]();
    const char* comment = GetLocalizedString(kBannerCommentKey);
    // Each byte becomes one unit. Going through unsigned char keeps 0xE9 as 0x00E9, where a signed
    // char would give 0xFFE9.
    for (int i = 0; comment != nullptr && comment[i] != '\0' && i < kCommentUnits - 1; ++i)
        mpBanner->mComment2[i] = static_cast<char16_t>(static_cast<unsigned char>(comment[i]));
    info->mSaveBanner = mpBanner;
    return info;
}

void WiiMemcardManager::InitSaveInfo(SaveInfo* info, eSaveType type)
{
    info->mREVInfo.mFilePermission = GROUP_RW;
    MemcardManager::InitSaveInfo(info, type);
}

void WiiMemcardManager::DeleteSaveInfo(SaveInfo*& info)
{
    // A null record ends here and never reaches the base class.
    if (info != nullptr) MemcardManager::DeleteSaveInfo(info);
}
