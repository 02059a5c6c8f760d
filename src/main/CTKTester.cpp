// The world-takeover tester: a race with a preset car, screenshots looking
// back and ahead, written as JPEG files to the host.
#include <cstdio>
#include <cstring>
#include <new>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "devlink/HIOStreamWriter.h"
#include "host/gx/GX.h"
#include "host/gx/GXEnum.h"
#include "host/hio/HostOutputFile.h"
#include "host/jpeg/JPEGEnc.h"
#include "host/os/OSReport.h"
#include "main/AutomatedTesters.h"
#include "main/AutomatedTestersCommon.h"
#include "main/Startup.h"
#include "render/RenderServices.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IPlayer.h"
#include "world/CustomWorld.h"

using namespace Testers;

// Stays null until the constructor has returned, although the constructor already installs the
// callbacks. The shared handlers therefore accept a null tester, and an error in that span shows
// the crash banner.
CTKTester* CTKTester::mInstance = nullptr;

namespace {

// The values follow CrashReport's field order: the file name, the out-of-memory rule and text,
// then the crash rule and text.
const CrashReport kCTKCrashReport = {
    "CTKTester",
    "========================\n", "CTK Tester:Out of Memory\n",
    "================\n", "CTK Tester:Crash\n",
};

// A shot every 100 racing frames: looking back on even hundreds, ahead on odd ones.
constexpr int kShotInterval = 100;

// The screenshot's PC name; false when it does not fit (the car's name comes from data).
bool ShotName(char (&pcName)[128], const char* carName, int index, const char* view)
{
    // snprintf returns the length the full name needs, so 127 fits with its terminator and 128
    // means it was cut. Car "abc", index 0 and view "back" give "c:\abc-0-back.jpg".
    const int length = std::snprintf(pcName, sizeof(pcName), "c:\\%s-%d-%s.jpg", carName ? carName : "(null)",
                                     index, view);
    if (length > 0 && length < static_cast<int>(sizeof(pcName))) return true;
    OSReport("CTK Tester: the name of screenshot %d (%s) is too long; the shot is skipped\n", index, view);
    return false;
}

// Used for both Alloc and Free, so that a block goes back to the allocator it came from.
Qx::Allocator::ICoreAllocator* RenderTempAllocator()
{
    return xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_RenderMEM1Temp);
}

}  // namespace

// Without the configuration file the constructor returns at once with mDoSmokeTest false, which
// turns Service into a no-op, and neither the handlers nor the buffers are set up.
CTKTester::CTKTester()
{
    if (!ReadTesterConfiguration("ConfigCTKTest.hoo", &mPresetCarIndex)) return;
    StartDirectRace();
    SkipFENumAICars = 0;
    SkipFEDisableCops = true;
    if (CustomWorld* world = CustomWorld::Instance()) world->SetPresetCar(mPresetCarIndex);
    mDoSmokeTest = true;
    // Installed before the stream buffer, texture and JPEG work area are set up, so a failure
    // there already reaches the tester's handlers.
    InstallCrashReports(ErrorHandlerCallback, AllocFailureFunction);
    mStreamWriterBuffer = NewStreamBuffer();
    mStreamBufferSize = kTesterStreamBufferSize;
    // takeScreenshot encodes only while the texture has exactly mOutputWidth by mOutputHeight, so
    // a change to those members after this point leaves it without a picture.
    renderTexture.init(Rendering::eRT_CarReflectionP4, GX_TF_RGBA8, u16(mOutputWidth), u16(mOutputHeight),
                       Rendering::eVFilter_Off, GX_NEAR, "screenshot");
    renderTexture.setDst(u16(mOutputWidth), u16(mOutputHeight), false);
    renderTexture.setSrc(0, 0, u16(VideoOutput::efbSizeX()), u16(VideoOutput::efbSizeY()));
    renderTexture.setClearColor(true, GXColor{0, 0, 0, 0xFF});
    mJpegWorkArea = RenderTempAllocator()->Alloc(kJpegWorkAreaSize, "Jpeg Encoding Work Area", 1, 32, 0);
    StartBanner("===================\n", "Starting CTK Tester\n", "-------------------\n");
    OSReport("PresetCarIndex: %d\n", mPresetCarIndex);
    OSReport("===================\n");
}

void CTKTester::Init()
{
    // A second call keeps the existing tester and does not read the configuration again.
    if (!mInstance) mInstance = new (kMemCategory_Debug, "CTKTester", 1) CTKTester();
}

void CTKTester::ErrorHandlerCallback(unsigned short, OSContext*, unsigned long, unsigned long)
{
    StopWithCrashReport(mInstance, kCTKCrashReport);
}

// Returns to the allocator after setting the flag; the out-of-memory banner appears when
// ErrorHandlerCallback runs later.
void CTKTester::AllocFailureFunction(const char*, u32, u32, u32, void*, bool)
{
    RecordOutOfMemory(mInstance);
}

// HasAIDriver is false for a null player or one without a car, so the calls below need no tests of
// their own.
void CTKTester::setForcedLookback(bool on)
{
    IPlayer* player = FirstLocalPlayer();
    if (!HasAIDriver(player)) return;
    if (IInput* input = UCOM::QueryInterface<IInput>(player->GetSimable())) input->SetForcedLookBack(on);
}

// Frames in which the race clock is not running or there is no local player return early and leave
// the countdown alone, so the shots are spaced in racing frames, not in real time.
void CTKTester::Service()
{
    if (!mDoSmokeTest) return;
    IPlayer* player = FirstLocalPlayer();
    if (!RaceIsRunning() || !player) return;
    char name[128];
    char pcName[128];
    if (!mRaceStarted) {
        if (AttachAutopilot(player)) {
            mIsAutopilotSet = true;
            Banner("=============================\n", "CTK Tester:Autopilot Attached\n");
        }
        setForcedLookback(true);
        const CustomWorld* world = CustomWorld::Instance();
        // The number of preset cars is carried by the file's name; the file itself is empty.
        std::snprintf(pcName, sizeof(pcName), "c:\\CTKTester.presetNb.%d", world ? world->GetPresetCarCount() : 0);
        HIOHostWriteOutputFile(OutputName(pcName, name), nullptr, 0);

        Banner("=======================\n", "CTK Tester:Race Started\n");
        // The writer must exist before the first shot, which is due in this same call;
        // takeScreenshot writes no file while it is null.
        mStreamWriter = new (kMemCategory_Debug, "CTKTester::HioStreamWriter", 0)
            HIOStreamWriter(OutputName("C:\\ctk.memory.bin", name), mStreamWriterBuffer, mStreamBufferSize);
        mRaceStarted = true;
    }

    const int k = mFrameCountdown;
    // From 1200 down, multiples of 200 are back shots and the hundreds between them front shots.
    // 1200 gives back 0 and raises the index, 1100 gives front 1, 1000 gives back 1, and so on to
    // back 6 at 0: seven back shots and six front ones.
    if (k >= 0 && k % (2 * kShotInterval) == 0) {
        if (ShotName(pcName, mPresetCarName, mShotIndex, "back")) takeScreenshot(pcName);
        // Counted even when the name was too long and the shot skipped, so the later numbers do
        // not shift.
        ++mShotIndex;
        setForcedLookback(true);
    } else if (k >= 0 && k % (2 * kShotInterval) == kShotInterval) {
        if (ShotName(pcName, mPresetCarName, mShotIndex, "front")) takeScreenshot(pcName);
        setForcedLookback(false);
    }
    // Written after the shot at 0, so once this file appears no more screenshots follow.
    if (k == 0) HIOHostWriteOutputFile(OutputName("c:\\CTKTester.done", name), nullptr, 0);
    // Below zero the counter stops: no more shots.
    if (k >= 0) --mFrameCountdown;
}

void CTKTester::takeScreenshot(char* fileName)
{
    char name[128];
    // The name is checked before the frame is touched, so a refused name leaves the rendering as
    // it was.
    const char* hostName = OutputName(fileName, name);
    if (!*hostName) {
        OSReport("CTK Tester: screenshot name refused: %s\n", fileName);
        return;
    }
    FrameSync* sync = FrameSync::instance();
    // Closes the frame in progress and opens one for the screenshot; the same pair at the end
    // closes that one and leaves a new frame open. The caller must therefore be inside a frame.
    sync->endFrame();
    sync->newFrame();
    Rendering::LayerManager::renderScreenshot();
    // Waits until the graphics processor has finished drawing, so the copy that follows takes a
    // complete picture.
    GXDrawDone();
    renderTexture.copyEFB();
    // The copy is queued like any drawing: it must land before the encoder reads the texture.
    GXDrawDone();

    // The texture holds the output size; any other size finds no frame to encode.
    const bool fits = renderTexture.mTextureW == mOutputWidth && renderTexture.mTextureH == mOutputHeight;
    const u8* pixels = fits ? static_cast<const u8*>(renderTexture.mBuffer) : nullptr;
    u8* out = nullptr;
    u32 outSize = 0;
    u32 encodedSize = 0;
    // The copy is the graphics processor's RGBA8 texture: the encoder reads its tiles.
    const s32 size =
        JPEGEncGetOutputSize(pixels, mOutputWidth, mOutputHeight, JPEG_ENC_PIXELS_RGBA8_TILES, mJpegQualityLevel);
    // On a negative size out stays null, which skips both the encoding and the Free below.
    if (size < 0) {
        OSReport("JPEG size dectection error: 0x%X\n", static_cast<unsigned>(size));
    } else {
        OSReport("Good job detecting size: %u!\n", static_cast<unsigned>(size));
        // Allows twice the reported size, so 60,000 bytes become 120,000. Free needs the same
        // figure, which is why outSize is kept.
        outSize = 2u * static_cast<u32>(size);
        out = static_cast<u8*>(RenderTempAllocator()->Alloc(outSize, "Jpeg output buffer", 0, 32, 0));
    }
    if (out) {
        std::memset(out, 0, outSize);
        const s32 result = JPEGEncEncode(pixels, mOutputWidth, mOutputHeight, JPEG_ENC_PIXELS_RGBA8_TILES,
                                         mJpegQualityLevel, out, outSize, &encodedSize);
        if (result < 0)
            OSReport("JPEG encoding error: %d\n", result);
        else
            OSReport("Good job encoding the jpeg!\n");
    }

    // An encoder failure still leaves the (empty) file.
    if (HIOStreamWriter* writer = static_cast<HIOStreamWriter*>(mStreamWriter)) {
        writer->Start();
        writer->Open(hostName);
        // The encoder's bytes may still sit in the processor's data cache; flushing puts them in
        // main memory before they are handed to the writer.
        DCFlushRange(out, encodedSize);
        writer->WriteData(reinterpret_cast<const char*>(out), encodedSize);
        // Start, Open, WriteData and Stop run as one set per screenshot, because the single writer
        // is reused for all of them.
        writer->Stop();
    }
    if (out) RenderTempAllocator()->Free(out, outSize);
    sync->endFrame();
    sync->newFrame();
}
