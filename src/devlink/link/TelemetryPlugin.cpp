#include "devlink/link/TelemetryPlugin.h"

#include <cstdio>
#include <cstring>

namespace Mosk {

bool TelemetryPlugin::Start(int command)
{
    if (mCom == nullptr) return mEnabled;
    return mCom->NewMsg(this, command);
}

void TelemetryPlugin::OnMessage(int commandId, int, MoskMsgReader* reader)
{
    switch (commandId) {
    case 0: mAssetEnabled = reader->GetBool(); break;
    case 1: mEventEnabled = reader->GetBool(); break;
    case 2: mTextEnabled = reader->GetBool(); break;
    default: break;
    }
}

void TelemetryPlugin::StartStateRegistration()
{
    if (Start(0) && mCom != nullptr) mCom->EndMsg();
}

void TelemetryPlugin::RegisterState(const char* name, const char* initialValue)
{
    if (!Start(1)) return;
    Keep(name, initialValue);
    if (mCom == nullptr) return;
    mCom->PutString(name);
    mCom->PutString(initialValue);
    mCom->EndMsg();
}

void TelemetryPlugin::FinishStateRegistration()
{
    if (Start(2) && mCom != nullptr) mCom->EndMsg();
}

void TelemetryPlugin::SetState(const char* name, const char* value)
{
    if (mCom != nullptr ? !mServerEnabled : !mEnabled) return;
    if (mCore != nullptr) mCore->NotifyFlush();
    if (!Start(3)) return;
    mLastName = name;
    ++mSent;
    Keep(name, value);
    if (mCom == nullptr) return;
    mCom->PutString(name);
    mCom->PutString(value);
    mCom->EndMsg();
}

void TelemetryPlugin::LogAsset(const char* category, const char* name, const char* version, int count)
{
    if (!mAssetEnabled || !Start(4)) return;
    mLastAssetCategory = category;
    mLastAssetName = name;
    ++mAssets;
    if (mCom == nullptr) return;
    mCom->PutString(category);
    mCom->PutString(name);
    mCom->PutString(version);
    mCom->PutInt32(count);
    mCom->EndMsg();
}

void TelemetryPlugin::LogEvent(const char* category, const char* name, float time, int intResult, float floatResult,
                               const char* text1, const char* text2, const char* text3, const char* text4,
                               Coordinate3d coord1, Coordinate3d coord2)
{
    SendEvent(true, category, name, time, intResult, floatResult, text1, text2, text3, text4, coord1, coord2);
}

void TelemetryPlugin::SendEvent(bool logged, const char* category, const char* name, float time, int intResult,
                                float floatResult, const char* text1, const char* text2, const char* text3,
                                const char* text4, Coordinate3d coord1, Coordinate3d coord2)
{
    if (!mEventEnabled || !Start(5)) return;
    mLastEventCategory = category;
    mLastEventName = name;
    mLastEventText1 = text1;
    mLastEventText2 = text2;
    ++mEvents;
    if (mCom == nullptr) return;
    mCom->PutBool(logged);
    mCom->PutString(category);
    mCom->PutString(name);
    mCom->PutUInt32(Util::GetSessionTime());
    mCom->PutFloat(time);
    mCom->PutInt32(intResult);
    mCom->PutFloat(floatResult);
    mCom->PutString(text1);
    mCom->PutString(text2);
    mCom->PutString(text3);
    mCom->PutString(text4);
    for (const Coordinate3d& c : {coord1, coord2}) {
        mCom->PutFloat(c.x);
        mCom->PutFloat(c.y);
        mCom->PutFloat(c.z);
    }
    mCom->EndMsg();
}

void TelemetryPlugin::Keep(const char* name, const char* value)
{
    mLastValue = value;
    if (name == nullptr) return;
    int slot = 0;
    while (slot < mNumStates && std::strncmp(mStateNames[slot], name, kValueSize - 1) != 0) ++slot;
    if (slot == kMaxStates) return;
    if (slot == mNumStates) ++mNumStates;
    std::snprintf(mStateNames[slot], sizeof(mStateNames[slot]), "%s", name);
    std::snprintf(mStateValues[slot], sizeof(mStateValues[slot]), "%s", value != nullptr ? value : "");
    mLastValue = mStateValues[slot];
}

const char* TelemetryPlugin::GetState(const char* name) const
{
    for (int i = 0; i < mNumStates && name != nullptr; ++i)
        if (std::strncmp(mStateNames[i], name, kValueSize - 1) == 0) return mStateValues[i];
    return nullptr;
}

}  // namespace Mosk
