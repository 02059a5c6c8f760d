// The guideline tasks: the operations the console maker's guidelines shape
// (start-of-game check, save and save check, load, delete, list, storage
// checks). Each mounts the storage through the shared sub-tasks, walks the
// player through the required messages and ends with one completion message.
#pragma once

#include "database/savelib/rev_message.h"
#include "database/savelib/rev_task.h"

namespace Plenkmc {

// Steps shared by the guideline tasks.
class TaskTrcGuideline : public TaskTrc {
public:
    using TaskTrc::TaskTrc;

protected:
    enum MountStep { MOUNT_PENDING, MOUNT_READY, MOUNT_ENDED };
    // The mount, then the storage-status message, stepped in mSubstate.
    // READY: mounted, mSubstate back at TS_START. ENDED: the result and
    // status are the message's; the task goes on to end.
    MountStep StepMountAndStatus(TaskID caller);
    // Unmount, mount again; the status says the storage changed when it
    // mounts. Then TS_DONE.
    void StepRemount();
    // Unmounts when mounted.
    void UnmountIfMounted();
    // True while a progress message must stay on screen.
    static bool Held();
    // A question was just put to the player: its answer starts empty.
    static void AwaitAnswer();
    // Shows a progress message and starts its minimum display time.
    static void ShowProgress(int msgId);
    // The step of a storage operation behind a progress message: first the
    // message (false, mSubstate := `waitState`), then, once its time is up,
    // true for the operation to run (mSubstate back at TS_START).
    bool AfterProgress(int msgId, TaskState waitState);
    // Closes the open file; the storage's status after it: OK, NO_CARD,
    // CARD_DAMAGED or FAILED.
    CardStatus CloseFile();
    // The file is open: the front end gets its handle, and its transfers
    // start with no failure behind them.
    void PostOpened(const char* fileName);
    // The space shortage message: the whole storage's (22, 23) or the game
    // area's (`homeBlocksMsg`, `homeFilesMsg`), with `blocksNeeded` storage
    // blocks shown in units of eight.
    static void AskShortage(CardStatus status, unsigned blocksNeeded, int homeBlocksMsg, int homeFilesMsg,
                            char16_t* dataName, const char16_t* deleteScreen);
    // The answer to a message offering continue and the menu: -1 while none
    // has come; IO_CONTINUE; IO_MENU_SCREEN, after which the confirmation
    // (message 34) is on screen and mSubstate is TS_REALLY_EXIT_CONFIRMATION;
    // IO_NONE for any other answer.
    int ReplyContinueOrMenu();
    // The confirmation's answer: yes leaves for the menu, no cancels; both
    // end the task. Any other answer keeps waiting.
    void StepReallyExit();
    // Ends the task, posting `msg` with its result and status.
    void Finish(LibMessage msg);
    // The first step: nothing mounted or known yet; the mount comes next.
    void Begin();
    // The last step: unmounted, then `msg` posted.
    void End(LibMessage msg);
    // The storage checks' mount: once usable, on to `next` with the
    // storage's result and status; a missing storage is remounted.
    void StepMountThen(TaskState next);

    int mStatusRepeats = 0;  // storage-status messages that came back failed
};

class TaskTrcStartGame : public TaskTrcGuideline {
public:
    using TaskTrcGuideline::TaskTrcGuideline;
    void Clear() override;
    void Start(const StartGameInfo* info);
    void Step();

    StartGameInfo mInfo = {};
    CardID mFirstCardChecked = 0;
    CardStatus mSlotStatus = STATUS_UNKNOWN;
    // Free-space queries failed in a row; after a few the player is told.
    int mFailedQueries = 0;

private:
    void StepMount();
    void StepCheckSpace();
    void StepDisplayResult();
};

class TaskTrcSaveFile : public TaskTrcGuideline {
public:
    using TaskTrcGuideline::TaskTrcGuideline;
    void Clear() override;
    void Start(const CardID& card, const FileInfo& info, SaveTaskType type, unsigned blocksNeeded,
               unsigned filesNeeded);
    void Step();

    FileInfo mFileInfo = {};
    bool mFileFound = false;
    char* mFileName = nullptr;
    char16_t* mDeleteScreen = nullptr;
    unsigned mBlocksNeeded = 0;
    unsigned mFilesNeeded = 0;

private:
    bool IsCheck() const { return mID == TID_TRC_SAVECHECK; }
    char16_t* DataName() const;
    void StepCheckSpace();
    void StepShortageReply();
    void StepOverwrite();
    void StepOpen();
    void StepWrite();
    void CloseAfterWrites();
    void StepFailed();
};

// A guideline task on one named file.
class TaskTrcOnFile : public TaskTrcGuideline {
public:
    using TaskTrcGuideline::TaskTrcGuideline;
    void Clear() override;
    void Start(const CardID& card, const FileInfo& info);

    FileInfo mFileInfo = {};
    bool mFileFound = false;
};

class TaskTrcLoadFile : public TaskTrcOnFile {
public:
    using TaskTrcOnFile::TaskTrcOnFile;
    void Step();

private:
    void StepOpen();
    void StepRead();
    void StepCheckData();
    void StepFailed();
    void StepDeleteAsk();
    void StepDelete();
    void StepDeleteFailed();
    // Done, or a remount first when the storage went missing.
    void EndOrRemount();
};

class TaskTrcDeleteFile : public TaskTrcOnFile {
public:
    using TaskTrcOnFile::TaskTrcOnFile;
    void Step();

private:
    void StepAsk();
    void StepDelete();
    void StepFailed();
};

class TaskTrcListFiles : public TaskTrcGuideline {
public:
    using TaskTrcGuideline::TaskTrcGuideline;
    void Clear() override;
    void Start(const CardID& card, const FileInfo& info);
    void Step();

    FileInfo mFileInfo = {};
    unsigned mNumFilesFound = 0;
    bool mListingStarted = false;

private:
    void Report(bool first);
};

class TaskTrcCardExists : public TaskTrcGuideline {
public:
    using TaskTrcGuideline::TaskTrcGuideline;
    void Start(const CardID& card);
    void Step();
};

class TaskTrcGetCardInfo : public TaskTrcGuideline {
public:
    using TaskTrcGuideline::TaskTrcGuideline;
    void Clear() override;
    void Start(const CardID& card);
    void Step();

    struct {
        CardID cardID;
        int freeSpace;
        int freeFiles;
    } mCardInfo = {};
};

}  // namespace Plenkmc
