// Look-ups in the animation directory.
#include "anim/AnimDirectory.h"

// Resolves a scene hash to its load record by a linear search, then cuts the scene's name out of
// the file name that the record's start index selects.
AnimDirectory* TheAnimDirectory = nullptr;

const AnimSceneLoadInfo* AnimDirectory::FindScene(unsigned int hash) const
{
    for (u32 i = 0; i < mAnimSceneCount && i < kAnimDirectoryMaxScenes; ++i)
        if (mAnimSceneLoadInfo[i].mAnimSceneHash == hash) return &mAnimSceneLoadInfo[i];
    return nullptr;
}

void AnimDirectory::GetNameOfSceneHash(unsigned int hash, char* out) const
{
    out[0] = '\0';
    if (const AnimSceneLoadInfo* info = FindScene(hash)) GetNameOfSceneNumber(static_cast<int>(info - mAnimSceneLoadInfo), out);
}

void AnimDirectory::GetNameOfSceneNumber(int i, char* out) const
{
    out[0] = '\0';
    if (i < 0 || i >= kAnimDirectoryMaxScenes) return;
    const char* name = mAnimFileLoadInfo.mAnimFileNameTable[mAnimSceneLoadInfo[i].mSceneFileStartIndex];
    // For a file name such as "A_Intro_B.bin", at stops at 1 and the loop below copies "Intro"; a
    // name with no '_' leaves out empty.
    int at = 0;
    while (at < kAnimFileNameSize && name[at] != '\0' && name[at] != '_') ++at;
    if (at >= kAnimFileNameSize || name[at] != '_') return;
    int n = 0;
    for (++at; at < kAnimFileNameSize && name[at] != '\0' && name[at] != '_'; ++at) out[n++] = name[at];
    out[n] = '\0';
}
