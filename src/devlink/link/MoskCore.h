// The link core: named, versioned plug-ins with identifiers hashed from name
// and version, the communication layer that builds, caches, sends and
// receives messages, and the administrative plug-in that does the handshake
// and the heartbeat.
#pragma once

#include "devlink/link/MoskMsg.h"
#include "devlink/link/MoskNet.h"

namespace Mosk {

class MoskCore;
class MoskPluginCom;

enum ConsolePluginRequirement {
    CONSOLEPLUGINREQUIREMENT_NONE = 0,
    CONSOLEPLUGINREQUIREMENT_CLIENT_ONLY = 1,
    CONSOLEPLUGINREQUIREMENT_SERVER_ONLY = 2,
    CONSOLEPLUGINREQUIREMENT_CLIENT_AND_SERVER = 3,
};

// A subclass must supply GetName and GetVersion, since both identifiers are computed from them.
// The event hooks do nothing by default, so a plug-in overrides just the ones it needs.
class Plugin {
public:
    virtual ~Plugin() = default;
    virtual ConsolePluginRequirement GetPluginRequirement() { return CONSOLEPLUGINREQUIREMENT_CLIENT_AND_SERVER; }
    virtual const char* GetVersion() = 0;
    virtual const char* GetName() = 0;
    // The admin plug-in's override names the arguments: command id, payload length, then the
    // reader. Strings and bytes taken from the reader point into its receive buffer, so a handler
    // that keeps them past the next load must copy them.
    virtual void OnMessage(int, int, MoskMsgReader*) {}
    virtual void OnFlush() {}
    virtual void OnUpdate() {}
    virtual void OnServerEnable() {}
    virtual void OnServerDisable() {}
    virtual void OnCrash() {}
    virtual void OnPostCrash() {}
    virtual void OnHang() {}
    virtual void OnHangResume() {}
    virtual void OnConnect() {}
    virtual void OnDisconnect() {}
    virtual void OnReboot() {}

    // Binds the plug-in to its core and computes both identifiers.
    void SetupPlugin(MoskCore* core, MoskPluginCom* com);
    // Splits "major.minor.patch" at the dots (each part cut to 31 characters).
    static void ParseVersion(const char* version, char (&major)[32], char (&minor)[32], char (&patch)[32]);

    // This pointer and mCom are null until SetupPlugin has run, so a plug-in must not reach for
    // the core or send before that.
    MoskCore* mCore = nullptr;
    MoskPluginCom* mCom = nullptr;
    unsigned int mConsolePluginId = 0;
    unsigned int mServerPluginId = 0;
    bool mServerEnabled = false;
    bool mHasRequestedServerEnable = false;
};

// Lets the communication layer report to its owner without depending on it: MoskCom keeps a
// pointer of this type and MoskCore implements it.
class INetworkEvents {
public:
    virtual void NotifyConnect() = 0;
    virtual void NotifyDisconnect() = 0;
    virtual void NotifyNetworkError(int error) = 0;
    virtual void NotifyReceiveMsg(MoskMsgReader* reader) = 0;
    virtual ~INetworkEvents() = default;
};

// In this enum and the three below, 0 is a real setting and the unknown value comes last. A zeroed
// field would therefore read as known, which is why BuildInfo's defaults have to name the unknown
// values.
enum MediaType { MEDIATYPE_ACCURATE_PERFORMANCE = 0, MEDIATYPE_UNKNOWN = 1 };
enum UserType { USERTYPE_DEV = 0, USERTYPE_QA = 1, USERTYPE_AUTOSMOKE = 2, USERTYPE_MARKETING = 3, USERTYPE_UNKNOWN = 4 };
enum BuildType { BUILDTYPE_FINAL = 0, BUILDTYPE_RELEASE = 1, BUILDTYPE_PROFILE = 2, BUILDTYPE_DEBUG = 3, BUILDTYPE_UNKNOWN = 4 };
enum Region { REGION_NTSC = 0, REGION_PAL = 1, REGION_UNKNOWN = 2 };

// The text fields are bare pointers, and copying the struct copies only those, as
// MoskCoreAdminPlugin::Initialize does. The strings must outlive the copy; literals do.
struct BuildInfo {
    const char* titleName = "Unknown";
    const char* note = "";
    const char* date = "May 26 2009";
    const char* time = "15:17:01";
    const char* builtBy = "Unknown";
    int changeList = 0;
    int releaseIteration = 0;
    MediaType meidaType = MEDIATYPE_UNKNOWN;
    UserType userType = USERTYPE_UNKNOWN;
    BuildType buildType = BUILDTYPE_UNKNOWN;
    Region region = REGION_UNKNOWN;
};

// The link's clock and hash helpers.
struct Util {
    static unsigned int GetCurrentSystemTime();
    static unsigned int GetTimeElapsed(unsigned int& mark);
    static unsigned int GetSessionTime();
    static unsigned int GetMsPerTick();
    static unsigned int GetClockFrequency();
    static int GetPlatformID() { return 7; }
    static unsigned int CalculateHash(const char* text, unsigned int seed);
    static void EndianSwitch(void* bytes, unsigned int size);
    // Host (tests): a clock in milliseconds that replaces the console's; null restores it.
    static inline unsigned int (*sHostClock)() = nullptr;
};

class MoskCom;

class MoskMsgCache {
public:
    void Initialize(void* memory, int size, int segmentSize);
    bool Cache(MoskMsgWriter* writer);
    bool Send(MoskCom* com);
    bool HasLostData() const { return mLostData; }

    MoskMutex mWriterMutex;
    MoskMsgWriter mCacheWriter;
    bool mLostData = false;
    bool mInitialized = false;
    char* mCacheWriteBuff = nullptr;
    int mMaxSendSize = 0;
    int mCacheBuffSize = 0;
    int mUsedCacheSegment = 1;
    int mNumberCacheSegments = 0;
    int mNumBytesCached = 0;

private:
    // Segments lie end to end: with mMaxSendSize 1024, segment 3 begins at byte 3072. The index is
    // not checked here, so callers must keep it inside the memory.
    char* Segment(int i) const { return mCacheWriteBuff + i * mMaxSendSize; }
    int SegmentCount(int i) const;
    void SetSegmentCount(int i, int count);
};

// Being writer and reader at once, the object can pass itself as the data to send. Both bases have
// mpBuffer and mBufferFilledLength, so a bare use of either is ambiguous and must name the base; a
// bare mInitialized means the flag declared here and neither of theirs.
class MoskCom : public MoskMsgWriter, public MoskMsgReader {
public:
    enum SendMode { kDirect = 0, kCached = 1 };
    static constexpr unsigned int kMaxTimeWithNoReceiveMs = 20000;

    // EndMsg calls this when the free space is no more than mMaxSafeSizePerMsg, so that the buffer
    // is sent before the next message could overflow it. The call comes before EndMsg releases the
    // writer mutex, so Send runs with that mutex held.
    void WriteCapacityWarning() override { Send(); }
    // Reached only while mBufferWarningFlag is set, and it is off by default. The large message is
    // complete by then, with its length filled in.
    void WriteDangerousSize(HeaderInfo) override { Send(); }
    // The message that did not fit is already cut from the buffer, so Send gets the whole messages
    // before it. The reset must follow, whatever Send answers: it clears mBufferOverFilled, and
    // without that each later Put would be refused. It locks the writer mutex again inside EndMsg,
    // so that mutex must let its holder relock it.
    void WriteCapacityExceeded(HeaderInfo) override
    {
        Send();
        ResetWriteBuffer();
    }

    void Initialize(INetworkEvents* events, void* readBuffer, int readSize, void* sendBuffer, int sendSize,
                    int maxSafeMessage, void* cacheBuffer, int cacheSize, int cacheSegmentSize);
    bool Connect(const char* address, int port);
    bool Disconnect();
    bool IsConnected();
    bool Send() { return Send(this, kCached); }
    bool Send(MoskMsgWriter* writer, int mode);
    void Update();
    bool Read();
    const char* GetMacAddress();
    MoskMsgReader* Reader() { return this; }
    MoskMsgWriter* Writer() { return this; }

    MoskMutex mConnectionStatusMutex;
    MoskMutex mUpdateMutex;
    MoskMutex mSendMutex;
    INetworkEvents* mEventNotification = nullptr;
    unsigned int mTimeSinceLastDataReceived = 0;
    unsigned int mDataReceivedAtTime = 0;
    // Starts at 20 seconds, but as a plain member it can be changed for one object without
    // touching the constant.
    unsigned int mMaxTimeWithNoReceive = kMaxTimeWithNoReceiveMs;
    bool mDataReceiveTimerInitialized = false;
    bool mComConnected = false;
    bool mComLayerUp = false;
    bool mInitialized = false;
    MoskMsgCache mMsgCache;
    bool mOkToSendBufferedData = false;
    const char* mMacAddress = nullptr;

private:
    void SetConnectionStatus(bool connected);
    void CheckReceiveTimeOut();
};

// The using line is needed because the NewMsg declared here would hide the inherited form that
// takes two ids. The Plugin form can refuse, so its answer must be tested before EndMsg, which
// unlocks the writer mutex even when no message was started.
class MoskPluginCom : public MoskCom {
public:
    using MoskMsgWriter::NewMsg;
    // Starts a message of the plug-in only while the server has enabled it.
    bool NewMsg(Plugin* plugin, int commandId);
};

class MoskCoreAdminPlugin : public Plugin {
public:
    static constexpr unsigned int kDefaultHeartBeatMs = 1000;

    ConsolePluginRequirement GetPluginRequirement() override { return CONSOLEPLUGINREQUIREMENT_SERVER_ONLY; }
    // Hashed with the name into the plug-in's identifiers, so a new string here means new
    // identifiers. MoskCore::CORE_VERSION is a separate number and need not match.
    const char* GetVersion() override { return "2.0.0"; }
    const char* GetName() override { return "CoreAdmin"; }
    void OnMessage(int commandId, int payloadLength, MoskMsgReader* reader) override;
    void OnUpdate() override;
    void OnServerEnable() override;
    void OnConnect() override { SendConsoleInitInfo(); }
    void OnDisconnect() override;

    void Initialize(const BuildInfo& info) { mBuildInfo = info; }
    void EnableServerPluginAsync(Plugin* plugin);
    void EnableServerPluginSync(Plugin* plugin);
    void InitComplete();
    void SendConsoleInitInfo();
    int GetSessionID() const { return mSessionID; }

    unsigned int mHeartIntervalStart = 0;
    unsigned int mHeartIntervalDifference = 0;
    unsigned int mHeartBeatRate = kDefaultHeartBeatMs;
    BuildInfo mBuildInfo;
    // GetSessionID answers -1 until a session number is stored here, so callers must not take its
    // result as valid before then.
    int mSessionID = -1;
    int mConnectionID = 0;
    bool mServerReady = false;
    bool mInitComplete = false;
};

// The communication layer and the admin plug-in are members and live as long as the core.
// Registered plug-ins are held by pointer, and with no destructor declared here the core deletes
// none of them: each must stay alive while it is registered.
class MoskCore : public INetworkEvents {
public:
    // Size of the fixed table mPlugins, which does not grow.
    static constexpr int kMaxPlugins = 32;
    static constexpr const char* CORE_VERSION = "2.0.2";
    // A handshake that waits longer than this for the server gives up and
    // drops the link, so that a silent or chattering server cannot hold a frame.
    static constexpr unsigned int kHandshakeTimeLimitMs = 20000;

    MoskCore(INetwork* network, void* readBuffer, int readSize, void* sendBuffer, int sendSize, int maxSafeMessage,
             void* cacheBuffer, int cacheSize, int cacheSegmentSize, const BuildInfo& info);
    void Initialize(INetwork* network, void* readBuffer, int readSize, void* sendBuffer, int sendSize, int maxSafeMessage,
                    void* cacheBuffer, int cacheSize, int cacheSegmentSize, const BuildInfo& info);

    bool RegisterPlugin(Plugin* plugin);
    bool Connect(const char* address, int port);
    bool Disconnect() { return mMoskCom.Disconnect(); }
    bool IsConnected() { return mMoskCom.IsConnected(); }
    static bool IsCrashed() { return sIsCrashed; }
    int GetSessionID() const { return mAdminPlugin.GetSessionID(); }
    Plugin* GetPluginByConsolePluginId(unsigned int id);
    bool AllPluginsRequestedServerEnable();

    void NotifyConnect() override;
    void NotifyDisconnect() override;
    void NotifyReboot();
    void NotifyPostCrash();
    void NotifyUpdate();
    bool NotifyFlush();
    void NotifyDisable();
    // The error number is dropped: every network error is handled in the same way as a disable.
    void NotifyNetworkError(int) override { NotifyDisable(); }
    void NotifyReceiveMsg(MoskMsgReader* reader) override;
    void NotifyCrash();

    // Runs the com layer's update until `done` answers true, the link drops
    // or the handshake's time runs out (which drops the link).
    void UpdateUntil(bool (*done)(MoskCore& core, Plugin* plugin), Plugin* plugin);

    MoskPluginCom& Com() { return mMoskCom; }
    MoskCoreAdminPlugin& Admin() { return mAdminPlugin; }

    MoskMutex mMutex;
    Plugin* mPlugins[kMaxPlugins] = {};
    MoskPluginCom mMoskCom;
    MoskCoreAdminPlugin mAdminPlugin;
    // Room for 63 characters and the terminator.
    char mLastIp[64] = {};
    int mLastPort = 0;
    bool mInitialized = false;
    // Static, so code without a core at hand can ask: MoskWiiNet::Send reads it through IsCrashed
    // to pace its sending after a crash. One flag serves all cores in the process.
    static inline bool sIsCrashed = false;

private:
    template <typename Visit>
    void ForEachPlugin(Visit visit);
    void DisableAllPlugins();
};

}  // namespace Mosk
