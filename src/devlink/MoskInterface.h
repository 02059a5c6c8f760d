// The developer tools link's game side: the link exists only in a developer
// set-up (the marker file, and `zyl --devlink PORT`), connects to the PC tool
// on this machine at start-up and is updated every frame; without it every
// entry point does nothing and every query answers false or null.
#pragma once

#include "ai/AIFormationType.h"
#include "devlink/link/FileIOPlugin.h"
#include "devlink/link/GamePadPlugin.h"
#include "devlink/link/ErrorPlugin.h"
#include "devlink/link/MoskCore.h"
#include "devlink/link/RPCPlugin.h"
#include "devlink/link/TelemetryPlugin.h"
#include "devlink/ZYLExtension.h"
#include "devlink/ZYLWiiScreenshot.h"
#include "devlink/ZylRpc.h"

// Development switches: connect to this address and port (set by `zyl --devlink PORT`).
extern int ForceMoskConnect;
extern const char* ForceMoskConnectIP;
extern int ForceMoskConnectPort;

namespace Mosk {

namespace Integration {

class ZylGameImplementation;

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
    // Applies the tool's presses of the four injected controllers to the
    // action queues (every frame, after the input devices' update).
    static void UpdateGamePadInternal();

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
    // Describes the four injected controllers to the gamepad plug-in.
    void SetupGamePad();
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
    // Each injected controller reads its own block of button cells, so that a
    // press for one controller is not seen by the others.
    static constexpr int kNumPads = 4;
    static constexpr int kPadButtons = 26;
    float mInputStructure[kNumPads][kPadButtons] = {};
    GamePadButton mDeviceButtons[kNumPads][kPadButtons];
    GamePadDevice mGamePadDevices[kNumPads];
    // Whether presses go to the controllers' own ports (start-up option
    // SkipFE); -1 until the first update decides it for the run.
    static inline int sDirectPadMode = -1;
    char mConsoleIp[16] = {};
    bool mIsVMC = false;
    char mServerIp[17] = {};  // the host file's first 16 bytes
    int mFailedCountdown = 1000;
};

}  // namespace Mosk
