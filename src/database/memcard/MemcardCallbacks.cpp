// The save library's callbacks: the manager finishes or continues the
// operation in progress and passes the outcome to the memory-card flow.
// Each callback first records itself in the replay log, or, while the log
// plays back, takes its arguments from it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "database/memcard/MemcardManager.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "host/os/OSReport.h"
#include "main/Joylog.h"
#include "platform/startup/ConsoleShell.h"

using namespace PlenkmcIface;

namespace {

// The memory-card flow, which the callbacks that end an operation need.
FEMemcardStateManager* Flow()
{
    // The pointer is returned even when it is null, so callers test it before use.
    bAssertMsg(FEMemcardStateManager::sInstance != nullptr, "FEMemcardStateManager::Get()");
    return FEMemcardStateManager::sInstance;
}

bool SameText(const char16_t* a, const char16_t* b)
{
    // Null equals nothing, not even another null.
    if (a == nullptr || b == nullptr) return false;
    for (; *a != 0 && *a == *b; ++a, ++b) {}
    // The loop ends at the first difference or at the end of a, so this is true only if both texts
    // end together. For "ab" and "abc" it compares the terminator with 'c'.
    return *a == *b;
}

constexpr unsigned int kMessageLeaveForDataManagement = 34;
constexpr unsigned long kMaxOptions = 4;

}  // namespace

void MemcardManager::ResetOperation()
{
    // mCurSaveType is left alone: SaveDone() and DeleteDone() still pass it to the flow after the
    // reset.
    mOperationSaveType = SAVETYPE_NONE;
    mOperationWriting = false;
}

// After one entry: true when it was not the last entry of a pass (all
// entries, the previews or the paint entries), which then goes on.
bool MemcardManager::ContinuePass()
{
    // Holds the type a pass finishes with. An entry of any other type means there is more to come,
    // whatever its index.
    eSaveType lastType;
    switch (mCurSaveType) {
    case SAVETYPE_ALL: lastType = SAVETYPE_PROFILES; break;
    case SAVETYPE_ALLPREVIEW: lastType = SAVETYPE_PREVIEW; break;
    case SAVETYPE_ALLPAINT: lastType = SAVETYPE_PAINT; break;
    default: return false;
    }
    // With three profiles, a SAVETYPE_ALL pass ends at SAVETYPE_PROFILES with index 2, since 2 + 1
    // is the count.
    return !(mOperationSaveType == lastType && GetNumSavesPerType(lastType) == mCurSaveIdx + 1);
}

void MemcardManager::ShowMessage(const char16_t* message, unsigned long numOptions, const char16_t** options)
{
    JLogOp(MJ_ShowMesssage);
    char16_t text[kLogTextSize];
    JLogText(message, text);
    unsigned long count = JLogValue(static_cast<unsigned int>(numOptions), 32);
    // A played-back count is data: no message has more than four options.
    count = std::min(count, kMaxOptions);
    char16_t optionTexts[kMaxOptions][kLogTextSize];
    const char16_t* shown[kMaxOptions] = {};
    for (unsigned long i = 0; i < count; ++i) {
        // During playback count comes from the log and may be larger than the live numOptions. The
        // index test then passes null and does not read past the caller's array.
        JLogText(options != nullptr && i < numOptions ? options[i] : nullptr, optionTexts[i]);
        shown[i] = optionTexts[i];
    }
    if (SameText(text, GetPlenkmcMsg(kMessageLeaveForDataManagement))) {
        // The player leaves for the console's data management: whatever was
        // being written is abandoned, and the console resets there.
        mOperationWriting = false;
        // The reboot is held back while the card is busy.
        if (!IsCardBusy()) MemcardReboot();
    }
    // Uses the instance directly and not Flow(), because a message may arrive with no flow present
    // and is then dropped.
    if (FEMemcardStateManager::sInstance != nullptr) FEMemcardStateManager::sInstance->OnShowMessage(text, count, shown);
}

// Nothing to do here, but the call is still logged so that playback meets the same sequence of
// callbacks.
void MemcardManager::ClearMessage() { JLogOp(MJ_ClearMessage); }

void MemcardManager::BootupCheckDone(CardStatus status, BootupCheckResults results)
{
    // The order of the JLog calls is the log's format: playback takes values in the order the
    // capture wrote them. Moving a call, or making it depend on something that differs in
    // playback, would shift everything after it.
    JLogOp(MJ_BootupCheckDone);
    status = JLogStatus(status);
    results.mEntryFound = JLogValue(results.mEntryFound ? 1u : 0u, 16) != 0;
    DeleteSaveReqs();
    delete mpBootupParams;
    // Cleared after the delete, so deleting it again is harmless.
    mpBootupParams = nullptr;
    FreeNames();
    OnBootupCheckDone(status, results);
}

void MemcardManager::OnBootupCheckDone(CardStatus status, BootupCheckResults results)
{
    if (FEMemcardStateManager* flow = Flow()) flow->OnBootupCheckDone(status, results);
}

void MemcardManager::SaveCheckDone(TaskResult, CardStatus) { JLogOp(MJ_SaveCheckDone); }

void MemcardManager::SaveDone(const char* entryName)
{
    JLogOp(MJ_SaveDone);
    char name[kLogTextSize];
    JLogName(entryName, name);
    mProfileSaved = true;
    if (mpSaveInfo != nullptr) DeleteSaveInfo(mpSaveInfo);
    FEMemcardStateManager* flow = Flow();
    // Between entries the flow hears nothing; it gets a single OnSaveDone() after the last one.
    if (ContinuePass()) {
        Save(mCurSaveType, static_cast<int>(mCurSaveIdx));
        return;
    }
    // The operation is closed before the flow is told, so one that the flow starts from
    // OnSaveDone() is not wiped by this reset.
    ResetOperation();
    if (flow != nullptr) flow->OnSaveDone(mCurSaveType);
}

bool MemcardManager::ShouldSaveBanner()
{
    // True for a single entry, the last profile of a full pass: with three profiles, only index 2.
    // Saving one profile by itself does not qualify.
    return mCurSaveType == SAVETYPE_ALL && mOperationSaveType == SAVETYPE_PROFILES &&
           mCurSaveIdx == GetNumSavesPerType(SAVETYPE_PROFILES) - 1;
}

TaskStatus MemcardManager::LoadReady(const char* entryName, unsigned long headerSize, unsigned long bodySize,
                                     char*& header, char*& body)
{
    JLogOp(MJ_LoadReady);
    char name[kLogTextSize];
    JLogName(entryName, name);
    headerSize = JLogValue(static_cast<unsigned int>(headerSize), 32);
    bodySize = JLogValue(static_cast<unsigned int>(bodySize), 32);
    // Both sizes must match the entry type exactly, and a type without a body is refused. The test
    // comes before the buffers are created, so a cancelled load allocates nothing here.
    if (headerSize != GetHeaderSize(mOperationSaveType) + kMemcardContentNameSize ||
        bodySize != GetSaveSize(mOperationSaveType) || bodySize == 0) {
        return TASK_CANCEL;
    }
    CreateLoadBuffers();
    header = mpHeaderBuffer;
    body = mpSaveBuffer;
    return TASK_CONTINUE;
}

void MemcardManager::CheckLoadedData(const char*) { JLogOp(MJ_CheckLoadedData); }

void MemcardManager::LoadDone(const char* entryName)
{
    JLogOp(MJ_LoadDone);
    char name[kLogTextSize];
    JLogName(entryName, name);
    // The loaded bytes come from the log while it plays back, so a replay
    // distributes exactly what the capture loaded.
    if (Joylog::IsCapturing() || Joylog::IsReplaying()) {
        CreateLoadBuffers();
        const unsigned int size = GetSaveSize(mOperationSaveType);
        JLogBlock(mpHeaderBuffer, static_cast<int>(GetHeaderSize(mOperationSaveType)));
        // Playback writes the logged bytes into this buffer, so a body larger than the buffer is
        // left out.
        if (size <= mSaveBufferSize) JLogBlock(mpSaveBuffer, static_cast<int>(size));
    }
    const eVersionCheckState result = LoadData();
    FEMemcardStateManager* flow = Flow();
    // A version mismatch ends the whole pass: the remaining entries are not loaded, and the flow
    // receives the reason.
    if (result != VERSION_CHECK_STATE_OK) {
        if (flow != nullptr) flow->OnLoadDone(result);
        ResetOperation();
        return;
    }
    if (ContinuePass()) {
        Load(mCurSaveType, static_cast<int>(mCurSaveIdx));
        return;
    }
    ResetOperation();
    if (flow != nullptr) flow->OnLoadDone(VERSION_CHECK_STATE_OK);
}

void MemcardManager::DeleteDone(const char* entryName)
{
    JLogOp(MJ_DeleteDone);
    char name[kLogTextSize];
    JLogName(entryName, name);
    // A forced delete that failed reports an empty name: there is no
    // profile name after its first character to compare.
    if (name[0] != '\0' && IsCurrentActiveProfile(name + 1)) {
        mLastDeleteWasActive = true;
        DeleteCurrentActiveProfile();
    }
    FEMemcardStateManager* flow = Flow();
    // Messages are off while a pass goes from entry to entry, and are turned on again only after
    // the last one.
    ShowMessages(false);
    if (ContinuePass()) {
        Delete(mCurSaveType, static_cast<int>(mCurSaveIdx), mForcingDelete);
        return;
    }
    ResetOperation();
    // Cleared only at the end of the pass, because Failed() needs it to count a failure on any
    // later entry as done.
    mForcingDelete = false;
    ShowMessages(true);
    if (flow != nullptr) flow->OnDeleteDone(mCurSaveType);
}

void MemcardManager::ClearEntries() { JLogOp(MJ_ClearEntries); }

void MemcardManager::FoundEntry(const EntryInfo* entry)
{
    JLogOp(MJ_FoundEntry);
    char name[kLogTextSize] = {};
    EntryInfo info;
    if (entry != nullptr) info = *entry;
    // The copy points at the local buffer before JLog() runs, so a played-back name does not touch
    // the library's own entry.
    info.mName = name;
    // The buffer starts zeroed and one character is held back, so a name that is too long is cut
    // and still terminated.
    if (entry != nullptr && entry->mName != nullptr) std::strncpy(name, entry->mName, kLogTextSize - 1);
    JLog(&info);
    AddMemcardEntry(&info);
}

void MemcardManager::FindEntriesDone(CardStatus status)
{
    JLogOp(MJ_FindEntriesDone);
    status = JLogStatus(status);
    delete mpTitleInfo;
    mpTitleInfo = nullptr;
    // Entries that compare equal keep the order in which they were found.
    std::stable_sort(mEntries, mEntries + mNumEntries, SortMemcardEntries);
    if (FEMemcardStateManager* flow = Flow()) flow->OnFindEntriesDone(status);
}

void MemcardManager::Retry(CardStatus status)
{
    JLogOp(MJ_Retry);
    // The status is not used, but it has to pass through the log to keep playback in step.
    JLogStatus(status);
}

void MemcardManager::Failed(TaskResult result, CardStatus status)
{
    // A forced delete counts every failure as done, and is recorded as such.
    if (mForcingDelete) {
        DeleteDone("");
        return;
    }
    JLogOp(MJ_Failed);
    // Status is logged before result, the reverse of SetAutosaveDone() and CardChanged(); playback
    // depends on this order.
    status = JLogStatus(status);
    result = JLogResult(result);
    if (mpSaveInfo != nullptr) DeleteSaveInfo(mpSaveInfo);
    delete mpTitleInfo;
    mpTitleInfo = nullptr;
    // The message is built before ResetOperation(), which sets the type tested here back to
    // SAVETYPE_NONE.
    if (mOperationSaveType != SAVETYPE_NONE && mpFilename != nullptr) {
        std::snprintf(mLoadError, sizeof mLoadError, "Save entry %s failed (result %d, status %d)", mpFilename,
                      static_cast<int>(result), static_cast<int>(status));
        OSReport("%s\n", mLoadError);
    }
    ResetOperation();
    if (FEMemcardStateManager* flow = Flow()) flow->OnFailed(result, status);
}

void MemcardManager::CardChecked(const CardInfo* info)
{
    JLogOp(MJ_CardChecked);
    // A null info still logs a default record, so the log has the same shape either way.
    CardInfo copy;
    if (info != nullptr) copy = *info;
    JLog(&copy);
}

void MemcardManager::SetAutosaveDone(TaskResult result, CardStatus status, AutosaveState state)
{
    JLogOp(MJ_SetAutosaveDone);
    result = JLogResult(result);
    status = JLogStatus(status);
    // Any logged value other than AUTOSAVE_ENABLE becomes 0, so a stray number cannot produce a
    // third state.
    state = static_cast<AutosaveState>(JLogValue(static_cast<unsigned int>(state), 32) == AUTOSAVE_ENABLE ? 1 : 0);
    mAutosaveEnabled = state == AUTOSAVE_ENABLE;
    if (FEMemcardStateManager* flow = Flow()) flow->OnSetAutosaveDone(result, status, state);
}

void MemcardManager::CardRemoved()
{
    JLogOp(MJ_CardRemoved);
    // Autosave goes off with the card, and nothing here turns it on again; SetAutosaveDone() does
    // that.
    mAutosaveEnabled = false;
}

void MemcardManager::CardChanged(TaskResult result, CardStatus status)
{
    JLogOp(MJ_CardChanged);
    result = JLogResult(result);
    status = JLogStatus(status);
    if (FEMemcardStateManager::sInstance != nullptr) FEMemcardStateManager::sInstance->OnCardChanged(result, status);
}

void MemcardManager::SetMonitorDone(CardStatus status, MonitorState state)
{
    JLogOp(MJ_SetMonitorDone);
    status = JLogStatus(status);
    // The remainder keeps a played-back number between 0 and 2; a logged 7 becomes 1.
    state = static_cast<MonitorState>(JLogValue(static_cast<unsigned int>(state), 16) % 3);
    if (FEMemcardStateManager::sInstance != nullptr) FEMemcardStateManager::sInstance->OnSetMonitorDone(status, state);
}
