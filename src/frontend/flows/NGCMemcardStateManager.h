// The console's memory-card flow: the start-up check and profile load with
// their delete and create-save prompts, the console's message groups, the
// remote's pointer for answering messages and the overwrite check of an
// autosave.
#pragma once

#include "frontend/flows/FEMemcardStateManager.h"

struct MemcardEntry;

class NGCMemcardStateManager : public FEMemcardStateManager {
public:
    using FEMemcardStateManager::FEMemcardStateManager;

    void HandleStateChange() override;
    void HandleShowDialog() override;
    void HandleButtonPressed(unsigned int hash) override;
    void HandlePadBack() override;

    bool NeedToShowAutosaveOverwriteMsg() override;
    void OnBootupCheckDone(CardStatus status, PlenkmcIface::BootupCheckResults results) override;
    void OnDeleteDone(eSaveType type) override;
    void OnFailed(TaskResult result, CardStatus status) override;
    void OnFindEntriesDone(CardStatus status) override;
    void OnLoadDone(eVersionCheckState check) override;
    void OnShowMessage(const char16_t* msg, unsigned long nButtons, const char16_t** buttons) override;
    bool ShowAutosaveOverwriteConfirmDialog() override { return true; }

    // The library's message ids of the console's load (0x4000, 0x1000,
    // 0x2000) and save (0x400, 0x100, 0x200) messages.
    static void DisplayLoadMessages(bool show);
    static void DisplaySaveMessages(bool show);

    MemcardEntry* mCurrentEntry = nullptr;
    int mWiiSavingMultiFiles = 0;

    static inline bool sBootcheckSuccessful = false;
    static inline bool sAutoloadComplete = false;

    // The game shut down: the next start checks the card and loads the
    // profiles again, with the card in use, as a run does from power-on.
    static void ForgetRun();

protected:
    void StartLoadProfiles() override;
    void HideMessageGroups() override;
    void EnableDialogPointer() override;

private:
    static void DisablePointers();
    void AnswerDelete(bool deleteAll);
    void AnswerCreateSave(bool create);
};
