// The "FEAudio" script object: sounds by their mapping name, volumes in the
// global profile, and the music track list.
#include "menus/cmdtranslators/AudioCmdTranslator.h"

#include <cstring>

#include "attrib/gen/AttribGen.h"
#include "database/DALManager.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "sound/music/MusicTracksManager.h"
#include "sound/ZubSound.h"

namespace {

// Turns the movie's "FEAudio" calls into work on the sound player, the volume options and the
// music track list. A sound call reads a name, GetSoundInfo finds it in the mapping collection,
// and AudioSound hands the result to the sound player; a volume call goes through GetVolumeOf or
// SetVolumeOf to the data layer; a track call goes through AudioTrack, which checks the index.
// Initialize must register the methods before a movie can reach them. Methods that read arguments
// read them first and test ArgumentsFailed before acting, so a bad call changes nothing.
FytValue* AudioNoAnswer() { return FytExtObject::GetUndefinedValue(); }

// The track a script names, or null: the index comes from the movie.
sMusicTrack* AudioTrack(int index)
{
    MusicTracksManager& tracks = MusicTracksManager::Get();
    // The index is held both to the tracks in use and to the size of the array. With 3 tracks,
    // index 2 gives the last one, and 3 or -1 gives null.
    if (index < 0 || index >= tracks.mNumTracks || index >= MusicTracksManager::MAX_TRACKS) return nullptr;
    // The pointer goes into the manager's own array, so a caller that writes through it changes
    // the live track.
    return &tracks.mTracks[index];
}

// Lets the three sound methods share one reading of the name and one lookup, differing only in the
// final call.
enum class SoundCall { Play, Start, Stop };

FytValue* AudioSound(SoundCall call)
{
    const FytShortString name = AudioCmdTranslator::GetFytString(0);
    if (AudioCmdTranslator::ArgumentsFailed()) return AudioNoAnswer();
    const zyl::Audio::FeSoundInfo info = AudioCmdTranslator::GetSoundInfo(name.c_str());
    // An id of -1 is GetSoundInfo's "no sound". The script gets undefined here as well as after a
    // sound was played, so it can't tell the two apart.
    if (info.soundId == -1 || g_pZubSound == nullptr) return AudioNoAnswer();
    switch (call) {
    case SoundCall::Play: g_pZubSound->PlayFESoundFX(info); break;
    case SoundCall::Start: g_pZubSound->StartFEPersistentSoundFX(info); break;
    case SoundCall::Stop: g_pZubSound->StopFEPersistentSoundFX(info); break;
    }
    return AudioNoAnswer();
}

FytValue* GetVolumeOf(int option) { return FytValueFactory::CreateFloat(AudioCmdTranslator::GetVolume(option)); }

FytValue* SetVolumeOf(int option, bool tenths)
{
    FytValue* value = AudioCmdTranslator::GetFytValue(0);
    // A whole number counts tenths: 7 is stored as 0.7. The cast comes before the division, as 7 /
    // 10 in integers would be 0.
    const float volume = tenths ? static_cast<float>(AudioCmdTranslator::GetFytInt(value, nullptr)) / 10.0f : AudioCmdTranslator::GetFytFloat(value, nullptr);
    // Tested after the conversion, so that a failure in fetching or in converting the argument
    // leaves the stored volume as it was.
    if (!AudioCmdTranslator::ArgumentsFailed()) AudioCmdTranslator::SetVolume(option, volume);
    return AudioNoAnswer();
}

}  // namespace

void AudioCmdTranslator::Initialize()
{
// The list in the header drives both the declarations and this registration, and #name makes the
// C++ name the one scripts call. A name added to the list also needs its sMethod_ definition.
#define AUDIO_REGISTER_METHOD(name) AddScriptMethod<&sMethod_##name>(psMethod_##name, #name);
    AUDIO_SCRIPT_METHODS(AUDIO_REGISTER_METHOD)
#undef AUDIO_REGISTER_METHOD
}

zyl::Audio::FeSoundInfo AudioCmdTranslator::GetSoundInfo(const char* name)
{
    const zyl::Audio::FeSoundInfo none = {0.0f, -1};
    const Attrib::Gen::frontend_sfx sfx(kSoundMappingCollection, 0);
    // The collection has to be valid before its rows are counted, and strcmp below can't take a
    // null name.
    if (!sfx.IsValid() || name == nullptr) return none;
    for (unsigned int i = 0; i < sfx.Num_fe_sound(); ++i) {
        const FESoundMapping& row = sfx.fe_sound(i);
        const char* rowName = row.mSoundName.GetString();
        if (rowName == nullptr || std::strcmp(rowName, name) != 0) continue;
        // A disabled row ends the search: a later enabled row with the same name is not tried.
        if (!row.mIsEnabled) return none;
        return {row.Volume, static_cast<int>(row.mSoundId)};
    }
    return none;
}

float AudioCmdTranslator::GetVolume(int option)
{
    // Set beforehand, so the answer is 0 if GetFloat writes nothing.
    float volume = 0.0f;
    DALManager::Get().GetFloat(option, volume);
    return volume;
}

void AudioCmdTranslator::SetVolume(int option, float volume) { DALManager::Get().SetFloat(option, volume); }

FytValue* AudioCmdTranslator::sMethod_PlaySingleSound(FytValue*, int) { return AudioSound(SoundCall::Play); }
FytValue* AudioCmdTranslator::sMethod_StartPersistentSound(FytValue*, int) { return AudioSound(SoundCall::Start); }
FytValue* AudioCmdTranslator::sMethod_StopPersistentSound(FytValue*, int) { return AudioSound(SoundCall::Stop); }
FytValue* AudioCmdTranslator::sMethod_GetMusicVolume(FytValue*, int) { return GetVolumeOf(kMusicVolume); }
FytValue* AudioCmdTranslator::sMethod_SetMusicVolume(FytValue*, int) { return SetVolumeOf(kMusicVolume, false); }
FytValue* AudioCmdTranslator::sMethod_SetMusicVolumeInt(FytValue*, int) { return SetVolumeOf(kMusicVolume, true); }
FytValue* AudioCmdTranslator::sMethod_GetSFXVolume(FytValue*, int) { return GetVolumeOf(kSFXVolume); }
FytValue* AudioCmdTranslator::sMethod_SetSFXVolume(FytValue*, int) { return SetVolumeOf(kSFXVolume, false); }
FytValue* AudioCmdTranslator::sMethod_SetSFXVolumeInt(FytValue*, int) { return SetVolumeOf(kSFXVolume, true); }
FytValue* AudioCmdTranslator::sMethod_GetVoiceVolume(FytValue*, int) { return GetVolumeOf(kVoiceVolume); }
FytValue* AudioCmdTranslator::sMethod_SetVoiceVolume(FytValue*, int) { return SetVolumeOf(kVoiceVolume, false); }
FytValue* AudioCmdTranslator::sMethod_SetVoiceVolumeInt(FytValue*, int) { return SetVolumeOf(kVoiceVolume, true); }

FytValue* AudioCmdTranslator::sMethod_GetNumSoundtracks(FytValue*, int)
{
    return FytValueFactory::CreateInteger(MusicTracksManager::Get().mNumTracks);
}

FytValue* AudioCmdTranslator::sMethod_GetSoundtrackName(FytValue*, int)
{
    const int index = GetFytInt(GetFytValue(0), nullptr);
    if (ArgumentsFailed()) return AudioNoAnswer();
    sMusicTrack* track = AudioTrack(index);
    if (track == nullptr) return AudioNoAnswer();
    // The name is answered as the "name" member of an object, not as a bare string.
    FytValue* result = FytExtObject::CreateNewFytObject();
    AddReturnParam(result, "name", track->ScreenName);
    return result;
}

FytValue* AudioCmdTranslator::sMethod_GetSoundtrackEnabled(FytValue*, int)
{
    const int index = GetFytInt(GetFytValue(0), nullptr);
    if (ArgumentsFailed()) return AudioNoAnswer();
    sMusicTrack* track = AudioTrack(index);
    // An index that names no track answers 0, the same as a disabled track, while unreadable
    // arguments answer undefined.
    return FytValueFactory::CreateInteger(track != nullptr && track->IsEnable ? 1 : 0);
}

FytValue* AudioCmdTranslator::sMethod_SetSoundtrackEnabled(FytValue*, int)
{
    const int index = GetFytInt(GetFytValue(0), nullptr);
    const bool on = GetFytBool(GetFytValue(1), nullptr);
    if (ArgumentsFailed()) return AudioNoAnswer();
    // Writes to the manager's own track; an index that names none is ignored.
    if (sMusicTrack* track = AudioTrack(index)) track->IsEnable = on;
    return AudioNoAnswer();
}
