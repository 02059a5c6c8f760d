// Where the mix goes: nowhere, a WAV file, or SDL2's audio device.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "host/ax/AXHost.h"
#include "host/ax/AXHostInternal.h"
#include "host/os/OSReport.h"
#if ZYL_HAVE_SDL2
#include <SDL2/SDL.h>
#endif

namespace {
// Holds the one sink that receives mixed frames. Both open calls first close the sink before them,
// so a failed open leaves the state Silent, in which SinkWrite drops its frames. SinkWrite turns
// each frame into little-endian bytes, then appends them to the file or queues them on the device.
// SinkPace holds the mixer thread back, by the device's queue for SDL and otherwise by the time
// since SinkStartPacing, which therefore has to run first.
enum class Sink { Silent, Wav, Sdl };
Sink sSink = Sink::Silent;
int sWavFd = -1;
u32 sWavDataBytes = 0;
std::chrono::steady_clock::time_point sPaceStart;
#if ZYL_HAVE_SDL2
SDL_AudioDeviceID sDevice = 0;
#endif

constexpr u32 kWavHeaderBytes = 44;

void Put16(u8* p, u32 v) { p[0] = u8(v), p[1] = u8(v >> 8); }
// Low half first, so 0x12345678 is stored as 78 56 34 12 whatever the host's byte order.
void Put32(u8* p, u32 v) { Put16(p, v), Put16(p + 2, v >> 16); }

// The RIFF and data sizes, rewritten after every frame.
bool WriteWavSizes()
{
    // After one 384-byte frame the sizes are 44 - 8 + 384 = 420 and 384. pwrite leaves the file
    // position alone, so the next frame still lands at the end.
    u8 riff[4], data[4];
    Put32(riff, kWavHeaderBytes - 8 + sWavDataBytes);
    Put32(data, sWavDataBytes);
    return pwrite(sWavFd, riff, 4, 4) == 4 && pwrite(sWavFd, data, 4, 40) == 4;
}

void CloseWav()
{
    if (sWavFd >= 0) close(sWavFd);
    sWavFd = -1;
    sWavDataBytes = 0;
}
}  // namespace

bool AXHostOpenWav(const std::string& path, std::string* error)
{
    AXHostCloseSink();
    // Opened without waiting (a pipe with no reader would hold the start
    // for ever): the file is written back at its header once the sound ends,
    // so it must be a plain file.
    struct stat st;
    // A path that cannot be examined counts as plain: open then creates the file or gives the
    // reason it cannot.
    const bool plain = stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
    sWavFd = plain ? open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644) : -1;
    if (!plain) {
        *error = "cannot write the audio file " + path + ": it is not a plain file";
        return false;
    }
    if (sWavFd < 0) {
        *error = "cannot write the audio file " + path + ": " + std::strerror(errno);
        return false;
    }
    // The open descriptor is checked again, since the path may name something else by now. The old
    // contents are cut only after that check, which is why open is not given O_TRUNC.
    if (fstat(sWavFd, &st) != 0 || !S_ISREG(st.st_mode) || ftruncate(sWavFd, 0) != 0 ||
        fcntl(sWavFd, F_SETFL, fcntl(sWavFd, F_GETFL) & ~O_NONBLOCK) != 0) {
        *error = "cannot write the audio file " + path + ": it is not a plain file";
        CloseWav();
        return false;
    }
    u8 h[kWavHeaderBytes] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, 2);
    Put32(h + 24, AX_SAMPLE_RATE);
    // Bytes per second: a left/right pair takes 2 channels of 2 bytes, the 4 that is also the
    // block size below.
    Put32(h + 28, AX_SAMPLE_RATE * 4);
    Put16(h + 32, 4);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    sWavDataBytes = 0;
    if (write(sWavFd, h, sizeof(h)) != static_cast<ssize_t>(sizeof(h)) || !WriteWavSizes()) {
        *error = "cannot write the audio file " + path + ": " + std::strerror(errno);
        CloseWav();
        return false;
    }
    // Set last, so no frame reaches a file whose header is incomplete.
    sSink = Sink::Wav;
    return true;
}

void AXHostOpenSdl(bool verbose)
{
    AXHostCloseSink();
#if ZYL_HAVE_SDL2
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = AX_SAMPLE_RATE;
        want.format = AUDIO_S16LSB;
        want.channels = 2;
        want.samples = 512;
        // Allowing no changes makes SDL convert to the device's own format, so `have` needs no
        // look.
        sDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (sDevice) {
            // SDL opens devices paused; without this the queue would never drain and SinkPace
            // would wait on it.
            SDL_PauseAudioDevice(sDevice, 0);
            sSink = Sink::Sdl;
            return;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (verbose) std::fprintf(stderr, "zyl: no audio device (%s); the sound stays silent\n", SDL_GetError());
#else
    if (verbose) std::fprintf(stderr, "zyl: built without SDL2; the sound stays silent\n");
#endif
}

void AXHostCloseSink()
{
    CloseWav();
#if ZYL_HAVE_SDL2
    // sDevice is nonzero only after a successful SDL_InitSubSystem, so the quit here balances it.
    if (sDevice) {
        SDL_CloseAudioDevice(sDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sDevice = 0;
    }
#endif
    sSink = Sink::Silent;
}

namespace axhost {

void SinkWrite(const s16* frame)
{
    u8 bytes[AX_HOST_FRAME_BYTES];
    for (u32 i = 0; i < AX_FRAME_SAMPLES * 2; ++i) Put16(bytes + 2 * i, static_cast<u16>(frame[i]));
    if (sSink == Sink::Wav) {
        if (write(sWavFd, bytes, sizeof(bytes)) != static_cast<ssize_t>(sizeof(bytes))) {
            OSReport("AX: the audio file cannot be written (%s); the sound goes nowhere now\n", std::strerror(errno));
            // Back to Silent, so a full disk is reported once and not at every frame.
            AXHostCloseSink();
            return;
        }
        sWavDataBytes += sizeof(bytes);
        WriteWavSizes();
    }
#if ZYL_HAVE_SDL2
    if (sSink == Sink::Sdl) SDL_QueueAudio(sDevice, bytes, sizeof(bytes));
#endif
}

void SinkStartPacing() { sPaceStart = std::chrono::steady_clock::now(); }

void SinkPace(u64 framesRun)
{
#if ZYL_HAVE_SDL2
    if (sSink == Sink::Sdl) {
        // Keeps about four frames queued ahead of the device.
        while (SDL_GetQueuedAudioSize(sDevice) > 4 * AX_HOST_FRAME_BYTES)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
#endif
    // Reckoned from the start and the total count, so rounding and late wake-ups do not add up; a
    // deadline already past returns at once and lets the mixer catch up.
    const auto due = sPaceStart + std::chrono::microseconds(framesRun * AX_FRAME_SAMPLES * 1000000 / AX_SAMPLE_RATE);
    std::this_thread::sleep_until(due);
}

}  // namespace axhost
