// The car loader over the renderer's streaming packs, the resource loader and
// the queued-file service; and the start-up header loads.
#include "cars/CarLoader.h"
#include "cars/Kurvik.h"
#include "core/Korb.hpp"
#include "host/os/OSReport.h"
#include "main/ResourceFile.h"
#include "platform/gamefile/QueuedFile.h"
#include "platform/gamefile/bFile.h"
#include "render/StreamPackLoader.h"
#include "render/TexturePackLoader.h"
#include "render/eSolid.h"

namespace {

constexpr unsigned long kImportantTexturesFlag = 1;

void LoadSolids(unsigned int* hashes, int count, void (*callback)(void*), void* param)
{
    eLoadStreamingSolid(hashes, count, callback, param, _kCategoryIndex_Car, 0);
}
void LoadTextures(unsigned int* hashes, int count, void (*callback)(void*), void* param, bool important)
{
    eLoadStreamingTexture(hashes, count, callback, param, _kCategoryIndex_Car, important ? kImportantTexturesFlag : 0);
}
// A pack that is already open, or missing, reads no header: its caller still
// hears back, so that loading goes on (a missing pack's models stay missing).
void OpenPack(eStreamPackLoader& loader, int (*open)(const char*, void (*)(void*), void*, eMemCategoryIndex, unsigned long),
              void (*wait)(const char*), const char* filename, void (*callback)(void*), void* param)
{
    if (eStreamingPack* pack = loader.GetLoadedStreamingPack(filename)) {
        if (pack->LoadingInfo != nullptr) wait(filename);
    } else if (open(filename, callback, param, _kCategoryIndex_Car, 0) != 0) {
        return;
    }
    SetDelayedResourceCallback(callback, param, false);
}
void LoadSolidPack(const char* filename, void (*callback)(void*), void* param)
{
    OpenPack(StreamingSolidPackLoader, eLoadStreamingSolidPack, eWaitForStreamingSolidPackLoading, filename, callback, param);
}
eStreamingPack* FindSolidPack(const char* filename) { return StreamingSolidPackLoader.GetLoadedStreamingPack(filename); }
bool HasSolid(unsigned int hash) { return StreamingSolidPackLoader.GetStreamingEntry(hash) != nullptr; }
void LoadTexturePack(const char* filename, void (*callback)(void*), void* param)
{
    OpenPack(StreamingTexturePackLoader, eLoadStreamingTexturePack, eWaitForStreamingTexturePackLoading, filename, callback,
             param);
}
void UnloadTexturePack(const char* filename) { eUnloadStreamingTexturePack(filename); }
eStreamingPack* FindTexturePack(const char* filename) { return StreamingTexturePackLoader.GetLoadedStreamingPack(filename); }
bool TextureInPack(unsigned int hash, const char* packName)
{
    eStreamingPack* pack = StreamingTexturePackLoader.GetLoadedStreamingPack(packName);
    return pack != nullptr && StreamingTexturePackLoader.GetStreamingEntry(hash, pack) != nullptr;
}
ResourceFile* LoadResource(const char* filename, void (*callback)(void*), void* param, int offset, int size, const char*)
{
    return LoadResourceFile(filename, RESOURCE_FILE_CAR, 0, _kCategoryIndex_Car, 0, 0, callback, param, offset, size);
}
// A callback queued from a running one waits for the next pass too: the skin
// manager's steps must straddle a display frame, whose stamp pass draws what
// one step queued before the next step lets the loader drop its sources.
void DelayCallback(void (*callback)(void*), void* param) { SetDelayedResourceCallback(callback, param, true); }
void PoseKurvik(unsigned int* hashes, int count, RideInfo* ride)
{
    ride->mKurvik.Pose(hashes, static_cast<unsigned int>(count), ride);
}
void SmoothNormals(unsigned int* hashes, int count) { eSmoothNormals(hashes, static_cast<unsigned int>(count)); }

}  // namespace

const CarLoaderServices kGameCarLoaderServices = {
    LoadSolids,      eUnloadStreamingSolid, LoadTextures,         eUnloadStreamingTexture,
    LoadSolidPack,   eUnloadStreamingSolidPack, FindSolidPack,    HasSolid,
    bFileSize,       LoadTexturePack,       UnloadTexturePack,    FindTexturePack,
    TextureInPack,   LoadResource,          UnloadResourceFile,   WaitForResourceLoadingComplete,
    DelayCallback,   PoseKurvik,            SmoothNormals,        SetQueuedFileDefaultPriority,
};
const CarLoaderServices* gCarLoaderServices = &kGameCarLoaderServices;

void CarLoader::LoadStreamingHeaders()
{
    static const char* const kTexturePacks[] = {
        "CARS\\TEXTURES.BIN", "CARS\\WHEELS\\TEXTURES.BIN", "CARS\\PRECOMPVINYLS\\PRECOMPVINYLS.BIN",
        "CARS\\PRECOMPVINYLS\\PRECOMPAMASK.BIN", "CARS\\PRECOMPVINYLS\\PRECOMPCTKLOGO.BIN",
    };
    for (const char* pack : kTexturePacks)
        if (bFileSize(pack) >= 0) eLoadStreamingTexturePack(pack, nullptr, nullptr, _kCategoryIndex_Car, 0);
    // The plates hold a texture pack whose image data is placed for a
    // 128-byte aligned load.
    for (const char* plates : {"CARS\\PLATES\\GEOMETRY.BIN", "CARS\\PLATES\\TEXTURES.BIN"})
        if (bFileSize(plates) >= 0)
            LoadResourceFile(plates, RESOURCE_FILE_CAR, 0, _kCategoryIndex_Car, 128, 0, nullptr, nullptr);

    // The wheel header is read from the header image while it is registered.
    int size = 0;
    static const char* const kHeaderImage = "Global\\CarHeadersMemoryFile.bin";
    static const char* const kWheels = "CARS\\WHEELS\\GEOMETRY.BIN";
    const int discSize = bFileSize(kWheels);
    mHeaderImage = bGetFile(kHeaderImage, &size, 0, _kCategoryIndex_Car, 64, 0);
    bool registered =
        mHeaderImage != nullptr && AddMemoryFile(static_cast<MemoryFile*>(mHeaderImage), size, kHeaderImage);
    // The models themselves are streamed from the disc file later, so a file
    // the image does not match would lose them without a word: the image is
    // left out and the file answers for itself.
    if (registered && bFileSize(kWheels) != discSize) {
        if (discSize < 0)
            OSReport("%s: the file is missing though %s holds its header\n", kWheels, kHeaderImage);
        else
            OSReport("%s: the file is %d bytes where %s has it as %d; its header is read from the file\n", kWheels,
                     discSize, kHeaderImage, bFileSize(kWheels));
        RemoveMemoryFile(static_cast<MemoryFile*>(mHeaderImage));
        registered = false;
    }
    if (bFileSize(kWheels) >= 0) eLoadStreamingSolidPack(kWheels, nullptr, nullptr, _kCategoryIndex_Car, 0);
    eWaitForStreamingSolidPackLoading(kWheels);
    for (const char* pack : kTexturePacks) eWaitForStreamingTexturePackLoading(pack);
    if (registered) RemoveMemoryFile(static_cast<MemoryFile*>(mHeaderImage));
    delete[] static_cast<char*>(mHeaderImage);
    mHeaderImage = nullptr;
}
