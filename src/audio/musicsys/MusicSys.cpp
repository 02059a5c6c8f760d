/*
 * Turns the game's calls into calls on the Path engine and keeps nothing but the project id and
 * the two load results. LoadTrack stores the id first, because creating the stream and clearing
 * the events both use it. UnloadTrack acts just when a map was added, so a second call in a row
 * does nothing.
 */
#include "audio/musicsys/MusicSys.h"

#include <cstring>

#include "audio/path/PathEngine.h"
#include "audio/path/PathToIAllocator.h"
#include "audio/path/PathToPlenk6.h"
#include "audio/path/PathTrackQVAudioCore.h"

namespace zyl { namespace Audio {

void MusicSys::Initialize(Qx::Allocator::IAllocator* allocator, const Qx::TagValuePair& tag,
                          Path::PathVoiceFactory* factory)
{
    Path::PATH_setallocator(allocator, tag);
    Path::PATH_vectortoplenk6async();
    Path::PATH_vectortoqvaudiocore(factory);
}

void MusicSys::LoadTrack(const TrackData& data)
{
    mProjectId = data.projectId;
    if (data.mapFile) mbMapfileAdded = AddMapFile(data.mapFile, data.mapSize);
    if (data.musFileName) mbStreamLoaded = LoadMusStream(data.musFileName);
    Path::PATH_clearallevents(mProjectId);
}

void MusicSys::UnloadTrack()
{
    if (!mbMapfileAdded) return;
    RemoveMapFile();
    mbMapfileAdded = false;
}

bool MusicSys::AddMapFile(void* map, unsigned size)
{
    // Zero counts as success. A negative result makes LoadTrack leave mbMapfileAdded false, and
    // UnloadTrack then has nothing to remove.
    return Path::PATH_addmapfile(static_cast<char*>(map), size) >= 0;
}

void MusicSys::RemoveMapFile()
{
    Path::PATH_clearallevents(mProjectId);
    Path::PATH_destroy(-1);
}

bool MusicSys::LoadMusStream(const char* name)
{
    char path[kMaxStreamPath + 1];
    const size_t length = std::strlen(name);
    // The limit leaves out the terminator: 71 characters fill the 72-byte buffer exactly, while 72
    // are refused before the copy could run past its end.
    if (length > static_cast<size_t>(kMaxStreamPath)) {
        Path::PATHI_printf("music stream path \"%.32s...\" is longer than %d characters", name, kMaxStreamPath);
        return false;
    }
    std::memcpy(path, name, length + 1);
    Path::PATH_lock(Path::PATH_WAITFOREVER);
    const int created = Path::PATH_createstreamtrack(mProjectId, path, 2500);
    Path::PATH_unlock();
    if (created < 0) return false;
    Path::PATH_lock(Path::PATH_WAITFOREVER);
    Path::IPathTrack* imp = Path::PATH_createstreamimp(mProjectId, 3, 3.5f);
    Path::PATH_unlock();
    return imp != nullptr;
}

void MusicSys::PathEvent(int event) { Path::PATH_event(-1, static_cast<unsigned>(event)); }

void MusicSys::SetVolume(int volume) { Path::PATH_volume(-1, static_cast<signed char>(volume)); }

}}  // namespace zyl::Audio
