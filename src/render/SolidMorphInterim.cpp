// Solids with morph targets (interim; see SolidMorphInterim.h).
#include "render/SolidMorphInterim.h"

namespace {
// Keeps up to 64 solids in a table of pointers, which adding and removing fill and empty and which
// the look-up scans by name hash. InitMorph uses that look-up to turn the hashes of a morph table
// into pointers. The table doesn't own its solids, so a solid has to be removed before it is
// destroyed.
constexpr int kMaxInterimSolids = 64;
eSolid* sInterimSolids[kMaxInterimSolids] = {};
}  // namespace

void eSolid::InitMorph()
{
    if (mMorphTargetList == nullptr) return;
    bool any = false;
    // The morph list must have all 11 entries, as its length isn't stored.
    for (int i = 0; i < kNumMorphEntries; ++i) {
        mMorphTargetList[i].mTarget = eFindSolid(mMorphTargetList[i].mNameHash);
        any = any || mMorphTargetList[i].mTarget != nullptr;
    }
    // One hit is enough for the flag, so a reader still has to test each mTarget for null.
    if (any) Flags |= kMorphResolved;
}

eSolid* eFindSolid(unsigned int nameHash, void*)
{
    for (eSolid* s : sInterimSolids)
        if (s != nullptr && s->NameHash == nameHash) return s;
    return nullptr;
}

void eAddSolidInterim(eSolid* solid)
{
    for (eSolid*& s : sInterimSolids)
        if (s == nullptr) {
            s = solid;
            return;
        }
}

void eRemoveSolidInterim(eSolid* solid)
{
    // Scans the whole table, so a solid added twice loses both its slots.
    for (eSolid*& s : sInterimSolids)
        if (s == solid) s = nullptr;
}
