// The game's view of the interactive music engine: installs its services
// once, loads one music map with one stream track per race, posts music
// events and sets the music volume.
#pragma once

#include "audio/product/SpliceUpdateParams.h"

namespace Qx {
struct TagValuePair;
namespace Allocator {
class IAllocator;
}
}  // namespace Qx

namespace Path {
class PathVoiceFactory;
}

namespace zyl { namespace Audio {

class MusicSys {
public:
    // The longest stream path the wrapper takes.
    static constexpr int kMaxStreamPath = 71;

    MusicSys() = default;
    void Initialize(Qx::Allocator::IAllocator* allocator, const Qx::TagValuePair& tag, Path::PathVoiceFactory* factory);
    void LoadTrack(const TrackData& data);
    void UnloadTrack();
    bool AddMapFile(void* map, unsigned size);
    void RemoveMapFile();
    bool LoadMusStream(const char* name);
    void PathEvent(int event);
    void SetVolume(int volume);

    int mProjectId = -1;
    bool mbMapfileAdded = false;
    bool mbStreamLoaded = false;
};

}}  // namespace zyl::Audio
