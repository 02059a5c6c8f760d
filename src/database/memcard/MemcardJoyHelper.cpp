// Recording and playing back the save library's callbacks.
#include "database/memcard/MemcardJoyHelper.h"

#include <cstring>

#include "core/Korb.hpp"
#include "database/memcard/MemcardManager.h"
#include "main/Joylog.h"

using namespace PlenkmcIface;

namespace {
constexpr JoylogChannel kChannel = JOYLOG_CHANNEL_MEMORY_CARD;
}  // namespace

unsigned int IJoyHelper::JLogValue(unsigned int value, int bits) { return Joylog::AddOrGetData(value, bits, kChannel); }

CardStatus IJoyHelper::JLogStatus(CardStatus status)
{
    const int value = static_cast<short>(JLogValue(static_cast<unsigned int>(status), 16));
    return value >= STATUS_UNKNOWN && value <= STATUS_EXIT_TO_CARD_MANAGER ? static_cast<CardStatus>(value) : STATUS_UNKNOWN;
}

TaskResult IJoyHelper::JLogResult(TaskResult result)
{
    const unsigned int value = JLogValue(static_cast<unsigned int>(result), 8);
    return value <= RESULT_UNKNOWN ? static_cast<TaskResult>(value) : RESULT_UNKNOWN;
}

void IJoyHelper::JLogName(const char* name, char* out)
{
    std::memset(out, 0, kLogTextSize);
    if (name != nullptr) std::strncpy(out, name, kLogTextSize - 1);
    Joylog::AddOrGetData(out, kChannel);
    out[kLogTextSize - 1] = '\0';
}

void IJoyHelper::JLogText(const char16_t* text, char16_t* out)
{
    std::memset(out, 0, kLogTextSize * sizeof(char16_t));
    for (int i = 0; text != nullptr && text[i] != 0 && i < kLogTextSize - 1; ++i) out[i] = text[i];
    static_assert(sizeof(char16_t) == sizeof(unsigned short));
    Joylog::AddOrGetData(reinterpret_cast<unsigned short*>(out), kChannel);
    out[kLogTextSize - 1] = 0;
}

void IJoyHelper::JLogBlock(void* block, int bytes)
{
    if (bytes <= 0) return;
    if (Joylog::IsCapturing()) Joylog::AddData(block, bytes, kChannel);
    else if (Joylog::IsReplaying()) Joylog::GetData(block, bytes, kChannel);
}

void IJoyHelper::CaptureJoyOp(int code)
{
    bAssertMsg(Joylog::IsCapturing(), "Joylog::IsCapturing()");
    Joylog::AddData(code, 8, kChannel);
}

void IJoyHelper::JLogOp(int code)
{
    if (Joylog::IsCapturing()) CaptureJoyOp(code);
}

void IJoyHelper::JLog(EntryInfo* info)
{
    char name[kLogTextSize];
    JLogName(info->mName, name);
    if (Joylog::IsReplaying() && info->mName != nullptr) std::strcpy(info->mName, name);
    info->mStatus = JLogStatus(info->mStatus);
    info->mEntryBlocks = JLogValue(info->mEntryBlocks, 32);
    info->mUserDataSize = JLogValue(info->mUserDataSize, 32);
}

void IJoyHelper::JLog(CardInfo* info)
{
    info->mCardId = JLogValue(info->mCardId, 32) == REV_FLASHMEMORY_PORT ? REV_FLASHMEMORY_PORT : CARD_UNKNOWN;
    info->mStatus = JLogStatus(info->mStatus);
    info->mFreeSpace = JLogValue(info->mFreeSpace, 32);
    info->mFreeFiles = JLogValue(info->mFreeFiles, 32);
}

void IJoyHelper::EmulateMemoryCardLibrary(int code)
{
    MemcardManager* manager = MemcardManager::Get();
    if (manager == nullptr || code < MJ_ShowMesssage || code > MJ_SetMonitorDone) return;
    // Texts point into the scratch area; the callbacks read their real
    // arguments from the log.
    char* scratch = new char[kScratchSize]();
    const char16_t* none[4] = {};
    switch (static_cast<MemoryCardJoyLoggableEvents>(code)) {
    case MJ_ShowMesssage: manager->ShowMessage(u"", 0, none); break;
    case MJ_ClearMessage: manager->ClearMessage(); break;
    case MJ_BootupCheckDone: {
        BootupCheckResults results;
        manager->BootupCheckDone(STATUS_OK, results);
        break;
    }
    case MJ_SaveCheckDone: manager->SaveCheckDone(RESULT_SUCCESS, STATUS_OK); break;
    case MJ_SaveDone: manager->SaveDone(scratch); break;
    case MJ_LoadReady: {
        char* header = scratch;
        char* body = scratch;
        manager->LoadReady(scratch, 0, 0, header, body);
        break;
    }
    case MJ_CheckLoadedData: manager->CheckLoadedData(scratch); break;
    case MJ_LoadDone: manager->LoadDone(scratch); break;
    case MJ_DeleteDone: manager->DeleteDone(scratch); break;
    case MJ_ClearEntries: manager->ClearEntries(); break;
    case MJ_FoundEntry: {
        EntryInfo info;
        info.mName = scratch;
        manager->FoundEntry(&info);
        break;
    }
    case MJ_FindEntriesDone: manager->FindEntriesDone(STATUS_OK); break;
    case MJ_Retry: manager->Retry(STATUS_OK); break;
    case MJ_Failed: manager->Failed(RESULT_SUCCESS, STATUS_OK); break;
    case MJ_CardChanged: manager->CardChanged(RESULT_SUCCESS, STATUS_OK); break;
    case MJ_CardChecked: {
        CardInfo info;
        manager->CardChecked(&info);
        break;
    }
    case MJ_CardRemoved: manager->CardRemoved(); break;
    case MJ_SetAutosaveDone: manager->SetAutosaveDone(RESULT_SUCCESS, STATUS_OK, AUTOSAVE_DISABLE); break;
    case MJ_SetMonitorDone: manager->SetMonitorDone(STATUS_OK, MONITOR_ON); break;
    default: break;
    }
    delete[] scratch;
}
