// A car's vector vinyl layers: insertion, deletion, editing and the checksum
// that tells the skin compositor when they changed.
#include <cstring>

#include "cars/RideInfo.h"

namespace {
// A lone vector vinyl in its own slot stands for every layer.
const DBCarPart* LoneVinyl(const RideInfo& ride) { return ride.mPartsTable[CARSLOTID_VECTORVINYL]; }
// Bits below `at` stay; bits from `at` move up one, `at` itself cleared.
unsigned int OpenBit(unsigned int bits, int at)
{
    // The mask (1 << at) - 1 picks the bits below the gap. With bits 1011 and at = 1, the low part
    // is 1 and the rest, 1010, becomes 10100, giving 10101: the old bit 1 is now bit 2 and bit 1
    // is clear.
    const unsigned int low = bits & ((1u << at) - 1u);
    return low | ((bits & ~((1u << at) - 1u)) << 1);
}
// Bit `at` removed; the bits above move down one.
unsigned int CloseBit(unsigned int bits, int at)
{
    // Undoes OpenBit: 10101 with at = 1 keeps the low 1, shifts to 1010 and gives 1011. The mask
    // after the shift drops the removed bit, which would otherwise land on at - 1.
    const unsigned int low = bits & ((1u << at) - 1u);
    return low | ((bits >> 1) & ~((1u << at) - 1u));
}
}  // namespace

int RideInfo::GetNumVinylLayers() const { return LoneVinyl(*this) ? 1 : mNumVinylLayers; }

void RideInfo::InsertVinylLayer(unsigned char layer)
{
    if (layer >= kMaxVinylLayers || mNumVinylLayers >= kMaxVinylLayers) return;
    // An index past the end is pulled back to an append, so no gap can form: with 3 layers,
    // inserting at 7 writes layer 3.
    if (layer > mNumVinylLayers) layer = mNumVinylLayers;
    // The ranges overlap, hence memmove. With 3 layers and an insert at 1, the 2 entries from
    // index 1 move up; an append moves none.
    std::memmove(&mVinylLayers[layer + 1], &mVinylLayers[layer], (mNumVinylLayers - layer) * sizeof(VinylLayerPartInfo));
    std::memset(&mVinylLayers[layer], 0, sizeof(VinylLayerPartInfo));
    mVinylMirrorBits = OpenBit(mVinylMirrorBits, layer);
    ++mNumVinylLayers;
}

void RideInfo::DeleteVinylLayer(unsigned char layer)
{
    if (mNumVinylLayers == 0 || layer >= mNumVinylLayers) return;
    // Deleting layer 1 of 4 moves 4 - 1 - 1 = 2 entries down; deleting the last one moves none.
    std::memmove(&mVinylLayers[layer], &mVinylLayers[layer + 1],
                 (mNumVinylLayers - layer - 1) * sizeof(VinylLayerPartInfo));
    // Lowered before the clear, so that the count is now the index of the entry left over at the
    // end.
    --mNumVinylLayers;
    std::memset(&mVinylLayers[mNumVinylLayers], 0, sizeof(VinylLayerPartInfo));
    mVinylMirrorBits = CloseBit(mVinylMirrorBits, layer);
}

void RideInfo::OpenVinylLayer(unsigned char layer)
{
    // A second open is ignored until the first is closed, so the edit layer cannot change in the
    // middle of an edit.
    if (mEditingVinyl || layer >= mNumVinylLayers) return;
    mEditingVinyl = 1;
    mVinylEditLayer = layer;
}

void RideInfo::SetVinylPart(unsigned char layer, DBCarPart* part)
{
    if (layer >= mNumVinylLayers) return;
    mVinylLayers[layer].vinyl = part;
    // The part decides the mirror bit afresh: set when its MIRROR attribute is 1, cleared when it
    // is absent, has another value or the part is null. A mirror set by hand must therefore come
    // after the part.
    const bool mirror = part && part->GetAppliedAttributeIParam(CARPART_KEY("MIRROR"), 0) == 1;
    SetVinylMirror(layer, mirror);
}

DBCarPart* RideInfo::GetVinylPart(unsigned char layer) const
{
    // The layer number is not looked at here: any index gives the lone part.
    if (LoneVinyl(*this)) return mPartsTable[CARSLOTID_VECTORVINYL];
    return layer < mNumVinylLayers ? mVinylLayers[layer].vinyl : nullptr;
}

void RideInfo::SetVinylColorHuePart(unsigned char layer, unsigned char color, DBCarPart* part)
{
    // The setters write to the stored stack even when a lone vinyl is fitted; the matching getters
    // show those values again once that slot is empty.
    if (layer < mNumVinylLayers && color < 4) mVinylLayers[layer].colors[color].hue = part;
}

DBCarPart* RideInfo::GetVinylColorHuePart(unsigned char layer, unsigned char color) const
{
    if (LoneVinyl(*this) || layer >= mNumVinylLayers || color >= 4) return nullptr;
    return mVinylLayers[layer].colors[color].hue;
}

void RideInfo::SetVinylColorSaturation(unsigned char layer, unsigned char color, unsigned char value)
{
    if (layer < mNumVinylLayers && color < 4) mVinylLayers[layer].colors[color].saturation = value;
}

unsigned char RideInfo::GetVinylColorSaturation(unsigned char layer, unsigned char color) const
{
    if (LoneVinyl(*this) || layer >= mNumVinylLayers || color >= 4) return 0;
    return mVinylLayers[layer].colors[color].saturation;
}

void RideInfo::SetVinylColorBrightness(unsigned char layer, unsigned char color, unsigned char value)
{
    if (layer < mNumVinylLayers && color < 4) mVinylLayers[layer].colors[color].brightness = value;
}

unsigned char RideInfo::GetVinylColorBrightness(unsigned char layer, unsigned char color) const
{
    if (LoneVinyl(*this) || layer >= mNumVinylLayers || color >= 4) return 0;
    return mVinylLayers[layer].colors[color].brightness;
}

void RideInfo::SetVinylTransform(unsigned char layer, const PackedVinylTransform& transform)
{
    if (layer < mNumVinylLayers) mVinylLayers[layer].transform = transform;
}

PackedVinylTransform RideInfo::GetVinylTransform(unsigned char layer) const
{
    // A lone vinyl has no stored placement, so it gets the same zero transform as a layer out of
    // range.
    if (LoneVinyl(*this) || layer >= mNumVinylLayers) return PackedVinylTransform{};
    return mVinylLayers[layer].transform;
}

void RideInfo::SetVinylMirror(unsigned char layer, bool mirror)
{
    if (layer >= mNumVinylLayers) return;
    if (mirror) mVinylMirrorBits |= 1u << layer;
    else mVinylMirrorBits &= ~(1u << layer);
}

bool RideInfo::GetVinylMirror(unsigned char layer) const
{
    // The count test comes first, which also keeps the shift to the number of a live layer.
    return layer < mNumVinylLayers && (mVinylMirrorBits >> layer) & 1u;
}

unsigned int RideInfo::GetVinylAllLayersChecksum() const
{
    // A lone vinyl is identified by its name hash alone; the stack and the editing state do not
    // enter.
    if (const DBCarPart* lone = LoneVinyl(*this)) return lone->GetPartNameHash();
    unsigned int s = 0xFFFFFFFFu;
    for (int i = 0; i < mNumVinylLayers; ++i) {
        // The words include the vinyl and hue pointers themselves, so a checksum is comparable
        // only within one run of the program.
        unsigned int words[sizeof(VinylLayerPartInfo) / 4];
        std::memcpy(words, &mVinylLayers[i], sizeof(words));
        for (unsigned int w : words) {
            s += w;
            // Shifting by the layer index makes the order count: a word of 8 adds 8 + 8 = 16 in
            // layer 0 but 8 + 4 = 12 in layer 1. Sums may wrap, which is well defined for unsigned
            // values.
            s += w >> i;
        }
    }
    // The editing state is added so that opening or closing a layer changes the result with no
    // layer altered. Separate factors tell the fields apart: the fast flag adds 7901, the editing
    // flag 7907.
    return s + mVinylMirrorBits + 7901u * mFastVinyl + 7907u * mEditingVinyl + 7919u * mVinylEditLayer;
}
