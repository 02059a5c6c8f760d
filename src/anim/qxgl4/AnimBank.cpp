// The bank object: load-time set-up of its records, look-up by name and the
// function objects of its records.
#include "anim/qxgl4/AnimBank.h"

#include <cstring>

#include "anim/qxgl4/AnimBankCheck.h"
#include "anim/qxgl4/CompoundChannel.h"
#include "anim/qxgl4/DynamicLoader.h"
#include "anim/qxgl4/MemoryPoolManager.h"
#include "core/DataError.h"

namespace QxGL4Anim {

void AnimBank::Constructor(void* object, QxGL4::DynamicLoader* loader, const char*)
{
    AnimBank* bank = static_cast<AnimBank*>(object);
    // The records are set up in place: a damaged bank is refused first,
    // checked with every bank of its image (one bank's setup must not write
    // over another's tables).
    if (loader) {
        constexpr int kMaxBanks = 64;
        const AnimBank* banks[kMaxBanks];
        int count = 0;
        int index = 0;
        QxGL4::DynamicLoader::Symbol symbol;
        while (loader->GetNextSymbol(QxGL4::DynamicLoader::AnimBankType, index, symbol))
            if (symbol.isInternalRef) {
                if (count == kMaxBanks) bDataError(nullptr, loader->Where(), "bad animation bank: more than %d banks", kMaxBanks);
                banks[count++] = static_cast<const AnimBank*>(symbol.data);
            }
        CheckAnimBanks(banks, count, loader->mpData, loader->mpData + loader->mDataLen, loader->Where());
    }
    for (int i = bank->mNumAnims - 1; i >= 0; --i) gMemoryManager->InitAnimMemoryMapAux(bank->mAnims[i]);
}

void AnimBank::Destructor(void*) {}

int AnimBank::GetAnimIndex(const char* name) const
{
    int low = 0;
    int high = mNumAnims - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int order = std::strcmp(mNames[mid], name);  // compares bytes as unsigned
        if (order == 0) return mid;
        if (order < 0) low = mid + 1;
        else high = mid - 1;
    }
    return -1;
}

AnimMemoryMap* AnimBank::GetAnim(const char* name) const
{
    const int index = GetAnimIndex(name);
    return index < 0 ? nullptr : mAnims[index];
}

FnAnimMemoryMap* AnimBank::NewFnAnim(int index) { return NewFnAnim(mAnims[index]); }

FnAnimMemoryMap* AnimBank::NewFnAnim(AnimMemoryMap* anim)
{
    FnAnimMemoryMap* object = InBankFnAnim(anim);
    if (!object && anim->mAnimTypeId.mId == AnimTypeId::ANIM_COMPOUND)
        object = static_cast<FnAnimMemoryMap*>(MemoryPoolManager::NewFnAnim(AnimTypeId::ANIM_COMPOUND));
    if (object) object->SetAnimMemoryMap(anim);
    return object;
}

}  // namespace QxGL4Anim
