// The bank object built in a bank image for each "AnimationBank" symbol, and
// the view of a bank that the game holds.
#pragma once

#include "anim/qxgl4/FnAnim.h"

namespace QxGL4 {
class DynamicLoader;
}

namespace QxGL4Anim {

struct TrelDictionary;

struct BankStat {
    const char* mBankFileName;
    int mNumLoads;
    int mNumAnims;
    int mNumAnimNameLookUps;
    AnimStat* mAnimStats;
    struct AnimBank* mBank;
};

struct AnimBank {
    int mSize;
    int mNumAnims;
    AttributeDictionary* mAttributeDictionary;
    TrelDictionary* mTrelDictionary;
    AnimMemoryMap** mAnims;  // mNumAnims records
    const char** mNames;     // their names, in ascending byte order
    BankStat* mStat;         // not kept in this game

    // Load-time set-up of every record, last to first.
    static void Constructor(void* object, QxGL4::DynamicLoader* loader, const char* name);
    static void Destructor(void* object);

    // Index of a name, -1 when absent.
    int GetAnimIndex(const char* name) const;
    AnimMemoryMap* GetAnim(const char* name) const;
    // The function object of a record: the in-bank object (types 22, 23, 25)
    // or a new compound channel (15); null for any other type.
    FnAnimMemoryMap* NewFnAnim(int index);
    static FnAnimMemoryMap* NewFnAnim(AnimMemoryMap* anim);
};
static_assert(sizeof(AnimBank) == 28);

class FnAnimBank {
public:
    virtual void Init(AnimBank* bank) = 0;
    virtual int GetNumAnims() = 0;
    virtual AnimMemoryMap* GetAnim(int index) = 0;
    virtual const char* GetAnimName(int index) = 0;
    virtual AnimMemoryMap* GetAnim(const char* name) = 0;
    virtual int GetAnimIndex(const char* name) = 0;
    virtual AttributeDictionary* GetAttributeDictionary() = 0;
    virtual ~FnAnimBank() {}
};

class FnDefaultAnimBank : public FnAnimBank {
public:
    void Init(AnimBank* bank) override { mpAnimBank = bank; }
    int GetNumAnims() override { return mpAnimBank->mNumAnims; }
    AnimMemoryMap* GetAnim(int index) override { return mpAnimBank->mAnims[index]; }
    const char* GetAnimName(int index) override { return mpAnimBank->mNames[index]; }
    AnimMemoryMap* GetAnim(const char* name) override { return mpAnimBank->GetAnim(name); }
    int GetAnimIndex(const char* name) override { return mpAnimBank->GetAnimIndex(name); }
    AttributeDictionary* GetAttributeDictionary() override { return mpAnimBank->mAttributeDictionary; }

    AnimBank* mpAnimBank = nullptr;
};

}  // namespace QxGL4Anim
