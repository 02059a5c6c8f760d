// The console back end: the storage tasks, the worker thread that steps
// them, and the one message in flight between the worker and the game.
#pragma once

#include "database/savelib/interfaceimp.h"
#include "database/savelib/msg_timer.h"
#include "database/savelib/rev_blockcalculator.h"
#include "database/savelib/rev_driver.h"
#include "database/savelib/rev_guidelinetasks.h"
#include "database/savelib/rev_message.h"
#include "database/savelib/rev_tasks.h"
#include "database/savelib/rev_trctasks.h"
#include "host/os/OSThread.h"

namespace Plenkmc {

class REVInterface : public InterfaceImp {
public:
    explicit REVInterface(const SystemInterface& system);
    ~REVInterface() override;

    void TrcStartGame(const StartGameInfo& info) override;
    void TrcCardExists(const CardID& card) override;
    void TrcGetCardInfo(const CardID& card) override;
    void TrcLoadFile(const CardID& card, const FileInfo& info) override;
    void TrcSaveFile(const CardID& card, const FileInfo& info, SaveTaskType type, unsigned blocksNeeded,
                     unsigned filesNeeded) override;
    void TrcDeleteFile(const CardID& card, const FileInfo& info) override;
    void TrcListFiles(const CardID& card, const FileInfo& info, ListTaskType type) override;
    void CardExists(const CardID& card) override;
    void GetCardInfo(const CardID& card) override;
    void OpenFile(const CardID& card, const FileInfo& info, FileOpenMode mode) override;
    void CloseFile(OpenFileDescriptor* handle) override;
    void DeleteFile(const CardID& card, const char* dir, const char* fileName) override;
    void Read(OpenFileDescriptor* handle, void* buffer, int size) override;
    void Write(OpenFileDescriptor* handle, void* buffer, int size) override;
    void Seek(OpenFileDescriptor* handle, int offset, SeekFrom from) override;
    void Flush(OpenFileDescriptor* handle) override;
    void SetFileAttribute(const CardID& card, const char* dir, const char* fileName,
                          FileAttribute attribute) override;
    void FindFile(const CardID& card, const char* dir, const char* fileName) override;
    // Collects the published message, if any; counts the game's time for the
    // message timer. With the worker stepped by frames, the frame's passes
    // run first.
    Message* GetMessage(int elapsedMilliseconds) override;
    void SendMessage(UserMessage msg, int unused) override;
    bool IsBusy() override;
    unsigned GetBlockSize(const CardID& card) override;
    BlockCalculator* GetBlockCalculator() override;
    void Mount(const CardID& card) override;
    void Unmount(const CardID& card) override;
    bool CheckForAutosaveCardRemoval() override { return false; }
    void ResetAutosaveCardDetection() override;
    void ClearTask() override;

    // The worker thread: one pass, then a 5 ms sleep, until told to end;
    // when stepped, one pass each time it is let run.
    static int TaskThread(void*);
    // One pass: with no message waiting, one step of the current task.
    static void RunPass();
    // The next file whose name matches `fileName` (a wildcard pattern,
    // optionally behind a directory part): the message of the find.
    static REVMessage* Find(const char* fileName, bool first);
    // Marks the shared transfer tasks as holding no failure, so that a
    // guideline task waiting on a transfer never takes an earlier
    // transfer's answer for the coming one.
    static void ClearTransferResults();

    // How the worker is paced; set before the instance is made. Free: it
    // runs by itself, sleeping 5 ms between passes. Stepped: it runs only
    // when let, `passesPerFrame` passes at each GetMessage, so the frame on
    // which a task ends is the same in every run. By default the worker is
    // stepped (3 passes a frame) on the virtual clock, free otherwise.
    enum WorkerPacing { PACING_DEFAULT, PACING_FREE, PACING_STEPPED };
    static void SetWorkerPacing(WorkerPacing pacing, int passesPerFrame = 3);
    // Stepped: lets the worker run `passes` passes and waits for them.
    static void RunWorkerPasses(int passes);

    static TaskManager mTaskManager;
    static TaskCardExists mTaskCardExists;
    static TaskGetCardInfo mTaskGetCardInfo;
    static TaskMount mTaskMount;
    static TaskUnmount mTaskUnmount;
    static TaskOpen mTaskOpen;
    static TaskClose mTaskClose;
    static TaskDelete mTaskDelete;
    static TaskSeek mTaskSeek;
    static TaskRead mTaskRead;
    static TaskWrite mTaskWrite;
    static TaskFlush mTaskFlush;
    static TaskSetAttribute mTaskSetAttribute;
    static TaskFind mTaskFind;
    static TaskTrcMount mTaskTrcMount;
    static TaskTrcCheckSpace mTaskTrcCheckSpace;
    static TaskShowCardStatusMsg mTaskShowCardStatusMsg;
    static TaskTrcStartGame mTaskTrcStartGame;
    static TaskTrcCardExists mTaskTrcCardExists;
    static TaskTrcGetCardInfo mTaskTrcGetCardInfo;
    static TaskTrcLoadFile mTaskTrcLoadFile;
    static TaskTrcSaveFile mTaskTrcSaveFile;
    static TaskTrcDeleteFile mTaskTrcDeleteFile;
    static TaskTrcListFiles mTaskTrcListFiles;

    static REVMessage mTaskMsg;       // the message the current step builds
    static REVMessage* mpNewTaskMsg;  // the published message, null when none waits
    static REVMessage sMsg;           // the copy handed to the game
    static UserMessage mUserMsg;      // the game's latest answer
    static MessageTimer mMsgTimer;
    static BlockCalculatorImp mBlockCalculator;
    static REVDriver* mpDriver;
    static bool mExitThread;
    static FindResult mFindResult;

private:
    static void RunTaskStep(Task* task);
    static WorkerPacing sPacing;
    static int sPassesPerFrame;
    static OSSemaphore sPassGranted;
    static OSSemaphore sPassDone;
};

extern IThread* gInterfaceThread;
extern IMutex* gInterfaceMutex;

}  // namespace Plenkmc
