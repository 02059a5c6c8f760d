#include "devlink/link/GamePadPlugin.h"

#include <cstdio>
#include <cstring>

namespace Mosk {

int Gamepad::TypeWidth(int type)
{
    switch (type) {
    case kEquality8:
    case kSigned8:
    case kUnsigned8: return 1;
    case kSigned16:
    case kUnsigned16: return 2;
    case kFloat:
    case kSigned32:
    case kUnsigned32: return 4;
    default: return 0;
    }
}

namespace {
bool MaskAllowed(int type)
{
    return type == Gamepad::kUnsigned8 || type == Gamepad::kUnsigned16 || type == Gamepad::kUnsigned32;
}

// The value as its type reads it; every type's values are exact in a double.
double Typed(BUTTONVALUE v, int type)
{
    switch (type) {
    case Gamepad::kSigned8: return static_cast<signed char>(v.uchar());
    case Gamepad::kUnsigned8: return v.uchar();
    case Gamepad::kFloat: return v.flt;
    case Gamepad::kSigned16: return static_cast<short>(v.ushort());
    case Gamepad::kSigned32: return static_cast<int>(v.uint);
    case Gamepad::kUnsigned16: return v.ushort();
    case Gamepad::kUnsigned32: return v.uint;
    default: return 0.0;
    }
}

void CopyName(char* out, int size, const char* name) { std::snprintf(out, static_cast<size_t>(size), "%s", name != nullptr ? name : ""); }
}  // namespace

// ---- One value ------------------------------------------------------------------

BUTTONVALUE GamePadButtonValue::ReadCell(const void* cell, int type)
{
    switch (Gamepad::TypeWidth(type)) {
    case 1: return BUTTONVALUE::FromBits(static_cast<unsigned int>(*static_cast<const unsigned char*>(cell)) << 24);
    case 2: {
        unsigned short v;
        std::memcpy(&v, cell, 2);
        return BUTTONVALUE::FromBits(static_cast<unsigned int>(v) << 16);
    }
    case 4: {
        unsigned int v;
        std::memcpy(&v, cell, 4);
        return BUTTONVALUE::FromBits(v);
    }
    default: return BUTTONVALUE::FromBits(0);
    }
}

void GamePadButtonValue::WriteCell(void* cell, int type, BUTTONVALUE value)
{
    switch (Gamepad::TypeWidth(type)) {
    case 1: *static_cast<unsigned char*>(cell) = value.uchar(); break;
    case 2: {
        const unsigned short v = value.ushort();
        std::memcpy(cell, &v, 2);
        break;
    }
    case 4: std::memcpy(cell, &value.uint, 4); break;
    default: break;
    }
}

void GamePadButtonValue::UpdateValue(void* base, bool keepSetting)
{
    if (Gamepad::TypeWidth(mDataType) == 0) return;
    void* cell = static_cast<char*>(base) + mAddressOffset;
    const bool mask = mIsMask && MaskAllowed(mDataType);
    if (mButtonWasSet) {
        BUTTONVALUE out = mButtonSetValue;
        if (mask) out.uint |= ReadCell(cell, mDataType).uint;
        WriteCell(cell, mDataType, out);
        if (!keepSetting) mButtonWasSet = false;
        return;
    }
    mButtonGetValue = ReadCell(cell, mDataType);
    if (mask) mButtonGetValue.uint &= mButtonRange1Max.uint;
}

bool GamePadButtonValue::CheckForButtonPress() const
{
    const BUTTONVALUE v = mButtonGetValue;
    switch (mDataType) {
    case Gamepad::kEquality8: return v.uchar() != mButtonRange2Min.uchar();
    case Gamepad::kSigned8:
    case Gamepad::kUnsigned8:
    case Gamepad::kFloat:
    case Gamepad::kSigned16:
    case Gamepad::kSigned32:
    case Gamepad::kUnsigned16:
    case Gamepad::kUnsigned32: {
        if (mIsMask && MaskAllowed(mDataType)) return (v.uint & mButtonRange1Max.uint) != 0;
        const double value = Typed(v, mDataType);
        if (mButtonRange1Min.uint == mButtonRange2Min.uint && mButtonRange1Max.uint == mButtonRange2Max.uint)
            return value != Typed(mButtonRange1Min, mDataType);
        return value < Typed(mButtonRange1Max, mDataType) || value > Typed(mButtonRange2Min, mDataType);
    }
    default: return false;
    }
}

// ---- Button ---------------------------------------------------------------------

GamePadButton::GamePadButton() { CopyName(mButtonName, kNameSize, "default"); }

GamePadButton::GamePadButton(const char* name) { CopyName(mButtonName, kNameSize, name); }

int GamePadButton::AddButtonValue(bool isAnalog, int type, float min, float max, void* base, void* address)
{
    return AddButtonValue(isAnalog, type, min, max, min, max, base, address);
}

int GamePadButton::AddButtonValue(bool isAnalog, int type, float range1Min, float range1Max, float range2Min,
                                  float range2Max, void* base, void* address)
{
    if (mButtonSlot >= kMaxValues) return -1;
    const int index = mButtonSlot++;
    GamePadButtonValue& value = mButtonValues[index];
    value = GamePadButtonValue();
    if (static_cast<char*>(address) < static_cast<char*>(base)) return index;
    value.mIsAnalogValue = isAnalog;
    value.mDataType = type;
    value.mAddressOffset = static_cast<int>(static_cast<char*>(address) - static_cast<char*>(base));
    value.mButtonRange1Min = BUTTONVALUE::FromFloat(range1Min);
    value.mButtonRange1Max = BUTTONVALUE::FromFloat(range1Max);
    value.mButtonRange2Min = BUTTONVALUE::FromFloat(range2Min);
    value.mButtonRange2Max = BUTTONVALUE::FromFloat(range2Max);
    value.mButtonGetValue = GamePadButtonValue::ReadCell(address, type);
    return index;
}

GamePadButtonValue* GamePadButton::GetButtonValue(int index)
{
    return index >= 0 && index < mButtonSlot ? &mButtonValues[index] : nullptr;
}

void GamePadButton::PressButtonPressured(BUTTONVALUE data, unsigned int holdLength)
{
    mArtificialButtonHoldLength = holdLength;
    mArtificialButtonHoldStart = Util::GetSessionTime();
    for (int i = 0; i < mButtonSlot; ++i) {
        GamePadButtonValue& value = mButtonValues[i];
        value.mButtonSetValue = value.mIsAnalogValue ? data : value.mButtonRange2Max;
        value.mButtonWasSet = true;
    }
}

bool GamePadButton::UpdateButton(void* base)
{
    mWasButtonPressed = false;
    mWasButtonReleased = false;
    const unsigned int now = Util::GetSessionTime();
    bool down = false;
    if (mArtificialButtonHoldLength != 0) {
        down = true;
        if (now - mArtificialButtonHoldStart >= mArtificialButtonHoldLength) {
            mArtificialButtonHoldLength = 0;
            mArtificialButtonHoldStart = 0;
            down = false;
        }
    }
    for (int i = 0; i < mButtonSlot; ++i) {
        mButtonValues[i].UpdateValue(base, down);
        down = mButtonValues[i].CheckForButtonPress() || down;
    }
    if (down) {
        if (mButtonHoldStart == 0) {
            mButtonHoldLength = 0;
            mButtonHoldStart = now;
        }
        mWasButtonPressed = true;
    } else if (mButtonHoldStart != 0) {
        mButtonHoldLength = now - mButtonHoldStart;
        mButtonHoldStart = 0;
        mWasButtonReleased = true;
    } else {
        mButtonHoldLength = 0;
    }
    return mWasButtonReleased;
}

// ---- Device ---------------------------------------------------------------------

GamePadDevice::GamePadDevice() { CopyName(mDeviceName, kNameSize, "DefaultDevice"); }

void GamePadDevice::SetDeviceButtonMemory(GamePadButton* buttons, int length)
{
    mButtonList = buttons;
    mButtonListLength = length;
    mButtonCount = 0;
}

void GamePadDevice::SetDeviceName(const char* name) { CopyName(mDeviceName, kNameSize, name); }

bool GamePadDevice::AddDeviceButton(const GamePadButton& button)
{
    // The count is one byte on the wire as well as here.
    if (mButtonList == nullptr || mButtonCount >= mButtonListLength || mButtonCount == 0xFF) return false;
    mButtonList[mButtonCount++] = button;
    return true;
}

GamePadButton* GamePadDevice::GetButton(int index)
{
    return index >= 0 && index < mButtonCount && mButtonList != nullptr ? &mButtonList[index] : nullptr;
}

int GamePadDevice::UpdateDevice(void* base)
{
    int released = 0;
    for (int i = 0; i < mButtonCount; ++i)
        if (mButtonList[i].UpdateButton(base)) ++released;
    return released;
}

// ---- Plug-in --------------------------------------------------------------------

void GamePadPlugin::SetPluginDeviceMemory(GamePadDevice* devices, int length)
{
    mDeviceList = devices;
    mDeviceListLength = length;
    mDeviceNum = 0;
}

int GamePadPlugin::RegisterInputDevice(const GamePadDevice& device)
{
    if (mDeviceList == nullptr || mDeviceNum >= mDeviceListLength || mDeviceNum == 0xFF) return -1;
    const int index = mDeviceNum++;
    mDeviceList[index] = device;
    if (mServerEnabled) SendDeviceDescription(index);
    return index;
}

void GamePadPlugin::OnServerEnable()
{
    for (int i = 0; i < mDeviceNum; ++i) SendDeviceDescription(i);
}

void GamePadPlugin::SendDeviceDescription(int index)
{
    GamePadDevice& device = mDeviceList[index];
    if (mCom == nullptr || !mCom->NewMsg(this, 0)) return;
    mCom->PutChar(static_cast<char>(index));
    mCom->PutString(device.mDeviceName);
    mCom->PutUInt32(device.mButtonCount);
    for (int b = 0; b < device.mButtonCount; ++b) {
        const GamePadButton& button = device.mButtonList[b];
        mCom->PutChar(static_cast<char>(b));
        mCom->PutString(button.mButtonName);
        mCom->PutInt32(button.mButtonSlot);
        for (int v = 0; v < button.mButtonSlot; ++v) {
            const GamePadButtonValue& value = button.mButtonValues[v];
            mCom->PutChar(static_cast<char>(value.mDataType));
            const BUTTONVALUE ranges[4] = {value.mButtonRange1Min, value.mButtonRange1Max, value.mButtonRange2Min,
                                           value.mButtonRange2Max};
            for (const BUTTONVALUE& r : ranges) {
                switch (value.mDataType) {
                case Gamepad::kEquality8:
                case Gamepad::kSigned8:
                case Gamepad::kUnsigned8: mCom->PutChar(static_cast<char>(r.uchar())); break;
                case Gamepad::kFloat: mCom->PutFloat(r.flt); break;
                case Gamepad::kSigned16:
                case Gamepad::kUnsigned16: mCom->PutUInt16(r.ushort()); break;
                case Gamepad::kSigned32:
                case Gamepad::kUnsigned32: mCom->PutUInt32(r.uint); break;
                default: break;
                }
            }
        }
    }
    mCom->EndMsg();
}

void GamePadPlugin::OnMessage(int commandId, int, MoskMsgReader* reader)
{
    if (commandId == 0) ReceiveButtonPress(reader);
    else if (commandId == 1) mRecordButtonPresses = reader->GetBool();
}

void GamePadPlugin::ReceiveButtonPress(MoskMsgReader* reader)
{
    const int deviceIndex = static_cast<unsigned char>(reader->GetChar());
    const int buttonIndex = static_cast<unsigned char>(reader->GetChar());
    const unsigned int holdLength = reader->GetUInt32();
    const unsigned int count = reader->GetUInt32();
    // The tool's indexes are checked: a press for a device or button that was
    // never registered is read and dropped.
    GamePadDevice* device = GetDevice(deviceIndex);
    GamePadButton* button = device != nullptr ? device->GetButton(buttonIndex) : nullptr;
    for (unsigned int i = 0; i < count && !reader->IsDamaged() && reader->MsgBytesLeft() > 0; ++i) {
        BUTTONVALUE data = BUTTONVALUE::FromBits(0);
        switch (reader->GetChar()) {
        case Gamepad::kEquality8: data.uint = (reader->GetBool() ? 1u : 0u) << 24; break;
        case Gamepad::kSigned8:
        case Gamepad::kUnsigned8: data.uint = static_cast<unsigned int>(static_cast<unsigned char>(reader->GetChar())) << 24; break;
        case Gamepad::kFloat: data.flt = reader->GetFloat(); break;
        case Gamepad::kSigned16: data.uint = static_cast<unsigned int>(static_cast<unsigned short>(reader->GetInt16())) << 16; break;
        case Gamepad::kSigned32: data.uint = static_cast<unsigned int>(reader->GetInt32()); break;
        case Gamepad::kUnsigned16: data.uint = static_cast<unsigned int>(reader->GetUInt16()) << 16; break;
        case Gamepad::kUnsigned32: data.uint = reader->GetUInt32(); break;
        default: continue;
        }
        if (button != nullptr && !reader->IsDamaged()) button->PressButtonPressured(data, holdLength);
    }
}

void GamePadPlugin::Update(int deviceIndex, void* base)
{
    GamePadDevice* device = GetDevice(deviceIndex);
    if (device == nullptr) return;
    const int released = device->UpdateDevice(base);
    if (released > 0) SendReleases(deviceIndex, released);
}

void GamePadPlugin::SendReleases(int index, int released)
{
    if (!mRecordButtonPresses || mCom == nullptr || !mCom->NewMsg(this, 1)) return;
    GamePadDevice& device = mDeviceList[index];
    mCom->PutChar(static_cast<char>(index));
    mCom->PutUInt32(static_cast<unsigned int>(released));
    for (int b = 0; b < device.mButtonCount; ++b) {
        if (!device.mButtonList[b].mWasButtonReleased) continue;
        mCom->PutChar(static_cast<char>(b));
        mCom->PutUInt32(device.mButtonList[b].mButtonHoldLength);
    }
    mCom->EndMsg();
}

}  // namespace Mosk
