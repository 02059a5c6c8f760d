// Fuzz target: packaged-screen images read by the package reader; a library
// the image names is answered with the same bytes, so library loading,
// reference objects and libraries that name themselves are reached too. A
// package that reads is drawn once and deleted.
#include "FuzzSupport.h"
#include "frontend/feng/FEngine.h"
#include "tools/lib/FngWriter.h"

namespace {

// Answers every library request with the input itself.
class FuzzGame : public fng::SilentGame {
public:
    FuzzGame(const unsigned char* data, unsigned long size) : mData(data), mSize(size) {}
    bool GetPackageData(const char*, unsigned char** buffer, bool& owns, unsigned long& size) override
    {
        *buffer = const_cast<unsigned char*>(mData);
        owns = false;
        size = mSize;
        return true;
    }

private:
    const unsigned char* mData;
    unsigned long mSize;
};

}  // namespace

static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 4);
    FuzzGame game(block.Data(), static_cast<unsigned long>(size));
    try {
        FEngine engine;
        engine.pInterface = &game;
        if (FEPackage* pkg = engine.LoadPackage(block.Data(), static_cast<unsigned long>(size), false)) {
            engine.PackList.AddPackage(pkg);
            pkg->Update(&engine, 20);
            engine.Render();
            engine.ProcessMessageQueue();
        }
        engine.pInterface = nullptr;
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
