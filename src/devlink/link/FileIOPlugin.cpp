#include "devlink/link/FileIOPlugin.h"

#include <cstring>

#include "host/os/OSReport.h"

namespace Mosk {

void MoskComStreamReader::Receive(MoskMsgReader* message, int length)
{
    mDone = message->GetBool();
    const int count = length - 1;
    const char* bytes = count > 0 ? message->GetBytes(count) : nullptr;
    if (bytes == nullptr) return;
    mDataStreamed += count;
    LoadData(bytes, count);
}

bool MoskComStreamReader::LoadData(const void* data, int length)
{
    MoskLock lock(mLoadDataMutex);
    if (mBufferFilledLength + length >= mBufferSize) {
        const int unread = Unread();
        std::memmove(mpBuffer, mpBuffer + mBufferCursor, static_cast<size_t>(unread));
        mBufferFilledLength = unread;
        mBufferCursor = 0;
    }
    if (mBufferFilledLength + length > mBufferSize) {
        OSReport("[Mosk] FileIO: %d streamed bytes do not fit: refused\n", length);
        return false;
    }
    std::memcpy(mpBuffer + mBufferFilledLength, data, static_cast<size_t>(length));
    mBufferFilledLength += length;
    mReceivedRequestedStreamBytes = true;
    return true;
}

void MoskComStreamReader::RequestData()
{
    MoskLock lock(mRequestMutex);
    if (mDone || !mEnabled || !mReceivedRequestedStreamBytes || mMoskCom == nullptr) return;
    if (Unread() >= mBufferSize - static_cast<int>(mStreamRequestThreshold)) return;
    int amount = mBufferSize - Unread();
    const int readRoom = mMoskCom->GetReadBufferSize() - 13;
    if (amount > readRoom) amount = readRoom;
    if (mMaxDataToStream != -1 && amount > mMaxDataToStream - mDataStreamed) amount = mMaxDataToStream - mDataStreamed;
    if (amount <= 0) {
        mDone = true;
        return;
    }
    mMoskCom->MoskMsgWriter::NewMsg(mRequestDataPlugin, mRequestDataCommand);
    mMoskCom->PutInt32(amount);
    mMoskCom->EndMsg();
    mMoskCom->Send(mMoskCom, MoskCom::kDirect);
    mReceivedRequestedStreamBytes = false;
}

void FileIOPlugin::OnMessage(int commandId, int payloadLength, MoskMsgReader* reader)
{
    if (commandId == 0) {
        mFileReaderStream.Receive(reader, payloadLength);
    } else if (commandId == 1) {
        MoskLock lock(mRemoteFileInfoMutex);
        FileInfo info;
        info.eof = reader->GetBool();
        const int mode = reader->GetInt32();
        info.length = reader->GetInt32();
        info.position = reader->GetInt32();
        if (reader->IsDamaged()) return;
        info.fileMode = mode >= READ && mode <= APPEND ? static_cast<FileMode>(mode) : INVALID;
        mFileInfo = info;
        mHaveFileInfo = true;
    }
}

int FileIOPlugin::FlushAll()
{
    if (mCom == nullptr || !mCom->NewMsg(this, 2)) return -1;
    mCom->EndMsg();
    mCom->Send(mCom, MoskCom::kDirect);
    return 0;
}

void RebootPlugin::OnMessage(int commandId, int, MoskMsgReader* reader)
{
    if (commandId == 0) {
        Reboot();
    } else if (commandId == 1) {
        const bool on = reader->GetBool();
        if (!reader->IsDamaged()) mRebootOnCrash = on;
    } else if (commandId == 2) {
        const bool on = reader->GetBool();
        if (!reader->IsDamaged()) mRebootOnDisconnect = on;
    }
}

void RebootPlugin::OnPostCrash()
{
    if (!mRebootOnCrash) return;
    Reboot();
    ProcessFinishedReboot();
}

void RebootPlugin::OnDisconnect()
{
    if (mRebootOnDisconnect) Reboot();
}

void RebootPlugin::Reboot()
{
    if (mCore != nullptr) {
        mCore->NotifyReboot();
        mCore->NotifyFlush();
    }
    mHasAttemptedReboot = true;
    if (mRebootFunc != nullptr) mRebootFunc();
    OSRestart(1);  // leaves through the host's restart exit, as the console's reset does
}

void RebootPlugin::ProcessFinishedReboot()
{
    if (mHasAttemptedReboot) Reboot();
}

}  // namespace Mosk
