// The plain public operations: each starts its task, with notification,
// under the mutex the worker steps under, and returns.
#include "database/savelib/rev_interface.h"

#include <cstring>

#include "database/savelib/memcard_utilities.h"

namespace Plenkmc {

// Turns storage calls into queued work: an entry point hands its arguments to a task's Start, and
// the driver call itself sits in that task's Step, so the outcome comes later as a completion
// message. File info, buffers and handles are kept as pointers, not copied, and must stay valid
// until the task has finished; the names given to delete, attribute and find are copied. Find is
// the exception: it searches at once, takes no lock of its own and returns its answer, and the
// find and listing tasks call it from their steps.
void REVInterface::CardExists(const CardID&)
{
    MutexLock lock(gInterfaceMutex);
    mTaskCardExists.Start(true);
}

void REVInterface::GetCardInfo(const CardID&)
{
    MutexLock lock(gInterfaceMutex);
    mTaskGetCardInfo.Start(true);
}

void REVInterface::Mount(const CardID&)
{
    MutexLock lock(gInterfaceMutex);
    mTaskMount.Start(true);
}

void REVInterface::Unmount(const CardID&)
{
    MutexLock lock(gInterfaceMutex);
    mTaskUnmount.Start(true);
}

void REVInterface::OpenFile(const CardID&, const FileInfo& info, FileOpenMode mode)
{
    MutexLock lock(gInterfaceMutex);
    mTaskOpen.Start(&info, mode, true);
}

void REVInterface::CloseFile(OpenFileDescriptor* handle)
{
    MutexLock lock(gInterfaceMutex);
    mTaskClose.Start(handle, true);
}

void REVInterface::Read(OpenFileDescriptor* handle, void* buffer, int size)
{
    MutexLock lock(gInterfaceMutex);
    mTaskRead.Start(handle, buffer, size, true);
}

void REVInterface::Write(OpenFileDescriptor* handle, void* buffer, int size)
{
    MutexLock lock(gInterfaceMutex);
    mTaskWrite.Start(handle, buffer, size, true);
}

void REVInterface::Seek(OpenFileDescriptor* handle, int offset, SeekFrom from)
{
    MutexLock lock(gInterfaceMutex);
    mTaskSeek.Start(handle, offset, from, true);
}

void REVInterface::Flush(OpenFileDescriptor* handle)
{
    MutexLock lock(gInterfaceMutex);
    mTaskFlush.Start(handle, true);
}

void REVInterface::DeleteFile(const CardID&, const char*, const char* fileName)
{
    MutexLock lock(gInterfaceMutex);
    mTaskDelete.Start(fileName, true);
}

void REVInterface::SetFileAttribute(const CardID&, const char*, const char* fileName, FileAttribute attribute)
{
    MutexLock lock(gInterfaceMutex);
    mTaskSetAttribute.Start(fileName, attribute, true);
}

void REVInterface::FindFile(const CardID&, const char*, const char* fileName)
{
    MutexLock lock(gInterfaceMutex);
    mTaskFind.Start(fileName, true);
}

REVMessage* REVInterface::Find(const char* fileName, bool first)
{
    // The entry a find reports lives here until the next find.
    static FindInfoStruct sFindInfo;
    // The answer goes into mFindResult, not mTaskMsg, so a caller decides whether to post it by
    // copying it over.
    REVMessage& msg = mFindResult.msg;
    // Not found is preset, so an early return or an exhausted search needs no further assignment.
    msg.Set(LMSG_FILE_INFO, RESULT_SUCCESS, STATUS_ENTRY_NOT_FOUND);
    // The length check protects dir and name below, which hold kFileNameChars characters including
    // the terminator.
    if (!fileName || std::strlen(fileName) >= kFileNameChars || !mpDriver) return &msg;
    char dir[kFileNameChars];
    char name[kFileNameChars];
    PlenkmcUtils::SplitPath(fileName, dir, name);
    // FindNext takes no arguments, so it carries on the search FindFirst began, and its entry is
    // read from the same sFindInfo. Another FindFirst in between would replace that search.
    ICardResult r = first ? mpDriver->FindFirst(dir, &sFindInfo) : mpDriver->FindNext();
    // Any answer but CR_SUCCESS stops the loop, so a driver error looks the same to the caller as
    // the end of the entries.
    for (; r == CR_SUCCESS; r = mpDriver->FindNext()) {
        if (!PlenkmcUtils::Wildcard(sFindInfo.fileName, fileName)) continue;
        msg.mCardStatus = STATUS_OK;
        msg.info.fileInfo.fileName = sFindInfo.fileName;
        msg.info.fileInfo.fileSize = sFindInfo.fileSize;
        msg.info.fileInfo.userDataOffset = sFindInfo.userDataOffset;
        break;
    }
    return &msg;
}

}  // namespace Plenkmc
