// Fuzz target: bytes received from the developer tool. The input arrives on
// the link's socket as the tool would send it (packet headers, messages,
// lists, strings, file data) and the link's updates read and dispatch it to
// the administrative, remote-procedure, remote-file and reboot plug-ins.
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "FuzzSupport.h"
#include "devlink/link/FileIOPlugin.h"
#include "devlink/link/MoskCore.h"
#include "devlink/link/RPCPlugin.h"
#include "host/os/OSReport.h"
#include "host/so/SO.h"

namespace {

void NoExit(OSHostExit, u32) {}  // a restart the tool asks for does not end the run

void Echo(Mosk::MoskListReader* args, Mosk::MoskListWriter* results)
{
    const char* text = nullptr;
    int number = 0;
    bool flag = false;
    args->GetString(text);
    args->GetInt32(number);
    args->GetBool(flag);
    results->PutString(text);
    results->PutInt32(number);
}

void Later(Mosk::MoskListReader* args, unsigned int, unsigned int)
{
    float value = 0.0f;
    args->GetFloat(value);
}

void WriteNothing(Mosk::MoskListWriter*, void*) {}

}  // namespace

static void Run(const uint8_t* data, size_t size)
{
    using namespace Mosk;
    if (size > 60000) return;  // what one socket buffer holds
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
    const OSHostExitHook previous = OSHostSetExitHook(NoExit);
    {
        MoskWiiNet net;
        net.Initialize();
        std::vector<char> read(4096), send(4096), cache(16384);
        MoskCore core(&net, read.data(), 4096, send.data(), 4096, 2048, cache.data(), 16384, 4096, BuildInfo{});
        char writer[1024], reader[2048], stream[256];
        RPCPlugin rpc(writer, sizeof(writer), reader, sizeof(reader));
        FileIOPlugin files(stream, sizeof(stream));
        RebootPlugin reboot;
        for (Plugin* p : {static_cast<Plugin*>(&rpc), static_cast<Plugin*>(&files), static_cast<Plugin*>(&reboot)})
            core.RegisterPlugin(p);
        // Connected, with a session (so that no reconnection is tried) and every plug-in enabled.
        net.mSocket = ends[0];
        net.mConnected = true;
        core.mAdminPlugin.mSessionID = 1;
        core.mMoskCom.mComConnected = true;
        for (Plugin* p : core.mPlugins)
            if (p != nullptr) p->mServerEnabled = p->mHasRequestedServerEnable = true;
        rpc.RegisterSyncRPC("Fuzz", "Echo", "String Int32 Bool", "String Int32", "", Echo);
        rpc.RegisterASyncRPC("Fuzz", "Later", "Float", "", "", Later, WriteNothing);
        rpc.FinishRPCRegistration();
        if (size > 0 && ::write(ends[1], data, size) != static_cast<ssize_t>(size)) size = 0;
        ::shutdown(ends[1], SHUT_WR);  // a stalled packet fails at once instead of after the read limit
        for (int i = 0; i < 64 && core.IsConnected(); ++i) core.NotifyUpdate();
        const bool closedByLink = net.mSocket < 0;  // a dropped link closed its socket
        net.mSocket = -8;
        net.mConnected = false;
        Network::mInstance = nullptr;
        if (!closedByLink) ::close(ends[0]);
    }
    OSHostSetExitHook(previous);
    ::close(ends[1]);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
