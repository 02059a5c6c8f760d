// Where the car's effects come from: points collected from the models'
// markers, and points derived from the four tyres.
#include "cars/CarRenderInfo.h"
#include "render/eSolid.h"

namespace {


// Makes an unlinked point with new; the callers here put it on an emitter list straight away. A
// null marker means that the place was computed, not read from a model.
CarEmitterPosition* NewPoint(float x, float y, float z, ePositionMarker* marker)
{
    CarEmitterPosition* p = new CarEmitterPosition;
    p->X = x;
    p->Y = y;
    p->Z = z;
    p->PositionMarker = marker;
    return p;
}

CarEmitterPosition* Midpoint(const bVector4& a, const bVector4& b)
{
    return NewPoint((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, nullptr);
}

}  // namespace

int CarRenderInfo::GetEmitterPositions(bSList<CarEmitterPosition>& list, const unsigned int* markerHashes, int count)
{
    int added = 0;
    // Each slot's model is read at the car's finest loaded level only, so a marker repeated in
    // coarser models adds no second point. The same name in two slots does give two points.
    for (int slot = 0; slot < kNumSlots; ++slot) {
        eSolid* solid = SolidOf(slot, mMinLodLevel);
        if (solid == nullptr) continue;
        for (int m = 0; m < solid->NumPositionMarkerTableEntries; ++m) {
            ePositionMarker* marker = &solid->PositionMarkerTable[m];
            for (int h = 0; h < count; ++h) {
                if (marker->NameHash != markerHashes[h]) continue;
                list.AddTail(NewPoint(marker->Matrix.v3.x, marker->Matrix.v3.y, marker->Matrix.v3.z, marker));
                ++added;
                // A marker is added once even if its hash stands twice in markerHashes.
                break;
            }
        }
    }
    return added;
}

void CarRenderInfo::InitEmitterPositions(bVector4* tyrePositions)
{
    // Only the tyre pass at the end sets this flag. The null call leaves it clear, so the tyre
    // points can still be added later, and the IsEmpty test keeps a repeated null call from
    // doubling the marker rows.
    if (mEmitterPositionsInitialized) return;
    if (tyrePositions == nullptr) {
        // The marker rows, once, at construction.
        for (int row = CARFXPOS_EXHAUST; row < kNumEmitterPositions; ++row) {
            int count = 0;
            if (GetNumCarEffectMarkerHashes(CarEffectPosition(row), count) && count > 0 && EmitterPositionList[row].IsEmpty())
                GetEmitterPositions(EmitterPositionList[row], GetCarEffectMarkerHashes(CarEffectPosition(row)), count);
        }
        return;
    }
    // The array runs round the car, front left, front right, rear right, rear left, so the rear
    // pair is not in left-right order. Swapping the last two would cross the side midpoints of
    // lists 3 and 4.
    const bVector4& fl = tyrePositions[0];
    const bVector4& fr = tyrePositions[1];
    const bVector4& rr = tyrePositions[2];
    const bVector4& rl = tyrePositions[3];
    EmitterPositionList[0].AddTail(NewPoint(0.0f, 0.0f, 0.0f, nullptr));
    EmitterPositionList[1].AddTail(Midpoint(fl, fr));
    EmitterPositionList[2].AddTail(Midpoint(rr, rl));
    EmitterPositionList[3].AddTail(Midpoint(fl, rl));
    EmitterPositionList[4].AddTail(Midpoint(fr, rr));
    EmitterPositionList[5].AddTail(NewPoint(fl.x, fl.y, fl.z, nullptr));
    EmitterPositionList[6].AddTail(NewPoint(fr.x, fr.y, fr.z, nullptr));
    EmitterPositionList[7].AddTail(NewPoint(rr.x, rr.y, rr.z, nullptr));
    EmitterPositionList[8].AddTail(NewPoint(rl.x, rl.y, rl.z, nullptr));
    // The engine sits between the front tyres, raised by a fifth of the
    // track's width (z is up in the car's drawing space).
    CarEmitterPosition* engine = Midpoint(fl, fr);
    // With fl.y at 0.8 and fr.y at -0.8 the point rises by 0.2 * 1.6 = 0.32. The left tyre must
    // have the larger y, or the point would sink instead.
    engine->Z += 0.2f * (fl.y - fr.y);
    EmitterPositionList[9].AddTail(engine);
    mEmitterPositionsInitialized = 1;
}
