// The save banner: written once, after the game's first successful save,
// as the console's data management shows it: comments, picture and icon.
#include <cstring>
#include <new>

#include "database/savelib/memcard_interface_impl.h"
#include "database/savelib/memcard_system.h"
#include "database/savelib/memcard_taskmanager.h"
#include "host/nand/NAND.h"

namespace PlenkmcIface {

namespace {

const char kBannerFile[] = "banner.bin";
constexpr u8 kBannerPermission = 0x34;  // owner read and write, group read
constexpr u32 kBannerHeadBytes = offsetof(NANDBanner, iconTexture);

// Storage blocks a banner of `frames` icon frames takes.
u32 BannerBlocks(int frames) { return frames <= 1 ? 2 : frames <= 5 ? 3 : 4; }

u16 IconSpeedBits(REVAnimationPause pause)
{
    switch (pause) {
    case REVIS_12FRAMES: return 3;
    case REVIS_4FRAMES: return 1;
    default: return 2;  // eight frames, and no pause given
    }
}

void FillBanner(NANDBanner* banner, const REVSaveBanner& art)
{
    const REVIconDataInfo& icon = *art.mIconDataInfo;
    const u32 flag = icon.animationLoop == REVIL_BACK_AND_FORTH ? NAND_BANNER_FLAG_ANIM_BOUNCE : 0;
    NANDInitBanner(banner, flag, art.mComment1, art.mComment2);
    if (art.mBannerDataInfo && art.mBannerDataInfo->imageData) {
        std::memcpy(banner->bannerTexture, art.mBannerDataInfo->imageData, NAND_BANNER_TEXTURE_SIZE);
    }
    u16 speed = 0;
    for (int i = 0; i < icon.numIconFrames; ++i) {
        if (icon.imageData[i]) std::memcpy(banner->iconTexture[i], icon.imageData[i], NAND_BANNER_ICON_SIZE);
        speed = static_cast<u16>(speed | (IconSpeedBits(icon.animationPause[i]) << (2 * i)));
    }
    // Stored big-endian, as the console reads it.
    banner->iconSpeed = static_cast<u16>((speed << 8) | (speed >> 8));
}

// Creates and writes the banner file; a file left half written is deleted,
// so that the next save writes it again.
bool WriteBannerFile(const NANDBanner* banner, u32 length)
{
    if (NANDCreate(kBannerFile, kBannerPermission, 0) != NAND_RESULT_OK) return false;
    NANDFileInfo file;
    bool written = NANDOpen(kBannerFile, &file, NAND_ACCESS_WRITE) == NAND_RESULT_OK;
    if (written) {
        written = NANDWrite(&file, banner, length) == static_cast<s32>(length);
        written = NANDClose(&file) == NAND_RESULT_OK && written;
    }
    if (!written) NANDDelete(kBannerFile);
    return written;
}

}  // namespace

void TaskManager::SaveBanner()
{
    char home[NAND_HOME_DIR_MAX] = {};
    if (NANDGetHomeDir(home) == NAND_RESULT_OK) NANDChangeDir(home);
    if (!mIGame->ShouldSaveBanner()) return;
    NANDStatus status;
    if (NANDGetStatus(kBannerFile, &status) != NAND_RESULT_NOEXISTS) return;
    const REVSaveBanner* art = mMemcardImpl->mGameInfo.mSaveBanner;
    if (!art || !art->mIconDataInfo) return;
    const int frames = art->mIconDataInfo->numIconFrames;
    if (frames < 1 || frames > static_cast<int>(NAND_BANNER_ICON_MAX)) return;
    u32 shortage = 0;
    if (NANDCheck(BannerBlocks(frames), 1, &shortage) != NAND_RESULT_OK || shortage != 0) return;
    void* memory = Plenkmc::AllocateMem("Nandbanner", sizeof(NANDBanner), 32, 0, 0);
    if (!memory) return;
    std::memset(memory, 0, sizeof(NANDBanner));
    NANDBanner* banner = static_cast<NANDBanner*>(memory);
    FillBanner(banner, *art);
    WriteBannerFile(banner, kBannerHeadBytes + NAND_BANNER_ICON_SIZE * static_cast<u32>(frames));
    Plenkmc::FreeMem(memory);
}

}  // namespace PlenkmcIface
