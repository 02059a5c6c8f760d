// Cost of one developer-link screenshot: the 640 x 448 frame buffer turned
// line by line into a 24-bit bitmap, alone and streamed to a tool on this
// machine (the fake tool of the link tests records what it receives). The
// time per iteration is the time per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/devlink/FakeLinkServer.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLWiiScreenshot.h"
#include "host/so/SO.h"

namespace {

std::vector<unsigned char> Frame()
{
    std::vector<unsigned char> frame(Mosk::kScreenshotWidth * Mosk::kScreenshotHeight * 2);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<unsigned char>((i * 37) >> 3);
    return frame;
}

void BM_ScreenshotConvert(benchmark::State& state)
{
    const std::vector<unsigned char> frame = Frame();
    std::vector<unsigned char> line(Mosk::kScreenshotLineBytes + 1);
    for (auto _ : state) {
        for (int y = Mosk::kScreenshotHeight - 1; y >= 0; --y) {
            Mosk::YUV422To444Line(frame.data() + y * Mosk::kScreenshotWidth * 2, line.data(), Mosk::kScreenshotWidth);
            Mosk::YUV444ToRGBLine(line.data(), line.data(), Mosk::kScreenshotWidth);
        }
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_ScreenshotConvert)->Unit(benchmark::kMillisecond);

void BM_ScreenshotConvertAndStream(benchmark::State& state)
{
    SOHostReset();
    Mosk::MoskMutex::Enable();
    FakeLinkServer server;
    ForceMoskConnect = 1;
    ForceMoskConnectIP = "127.0.0.1";
    ForceMoskConnectPort = server.Port();
    Mosk::MoskInterface::CreateInstance();
    std::unique_ptr<Mosk::MoskInterface> link(Mosk::MoskInterface::mInstance);
    if (!Mosk::MoskInterface::StartMosk() || !Mosk::MoskInterface::IsConnected()) {
        state.SkipWithError("the link did not connect");
        return;
    }
    const std::vector<unsigned char> frame = Frame();
    for (auto _ : state) {
        link->mScreenshotPlugin.TakeScreenshot("bench");
        Mosk::MoskScreenShotService(frame.data());
    }
    link->mCore.Disconnect();
    link.reset();
    Mosk::MoskInterface::mInstance = nullptr;
    Mosk::Network::mInstance = nullptr;
    ForceMoskConnect = 0;
    SOHostReset();
}
BENCHMARK(BM_ScreenshotConvertAndStream)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
