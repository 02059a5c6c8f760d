// The zombie vector: loaded movies removed from the display while script
// functions of theirs still live stay whole here until the last one goes.
#include "fyt/FytRuntime.h"

#include "fyt/movie/FytFile.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/value/FytValueVector.h"

void FytUpdateZombieVector(bool clean)
{
    if (!gpZombieVector) return;
    FytSimLock lock;
    // A release below may clear another clip into the vector: the length is read again each time.
    for (long i = gpZombieVector->GetNumValues() - 1; i >= 0; --i) {
        if (i >= gpZombieVector->GetNumValues()) continue;
        FytValue* v = gpZombieVector->GetAt(i);
        if (!v || v->getVtblIndex() != FytVFT_CharacterInstHandle) continue;
        auto* clip = static_cast<FytCIH*>(v);
        if (clip->GetCIHState() != FytCIH::Zombie || (!clean && clip->GetZombieCount() != 0)) continue;
        gpZombieVector->RemoveAt(i);
        FytCharacterInst* inst = clip->GetCharacterInst();
        if (!inst) continue;
        clip->SetCIHState(FytCIH::Live);
        if (clip->IsAnimationInst()) {
            const auto* movie = static_cast<const FytCharacterAnimationInst*>(inst);
            if (movie->mpFile) movie->mpFile->setState(FytFile::Resolved);
        }
        clip->setGCRoot(0);
        clip->DestroyGCPointers();
        FytPartialGarbageCollection();
    }
}
