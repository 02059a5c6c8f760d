/*
 * Builds the playlist from an attribute collection. Get fills the list while sRead is down, and
 * Forget only lowers that flag, so the next Get rebuilds the same object in place. Entries keep
 * the name pointers they are given, not copies, so the attributes' strings have to outlive the
 * list's use.
 */
#include "sound/music/MusicTracksManager.h"

#include <cstring>

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"

namespace {
constexpr unsigned int kTracksCollection = 0x41B22371;

// The name becomes a directory of the music path, so it stays one plain name.
bool IsPlainDirectoryName(const char* name)
{
    // Path separators, a colon and ".." are refused, and so is a name over 31 characters.
    return name != nullptr && name[0] != '\0' && std::strpbrk(name, "\\/:") == nullptr &&
           std::strstr(name, "..") == nullptr && std::strlen(name) < 32;
}
}  // namespace

MusicTracksManager& MusicTracksManager::Get()
{
    static MusicTracksManager manager;
    if (!sRead) {
        sRead = true;
        manager.Init();
    }
    return manager;
}

void MusicTracksManager::Forget() { sRead = false; }

void MusicTracksManager::Init()
{
    mNumTracks = 0;
    for (sMusicTrack& t : mTracks) t = {"", "", 0.0f, false};
    const Attrib::Gen::interactive_music_settings settings(kTracksCollection, 0);
    if (!settings.IsValid()) return;
    const unsigned int n = settings.Num_Music_Tracks();
    for (unsigned int i = 0; i < n; ++i) {
        const Attrib::Gen::Types::MusicTrack& track = settings.Music_Tracks(i);
        if (!IsPlainDirectoryName(track.Name)) {
            bReleasePrintf("MUSIC: track %u refused: its directory is not one plain name\n", i);
            // A refused track leaves no gap: if track 1 of 0 to 2 is refused, attribute track 2 is
            // stored as entry 1.
            continue;
        }
        AddTrack(track.Name, track.ScreenName != nullptr ? track.ScreenName : "", track.Volume, true);
    }
}

void MusicTracksManager::AddTrack(const char* name, const char* screenName, float volume, bool enabled)
{
    bAssertMsg(mNumTracks < MAX_TRACKS, "%s", "mNumTracks < MAX_TRACKS");
    if (mNumTracks >= MAX_TRACKS) return;
    mTracks[mNumTracks++] = {name, screenName, volume, enabled};
}

int MusicTracksManager::GetNumEnabledTracks() const
{
    int n = 0;
    for (int i = 0; i < mNumTracks && i < MAX_TRACKS; ++i) n += mTracks[i].IsEnable ? 1 : 0;
    return n;
}
