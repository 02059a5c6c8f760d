// The gamepad plug-in: the game describes its input devices as lists of
// buttons, each with up to three typed values at fixed places in an input
// block; every frame the tool's presses are written into the block, the
// values read back and compared with their ranges, and each button learns
// whether it is down, was just released and how long it was held.
#pragma once

#include "devlink/link/MoskCore.h"

namespace Mosk {

namespace Gamepad {
enum ButtonDataTypes : int {
    kNone = 0,
    kEquality8 = 1,
    kSigned8 = 2,
    kUnsigned8 = 3,
    kFloat = 4,
    kSigned16 = 5,
    kSigned32 = 6,
    kNever = 7,
    kUnsigned16 = 8,
    kUnsigned32 = 9,
};
// Cell width in bytes (0: no cell).
int TypeWidth(int type);
}  // namespace Gamepad

// A 32-bit cell holding a value of any type, in the console's order: an
// 8-bit value is its most significant byte, a 16-bit value its two most
// significant bytes.
union BUTTONVALUE {
    unsigned int uint;
    float flt;
    static BUTTONVALUE FromBits(unsigned int bits)
    {
        BUTTONVALUE v;
        v.uint = bits;
        return v;
    }
    static BUTTONVALUE FromFloat(float f)
    {
        BUTTONVALUE v;
        v.flt = f;
        return v;
    }
    unsigned char uchar() const { return static_cast<unsigned char>(uint >> 24); }
    unsigned short ushort() const { return static_cast<unsigned short>(uint >> 16); }
    bool b() const { return uchar() != 0; }
};
static_assert(sizeof(BUTTONVALUE) == 4);

struct GamePadButtonValue {
    BUTTONVALUE mButtonGetValue{};
    BUTTONVALUE mButtonSetValue{};
    BUTTONVALUE mButtonRange1Min{};
    BUTTONVALUE mButtonRange1Max{};
    BUTTONVALUE mButtonRange2Min{};
    BUTTONVALUE mButtonRange2Max{};
    int mDataType = Gamepad::kNone;
    int mAddressOffset = 0;
    bool mIsAnalogValue = false;
    bool mButtonWasSet = false;
    bool mIsMask = false;

    // Reads the cell at `cell` by the type's width into a console-order value.
    static BUTTONVALUE ReadCell(const void* cell, int type);
    static void WriteCell(void* cell, int type, BUTTONVALUE value);
    void UpdateValue(void* base, bool keepSetting);
    bool CheckForButtonPress() const;
};

class GamePadButton {
public:
    static constexpr int kMaxValues = 3;
    static constexpr int kNameSize = 64;

    GamePadButton();
    explicit GamePadButton(const char* name);
    // Appends a value at `address` inside the block at `base`; -1 when the button has its three values.
    int AddButtonValue(bool isAnalog, int type, float min, float max, void* base, void* address);
    int AddButtonValue(bool isAnalog, int type, float range1Min, float range1Max, float range2Min, float range2Max,
                       void* base, void* address);
    GamePadButtonValue* GetButtonValue(int index);
    void PressButtonPressured(BUTTONVALUE data, unsigned int holdLength);
    bool UpdateButton(void* base);

    char mButtonName[kNameSize];
    int mButtonSlot = 0;
    unsigned int mArtificialButtonHoldLength = 0;
    unsigned int mArtificialButtonHoldStart = 0;
    unsigned int mButtonHoldStart = 0;
    unsigned int mButtonHoldLength = 0;
    bool mWasButtonPressed = false;
    bool mWasButtonReleased = false;
    GamePadButtonValue mButtonValues[kMaxValues];
};

class GamePadDevice {
public:
    static constexpr int kNameSize = 64;

    GamePadDevice();
    virtual ~GamePadDevice() = default;
    void SetDeviceButtonMemory(GamePadButton* buttons, int length);
    void SetDeviceName(const char* name);
    // Copies the button into the next slot; false without memory or room.
    bool AddDeviceButton(const GamePadButton& button);
    GamePadButton* GetButton(int index);
    // The number of buttons released in this update.
    int UpdateDevice(void* base);

    unsigned char mButtonCount = 0;
    GamePadButton* mButtonList = nullptr;
    int mButtonListLength = 0;
    char mDeviceName[kNameSize];
};

class GamePadPlugin : public Plugin {
public:
    const char* GetVersion() override { return "2.0.0"; }
    const char* GetName() override { return "GamePad"; }
    void OnServerEnable() override;
    void OnMessage(int commandId, int payloadLength, MoskMsgReader* reader) override;

    void SetPluginDeviceMemory(GamePadDevice* devices, int length);
    // The device's index, or -1 when the device memory is full.
    int RegisterInputDevice(const GamePadDevice& device);
    void Update(int deviceIndex, void* base);
    GamePadDevice* GetDevice(int index) { return index >= 0 && index < mDeviceNum ? &mDeviceList[index] : nullptr; }

    unsigned char mDeviceNum = 0;
    int mDeviceListLength = 0;
    bool mRecordButtonPresses = false;
    GamePadDevice* mDeviceList = nullptr;

private:
    void SendDeviceDescription(int index);
    void ReceiveButtonPress(MoskMsgReader* reader);
    void SendReleases(int index, int released);
};

}  // namespace Mosk
