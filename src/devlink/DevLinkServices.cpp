// The developer tools link's game side: creation, the server's address,
// connecting at start-up and the session line on screen.
#include "devlink/DevLinkServices.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/memory/MemoryOperators.h"
#include "core/script/VeldScript.h"
#include "core/Korb.hpp"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "host/os/OSReport.h"
#include "platform/gamefile/bFile.h"

// One object holds the network, the protocol core, its buffers and the plugins, and is linked to a
// server whose address comes from the first source that applies. CreateInstance has to run before
// StartMosk, which otherwise returns false. StartMoskInternal picks port and address and tries to
// connect; only after success does it record the session and set up telemetry, the game pad and
// remote procedures. The on-screen texts are drawn by DisplayMoskSessionId, whose countdowns count
// its own calls rather than time.
int ForceMoskConnect = 0;
const char* ForceMoskConnectIP = nullptr;
int ForceMoskConnectPort = 0;

int Mosk::HostInstanceCount = 0;

namespace Mosk {

namespace {
// The developer network's site addresses. This game only ever talks to a tool
// on the same machine, so every entry is this machine.
const char* const kSiteAddresses[8] = {"127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1",
                                       "127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1"};
constexpr const char* kVMCAddress = "127.0.0.1";
constexpr int kConnectAttempts = 10;

// Build-information texts read from the marker file live for the run.
char sCompiledTime[16];
char sBuiltBy[32];
char sCompiledDate[64];
}  // namespace

Integration::ZylIntegrationPackage::ZylIntegrationPackage(RPCPlugin* rpc, TelemetryPlugin* telemetry,
                                                          ZylGameImplementation* game, ZylConfig config)
{
    mRpcPlugin = rpc;
    mTelemetryPlugin = telemetry;
    mGameCommand = game;
    mConfig = config;
}

// The core and the plugins are given pointers to this object's own buffers and members, so the
// object must stay in place for as long as they are used.
MoskInterface::MoskInterface()
    : mCore(&mNet, mReadBuffer, sizeof(mReadBuffer), mSendBuffer, sizeof(mSendBuffer), 2048, mDisconnectedBuffer,
            sizeof(mDisconnectedBuffer), 4096, GetBuildInfo()),
      mRpcPlugin(mRpcWriterBuffer, sizeof(mRpcWriterBuffer), mRpcReaderBuffer, sizeof(mRpcReaderBuffer)),
      mScreenshotPlugin(SCREENSHOTFORMAT_BMP, true)
{
    mCore.RegisterPlugin(&mErrorPlugin);
    mErrorPlugin.InitTrapHandler();
    mCore.RegisterPlugin(&mFileIoPlugin);
    mCore.RegisterPlugin(&mGamePadPlugin);
    mCore.RegisterPlugin(&mRpcPlugin);
    mCore.RegisterPlugin(&mScreenshotPlugin);
    mCore.RegisterPlugin(&mTelemetryPlugin);
    mCore.RegisterPlugin(&mRebootPlugin);
    mRebootPlugin.mRebootFunc = ZYLExtension::GetReadyToReboot;
    mRebootPlugin.mRebootOnCrash = false;
    mRebootPlugin.mRebootOnDisconnect = false;
    mLoadingScreenID = -1;
    mShowMoskText = true;
    mNumRaces = 0;
    // The package gets the game object through a static pointer, which CreateInstance fills in
    // before it constructs this object.
    mZylIntegrationPackage = new (kMemCategory_Mosk, "MoskInterface", 0) Integration::ZylIntegrationPackage(
        &mRpcPlugin, &mTelemetryPlugin, mZylGameImplementation, Integration::ZylConfig(true, false));
    mCore.RegisterPlugin(mZylIntegrationPackage);
}

MoskInterface::~MoskInterface()
{
    delete mZylIntegrationPackage;
    ExceptionHandler& crashes = ExceptionHandler::Instance();
    // Pointers kept elsewhere are cleared only while they still refer to this object's members, so
    // one that has since been set to another object is left alone.
    if (crashes.mCore == &mCore) crashes.mCore = nullptr, crashes.mWriter = nullptr;
    if (ZYLWiiTelemetry::mPlugin == &mTelemetryPlugin) ZYLWiiTelemetry::mPlugin = nullptr;
    if (Network::mInstance == &mNet) Network::mInstance = nullptr;
}

void MoskInterface::CreateInstance()
{
    if (mInstance != nullptr) return;
    // The object the game's procedures run on lives for the run.
    static Integration::ZylGameImplementation sGame;
    // An implementation that is already set is kept; the static one is just the default.
    if (mZylGameImplementation == nullptr) mZylGameImplementation = &sGame;
    mInstance = new (kMemCategory_Mosk, "MoskInterface", 0) MoskInterface;
    ++HostInstanceCount;
}

bool MoskInterface::StartMosk() { return mInstance != nullptr && mInstance->StartMoskInternal(); }

// Commands may come in any order, unknown ones are skipped, and a repeated one overwrites the
// earlier value. Without the marker file the build information is returned as it stands.
BuildInfo MoskInterface::GetBuildInfo()
{
    if (bFileExists("Bqlr.txt")) {
        VeldScript script("Bqlr.txt", 0);
        while (const char* command = script.GetNextCommand()) {
            if (bStrICmp(command, "ChangeList:") == 0) {
                mBuildInfo.changeList = script.GetNextArgumentInt();
            } else if (bStrICmp(command, "CompiledDate:") == 0) {
                // The script object is local, while the build information keeps only a pointer, so
                // the text is copied into static storage first.
                std::snprintf(sCompiledDate, sizeof(sCompiledDate), "%s", script.GetNextArgumentString());
                mBuildInfo.date = sCompiledDate;
            } else if (bStrICmp(command, "CompiledTime:") == 0) {
                char both[130];
                const char* first = script.GetNextArgumentString();
                char day[64];
                // The first word is copied before the second is fetched, so the result does not
                // depend on how long the script keeps a returned text.
                std::snprintf(day, sizeof(day), "%s", first);
                std::snprintf(both, sizeof(both), "%s %s", day, script.GetNextArgumentString());
                bSafeStrCpy(sCompiledTime, both, sizeof(sCompiledTime));  // cut to its 16-byte field
                mBuildInfo.time = sCompiledTime;
            } else if (bStrICmp(command, "User:") == 0) {
                std::snprintf(sBuiltBy, sizeof(sBuiltBy), "%s", script.GetNextArgumentString());
                mBuildInfo.builtBy = sBuiltBy;
            } else if (bStrICmp(command, "BuildType:") == 0) {
                mBuildInfo.buildType = static_cast<BuildType>(script.GetNextArgumentInt());
            } else if (bStrICmp(command, "Region:") == 0) {
                mBuildInfo.region = static_cast<Region>(script.GetNextArgumentInt());
            }
        }
    }
    return mBuildInfo;
}

int MoskInterface::GetMoskServerPort()
{
    // The switch alone changes nothing here: a non-zero port has to be set too, otherwise the
    // default port is used.
    if (ForceMoskConnect != 0 && ForceMoskConnectPort != 0) return ForceMoskConnectPort;
    return kDefaultPort;
}

// Sources are tried in a fixed order: the forced address, the build system's file, the VMC flag,
// then a site chosen from the local address. The result points to a member, a constant or the
// forced text, so the caller does not free it.
const char* MoskInterface::GetMoskServerIp()
{
    if (ForceMoskConnect != 0 && ForceMoskConnectIP != nullptr) return ForceMoskConnectIP;
    if (bFileExists("@__buildsystem.smoke")) {
        // One byte more than the most that is read, all zero, so the text is terminated even when
        // 16 bytes arrive. If the file does not open, the text stays empty and fails the length
        // check below.
        char text[17] = {};
        if (bFile* file = bOpen("@__buildsystem.smoke", 1)) {
            const int size = bFileSize(file);
            bRead(file, text, size < 16 ? size : 16);
            bClose(file);
        }
        // Once the file exists it decides: unusable text gives null instead of moving on to the
        // next source. Seven characters is the shortest dotted address, four digits and three
        // dots.
        if (std::strlen(text) < 7 || !std::isdigit(static_cast<unsigned char>(text[0]))) return nullptr;
        // The address is the text before the last ';' (the whole text without one).
        if (char* semicolon = std::strrchr(text, ';')) *semicolon = 0;
        std::snprintf(mServerIp, sizeof(mServerIp), "%s", text);
        return mServerIp;
    }
    if (mIsVMC) return kVMCAddress;
    // Copied into a member because the lookup below may be given only text that stays valid during
    // the call.
    std::snprintf(mConsoleIp, sizeof(mConsoleIp), "%s", mNet.GetLocalIpAddress());
    return GetDefaultMoskServerIP(mConsoleIp);
}

// Reads `count` decimal numbers parted by single dots. On false, `values` may be partly filled and
// should not be used. Text after the last number is not examined.
bool MoskInterface::ConvertIpStringToIntArray(const char* text, int* values, int count)
{
    if (text == nullptr || std::strlen(text) <= 6 || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    const char* p = text;
    for (int i = 0; i < count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        // Digits build the number from the left: "172" goes 1, 17, 172.
        values[i] = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) values[i] = values[i] * 10 + (*p++ - '0');
        // A dot is required, and stepped over, only when another number has to follow; with a
        // count of 4 that makes three dots.
        if (i + 1 < count && *p++ != '.') return false;
    }
    return true;
}

const char* MoskInterface::GetDefaultMoskServerIP(const char* consoleIp)
{
    int a[4] = {};
    // An unreadable address takes the last entry, the same one as an unknown subnet.
    if (!ConvertIpStringToIntArray(consoleIp, a, 4)) return kSiteAddresses[7];
    // The subnet picks a site: two subnets are told apart by their third number.
    if (a[0] == 10 && a[1] == 20) return kSiteAddresses[a[2] < 128 ? 0 : 1];
    if (a[0] == 10 && a[1] == 30) return kSiteAddresses[2];
    if (a[0] == 10 && a[1] == 40) return kSiteAddresses[3];
    if (a[0] == 172 && a[1] == 16) return kSiteAddresses[a[2] < 128 ? 4 : 5];
    if (a[0] == 192 && a[1] == 168) return kSiteAddresses[6];
    return kSiteAddresses[7];
}

bool MoskInterface::ConnectToMoskServer(const char* address, int port)
{
    // Room for the longest dotted address, 15 characters, and its terminator. A null address
    // becomes an empty text and is still tried.
    char text[16];
    std::snprintf(text, sizeof(text), "%s", address != nullptr ? address : "");
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        OSReport("Attempting to connect to Mosk server\n");
        // The first success ends the loop; otherwise ten attempts follow one another before false
        // is returned.
        if (mCore.Connect(text, port)) return true;
    }
    return false;
}

// False means that the link is disabled. True means that a connection was tried, not that it was
// made.
bool MoskInterface::StartMoskInternal()
{
    if (!mIsMoskEnabled) return false;
    const int port = GetMoskServerPort();
    const char* address = GetMoskServerIp();
    if (ConnectToMoskServer(address, port)) {
        mMoskSessionId = mCore.GetSessionID();
        ZYLWiiTelemetry::Init();
        SetupGamePad();
        ZylRegistration::RegisterRpc(&mRpcPlugin);
    }
    return true;
}

// With the text switched off the countdowns stand still, because they drop only when their line is
// drawn. The failure line also waits while the core is connected.
void MoskInterface::DisplayMoskSessionId()
{
    if (!mShowMoskText) return;
    if (mCore.IsConnected()) {
        ScreenPrintf(-310, -85, 0xff008800u, "MOSK SESSION: %d", mMoskSessionId);
    } else if (mFailedCountdown >= 1) {
        ScreenPrintf(-310, -85, 0xffc0c0c0u, "Connection Failed MOSK SESSION: %d", mMoskSessionId);
        --mFailedCountdown;
    }
    if (mFormationCountdown >= 1) {
        ScreenPrintf(-310, -70, 0xff888800u, "Police Formation: %s", mCurrentFormation);
        --mFormationCountdown;
    }
}

// Stores one text for the screen and returns another: the block formations are shown as BLOCK but
// returned as ROLLING_BLOCK, with their suffix if any. An unlisted type gives NONE in both.
const char* MoskInterface::GetFormationStrInternal(FormationType type)
{
    struct Label {
        FormationType type;
        const char* stored;
        const char* returned;
    };
    static const Label kLabels[] = {
        {FORMATION_RAMPIT, "PIT\n", "PIT"},
        {FORMATION_BLOCK, "BLOCK\n", "ROLLING_BLOCK"},
        {FORMATION_FOLLOWFAR, "FOLLOWFAR\n", "FOLLOWFAR"},
        {FORMATION_FOLLOWNEAR, "FOLLOWNEAR\n", "FOLLOWNEAR"},
        {FORMATION_FOLLOWCLOSE, "FOLLOWCLOSE\n", "FOLLOWCLOSE"},
        {FORMATION_FOLLOWHEAT, "FOLLOWHEAT\n", "FOLLOWHEAT"},
        {FORMATION_SIDERAM, "SIDERAM\n", "SIDERAM"},
        {FORMATION_NOSRAM, "NOSRAM\n", "NOSRAM"},
        {FORMATION_BLOCK_NOFOLLOW, "BLOCK_NOFOLLOW\n", "ROLLING_BLOCK_NOFOLLOW"},
        {FORMATION_BLOCK_HANDBRAKE, "BLOCK_HANDBRAKE\n", "ROLLING_BLOCK_HANDBRAKE"},
    };
    const Label* found = nullptr;
    for (const Label& label : kLabels)
        if (label.type == type) found = &label;
    std::snprintf(mCurrentFormation, sizeof(mCurrentFormation), "%s", found != nullptr ? found->stored : "NONE\n");
    // The label stays up for the next 1000 drawing calls; a new formation starts the count again.
    mFormationCountdown = 1000;
    return found != nullptr ? found->returned : "NONE";
}

}  // namespace Mosk
