// The end of each request of a chain: the game's callbacks, and the step to
// the chain's next slot.
#include "database/savelib/memcard_interface_impl.h"
#include "database/savelib/memcard_system.h"
#include "database/savelib/memcard_taskmanager.h"

namespace PlenkmcIface {

// When a request has ended for good, its handler steps the chain on and clears the main task
// before it calls the game, so a new request made from the callback can claim slot 0. A retry
// leaves the slot in place, and ChainStep starts it again.
void TaskManager::CompleteTask(TaskResult result, CardStatus status, void* other)
{
    if (mCurTask < 3) {
        McTask& slot = mTaskList[mCurTask];
        switch (slot.mTask) {
        case TASK_BOOTUPCHECK: CompleteBootupCheck(slot, result, status, other); break;
        case TASK_FINDENTRIES: CompleteFindEntries(result, status); break;
        case TASK_LOAD: CompleteLoad(slot, result, status, other); break;
        case TASK_SAVE: CompleteSave(result, status, other); break;
        default: CompleteOther(slot, result, status, other); break;
        }
    } else if (mMainTask == TASK_SETAUTOSAVE || mMainTask == TASK_NONE) {
        // Autosave switched off with no chain running: just report it.
        const AutosaveState state = other ? *static_cast<AutosaveState*>(other) : AUTOSAVE_DISABLE;
        mIGame->SetAutosaveDone(result, status, state);
    }
    ChainStep();
}

void TaskManager::CompleteBootupCheck(McTask& slot, TaskResult result, CardStatus status, void* other)
{
    slot.mDetails.mBootupCheck.mCardStatus = status;
    if (other) slot.mDetails.mBootupCheck.mBootupResults = *static_cast<BootupCheckResults*>(other);
    mMemcardImpl->SetActiveCard();
    if (status != STATUS_OK && result == RESULT_MENU_SCREEN && mTaskList[1].mTask != TASK_NONE &&
        mTaskList[2].mTask == TASK_LOAD) {
        // Leaving for the menu with the storage unusable: no search, no loads.
        FreeLoadInfos(mTaskList[2]);
        // The load array is freed first, because resetting its slot drops the pointer to it.
        mTaskList[1] = McTask{};
        mTaskList[2] = McTask{};
    }
    if (result == RESULT_MENU_SCREEN) {
        Advance();
        // During a boot this leaves the main task alone, so ChainStep still ends the chain with
        // BootupCheckDone, at once if the later slots were emptied.
        _ClearMainTask();
        mIGame->ReturnToMenuScreen(result, status);
        return;
    }
    Advance();
}

void TaskManager::CompleteFindEntries(TaskResult result, CardStatus status)
{
    const bool bootup = mMainTask == TASK_BOOTUPCHECK;
    if (result == RESULT_SUCCESS) {
        Advance();
        if (bootup) {
            McTask& load = mTaskList[2];
            if (load.mTask == TASK_LOAD && load.mDetails.mLoad.mLoadInfos) {
                // Ends as one past the last entry the search found: with entries 0 and 2 of four
                // found it becomes 3, and with none it stays 0.
                load.mDetails.mLoad.mLastEntryFound = 0;
                for (unsigned i = 0; i < load.mDetails.mLoad.mNumEntries; ++i) {
                    if (load.mDetails.mLoad.mLoadInfos[i].mTryLoad) load.mDetails.mLoad.mLastEntryFound = i + 1;
                }
            }
        } else {
            _ClearMainTask();
            mIGame->FindEntriesDone(status);
        }
    } else if (result == RESULT_RETRY) {
        // A boot search retries from the storage check in slot 0; elsewhere mCurTask stays put and
        // the search alone runs again.
        if (bootup && mCurTask != 0) mCurTask = 0;
        mIGame->Retry(status);
        _ClearOldMsgs();
    } else if (mMainTask == TASK_FINDENTRIES) {
        Advance();
        _ClearMainTask();
        mIGame->Failed(result, status);
    } else {
        // In a boot a failed search is not the end: the status is kept for BootupCheckDone and the
        // chain moves on to the loads.
        mTaskList[0].mDetails.mBootupCheck.mCardStatus = status;
        Advance();
    }
}

// One slot may hold many entries. _StartTask has already raised mCurEntry when this runs, so
// mCurEntry equal to mNumEntries means the last entry has just ended. Until then the slot stays
// current and ChainStep starts the next entry.
void TaskManager::CompleteLoad(McTask& slot, TaskResult result, CardStatus status, void* other)
{
    auto& load = slot.mDetails.mLoad;
    const bool bootup = mMainTask == TASK_BOOTUPCHECK;
    if (result == RESULT_SUCCESS) {
        if (load.mCurEntry >= load.mNumEntries) {
            FreeLoadInfos(slot);
            Advance();
        }
        _ClearMainTask();
        mIGame->LoadDone(static_cast<const char*>(other));
        return;
    }
    if (result == RESULT_RETRY) {
        if (bootup) {
            // The whole boot starts over, so the marks are cleared and the new search sets them
            // again. Outside a boot no search precedes the load, so mTryLoad must stay true there.
            load.mLastEntryFound = 0;
            mCurTask = 0;
            for (unsigned i = 0; load.mLoadInfos && i < load.mNumEntries; ++i) load.mLoadInfos[i].mTryLoad = false;
        }
        load.mCurEntry = 0;
        mIGame->Retry(status);
        _ClearOldMsgs();
        return;
    }
    if (!bootup) {
        FreeLoadInfos(slot);
        Advance();
        _ClearMainTask();
        mIGame->Failed(result, status);
        return;
    }
    // STATUS_CARD_CHANGED counts as gone only for a cancelled request; with another result the
    // branch below searches the new storage.
    const bool storageGone = status == STATUS_NO_CARD || status == STATUS_CARD_REMOVED ||
                             status == STATUS_CARD_UNFORMATTED || status == STATUS_WRONG_DEVICE ||
                             (result == RESULT_CANCELLED && status == STATUS_CARD_CHANGED);
    if (storageGone) {
        FreeLoadInfos(slot);
        Advance();
    } else if (status == STATUS_CARD_CHANGED) {
        // Another storage: search again, then load what it holds.
        _ClearOldMsgs();
        --mCurTask;
        load.mCurEntry = 0;
        load.mLastEntryFound = 0;
        for (unsigned i = 0; load.mLoadInfos && i < load.mNumEntries; ++i) load.mLoadInfos[i].mTryLoad = false;
    } else {
        // Only this entry failed; the chain goes on with the next one after telling the game.
        _ClearOldMsgs();
        if (load.mCurEntry >= load.mNumEntries) {
            FreeLoadInfos(slot);
            Advance();
        }
    }
    mTaskList[0].mDetails.mBootupCheck.mCardStatus = status;
    _ClearMainTask();
    mIGame->Failed(result, status);
}

// A retry hands the same pointers over again, so the game must keep its save data until SaveDone,
// Failed or ReturnToMenuScreen.
void TaskManager::CompleteSave(TaskResult result, CardStatus status, void* other)
{
    switch (result) {
    case RESULT_SUCCESS:
        Advance();
        _ClearMainTask();
        SaveBanner();
        mIGame->SaveDone(static_cast<const char*>(other));
        break;
    case RESULT_RETRY:
        mIGame->Retry(status);
        _ClearOldMsgs();
        break;
    case RESULT_MENU_SCREEN:
        Advance();
        _ClearMainTask();
        mIGame->ReturnToMenuScreen(result, status);
        break;
    default:
        Advance();
        _ClearMainTask();
        mIGame->Failed(result, status);
        break;
    }
}

void TaskManager::CompleteOther(McTask& slot, TaskResult result, CardStatus status, void* other)
{
    if (result == RESULT_RETRY) {
        if (slot.mTask == TASK_CHECKCARD && other) mRecentCardInfo = *static_cast<CardInfo*>(other);
        mIGame->Retry(status);
        _ClearOldMsgs();
        return;
    }
    switch (slot.mTask) {
    case TASK_DELETE:
        if (result == RESULT_SUCCESS) {
            Advance();
            _ClearMainTask();
            mIGame->DeleteDone(static_cast<const char*>(other));
            return;
        }
        if (result == RESULT_CANCELLED) mCheckingMsgShown = true;
        Advance();
        _ClearMainTask();
        mIGame->Failed(result, status);
        return;
    case TASK_CHECKCARD:
        // Stored whatever the result, as the same record answers a CheckCard made while a chain
        // runs. Without new data CardChecked reports the previous record.
        if (other) mRecentCardInfo = *static_cast<CardInfo*>(other);
        Advance();
        _ClearMainTask();
        mIGame->CardChecked(&mRecentCardInfo);
        return;
    case TASK_SETAUTOSAVE: {
        Advance();
        _ClearMainTask();
        if (result == RESULT_MENU_SCREEN) {
            mIGame->ReturnToMenuScreen(result, status);
            return;
        }
        const AutosaveState state = other ? *static_cast<AutosaveState*>(other) : AUTOSAVE_DISABLE;
        mIGame->SetAutosaveDone(result, status, state);
        return;
    }
    default: Advance(); return;
    }
}

// Starts the slot mCurTask points at, or closes the chain. A boot entry the search did not find
// comes back here through _StartTask and CompleteTask, so a run of missing entries nests these
// calls.
void TaskManager::ChainStep()
{
    if (mCurTask < 3 && mTaskList[mCurTask].mTask != TASK_NONE) {
        // A request started from inside a callback already runs.
        if (mMemcardImpl->mActiveTask == TASK_NONE) _StartTask();
        return;
    }
    if (mMainTask == TASK_BOOTUPCHECK) {
        mMainTask = TASK_NONE;
        // Copied, and the main task cleared, before the callback: a request made from
        // BootupCheckDone claims slot 0 and wipes the list.
        const BootupCheckResults results = mTaskList[0].mDetails.mBootupCheck.mBootupResults;
        mIGame->BootupCheckDone(mTaskList[0].mDetails.mBootupCheck.mCardStatus, results);
    } else {
        mMainTask = TASK_NONE;
    }
}

}  // namespace PlenkmcIface
