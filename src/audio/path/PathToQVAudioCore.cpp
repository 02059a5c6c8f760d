/*
 * Makes the engine's stream and bank tracks on the audio core. Both makers hold an AudioCoreLock
 * while they build a track; a stream track with a buffer time also gets its own StreamPool, under
 * a fresh id that the track is then attached to.
 */
#include "audio/core/System.h"
#include "audio/path/AudioCoreLock.h"
#include "audio/path/PathEngine.h"
#include "audio/path/PathTrackQVAudioCore.h"
#include "audio/stream/StreamPool.h"

namespace Path {

uint32_t PathToQVAudioCore::sNextStreamId = 0x5054484F;

void* PathToQVAudioCore::operator new(size_t size) noexcept { return PATHI_memalloc(static_cast<int>(size)); }
void PathToQVAudioCore::operator delete(void* p) { PATHI_memfree(p); }

uint32_t PathToQVAudioCore::StreamPoolBytes(float seconds, int rate)
{
    const double bytes = static_cast<double>(seconds) * 1000.0 * (rate ? rate : 48);
    if (!(bytes > 0.0)) return 0;
    return (static_cast<uint32_t>(bytes) + 15u) & ~15u;
}

int PathToQVAudioCore::CreateStreamTrack(IPathTrack** out, int maxrequests, float bufferseconds, int rate)
{
    AudioCoreLock lock;
    *out = nullptr;
    PathTrackQVAudioCoreStream* t = new PathTrackQVAudioCoreStream(maxrequests, mpVoiceFactory);
    if (!t) return PATHERR_NOMEM;
    // With 0 seconds the track is handed out without a pool.
    if (bufferseconds != 0.0f) {
        const uint32_t size = StreamPoolBytes(bufferseconds, rate);
        const uint32_t id = sNextStreamId++;
        qv::audio::core::System* system = qv::audio::core::System::spInstance;
        qv::audio::core::StreamPool* pool =
            system ? qv::audio::core::StreamPool::CreateInstance(id, 1, size, static_cast<uint32_t>(t->MaxRequests()),
                                                                  system, nullptr, 0)
                   : nullptr;
        // A track without its pool could never stream.
        if (!pool) {
            PATHI_printf("music stream pool of %u bytes could not be made", size);
            delete t;
            return PATHERR_NOMEM;
        }
        t->SetStreamPool(pool);
        t->AttachStreamInstance(static_cast<int>(id), nullptr);
    }
    *out = t;
    return 0;
}

int PathToQVAudioCore::CreateBankTrack(IPathTrack** out, int maxsubbanks)
{
    AudioCoreLock lock;
    PathTrackQVAudioCoreBank* t = new PathTrackQVAudioCoreBank(maxsubbanks, mpVoiceFactory);
    *out = t;
    // `*out` is null as well when memory runs out.
    return t ? 0 : PATHERR_NOMEM;
}

IPathToSnd* PATH_vectortoqvaudiocore(PathVoiceFactory* factory)
{
    delete IPathToSnd::sndimp;
    IPathToSnd::sndimp = nullptr;
    // Wait out any engine call in progress before the factory changes.
    if (PATHI_lock(PATH_WAITFOREVER)) PATHI_unlock();
    // Null when memory runs out, which leaves no back end installed, as the old one is already
    // gone.
    IPathToSnd::sndimp = new PathToQVAudioCore(factory);
    return IPathToSnd::sndimp;
}

}  // namespace Path
