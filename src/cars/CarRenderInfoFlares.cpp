// The car's light flares, from the light markers of its models.
#include "cars/CarRenderInfo.h"
#include "core/hash/bStringHash.h"
#include "render/eSolid.h"

namespace {

// One row ties a marker's name hash to the flare type it produces. CreateCarLightFlares looks up
// every marker it meets here, and a marker without a row gives no flare.
struct FlareName {
    unsigned int hash;
    signed char type;
    bool firstSlotOnly;  // taken only from the first model that has it
};

const FlareName* FindFlareName(unsigned int hash)
{
    static const FlareName kNames[] = {
        {bStringHash("LEFT_HEADLIGHT"), 0, false},   {bStringHash("RIGHT_HEADLIGHT"), 0, false},
        {bStringHash("CENTRE_HEADLIGHT"), 0, false}, {bStringHash("LEFT_BRAKELIGHT"), 1, false},
        {bStringHash("RIGHT_BRAKELIGHT"), 1, false}, {bStringHash("CENTRE_BRAKELIGHT"), 1, false},
        {bStringHash("LEFT_REVERSE"), 3, true},      {bStringHash("RIGHT_REVERSE"), 3, true},
        {bStringHash("COPLIGHTRED"), 5, false},      {bStringHash("COPLIGHTBLUE"), 6, false},
        {bStringHash("COPLIGHTWHITE"), 7, false},    {0x41489594u, 10, false},
        {0x6a52a241u, 11, false},                    {bStringHash("COPLIGHTORANGE"), 12, false},
    };
    // A plain search in table order; the returned row is static, so the caller may keep the
    // pointer and must not free it.
    for (const FlareName& n : kNames)
        if (n.hash == hash) return &n;
    return nullptr;
}

}  // namespace

void CarRenderInfo::CreateCarLightFlares()
{
    // Flares are made once: a list that already holds some is left alone, so a second call adds no
    // duplicates. To rebuild them the list must be emptied first.
    if (pCarTypeInfo == nullptr || !LightFlareList.IsEmpty()) return;
    // The reverse lights' first slot (-1: not found yet), left and right.
    int reverseSlot[2] = {-1, -1};
    // Slots run from the highest down, so for the reverse lights the first slot means the
    // highest-numbered one that has the marker.
    for (int slot = kNumSlots - 1; slot >= 0; --slot) {
        eSolid* solid = SolidOf(slot, mMinLodLevel);
        if (solid == nullptr) continue;
        for (int m = 0; m < solid->NumPositionMarkerTableEntries; ++m) {
            const ePositionMarker& marker = solid->PositionMarkerTable[m];
            const FlareName* name = FindFlareName(marker.NameHash);
            if (name == nullptr) continue;
            if (name->firstSlotOnly) {
                int& first = reverseSlot[marker.NameHash == bStringHash("LEFT_REVERSE") ? 0 : 1];
                // If slot 40 gives the left reverse light, further left markers in slot 40 are
                // still taken, while those in slot 12 are skipped. The right side keeps its own
                // slot.
                if (first >= 0 && first != slot) continue;
                first = slot;
            }
            eLightFlare* flare = new eLightFlare;
            flare->NameHash = marker.NameHash;
            flare->Type = name->type;
            // Types 5 to 7 and 10 upwards get flag value 2; the table's other types, 0, 1 and 3,
            // get 4.
            flare->Flags = (name->type >= 5 && name->type <= 7) || name->type >= 10 ? 2 : 4;
            flare->PositionX = marker.Matrix.v3.x;
            flare->PositionY = marker.Matrix.v3.y;
            flare->PositionZ = marker.Matrix.v3.z;
            flare->ReflectPosZ = 0.0f;
            // The marker's matrix supplies both parts: row v3 is its place and row v2 the way the
            // flare faces.
            flare->DirectionX = marker.Matrix.v2.x;
            flare->DirectionY = marker.Matrix.v2.y;
            flare->DirectionZ = marker.Matrix.v2.z;
            LightFlareList.AddTail(flare);
        }
    }
}
