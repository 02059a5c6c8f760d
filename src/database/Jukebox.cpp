// The playlist's saved record.
#include "database/Jukebox.h"

#include "core/script/VeldScript.h"
#include "sound/music/MusicTracksManager.h"

namespace {
// Saves and restores the enable flags held by the shared music-track manager. All three methods
// take their count from NumTracks, which clamps the manager's figure to 0 to MAX_TRACKS so the
// loops stay inside mTracks.
int NumTracks()
{
    const int n = MusicTracksManager::Get().mNumTracks;
    return n < 0 ? 0 : (n > MusicTracksManager::MAX_TRACKS ? MusicTracksManager::MAX_TRACKS : n);
}
}  // namespace

char* Jukebox::SaveData(char* buffer, char* endOfBuffer)
{
    MusicTracksManager& tracks = MusicTracksManager::Get();
    for (int i = 0; i < NumTracks(); ++i) buffer = WriteBoolToBuffer(tracks.mTracks[i].IsEnable, buffer, endOfBuffer);
    return buffer;
}

void Jukebox::LoadData(VeldScript* script)
{
    MusicTracksManager& tracks = MusicTracksManager::Get();
    // Flags match tracks by position: a line with three flags sets tracks 0 to 2.
    for (int i = 0; i < NumTracks() && script->IsAnotherArgument(); ++i)
        tracks.mTracks[i].IsEnable = script->GetNextArgumentInt() != 0;
}

unsigned int Jukebox::GetSizeOfSaveData() const
{
    return kSizeOfSaveDataPerTrack * static_cast<unsigned int>(NumTracks());
}
