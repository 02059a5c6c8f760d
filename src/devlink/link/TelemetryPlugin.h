// The telemetry plug-in: named states with a current text, assets (a named
// thing of a kind was used) and events (something happened, with numbers,
// texts and two positions), each sent only while the tool has enabled the
// plug-in and, for assets and events, that kind.
#pragma once

#include "devlink/link/MoskCore.h"

namespace Mosk {

// A position sent with a telemetry event.
struct Coordinate3d {
    Coordinate3d(float x, float y, float z) : x(x), y(y), z(z) {}
    float x, y, z;
};

class TelemetryPlugin : public Plugin {
public:
    const char* GetVersion() override { return "2.0.0"; }
    const char* GetName() override { return "Telemetry"; }
    void OnMessage(int commandId, int payloadLength, MoskMsgReader* reader) override;

    void StartStateRegistration();
    void RegisterState(const char* name, const char* initialValue);
    void FinishStateRegistration();
    // Flushes what is pending first, so that the state lands after the events that led to it.
    void SetState(const char* name, const char* value);
    void LogAsset(const char* category, const char* name, const char* version, int count);
    void LogEvent(const char* category, const char* name, float time, int intResult, float floatResult,
                  const char* text1, const char* text2, const char* text3, const char* text4, Coordinate3d coord1,
                  Coordinate3d coord2);
    // One event with a single text and position.
    void LogEvent(const char* category, const char* name, const char* text, Coordinate3d position)
    {
        LogEvent(category, name, 0.0f, 0, 0.0f, text, nullptr, nullptr, nullptr, position, position);
    }
    void SendEvent(bool logged, const char* category, const char* name, float time, int intResult, float floatResult,
                   const char* text1, const char* text2, const char* text3, const char* text4, Coordinate3d coord1,
                   Coordinate3d coord2);

    bool mEventEnabled = true;
    bool mAssetEnabled = true;
    bool mTextEnabled = true;

    // Host (tests): a plug-in without a core stands in for a connected link
    // while `mEnabled` is set. Either way the plug-in keeps the latest value
    // of each state it sent (the first kMaxStates names, texts cut to
    // kValueSize - 1) and the category, name and first two texts of the last
    // event, so that a test can see what went out.
    const char* GetState(const char* name) const;
    static constexpr int kMaxStates = 24;
    static constexpr int kValueSize = 32;
    bool mEnabled = false;
    const char* mLastName = nullptr;
    const char* mLastValue = nullptr;
    int mSent = 0;
    char mStateNames[kMaxStates][kValueSize] = {};
    char mStateValues[kMaxStates][kValueSize] = {};
    int mNumStates = 0;
    const char* mLastEventCategory = nullptr;
    const char* mLastEventName = nullptr;
    const char* mLastEventText1 = nullptr;
    const char* mLastEventText2 = nullptr;
    int mEvents = 0;
    const char* mLastAssetCategory = nullptr;
    const char* mLastAssetName = nullptr;
    int mAssets = 0;

private:
    // Starts a message of the plug-in; false while it may not send.
    bool Start(int command);
    void Keep(const char* name, const char* value);
};

}  // namespace Mosk
