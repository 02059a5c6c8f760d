/*
 * Plays one sound stream alongside a cinematic. Queueing drops the previous stream, looks the
 * scene up by key, checks its file name and gives the path to a new player; starting plays it, and
 * each process pass refreshes its volume until a stop deletes the player. A null mpStreamPlayer
 * stands for a scene without a stream, and the methods that use the player accept it. Queue first,
 * wait for readiness, then start.
 */
#include "sound/SFXObj_NISStream.h"

#include <cstdio>

#include "attrib/gen/AttribGen.h"
#include "host/os/OSReport.h"
#include "platform/gamefile/bFile.h"
#include "sound/PlainFileName.h"
#include "sound/ZubSound.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL.h"
#include "sound/voice/StreamFilePlayer.h"

namespace zyl { namespace Audio {

// Slot eMM_MAIN and class 4 are the same pair under which InitSFX and the destructor set and clear
// the object in the sound system; keep them in step.
SndBase::TypeInfo SFXObj_NISStream::s_TypeInfo = {SndTypeId(eMM_MAIN, 4), "SFXObj_NISStream", &SndBase::s_TypeInfo,
                                                  SFXObj_NISStream::CreateObject};

namespace {

// The stream's file, or false (reported) for a name from the scene's data
// that would leave the streams' folder or not fit the path.
bool StreamPath(const char* name, char (&path)[SFXObj_NISStream::kMaxPathLength])
{
    if (!IsPlainFileName(name)) {
        OSReport("SFXObj_NISStream: stream name \"%s\" refused: it must name a file of Sound\\Nis_Streams\n", name);
        return false;
    }
    const int n = std::snprintf(path, sizeof path, "Sound\\Nis_Streams\\%s", name);
    // snprintf returns the length the whole path needs, so a cut-off path is detected. The folder
    // takes 18 characters, which leaves 109 for the name and one for the terminator.
    if (n < 0 || n >= static_cast<int>(sizeof path)) {
        OSReport("SFXObj_NISStream: stream name \"%s\" refused: too long\n", name);
        return false;
    }
    return true;
}

}  // namespace

SFXObj_NISStream::~SFXObj_NISStream()
{
    StopStreamPlayback();
    if (g_pZubSound != nullptr) g_pZubSound->SetSFXBaseObject(nullptr, eMM_MAIN, 4, 0);
}

void SFXObj_NISStream::InitSFX()
{
    SndBase::InitSFX();
    if (g_pZubSound != nullptr) g_pZubSound->SetSFXBaseObject(this, eMM_MAIN, 4, 0);
}

void SFXObj_NISStream::QueueNISStream(unsigned long nisKey, int)
{
    // Done before the lookup, so an unknown scene or one without a stream also ends the old sound.
    StopStreamPlayback();
    const Attrib::Gen::nis scene(Attrib::FindCollection(Attrib::Gen::nis::ClassKey(), static_cast<unsigned int>(nisKey)), 0);
    if (!scene.IsValid()) return;
    float volume = 1.0f;
    mfAttribVolume = scene.Volume(volume) ? volume : 1.0f;
    const int slot = scene.VolSlot();
    // Output 0 is not one of the volume outputs, so a zero slot falls back to the intro volume.
    mCurVolSlot = slot != 0 ? static_cast<eVOL_NISSTREAMS>(slot) : eVOL_NIS_INTRO;
    const char* name = scene.AudioStreamFileName();
    if (name == nullptr || name[0] == '\0') return;
    char path[kMaxPathLength];
    if (!StreamPath(name, path) || !bFileExists(path)) return;
    mpStreamPlayer = new (kMemCategory_AudioTemp, "StreamFilePlayer", 0) StreamFilePlayer();
    if (mpStreamPlayer != nullptr) mpStreamPlayer->QueueStream(path, eSubSystem_Game);
}

// No stream counts as ready, so a scene with a missing or refused file is not held up.
bool SFXObj_NISStream::IsNISStreamReady() const { return mpStreamPlayer == nullptr || mpStreamPlayer->IsBuffered(); }

void SFXObj_NISStream::StartNIS()
{
    if (mpStreamPlayer != nullptr) mpStreamPlayer->Play();
}

void SFXObj_NISStream::PlayButtonThrough()
{
    // Kept in the mixer's integer scale, not divided by 32768 as the stream's volume is.
    const int volume = static_cast<int>(mfAttribVolume * GetDMixOutput(eVOL_NIS_BUTTON_THROUGH, Morvex::DMixIO::DMX_VOL));
    delete new Trel::NIS_EXIT(volume);
}

// -1 means no stream, which a caller can tell from a stream at time 0.
int SFXObj_NISStream::GetNisPlaybackTime() const { return mpStreamPlayer != nullptr ? mpStreamPlayer->GetPlayTime() : -1; }

void SFXObj_NISStream::StopStreamPlayback()
{
    m_msElapsedTimeCb = nullptr;
    delete mpStreamPlayer;
    mpStreamPlayer = nullptr;
}

void SFXObj_NISStream::ProcessUpdate()
{
    if (mpStreamPlayer == nullptr) return;
    // A mixer output of 16384 with a scene volume of 1.0 gives 0.5.
    mpStreamPlayer->SetVolume(mfAttribVolume * GetDMixOutput(mCurVolSlot, Morvex::DMixIO::DMX_VOL) / 32768.0f);
}

}}  // namespace zyl::Audio
