// The plain storage tasks: one driver call each (the find, one file per
// pass), a result and status from the driver's answer, and a completion
// message when a public operation started them.
#pragma once

#include "database/savelib/rev_task.h"

namespace Plenkmc {

class TaskCardExists : public REVTask {
public:
    using REVTask::REVTask;
    void Start(bool notify);
    void Step();
    bool mCardFound = false;
};

class TaskGetCardInfo : public REVTask {
public:
    using REVTask::REVTask;
    void Start(bool notify);
    void Step();
};

class TaskMount : public REVTask {
public:
    using REVTask::REVTask;
    void Start(bool notify);
    void Step();
};

class TaskUnmount : public REVTask {
public:
    using REVTask::REVTask;
    void Start(bool notify);
    void Step();
};

class TaskOpen : public REVTask {
public:
    using REVTask::REVTask;
    void Start(const FileInfo* info, FileOpenMode mode, bool notify);
    void Step();
    const FileInfo* mFileInfo = nullptr;  // the caller's, kept until the task has run
    FileOpenMode mMode = FOM_UNKNOWN;
};

class TaskClose : public REVTask {
public:
    using REVTask::REVTask;
    void Start(OpenFileDescriptor* handle, bool notify);
    void Step();
    OpenFileDescriptor* mFileHandle = nullptr;
};

class TaskFlush : public REVTask {
public:
    using REVTask::REVTask;
    void Start(OpenFileDescriptor* handle, bool notify);
    void Step();
    OpenFileDescriptor* mFileHandle = nullptr;
};

// The two transfers share their request: a handle, a buffer and its size.
class TaskTransfer : public REVTask {
public:
    using REVTask::REVTask;
    OpenFileDescriptor* mFileHandle = nullptr;
    void* mBuffer = nullptr;
    int mBufferSize = 0;

protected:
    void SetRequest(OpenFileDescriptor* handle, void* buffer, int size, bool notify);
};

class TaskRead : public TaskTransfer {
public:
    using TaskTransfer::TaskTransfer;
    void Start(OpenFileDescriptor* handle, void* buffer, int size, bool notify);
    void Step();
    int mBytesRead = 0;
};

class TaskWrite : public TaskTransfer {
public:
    using TaskTransfer::TaskTransfer;
    void Start(OpenFileDescriptor* handle, void* buffer, int size, bool notify);
    void Step();
    int mBytesWritten = 0;
};

class TaskSeek : public REVTask {
public:
    using REVTask::REVTask;
    void Start(OpenFileDescriptor* handle, int offset, SeekFrom from, bool notify);
    void Step();
    OpenFileDescriptor* mFileHandle = nullptr;
    int mOffset = 0;
    SeekFrom mSeekFrom = SF_SET;
};

// Tasks that keep a file name: a name the 64-byte field cannot hold whole
// (terminator included) is refused, and the task fails without touching
// the storage.
class NamedTask : public REVTask {
public:
    using REVTask::REVTask;
    // Copies the name; false when it was refused.
    bool SetFileName(const char* name);
    char mFileName[kFileNameChars] = {};
    bool mNameRefused = false;
};

class TaskDelete : public NamedTask {
public:
    using NamedTask::NamedTask;
    void Start(const char* fileName, bool notify);
    void Step();
};

class TaskSetAttribute : public NamedTask {
public:
    using NamedTask::NamedTask;
    void Start(const char* fileName, FileAttribute attribute, bool notify);
    void Step();
    FileAttribute mAttribute = FA_NONE;
};

class TaskFind : public NamedTask {
public:
    using NamedTask::NamedTask;
    void Start(const char* fileName, bool notify);
    void Step();
    int mNumFilesFound = 0;

private:
    void Report(bool first);
};


}  // namespace Plenkmc
