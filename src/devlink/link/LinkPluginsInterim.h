// Interim: the error, gamepad and screenshot plug-ins announce themselves to
// the tool under their names and versions and do nothing more until they are
// built; the game's procedures register none yet.
#pragma once

#include "devlink/link/MoskCore.h"
#include "devlink/link/RPCPlugin.h"

namespace Mosk {

class ErrorPlugin : public Plugin {
public:
    const char* GetVersion() override { return "2.0.1"; }
    const char* GetName() override { return "Error"; }
    // Interim: no trap handler is installed until crash reports are built.
    void InstallTrapHandler() {}
};

class GamePadPlugin : public Plugin {
public:
    const char* GetVersion() override { return "2.0.0"; }
    const char* GetName() override { return "GamePad"; }
};

enum ScreenshotFormat { SCREENSHOTFORMAT_BMP = 1 };

class MoskScreenshot : public Plugin {
public:
    MoskScreenshot(ScreenshotFormat format, bool async) : mFormat(format), mAsync(async) {}
    const char* GetVersion() override { return "2.0.0"; }
    const char* GetName() override { return "Screenshot"; }
    ScreenshotFormat mFormat;
    bool mAsync;
};

namespace Integration {
// The game's procedures. Interim: none is registered yet; the registration
// is finished so that the tool knows the list is complete.
struct ZylRegistration {
    static void RegisterRpc(RPCPlugin* rpc) { rpc->FinishRPCRegistration(); }
};
// The object the game's procedures run on. Interim: it has no procedures yet.
class ZylGameImplementation {};
}  // namespace Integration

}  // namespace Mosk
