// The console's memory-card manager: the save banner and icon, the entries'
// file permission, the game title, the autosave dialog texts, the size of the
// library's message table and the answer to monitor requests.
#pragma once

#include "database/memcard/MemcardManager.h"

class WiiMemcardManager : public MemcardManager {
public:
    static constexpr int kIconFrameBytes = 4608;
    static constexpr int kBannerBytes = 24576;

    WiiMemcardManager() = default;
    ~WiiMemcardManager() override;

    void ReturnToMenuScreen(TaskResult, CardStatus) override {}
    unsigned int GetMemcardGameTitle() override { return 0x192613E9u; }
    int GetMaxFilenameLength() override { return 8; }
    unsigned int GetAutosaveConfirmHash() override { return 0x7731BCD4u; }
    unsigned int GetFirstAutosaveWarningHash() override { return 0xB398C053u; }
    unsigned int GetSecondAutosaveWarningHash() override { return 0; }
    // Answered at once: the library is not asked.
    void SetMonitor(PlenkmcIface::MonitorState state) override { SetMonitorDone(PlenkmcIface::STATUS_OK, state); }
    PlenkmcIface::GameInfo* CreateGameInfo() override;
    void InitSaveInfo(PlenkmcIface::SaveInfo* info, eSaveType type) override;
    void DeleteSaveInfo(PlenkmcIface::SaveInfo*& info) override;
    int GetPlenkmcMsgBufferSize() override { return 12288; }
    const char* GetSaveIconFilePath() override { return "memcard/icon1.raw"; }

    PlenkmcIface::REVIconDataInfo* mpIconData = nullptr;
    PlenkmcIface::REVBannerDataInfo* mpBannerData = nullptr;
    PlenkmcIface::REVSaveBanner* mpBanner = nullptr;

private:
    void FreeBanner();
};
