// The developer tools link's game side: the link exists only in a developer
// set-up (the marker file, and `zyl --devlink PORT`), connects to the PC tool
// on this machine at start-up and is updated every frame; without it every
// entry point does nothing and every query answers false or null.
// Interim: the telemetry plug-in keeps the last state and event it was given
// while enabled; a host test can stand in for a connected link with it.
#pragma once

#include "ai/AIFormationType.h"
#include "devlink/link/FileIOPlugin.h"
#include "devlink/link/LinkPluginsInterim.h"
#include "devlink/link/MoskCore.h"
#include "devlink/link/RPCPlugin.h"

// Development switches: connect to this address and port (set by `zyl --devlink PORT`).
extern int ForceMoskConnect;
extern const char* ForceMoskConnectIP;
extern int ForceMoskConnectPort;

class ISimable;
namespace Sim { namespace Collision { struct Info; } }

namespace Mosk {

// A position sent with a telemetry event.
struct Coordinate3d {
    Coordinate3d(float x, float y, float z) : x(x), y(y), z(z) {}
    float x, y, z;
};

// Sends named telemetry states to the link.
class TelemetryPlugin : public Plugin {
public:
    const char* GetVersion() override { return "2.0.0"; }
    const char* GetName() override { return "Telemetry"; }
    // Sends a state name and its value while the plug-in is enabled.
    // Interim: keeps the last one sent, and a copy of the latest value of
    // each name (the first kMaxStates names; names and values cut to kValueSize - 1).
    void SetState(const char* name, const char* value);
    // The latest value sent under the name; null when none was.
    const char* GetState(const char* name) const;
    static constexpr int kMaxStates = 16;
    static constexpr int kValueSize = 32;

    // Sends one event: category, name, time, two numbers, four texts and two
    // positions. Interim: keeps the category, name and first two texts of the
    // last one and counts them.
    void LogEvent(const char* category, const char* name, float time, int intResult, float floatResult,
                  const char* text1, const char* text2, const char* text3, const char* text4, Coordinate3d coord1,
                  Coordinate3d coord2);
    // Sends one event with a single text and position.
    void LogEvent(const char* category, const char* name, const char* text, Coordinate3d position)
    {
        LogEvent(category, name, 0.0f, 0, 0.0f, text, nullptr, nullptr, nullptr, position, position);
    }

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
};

// The game's own telemetry states.
class ZYLExtension {
public:
    // Resets the game's telemetry states to idle.
    // Interim: nothing is sent while the link does not exist.
    static void ResetBEStates();
    // The car name and position of a human racer, as the race-start event reports them.
    // Interim: the car's name is not known until car models are built, so it reads "".
    static const char* GetPlayerCar(ISimable* racer);
    static Coordinate3d GetPlayerPosition(ISimable* racer);
    // An AI car's hit against the world. Interim: counts the reports until
    // the collision telemetry is built.
    static void OnAIWorldCollision(const Sim::Collision::Info&) { ++mAIWorldCollisions; }
    static inline int mAIWorldCollisions = 0;
    // The race-flow state the race hooks set (1 racing, 2 post race); the
    // link itself does not read it.
    static inline int mRecordState = 0;
    // Readies the console for a restart. Interim: nothing to restore yet.
    static void GetReadyToReboot() {}
};

namespace Integration {

class ZylConfig {
public:
    ZylConfig(bool trackNIS, bool loadClientPlugin) : mTrackNIS(trackNIS), mLoadClientPlugin(loadClientPlugin) {}
    virtual ~ZylConfig() = default;
    virtual bool TrackNIS() { return mTrackNIS; }
    virtual void TrackNIS(bool on) { mTrackNIS = on; }
    virtual bool LoadClientPlugin() { return mLoadClientPlugin; }
    bool mTrackNIS;
    bool mLoadClientPlugin;
};

// The game's own plug-in: it makes the link objects reachable from the game's procedures.
class ZylIntegrationPackage : public Plugin {
public:
    ZylIntegrationPackage(RPCPlugin* rpc, TelemetryPlugin* telemetry, ZylGameImplementation* game, ZylConfig config);
    const char* GetName() override { return "Integration_Zyl"; }
    const char* GetVersion() override { return "1.0.0"; }
    ConsolePluginRequirement GetPluginRequirement() override
    {
        return mConfig.LoadClientPlugin() ? CONSOLEPLUGINREQUIREMENT_CLIENT_ONLY : CONSOLEPLUGINREQUIREMENT_NONE;
    }
    static inline RPCPlugin* mRpcPlugin = nullptr;
    static inline TelemetryPlugin* mTelemetryPlugin = nullptr;
    static inline ZylGameImplementation* mGameCommand = nullptr;
    static inline ZylConfig mConfig{true, false};
};

}  // namespace Integration

class MoskInterface {
public:
    static constexpr int kDefaultPort = 31001;

    MoskInterface();
    virtual ~MoskInterface();
    MoskInterface(const MoskInterface&) = delete;
    MoskInterface& operator=(const MoskInterface&) = delete;

    static inline MoskInterface* mInstance = nullptr;  // null: the link does not exist
    static inline Integration::ZylGameImplementation* mZylGameImplementation = nullptr;
    static inline int mLoadingScreenID = -1;
    static inline int mFEOption = 0;
    static inline bool mShowMoskText = true;
    // Races and free-roam sessions started while the link was connected.
    static inline int mNumRaces = 0;
    static inline BuildInfo mBuildInfo = {"ZYL", "Street racing", __DATE__, __TIME__, "zyl", -1, 0,
                                          MEDIATYPE_UNKNOWN, USERTYPE_DEV, BUILDTYPE_RELEASE, REGION_NTSC};

    // Creates the link (start-up calls it only in a developer set-up).
    static void CreateInstance();
    // Connects to the tool; true also when every attempt failed.
    static bool StartMosk();
    static bool IsConnected()
    {
        return mHostTelemetry != nullptr || (mInstance != nullptr && mInstance->mCore.IsConnected());
    }
    static TelemetryPlugin* GetTelemetryPlugin()
    {
        if (mHostTelemetry != nullptr) return mHostTelemetry;
        return mInstance != nullptr ? &mInstance->mTelemetryPlugin : nullptr;
    }
    static MoskScreenshot* GetScreenshotPlugin() { return mInstance != nullptr ? &mInstance->mScreenshotPlugin : nullptr; }
    static RPCPlugin* GetRpcPlugin() { return mInstance != nullptr ? &mInstance->mRpcPlugin : nullptr; }
    static bool IsMoskControllerUnplugStateDisabled()
    {
        return mInstance != nullptr && mInstance->mMoskDisableControllerUnplug;
    }
    static const char* GetFormationStr(FormationType type)
    {
        return mInstance != nullptr ? mInstance->GetFormationStrInternal(type) : nullptr;
    }
    // The frame's link work: the core's update, then the session line.
    static void NotifyUpdate()
    {
        if (mInstance != nullptr) mInstance->mCore.NotifyUpdate();
    }
    static void DisplayMoskSessionIdInternal()
    {
        if (mInstance != nullptr) mInstance->DisplayMoskSessionId();
    }
    // Applies the console's remote gamepad input to the action queues.
    // Interim: the gamepad plug-in injects nothing yet.
    static void UpdateGamePadInternal() {}

    // Host (tests): a telemetry plug-in that stands in for a connected link.
    static inline TelemetryPlugin* mHostTelemetry = nullptr;
    // Set by the link while communication with the tools is switched off.
    static inline bool DisableCommunication = false;
    // Whether the connected tool is on this machine; the link only ever
    // connects to this machine, so a connected link is a loopback one.
    static inline bool mLoopbackPeerConnected = false;
    static bool IsLoopbackPeerConnected() { return mLoopbackPeerConnected || (mInstance && IsConnected()); }

    bool StartMoskInternal();
    bool ConnectToMoskServer(const char* address, int port);
    const char* GetMoskServerIp();
    int GetMoskServerPort();
    const char* GetDefaultMoskServerIP(const char* consoleIp);
    static bool ConvertIpStringToIntArray(const char* text, int* values, int count);
    BuildInfo GetBuildInfo();
    void DisplayMoskSessionId();
    // Interim: no gamepad devices until the gamepad plug-in is built.
    void SetupGamePad() {}
    const char* GetFormationStrInternal(FormationType type);

    Integration::ZylIntegrationPackage* mZylIntegrationPackage = nullptr;
    bool mIsMoskEnabled = true;
    int mMoskSessionId = -1;
    bool mMoskDisableControllerUnplug = false;
    char mReadBuffer[4096];
    char mSendBuffer[4096];
    char mDisconnectedBuffer[16384];
    char mRpcWriterBuffer[1024];
    char mRpcReaderBuffer[2048];
    MoskWiiNet mNet;
    MoskCore mCore;
    ErrorPlugin mErrorPlugin;
    FileIOPlugin mFileIoPlugin;
    GamePadPlugin mGamePadPlugin;
    RPCPlugin mRpcPlugin;
    MoskScreenshot mScreenshotPlugin;
    TelemetryPlugin mTelemetryPlugin;
    RebootPlugin mRebootPlugin;
    char mCurrentFormation[256] = {};
    int mFormationCountdown = 0;
    int mHasExecutedRPC = 0;
    char mConsoleIp[16] = {};
    bool mIsVMC = false;
    char mServerIp[17] = {};  // the host file's first 16 bytes
    int mFailedCountdown = 1000;
};

}  // namespace Mosk
