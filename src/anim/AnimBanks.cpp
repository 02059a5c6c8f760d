// The game's loaded animation banks.
#include "anim/AnimBanks.h"

#include "anim/AnimChunkIds.h"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"

// Holds the loaded animation banks and finds an animation among them by name hash. Initialize
// builds a loader over the image and a view on its first bank, but does not link the bank into the
// list; Cleanup releases both again.
bTList<CAnimBank> g_loadedAnimBankList;

void CAnimBank::Initialize(void* data, int size)
{
    m_pDynLoader = new (kMemCategory_Anim, "QxGL4::DynamicLoader CAnimBank", 0)
        QxGL4::DynamicLoader(data, static_cast<u32>(size), nullptr, kAnimationChunkName);
    m_internalDynLoader = 1;
    m_DynLoaderSize = size;
    m_pFnAnimBanks = new (kMemCategory_Anim, "QxGL4::FnDefaultAnimBank CAnimBank", 0) QxGL4Anim::FnDefaultAnimBank();
    int index = 0;
    m_pAnimBank = static_cast<QxGL4Anim::AnimBank*>(GetNextAnimBank(m_pDynLoader, index));
    m_pFnAnimBanks->Init(m_pAnimBank);
}

void CAnimBank::Cleanup()
{
    m_internalDynLoader = 0;
    m_DynLoaderSize = 0;
    m_maxBanks = 0;
    m_numAnimEnumList = 0;
    // This pointer came from the loader, so it is cleared, not deleted.
    m_pAnimBank = nullptr;
    m_pName = nullptr;
    m_pAnimEnumList = nullptr;
    m_purge = false;
    delete m_pFnAnimBanks;
    m_pFnAnimBanks = nullptr;
    delete m_pDynLoader;
    m_pDynLoader = nullptr;
}

bool GetAnimFromBankByNamehash(unsigned int nameHash, CAnimBank*& bank, int& index)
{
    for (CAnimBank* b = g_loadedAnimBankList.GetHead(); b != g_loadedAnimBankList.EndOfList(); b = b->GetNext()) {
        // Skips banks that are cleaned up or whose image held no bank.
        if (!b->m_pAnimBank) continue;
        for (int i = 0; i < b->m_pAnimBank->mNumAnims; ++i) {
            // Names are hashed anew on each search. The outputs are written only on a match, so
            // they keep their old values when the result is false.
            if (bStringHash(b->m_pAnimBank->mNames[i]) == nameHash) {
                bank = b;
                index = i;
                return true;
            }
        }
    }
    return false;
}

void* GetNextAnimBank(QxGL4::DynamicLoader* loader, int& index)
{
    void* address = nullptr;
    return loader->GetNextAddr(QxGL4::DynamicLoader::AnimBankType, index, address) ? address : nullptr;
}
