#include "devlink/link/ScreenshotPlugin.h"

namespace Mosk {

void ScreenshotPlugin::OnServerEnable()
{
    if (mCom == nullptr || !mCom->NewMsg(this, 0)) return;
    mCom->PutUInt32(static_cast<unsigned int>(mScreenshotFormat));
    mCom->EndMsg();
}

void ScreenshotPlugin::OnMessage(int commandId, int, MoskMsgReader* reader)
{
    if (commandId != 0) return;
    const char* name = reader->GetString();
    if (!reader->IsDamaged()) TakeScreenshot(name);
}

void ScreenshotPlugin::TakeScreenshot(const char* name)
{
    if (!mServerEnabled || mIsTakingScreenshot || mCom == nullptr) return;
    mIsTakingScreenshot = true;
    if (mCom->NewMsg(this, 5)) {
        mCom->PutString(name);
        mCom->EndMsg();
    }
    StartScreenshot();
    DoScreenshot();
    if (!mIsAsync) FinishScreenshot();
}

void ScreenshotPlugin::StartScreenshot()
{
    if (mCom != nullptr && mCom->NewMsg(this, 1)) mCom->EndMsg();
}

void ScreenshotPlugin::FinishScreenshot()
{
    if (mCom == nullptr || !mCom->NewMsg(this, 3)) return;
    mCom->EndMsg();
    mIsTakingScreenshot = false;
}

void ScreenshotPlugin::SendScreenshotData(const void* data, int length)
{
    if (!mServerEnabled || data == nullptr || !mIsTakingScreenshot || mCom == nullptr) return;
    const char* bytes = static_cast<const char*>(data);
    mCom->LockWriter();
    const bool warnings = mCom->mBufferWarningFlag;
    mCom->mBufferWarningFlag = false;
    int sent = 0;
    while (sent < length && mCom->NewMsg(this, 4)) {
        int room = mCom->WriteBufferRemaining();
        if (room <= 0) {
            // A full writer goes out first; when it cannot, the rest of the block is dropped.
            mCom->RollBackMessage();
            mCom->Send();
            if (mCom->WriteBufferRemaining() <= kMsgHeaderSize) break;
            continue;
        }
        const int n = length - sent < room ? length - sent : room;
        mCom->PutBytes(bytes, sent, n);
        mCom->EndMsg();
        sent += n;
    }
    mCom->mBufferWarningFlag = warnings;
    mCom->UnlockWriter();
}

}  // namespace Mosk
