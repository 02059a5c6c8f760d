// The remote-file plug-in: file information and streamed file data from the
// PC tool, kept in a flow-controlled buffer that asks for more as it drains.
#pragma once

#include "devlink/link/MoskCore.h"

namespace Mosk {

enum FileMode { READ = 0, OVERWRITE = 1, APPEND = 2, INVALID = 3 };

struct FileInfo {
    int position = 0;
    int length = 0;
    FileMode fileMode = INVALID;
    bool eof = true;
};

class MoskComStreamReader : public MoskMsgReader {
public:
    void ReadEventStart() override { mLoadDataMutex.Lock(); }
    void ReadEventEnd() override
    {
        RequestData();
        mLoadDataMutex.Unlock();
    }
    // One data message: the done flag, then the data bytes of the payload.
    void Receive(MoskMsgReader* message, int length);
    // Appends the bytes, moving the unread ones to the front first when the
    // buffer's end is reached. Bytes that do not fit even then are refused (false).
    bool LoadData(const void* data, int length);
    void RequestData();
    int Unread() const { return mBufferFilledLength - mBufferCursor; }

    MoskMutex mRequestMutex;
    MoskMutex mLoadDataMutex;
    int mRequestDataCommand = 0;
    int mRequestDataPlugin = 0;
    MoskCom* mMoskCom = nullptr;
    unsigned int mStreamRequestThreshold = 0;
    bool mReceivedRequestedStreamBytes = true;
    bool mDone = false;
    int mMaxDataToStream = -1;
    int mDataStreamed = 0;
    bool mEnabled = false;  // streaming requests are allowed
};

class FileIOPlugin : public Plugin {
public:
    // The stream keeps its data in `streamMemory`; without it streamed data is refused.
    explicit FileIOPlugin(void* streamMemory = nullptr, int streamSize = 0)
    {
        mFileReaderStream.InitReader(streamMemory, streamSize, 0);
    }
    const char* GetVersion() override { return "2.0.0"; }
    const char* GetName() override { return "FileIO"; }
    void OnMessage(int commandId, int payloadLength, MoskMsgReader* reader) override;
    void OnFlush() override { FlushAll(); }
    int FlushAll();

    FileInfo mFileInfo;
    bool mHaveFileInfo = false;
    int mFileIDCount = 0;
    MoskMutex mRemoteFileReadMutex;
    MoskMutex mRemoteFileInfoMutex;
    MoskComStreamReader mFileReaderStream;
};

class RebootPlugin : public Plugin {
public:
    const char* GetVersion() override { return "2.0.0"; }
    const char* GetName() override { return "Reboot"; }
    void OnMessage(int commandId, int payloadLength, MoskMsgReader* reader) override;
    void OnPostCrash() override;
    void OnDisconnect() override;
    virtual void Reboot();
    virtual void ProcessFinishedReboot();

    bool mRebootOnDisconnect = false;
    bool mRebootOnCrash = false;
    bool mHasAttemptedReboot = false;
    void (*mRebootFunc)() = nullptr;
};

}  // namespace Mosk
