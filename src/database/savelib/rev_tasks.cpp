// The plain storage tasks' steps.
#include "database/savelib/rev_tasks.h"

#include <cstring>
#include <initializer_list>

#include "database/savelib/rev_interface.h"

namespace Plenkmc {

namespace {

// Runs the storage tasks in two halves: Start resets the task through Init, stores the arguments
// and calls StartTask, and Step later does the work, records a result and status, and finishes
// through Complete. The find alone needs several steps and keeps its place in mState; the others
// finish in their first. Completion messages share the one REVInterface::mTaskMsg, so a payload
// can be added only after Complete has set it.
struct DriverStatus {
    ICardResult result;
    CardStatus status;
};

// Sets a task's result and status from the driver's answer: success on
// CR_SUCCESS; otherwise RESULT_FAILED with the listed status, or
// `otherwise` for an answer not listed.
void TakeDriverResult(REVTask* task, ICardResult r, std::initializer_list<DriverStatus> table,
                      CardStatus otherwise = STATUS_UNKNOWN)
{
    // Failure is preset, so an unlisted answer needs no branch of its own. For example, CR_NOPERM
    // from an unmount is not in that table and ends as RESULT_FAILED with STATUS_UNKNOWN.
    task->mTaskResult = RESULT_FAILED;
    task->mCardStatus = otherwise;
    if (r == CR_SUCCESS) {
        task->mTaskResult = RESULT_SUCCESS;
        task->mCardStatus = STATUS_OK;
        return;
    }
    // The loop does not stop at a match, so if an answer were listed twice the later entry would
    // win.
    for (const DriverStatus& entry : table) {
        if (entry.result == r) task->mCardStatus = entry.status;
    }
}

// Ends the task; when it notifies, its completion message (for the caller
// to add the payload to), else null.
REVMessage* Complete(REVTask* task, LibMessage msg)
{
    // The result, status and notify flag are read after this call, so EndTask must leave the
    // task's fields intact.
    task->mParent->EndTask(task);
    // A silent task leaves mTaskMsg untouched; callers that add a payload must test for null
    // first.
    if (!task->mNotifyUser) return nullptr;
    REVInterface::mTaskMsg.Set(msg, task->mTaskResult, task->mCardStatus);
    return &REVInterface::mTaskMsg;
}

// A task whose name was refused fails without touching the storage.
bool RefusedName(NamedTask* task, LibMessage msg)
{
    // True means the task has already been completed here, so the calling Step must return at once
    // and not complete it again.
    if (!task->mNameRefused) return false;
    task->mTaskResult = RESULT_FAILED;
    task->mCardStatus = STATUS_FAILED;
    Complete(task, msg);
    return true;
}

// Dereferences mpDriver without a test, so the driver must be set before a task that uses it is
// stepped.
REVDriver& Driver() { return *REVInterface::mpDriver; }

}  // namespace

bool NamedTask::SetFileName(const char* name)
{
    // With the 64-character field, a name of 63 characters fits with its terminator and one of 64
    // is refused; null is refused as well.
    mNameRefused = !name || std::strlen(name) >= kFileNameChars;
    // Emptying the field keeps the name of an earlier run from surviving a refusal.
    if (mNameRefused) mFileName[0] = 0;
    else std::strcpy(mFileName, name);
    return !mNameRefused;
}

void TaskCardExists::Start(bool notify)
{
    Init(notify);
    mCardFound = false;
    mParent->StartTask(this);
}

// Makes no driver call and reports success each time.
void TaskCardExists::Step()
{
    mTaskResult = RESULT_SUCCESS;
    mCardStatus = STATUS_OK;
    Complete(this, LMSG_CARD_EXISTS_DONE);
}

void TaskGetCardInfo::Start(bool notify)
{
    Init(notify);
    mParent->StartTask(this);
}

void TaskGetCardInfo::Step()
{
    int blocks = 0, files = 0;
    const ICardResult r = Driver().GetFreeCardSpace(mCardID, &blocks, &files);
    // The result is a success even when the query fails; the failure shows only in the status, and
    // the message then carries the zeros set above unless the driver wrote over them.
    mTaskResult = RESULT_SUCCESS;
    mCardStatus = r == CR_SUCCESS ? STATUS_OK : STATUS_FAILED;
    if (REVMessage* msg = Complete(this, LMSG_CARD_INFO_DONE)) {
        msg->info.cardInfo.cardID = mCardID;
        msg->info.cardInfo.freeSpace = blocks;
        msg->info.cardInfo.freeFiles = files;
    }
}

void TaskMount::Start(bool notify)
{
    Init(notify);
    mParent->StartTask(this);
}

void TaskMount::Step()
{
    Driver().Mount();
    mTaskResult = RESULT_SUCCESS;
    mCardStatus = STATUS_OK;
    Complete(this, LMSG_MOUNT_DONE);
}

void TaskUnmount::Start(bool notify)
{
    Init(notify);
    mParent->StartTask(this);
}

void TaskUnmount::Step()
{
    TakeDriverResult(this, Driver().Unmount(mCardID), {{CR_NOCARD, STATUS_NO_CARD}, {CR_ERROR, STATUS_FAILED}});
    Complete(this, LMSG_UNMOUNT_DONE);
}

void TaskOpen::Start(const FileInfo* info, FileOpenMode mode, bool notify)
{
    Init(notify);
    mFileInfo = info;
    mMode = mode;
    mParent->StartTask(this);
}

void TaskOpen::Step()
{
    OpenFileDescriptor* handle = nullptr;
    const ICardResult r = Driver().OpenFile(mCardID, mFileInfo, mMode, &handle);
    // The table has no fallback argument, so an answer outside it gives STATUS_UNKNOWN, unlike the
    // transfers, which fall back to STATUS_FAILED.
    TakeDriverResult(this, r,
                     {{CR_NOFILE, STATUS_ENTRY_NOT_FOUND}, {CR_CORRUPT, STATUS_FILE_CORRUPTED},
                      {CR_DAMAGED, STATUS_CARD_DAMAGED}, {CR_NOCARD, STATUS_NO_CARD}, {CR_ERROR, STATUS_FAILED}});
    // A new file's transfers start with no failure behind them.
    if (r == CR_SUCCESS) REVInterface::ClearTransferResults();
    if (REVMessage* msg = Complete(this, LMSG_OPEN_FILE_DONE)) {
        // The handle is passed on only after a successful open, whatever the driver may have
        // written to it on failure.
        msg->info.openResult.fileHandle = r == CR_SUCCESS ? handle : nullptr;
        // Only the pointer to the name is posted, so the caller's string must last until the
        // message has been read.
        msg->info.openResult.fileName = mFileInfo ? mFileInfo->fileName : nullptr;
    }
}

void TaskClose::Start(OpenFileDescriptor* handle, bool notify)
{
    Init(notify);
    mFileHandle = handle;
    mParent->StartTask(this);
}

void TaskClose::Step()
{
    TakeDriverResult(this, Driver().CloseFile(mFileHandle), {{CR_NOCARD, STATUS_NO_CARD}, {CR_ERROR, STATUS_FAILED}});
    Complete(this, LMSG_CLOSE_FILE_DONE);
}

void TaskFlush::Start(OpenFileDescriptor* handle, bool notify)
{
    Init(notify);
    mFileHandle = handle;
    mParent->StartTask(this);
}

void TaskFlush::Step()
{
    // With an empty table every failure becomes STATUS_FAILED.
    TakeDriverResult(this, Driver().FlushWriteBuffer(mFileHandle), {}, STATUS_FAILED);
    Complete(this, LMSG_FLUSH_DONE);
}

// Leaves out StartTask so that read and write can zero their byte counts before the task is
// started.
void TaskTransfer::SetRequest(OpenFileDescriptor* handle, void* buffer, int size, bool notify)
{
    Init(notify);
    mFileHandle = handle, mBuffer = buffer, mBufferSize = size;
}

void TaskRead::Start(OpenFileDescriptor* handle, void* buffer, int size, bool notify)
{
    SetRequest(handle, buffer, size, notify);
    mBytesRead = 0;
    mParent->StartTask(this);
}

// The result and status stay in the task after it ends; the guided load looks at them in mTaskRead
// to learn how the game's last read went.
void TaskRead::Step()
{
    const ICardResult r = Driver().ReadFile(mFileHandle, mBuffer, mBufferSize, &mBytesRead);
    TakeDriverResult(this, r,
                     {{CR_NOCARD, STATUS_NO_CARD}, {CR_NOFILE, STATUS_FILE_NOT_FOUND},
                      {CR_DAMAGED, STATUS_CARD_DAMAGED}, {CR_CORRUPT, STATUS_FILE_CORRUPTED},
                      {CR_ENTRY_FULL, STATUS_CARD_FULL}, {CR_NOPERM, STATUS_ACCESS_DENIED},
                      {CR_RANGE_ERROR, STATUS_RANGE_ERROR}},
                     STATUS_FAILED);
    // The count is posted on failure too: it is the zero from Start, or whatever the driver stored
    // before giving up.
    if (REVMessage* msg = Complete(this, LMSG_READ_DONE)) msg->info.readResult.bytesRead = mBytesRead;
}

void TaskWrite::Start(OpenFileDescriptor* handle, void* buffer, int size, bool notify)
{
    SetRequest(handle, buffer, size, notify);
    mBytesWritten = 0;
    mParent->StartTask(this);
}

void TaskWrite::Step()
{
    const ICardResult r = Driver().WriteFile(mFileHandle, mBuffer, mBufferSize, &mBytesWritten);
    TakeDriverResult(this, r,
                     {{CR_NOCARD, STATUS_NO_CARD}, {CR_NOFILE, STATUS_FILE_NOT_FOUND},
                      {CR_ENTRY_FULL, STATUS_CARD_FULL}, {CR_NOPERM, STATUS_ACCESS_DENIED},
                      {CR_RANGE_ERROR, STATUS_RANGE_ERROR}, {CR_DAMAGED, STATUS_CARD_DAMAGED}},
                     STATUS_FAILED);
    if (REVMessage* msg = Complete(this, LMSG_WRITE_DONE)) msg->info.writeResult.bytesWritten = mBytesWritten;
}

void TaskSeek::Start(OpenFileDescriptor* handle, int offset, SeekFrom from, bool notify)
{
    Init(notify);
    mFileHandle = handle, mOffset = offset, mSeekFrom = from;
    mParent->StartTask(this);
}

void TaskSeek::Step()
{
    // Only a range error has its own status; any other failure is reported as STATUS_UNKNOWN.
    TakeDriverResult(this, Driver().Seek(mFileHandle, mOffset, mSeekFrom), {{CR_RANGE_ERROR, STATUS_RANGE_ERROR}});
    Complete(this, LMSG_SEEK_DONE);
}

void TaskDelete::Start(const char* fileName, bool notify)
{
    Init(notify);
    // The return value can be ignored because mNameRefused remembers a refusal. Step then reports
    // it through the usual completion message, so the caller has one path for all failures.
    SetFileName(fileName);
    mParent->StartTask(this);
}

void TaskDelete::Step()
{
    if (RefusedName(this, LMSG_DELETE_FILE_DONE)) return;
    // The driver takes a FileInfo, but only the name is known here; the remaining fields are zero.
    FileInfo info = {};
    info.fileName = mFileName;
    TakeDriverResult(this, Driver().DeleteFile(mCardID, &info),
                     {{CR_NOCARD, STATUS_NO_CARD}, {CR_DAMAGED, STATUS_CARD_DAMAGED},
                      {CR_NOPERM, STATUS_ACCESS_DENIED}, {CR_NOFILE, STATUS_ENTRY_NOT_FOUND}},
                     STATUS_FAILED);
    Complete(this, LMSG_DELETE_FILE_DONE);
}

void TaskSetAttribute::Start(const char* fileName, FileAttribute attribute, bool notify)
{
    Init(notify);
    SetFileName(fileName);
    mAttribute = attribute;
    mParent->StartTask(this);
}

void TaskSetAttribute::Step()
{
    if (RefusedName(this, LMSG_SET_ATTRIBUTE_DONE)) return;
    TakeDriverResult(this, Driver().SetAttributes(mCardID, mFileName, mAttribute),
                     {{CR_NOCARD, STATUS_NO_CARD}, {CR_NOFILE, STATUS_ENTRY_NOT_FOUND},
                      {CR_NOPERM, STATUS_ACCESS_DENIED}},
                     STATUS_FAILED);
    Complete(this, LMSG_SET_ATTRIBUTE_DONE);
}

void TaskFind::Start(const char* fileName, bool notify)
{
    Init(notify);
    SetFileName(fileName);
    mNumFilesFound = 0;
    mParent->StartTask(this);
}

// One file per pass: the next match is reported, or the find moves to its end.
void TaskFind::Report(bool first)
{
    // The returned message belongs to the search and is overwritten by the next Find, so it is
    // copied below before it is posted.
    REVMessage* found = REVInterface::Find(mFileName, first);
    if (found->mCardStatus == STATUS_ENTRY_NOT_FOUND) {
        mState = TS_DONE;
        return;
    }
    ++mNumFilesFound;
    // Matches are counted even for a silent find, since the final status depends on the count.
    if (mNotifyUser) REVInterface::mTaskMsg = *found;
    // Without this move the next pass would begin the search again and report the first match
    // forever.
    mState = TS_FIND_NEXT;
}

// With two matching files, passes one and two each post a file, pass three finds nothing more and
// sets TS_DONE, and pass four posts LMSG_FIND_FILE_DONE.
void TaskFind::Step()
{
    if (RefusedName(this, LMSG_FIND_FILE_DONE)) return;
    switch (mState) {
    case TS_START:
    case TS_FIND_FIRST: Report(true); break;
    case TS_FIND_NEXT: Report(false); break;
    case TS_DONE:
        mTaskResult = RESULT_SUCCESS;
        // Finding nothing is still a successful run; only the status tells the two cases apart.
        mCardStatus = mNumFilesFound > 0 ? STATUS_OK : STATUS_ENTRY_NOT_FOUND;
        Complete(this, LMSG_FIND_FILE_DONE);
        break;
    default: break;
    }
}

}  // namespace Plenkmc
