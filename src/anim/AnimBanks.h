// The game's loaded animation banks: one per animation chunk image, searched
// by animation name hash in load order.
#pragma once

#include "anim/qxgl4/AnimBank.h"
#include "anim/qxgl4/DynamicLoader.h"
#include "core/chunk/bChunk.h"
#include "core/list/bList.hpp"

class CAnimBank : public bTNode<CAnimBank> {
public:
    virtual ~CAnimBank() { Cleanup(); }

    // Loads the image and views its first bank.
    void Initialize(void* data, int size);
    void Cleanup();

    int m_internalDynLoader = 0;
    int m_maxBanks = 0;
    QxGL4Anim::FnDefaultAnimBank* m_pFnAnimBanks = nullptr;
    QxGL4Anim::AnimBank* m_pAnimBank = nullptr;
    int* m_pBankIDs = nullptr;
    QxGL4::DynamicLoader* m_pDynLoader = nullptr;
    int m_DynLoaderSize = 0;
    const char* m_pName = nullptr;
    int m_numAnimEnumList = 0;
    int* m_pAnimEnumList = nullptr;
    bool m_purge = false;
};

class CZYLAnimBank : public CAnimBank {
public:
    explicit CZYLAnimBank(bChunk* chunk) : mChunk(chunk) {}

    bChunk* mChunk;  // the chunk the image came in
};

extern bTList<CAnimBank> g_loadedAnimBankList;

// The first animation, in bank load order then index order, whose name
// hashes to the value.
bool GetAnimFromBankByNamehash(unsigned int nameHash, CAnimBank*& bank, int& index);
// The next "AnimationBank" object of a loader from `index` on, or null.
void* GetNextAnimBank(QxGL4::DynamicLoader* loader, int& index);
