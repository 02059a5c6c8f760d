// The game's loaded skeletons.
#include "anim/AnimSkeleton.h"

#include "anim/AnimChunkIds.h"
#include "anim/qxgl4/AnimBankCheck.h"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"

// Wraps a skeleton image in a dynamic loader and publishes its first skeleton under the symbol's
// name. Initialize creates the loader, DynamicLoadResolve reads it, and Cleanup undoes both.
// GetSkeletonFromList searches the global list, which other code must fill.
bTList<CAnimSkeleton> g_loadedSkeletonList;
const unsigned int skel_ROOT_hash = bStringHash("ROOT");

void CAnimSkeleton::Initialize(void* data, int size)
{
    if (!data) return;
    m_pDynLoader = new (kMemCategory_Anim, "QxGL4::DynamicLoader CAnimSkeleton", 0)
        QxGL4::DynamicLoader(data, static_cast<u32>(size), nullptr, kSkeletonChunkName);
    // Marks the loader as owned, so that Cleanup deletes it.
    m_internalDynLoader = 1;
    m_DynLoaderSize = size;
    DynamicLoadResolve();
}

void CAnimSkeleton::DynamicLoadResolve()
{
    int index = 0;
    QxGL4::DynamicLoader::Symbol symbol;
    // Index 0 starts the search at the first symbol; an image without a skeleton leaves
    // m_pSkeleton null.
    if (!m_pDynLoader->GetNextSymbol(QxGL4::DynamicLoader::SkeletonType, index, symbol)) {
        m_pSkeleton = nullptr;
        return;
    }
    m_pName = symbol.name;
    m_NameHash = bStringHash(symbol.name);
    m_pSkeleton = static_cast<QxGL4Anim::Skeleton*>(symbol.data);
    if (m_pSkeleton)
        QxGL4Anim::CheckSkeleton(m_pSkeleton, m_pDynLoader->mpData, m_pDynLoader->mpData + m_pDynLoader->mDataLen,
                                 m_pDynLoader->Where());
    m_loaded = m_pSkeleton != nullptr;
}

void CAnimSkeleton::Cleanup()
{
    m_loaded = 0;
    m_pName = nullptr;
    m_NameHash = 0;
    // A loader not created by Initialize is only forgotten, not deleted.
    if (m_internalDynLoader) delete m_pDynLoader;
    m_internalDynLoader = 0;
    m_pDynLoader = nullptr;
    m_DynLoaderSize = 0;
    m_pSkeleton = nullptr;
}

CAnimSkeleton* GetSkeletonFromList(unsigned int nameHash)
{
    // Entries without a name, such as cleaned-up ones, are passed over.
    for (CAnimSkeleton* s = g_loadedSkeletonList.GetHead(); s != g_loadedSkeletonList.EndOfList(); s = s->GetNext())
        if (s->m_pName && bStringHash(s->m_pName) == nameHash) return s;
    return nullptr;
}
