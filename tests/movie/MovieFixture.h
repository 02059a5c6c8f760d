// The movie package over a scratch disc: memory hooks, the shape allocator,
// a virtual clock and a VP6 kit that "decodes" a payload's first byte into
// the picture's first visible pixel (0xEE: a decode error).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/DiscFolder.h"
#include "support/ScratchFolder.h"
#include "frontend/plenk/PlenkShape.h"
#include "frontend/rcmp/RcmpAvPlayer.h"
#include "frontend/rcmp/RcmpVp6Codec.h"
#include "host/os/OSTime.h"
#include "platform/PlenkPrint.h"
#include "platform/file/PlenkAsyncFile.h"
#include "sound/voice/RcmpAudioPlayer.h"
#include "tools/lib/Vp6MovieWriter.h"

namespace movietest {

struct FakeKitState {
    int decodes = 0;
    int starts = 0;
    unsigned char planes[(16 + 96) * (16 + 96) * 3 / 2] = {};
};
inline FakeKitState gKit;

inline const RCMP::VP6_KIT& FakeKit()
{
    static const RCMP::VP6_KIT kit = {
        [] { return 0; },
        [] {},
        [](int, int) -> void* {
            ++gKit.starts;
            return &gKit;
        },
        [](void*, int, int) {},
        [](void*, const unsigned char* data, unsigned int size, int, int) {
            ++gKit.decodes;
            if (size == 0 || data[0] == 0xEE) return 1;
            gKit.planes[48 * (16 + 96) + 48] = data[0];
            return 0;
        },
        [](void*, RCMP::YUV_BUFFER_CONFIG* c) {
            *c = RCMP::YUV_BUFFER_CONFIG{};
            c->YWidth = 16;
            c->YHeight = 16;
            c->YBufferStart = gKit.planes;
        },
        [](void*) {},
    };
    return kit;
}

inline RCMP::CODEC* MakeFakeCodec() { return RCMP::New<RCMP::VP6_CODEC_INTERNAL>(FakeKit()); }

// The first visible luminance byte of a picture.
inline int Pixel(const RCMP::FRAME* frame)
{
    const auto* data = static_cast<const unsigned char*>(frame->m_Shp->GetData());
    return data == nullptr ? -1 : data[48 * (16 + 96) + 48];
}

class MallocShapes : public Qx::Allocator::IAllocator {
public:
    void* Alloc(size_t size, const Qx::TagValuePair&) override { return std::aligned_alloc(32, (size + 31) / 32 * 32); }
    void Free(void* p, size_t) override { std::free(p); }
    int AddRef() override { return 1; }
    int Release() override { return 1; }
};

// The disc folder is mounted once a run: the file layer starts only once.
inline const ScratchFolder& Disc()
{
    static ScratchFolder sFolder;
    static bool sMounted = MountDiscFolder(sFolder.File("").c_str()) && (ASYNCFILE_init(16, 0), true);
    EXPECT_TRUE(sMounted);
    return sFolder;
}

class MovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Disc();
        RCMP::rcmp_sys.AllocMemFunc = [](const char*, unsigned int size, unsigned int, unsigned int, int) -> void* {
            return std::aligned_alloc(32, (size + 31) / 32 * 32);
        };
        RCMP::rcmp_sys.FreeMemFunc = [](void* p) { std::free(p); };
        PlenkShape::GraphObject::SetAllocator(&mShapes);
        RCMP::DECODER::sCodecFactoryHook = MakeFakeCodec;
        gKit = FakeKitState{};
    }
    void TearDown() override
    {
        RCMP::DECODER::sCodecFactoryHook = nullptr;
        PlenkShape::GraphObject::SetAllocator(nullptr);
        OSHostUseVirtualClock(false);
    }
    // Saves the movie on the disc under a name of this test's own.
    std::string Save(const writer::Vp6MovieWriter& movie)
    {
        const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".vp6";
        EXPECT_TRUE(movie.Save(Disc().File(name.c_str())));
        DVDInit();  // the drive indexes its folder anew
        return name;
    }
    static void AdvanceMs(int ms) { OSHostAdvanceClock(OSMillisecondsToTicks(ms)); }
    // Stops the clock, once the disc reads are done (they wait on real time),
    // and returns the movie time then.
    static long long StopClock(RCMP::AV_PLAYER& player)
    {
        OSHostUseVirtualClock(true, OSGetTime());
        player.SetSpeed(player.m_MSTimer->m_Speed);  // the timer catches up with the stopped clock
        return player.SyncedAudioTime();
    }

    MallocShapes mShapes;
};

// What the package says on its alert channel while the capture lasts.
class AlertCapture {
public:
    AlertCapture()
    {
        PRINT_init();
        Text().clear();
        PRINT_setchannelstate(PRINT_ALERT, true);
        PRINT_setdevice(kDevice, "movie test", [](PRINTCHANNEL, const char* text) { Text() += text; });
        PRINT_setdevicestate(kDevice, true);
    }
    ~AlertCapture() { PRINT_setdevice(kDevice, nullptr, nullptr); }
    AlertCapture(const AlertCapture&) = delete;
    AlertCapture& operator=(const AlertCapture&) = delete;
    static std::string& Text()
    {
        static std::string sText;
        return sText;
    }

private:
    static constexpr PRINTDEVICE kDevice = static_cast<PRINTDEVICE>(PRINT_DEVICE_COUNT - 1);
};

// The movie's sound as the game audio would play it.
struct FakeSound : zyl::Audio::AudioPlayer, zyl::Audio::AudioPlayerFactory {
    void Release() override { ++releases; }
    void QueueStream(const char*) override {}
    void WaitForPlayRequestQueued() override {}
    void Play() override {}
    bool IsAudioOn() const override { return true; }
    bool IsAudioFinished() const override { return false; }
    void SetPlaybackSpeed(float s) override { speed = s; }
    void SetVolume(float v) override { volume = v; }
    int GetPlayTime() const override { return playTime; }
    bool IsAudioInitialized() override { return true; }
    AudioPlayer* CreateAudioPlayer() override { return this; }
    int releases = 0, playTime = -1;
    float speed = -1.0f, volume = -1.0f;
};

// A movie of 16 x 16 pictures at 10 frames a second: key frame 1, then frames 2, 3, ...
inline writer::Vp6MovieWriter Frames(int count, const char* codec = "VP60")
{
    writer::Vp6MovieWriter w;
    w.Header(16, 16, 10, 1, codec);
    w.KeyFrame({1});
    for (int i = 2; i <= count; ++i) w.Frame({static_cast<unsigned char>(i)});
    return w;
}

}  // namespace movietest
