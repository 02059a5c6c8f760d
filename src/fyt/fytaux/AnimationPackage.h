// A movie's assets once both halves of it have arrived: the runtime's user
// handle for the movie, through which it asks for the movie's shapes and
// bitmaps and which it frees with the movie.
#pragma once

#include "fyt/FytSharedPtr.h"
#include "fyt/movie/FytFile.h"


namespace Qx::fytaux::runtime {

class AnimationTargetImpl;
class IAsset;
class IAssetIdTable;
class IAssetPackage;
class TextureTableImpl;

class AnimationPackage {
public:
    // Opens the movie's asset package through the target's policy; the
    // package's callback carries the load on from there.
    static void CreateAnimationPackage(const char* name, FytSharedPtr<FytFile>& file, AnimationTargetImpl* target);

    AnimationPackage(IAssetPackage* package, IAsset* fytData, IAsset* constData, FytSharedPtr<FytFile> file);
    // The texture table (not its textures), the assets, the hold on the
    // package and the file reference go.
    ~AnimationPackage();
    AnimationPackage(const AnimationPackage&) = delete;
    AnimationPackage& operator=(const AnimationPackage&) = delete;

    // Gives the runtime the movie's two buffers with this package as the
    // movie's user handle. False when the runtime did not take it: no file,
    // a half missing, a damaged movie (reported, and the load failed), or a
    // file that was no longer waiting. The caller then destroys the package.
    bool HandOver(AnimationTargetImpl& target);
    // The constant file is read once the runtime has the movie.
    void ReleaseConstData();
    void ClearFilePtr() { mFilePtr.reset(); }

    IAssetPackage* mpPackage;
    IAsset* mpFytData;
    IAsset* mpConstData;
    FytSharedPtr<FytFile> mFilePtr;
    TextureTableImpl* mpTextureTable;
    const IAssetIdTable* mpAssetIdTable;
};

}  // namespace Qx::fytaux::runtime
