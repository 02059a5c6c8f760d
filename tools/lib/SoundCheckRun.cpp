// The sound check's run: load, build the voices, queue, mix, tear down.
#include "lib/SoundCheckRun.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "audio/codec/DecoderRegistry.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/output/Dac.h"
#include "audio/plugins/GenericFormatRegistry.h"
#include "audio/plugins/GenericPlayer.h"
#include "audio/plugins/HwPlayer.h"
#include "audio/plugins/HwVoicePlugIns.h"
#include "audio/plugins/Rechannel.h"
#include "audio/plugins/Resample.h"
#include "host/ax/AX.h"
#include "host/ax/AXHost.h"
#include "host/os/OSArena.h"
#include "lib/SoundCheckFormat.h"

namespace fs = std::filesystem;
using namespace qv::audio::core;

namespace {

// Another file of a unity build may bring a System of its own into view.
using qv::audio::core::System;

constexpr uint32_t kCheckCommandBufferBytes = 65536;
// 32000 / 96 is 333 after truncation, and one more makes 334 frames, or 32,064 samples.
constexpr uint32_t kCheckFramesPerSecond = 32000 / 96 + 1;  // whole frames covering a second
// Rounds 3,200 samples up to 34 frames, which is 3,264 samples.
constexpr uint32_t kCheckTailFrames = (32000 / 10 + 95) / 96;  // whole frames covering a tenth
// 60 * 334 = 20,040 frames, about a minute of sound. The limit holds for each wait in RunUntil,
// not for the whole run.
constexpr uint32_t kCheckMaxFrames = 60 * kCheckFramesPerSecond;  // a check that never ends has failed

struct SoundCheckAllocator : Qx::Allocator::ICoreAllocator {
    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 16, 0); }
    void* Alloc(size_t size, const char*, unsigned, unsigned align, unsigned) override
    {
        const size_t a = align < 16 ? 16 : align;
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up: 20 bytes at an alignment of 16 become 32. The alignment is at least 16, and Free
        // hands the block back with std::free.
        return std::aligned_alloc(a, (size + a - 1) / a * a);
    }
    void Free(void* p, size_t) override { std::free(p); }
};

Param CheckFloatParam(float v)
{
    Param p;
    p.SetFloat(v);
    return p;
}

std::vector<uint8_t> ReadCheckFile(const fs::path& path)
{
    // A file that cannot be opened gives an empty vector. Run catches that through IsWhole for a
    // container and through its own test for the sample file.
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The folder's files of one extension, in name order.
std::vector<fs::path> CheckFilesIn(const fs::path& folder, const char* extension)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code given, a missing folder yields no entries instead of throwing, and Run
    // then reports that there are no containers.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
    // Directory order is unspecified, so the sort is what makes the playing order the same on
    // every machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Holds everything one run needs. Run may return at any stage, and the destructor then takes down
// whatever had been started. The destructor's body runs before the members are destroyed, so the
// file buffers and the allocator are still there while the voices and the system go away.
class SoundCheckRunner {
public:
    ~SoundCheckRunner() { TearDown(); }

    bool Run(const fs::path& disc, const std::string& wavPath, std::string* error)
    {
        const fs::path folder = disc / "SOUND" / "CHECK";
        for (const fs::path& p : CheckFilesIn(folder, ".SCK")) {
            mFiles.push_back(ReadCheckFile(p));
            if (!SoundCheckFormat::IsWhole(mFiles.back().data(), mFiles.back().size()))
                return Fail(error, "the container " + p.string() + " cannot be read or is damaged");
        }
        const std::vector<fs::path> samples = CheckFilesIn(folder, ".SMP");
        if (mFiles.empty() || samples.size() != 1) return Fail(error, "no containers or not one sample file in " + folder.string());
        const std::vector<uint8_t> sample = ReadCheckFile(samples[0]);
        // The hardware reads its samples at physical addresses: main memory.
        OSHostResetArenas();
        mSample = static_cast<uint8_t*>(OSAllocFromMEM1ArenaLo(u32(sample.size()), 32));
        if (sample.empty() || !mSample) return Fail(error, "the sample file cannot be loaded: " + samples[0].string());
        std::memcpy(mSample, sample.data(), sample.size());

        if (!StartCore()) return Fail(error, "the audio core cannot start");
        if (!AXHostOpenWav(wavPath, error)) return false;
        mWavOpen = true;

        float last = 0.0f;
        // Only the last handle is kept. The containers play back to back in the order they are
        // queued, so when the last request is done the earlier ones are too. mFiles is known not
        // to be empty here.
        for (const std::vector<uint8_t>& f : mFiles) last = Queue(f);
        if (!RunUntil([&] { return PlayerDone(last); })) return Fail(error, "the containers never finished playing");

        if (!StartHardwareVoice()) return Fail(error, "the hardware voice cannot be made");
        const float looped = PlaySample();
        AXHostRunFrames(kCheckFramesPerSecond);
        // A looped sample ends only when stopped: one that has ended was refused.
        if (SampleDone(looped)) return Fail(error, "the hardware voice refused the sample file " + samples[0].string());
        Locked([&] { mHwVoice->GetPlugIn(0)->Event1(HwPlayer::EVENT_STOP, nullptr); });
        // The stop event is not taken as the end of the sound: frames go on running until the
        // player itself reports the request as done.
        if (!RunUntil([&] { return SampleDone(looped); })) return Fail(error, "the hardware voice never stopped");
        AXHostRunFrames(kCheckTailFrames);
        // Read before the sink closes and before TearDown resets the host. On a failed run mFrames
        // stays 0.
        mFrames = AXHostFramesRun();
        AXHostCloseSink();
        // Keeps TearDown from closing the sink a second time.
        mWavOpen = false;
        return true;
    }

    uint64_t mFrames = 0;

private:
    // Returns false so that a caller can store the reason and leave in one statement. `error` is
    // written without a test and must not be null.
    static bool Fail(std::string* error, const std::string& why)
    {
        *error = why;
        return false;
    }

    // Unlock is a plain call after f, so f has to return normally. The lock covers a single call
    // into the core and is not held while frames run.
    template <typename F>
    void Locked(F f)
    {
        mSystem->Lock();
        f();
        mSystem->Unlock();
    }

    // Asks before each frame, so a condition that already holds costs no frame. After
    // kCheckMaxFrames frames it gives up and returns false.
    template <typename F>
    bool RunUntil(F done)
    {
        for (uint32_t n = 0; n < kCheckMaxFrames; ++n) {
            if (done()) return true;
            AXHostRunFrames(1);
        }
        return false;
    }

    bool StartCore()
    {
        AXInit();
        mSystem = System::CreateInstance(&mAllocator, kCheckCommandBufferBytes);
        if (!mSystem) return false;
        mSystem->SetSampleRate(float(Dac::kOutputRate));
        mSystem->GetDecoderRegistry()->RegisterAllDecoders();
        mSystem->GetPlugInRegistry()->RegisterPlugInRunTime(Dac::GetPlugInDescRunTime());
        Dac::GetPlugInDescToolSide();
        // Players size their parser contexts when made: the format comes first.
        GenericFormatRegistry* formats = GenericFormatRegistry::GetInstance(mSystem);
        if (!formats || !formats->RegisterFormat(SoundCheckFormat::Desc())) return false;

        // The player is told the number of containers when it is made, so Run has to load them all
        // before it calls StartCore.
        mPlayerParams[0] = CheckFloatParam(float(mFiles.size()));
        PlugInConfig1 configs[] = {
            {mPlayerParams, GenericPlayer::GetPlugInDescRunTime(), 2},
            {nullptr, Rechannel::GetPlugInDescRunTime(), 4},
            {nullptr, Resample::GetPlugInDescRunTime(), 4},
            {nullptr, Dac::GetPlugInDescRunTime(), 0},
        };
        // A plug-in's index is its place in `configs`: 0 is the player that Queue and PlayerDone
        // address, and 3 is the Dac that is started here and stopped in TearDown. A change to the
        // chain has to change those indexes as well.
        Locked([&] { mMaster = Voice::CreateInstance(mSystem, 0, 4, configs); });
        if (!mMaster) return false;
        Param start[1] = {CheckFloatParam(Dac::STARTMODE_REALTIME)};
        Locked([&] { mMaster->GetPlugIn(3)->Event1(Dac::EVENT_START2, start); });
        return true;
    }

    // Hands the player a bare pointer into `file`, which is an element of mFiles. That list must
    // therefore stay as it is until TearDown has released the voice.
    float Queue(const std::vector<uint8_t>& file)
    {
        Param p[GenericPlayer::NUM_EVENTS + 7];
        // Sets up the whole parameter block for the event, so the two values of our own have to go
        // in after it.
        InitEventParams(mSystem, GenericPlayer::GetPlugInDescRunTime(), GenericPlayer::EVENT_PLAY, p);
        p[GenericPlayer::PLAYPARAM_RAMDATA].mSafePointer = {Param::TAG_POINTER, const_cast<uint8_t*>(file.data())};
        p[GenericPlayer::PLAYPARAM_ASSETSIZE].mDouble = double(file.size());
        Locked([&] { mMaster->GetPlugIn(0)->Event1(GenericPlayer::EVENT_PLAY, p); });
        // The handle comes back in the same parameter block, so it can be read only after the
        // event has been sent.
        return p[GenericPlayer::PLAYPARAM_REQUESTHANDLE].mSafeFloat.value;
    }

    // The second slot is for the answer and starts at 0. The event writes into it under the lock,
    // and the array is local, so reading it afterwards needs no lock.
    bool PlayerDone(float handle)
    {
        Param p[2] = {CheckFloatParam(handle), CheckFloatParam(0.0f)};
        Locked([&] { mMaster->GetPlugIn(0)->Event1(GenericPlayer::EVENT_ISREQUESTDONE, p); });
        return p[GenericPlayer::ISREQUESTDONEPARAM_ISREQUESTDONE].mSafeFloat.value == float(GenericPlayer::BOOLEAN_TRUE);
    }

    bool StartHardwareVoice()
    {
        mHwParams[0] = CheckFloatParam(1.0f);
        PlugInConfig1 configs[] = {
            {mHwParams, HwPlayer::GetPlugInDescRunTime(), 1},
            {nullptr, HwPan2D::GetPlugInDescRunTime(), 4},
        };
        Locked([&] { mHwVoice = Voice::CreateInstance(mSystem, Voice::kNoInputStage, 2, configs); });
        return mHwVoice != nullptr;
    }

    // Needs the voice from StartHardwareVoice and the sample that Run copied into main memory.
    float PlaySample()
    {
        Param p[3];
        InitEventParams(mSystem, HwPlayer::GetPlugInDescRunTime(), HwPlayer::EVENT_PLAY, p);
        p[HwPlayer::PLAYPARAM_RAMDATA].mSafePointer = {Param::TAG_POINTER, mSample};
        Locked([&] { mHwVoice->GetPlugIn(0)->Event1(HwPlayer::EVENT_PLAY, p); });
        return p[HwPlayer::PLAYPARAM_REQUESTHANDLE].mSafeFloat.value;
    }

    // Run reads the answer both ways: done after a second of looping is a failure, while done
    // after the stop event is what it waits for.
    bool SampleDone(float handle)
    {
        Param p[2] = {CheckFloatParam(handle), CheckFloatParam(0.0f)};
        Locked([&] { mHwVoice->GetPlugIn(0)->Event1(HwPlayer::EVENT_ISREQUESTDONE, p); });
        return p[HwPlayer::ISREQUESTDONEPARAM_ISREQUESTDONE].mSafeFloat.value != 0.0f;
    }

    // Works from any stage of Run, since each part is tested before it is taken down. The Dac
    // stops before the voices are released, pending commands are executed before the system is
    // destroyed, and the host is reset last. Clearing mSystem makes a second call return early.
    void TearDown()
    {
        if (mWavOpen) AXHostCloseSink();
        mWavOpen = false;
        if (!mSystem) return;
        if (mMaster) Locked([&] { mMaster->GetPlugIn(3)->Event1(Dac::EVENT_STOP, nullptr); });
        if (mHwVoice) mHwVoice->ReleaseImmediate(false);
        if (mMaster) mMaster->ReleaseImmediate(false);
        mSystem->ExecuteCommands();
        System::DestroyInstance();
        mSystem = nullptr;
        AXHostReset();
    }

    SoundCheckAllocator mAllocator;
    System* mSystem = nullptr;
    Voice* mMaster = nullptr;
    Voice* mHwVoice = nullptr;
    Param mPlayerParams[1], mHwParams[1];
    std::vector<std::vector<uint8_t>> mFiles;
    uint8_t* mSample = nullptr;
    bool mWavOpen = false;
};

}  // namespace

// The runner is local, so the core is down and the sink closed by the time this returns, on
// success or failure. `stats` may be null and is left alone on failure, but `error` must point to
// a string.
bool RunSoundCheck(const std::string& discDir, const std::string& wavPath, std::string* error, SoundCheckStats* stats)
{
    SoundCheckRunner check;
    if (!check.Run(discDir, wavPath, error)) return false;
    if (stats) stats->frames = check.mFrames;
    return true;
}
