// The game's loaded skeletons: one per skeleton chunk image, looked up by
// the name hash of their skeleton symbol.
#pragma once

#include "anim/qxgl4/DynamicLoader.h"
#include "anim/qxgl4/Skeleton.h"
#include "core/chunk/bChunk.h"
#include "core/list/bList.hpp"

class CAnimSkeleton : public bTNode<CAnimSkeleton> {
public:
    ~CAnimSkeleton() { Cleanup(); }

    // Loads the image and takes its first skeleton.
    void Initialize(void* data, int size);
    void DynamicLoadResolve();
    // Forgets the skeleton and destroys the loader.
    void Cleanup();

    int m_loaded = 0;
    bChunk* mAssocChunk = nullptr;
    const char* m_pName = nullptr;
    unsigned int m_NameHash = 0;
    int m_internalDynLoader = 0;
    QxGL4::DynamicLoader* m_pDynLoader = nullptr;
    int m_DynLoaderSize = 0;
    QxGL4Anim::Skeleton* m_pSkeleton = nullptr;
};

extern bTList<CAnimSkeleton> g_loadedSkeletonList;
// Name hash of the root bone, "ROOT".
extern const unsigned int skel_ROOT_hash;

// The first loaded skeleton whose name hashes to the value, or null.
CAnimSkeleton* GetSkeletonFromList(unsigned int nameHash);
