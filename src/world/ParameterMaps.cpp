// Parameter-map layers (look-ups and field reads), their manager, and the
// accessors with their binding and blending.
#include "world/ParameterMaps.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/math/bScalar.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"

namespace {

// A path from the root meets each node at most once, so a walk longer than
// the node count has met a loop.
template <typename Quad>
int QuadLookUp(const ParameterMapLayerHeader& h, const Quad* nodes, float x, float y)
{
    // Each step halves the rectangle both ways and goes down into the quarter holding the point.
    // In 0 to 100 both ways, point (30, 60) takes Child1 and leaves x 0 to 50, y 50 to 100; the
    // next middle is (25, 75), so it takes Child2. Points on the outer edges count as inside, and
    // points beyond them get set 0.
    float left = h.QuadLeft, top = h.QuadTop, right = h.QuadRight, bottom = h.QuadBottom;
    if (x < left || x > right || y < top || y > bottom) return 0;
    int n = 0;
    for (int steps = 0; steps <= h.NumberOfQuadNodes; ++steps) {
        const Quad& node = nodes[n];
        // In a leaf Child1 is the index of a parameter set, not of a node.
        if (node.Child0 == 0) return node.Child1;
        const float mid_x = (left + right) * 0.5f;
        const float mid_y = (top + bottom) * 0.5f;
        // Children 0 and 1 are the low-x half, 2 and 3 the high-x half; the odd one of each pair
        // has the higher y. A point exactly on a middle line goes to the higher side.
        if (x < mid_x) {
            right = mid_x;
            if (y < mid_y) bottom = mid_y, n = node.Child0;
            else top = mid_y, n = node.Child1;
        } else {
            left = mid_x;
            if (y < mid_y) bottom = mid_y, n = node.Child2;
            else top = mid_y, n = node.Child3;
        }
        // The loader checked the children; a node past the tree gives set 0 all the same.
        if (n >= h.NumberOfQuadNodes) return 0;
    }
    return 0;
}

}  // namespace

// --- layer -------------------------------------------------------------------

void* ParameterMapLayer::operator new(size_t size)
{
    void* memory = ::operator new(size, kMemCategory_Render, "ParameterMapLayer", 0);
    bAssert(memory != nullptr);
    return memory;
}

// Has to name the same memory category as operator new above.
void ParameterMapLayer::operator delete(void* p) { ::operator delete(p, kMemCategory_Render, "ParameterMapLayer", 0); }

// The pointers are dropped without freeing, since they lead into the chunk. The loop takes the
// head each time and relies on ClearLayer to move that accessor out of this list.
void ParameterMapLayer::Unload()
{
    Header = nullptr;
    FieldTypes = nullptr;
    FieldOffsets = nullptr;
    ParameterData = nullptr;
    while (!ParameterAccessors.IsEmpty()) static_cast<ParameterAccessor*>(ParameterAccessors.GetHead())->ClearLayer();
}

int ParameterMapLayer::GetParameterSetIndexFromQuadData8(float x, float y) const
{
    // Header and the tree are used untested; GetParameterData checks both before it calls.
    return QuadLookUp(*Header, QuadData8, x, y);
}

int ParameterMapLayer::GetParameterSetIndexFromQuadData16(float x, float y) const
{
    return QuadLookUp(*Header, QuadData16, x, y);
}

unsigned char* ParameterMapLayer::GetParameterData(float x, float y) const
{
    if (Header == nullptr || ParameterData == nullptr || Header->NumberOfParameterSets <= 0) return nullptr;
    int index = 0;
    // The 8-bit tree wins if both are present. With neither, the index stays 0 and the whole area
    // reads set 0.
    if (QuadData8 != nullptr)
        index = GetParameterSetIndexFromQuadData8(x, y);
    else if (QuadData16 != nullptr)
        index = GetParameterSetIndexFromQuadData16(x, y);
    // A leaf naming a set the data does not hold reads set 0.
    if (index >= Header->NumberOfParameterSets) index = 0;
    // Index 3 with sets of 12 bytes gives the address 36 bytes into the data.
    return ParameterData + index * Header->SizeOfParameterSet;
}

int ParameterMapLayer::GetFieldType(int field) const
{
    return FieldTypes != nullptr && field >= 0 && field < GetNumberOfFields() ? FieldTypes[field] : -1;
}

int ParameterMapLayer::GetFieldOffset(int field) const
{
    // The -1 for a missing field looks the same as a negative offset from the file, and
    // ReadableOffset turns both away.
    return FieldOffsets != nullptr && field >= 0 && field < GetNumberOfFields() ? FieldOffsets[field] : -1;
}

int ParameterMapLayer::ReadableOffset(int field) const
{
    const int offset = GetFieldOffset(field);
    // The loader checked only float and int fields, so other fields may still reach past the set,
    // and this tests at every read. With sets of 16 bytes, 12 is the last offset that leaves room
    // for four bytes.
    return offset >= 0 && offset <= GetSizeOfParameterSet() - 4 ? offset : -1;
}

float ParameterMapLayer::GetDataFloat(int field, const unsigned char* set) const
{
    const int offset = ReadableOffset(field);
    float value = 0.0f;
    // Copied with memcpy because the offset need not be a multiple of four. The field's type is
    // not consulted, so the caller has to ask for the right kind; a null set or unreadable field
    // gives 0.
    if (set != nullptr && offset >= 0) std::memcpy(&value, set + offset, sizeof(value));
    return value;
}

int ParameterMapLayer::GetDataInt(int field, const unsigned char* set) const
{
    const int offset = ReadableOffset(field);
    int value = 0;
    if (set != nullptr && offset >= 0) std::memcpy(&value, set + offset, sizeof(value));
    return value;
}

unsigned char* ParameterMapLayer::GetFieldPointer(int set, int field) const
{
    // All parts are tested before the indices, as the index test itself reads Header. The result
    // points into the chunk's data, so it must not be kept past an unload.
    if (Header == nullptr || Header->NumberOfParameterSets == 0 || Header->SizeOfParameterSet == 0 ||
        Header->NumberOfFields == 0 || FieldTypes == nullptr || FieldOffsets == nullptr || ParameterData == nullptr)
        return nullptr;
    if (set < 0 || set >= Header->NumberOfParameterSets || field < 0 || field >= Header->NumberOfFields)
        return nullptr;
    return ParameterData + set * Header->SizeOfParameterSet + FieldOffsets[field];
}

// --- manager -----------------------------------------------------------------

ParameterMapsManager& GetParameterMapsManager()
{
    // Built on the first call, so an accessor that is itself a static object can attach during
    // start-up, whatever order the files are initialised in.
    static ParameterMapsManager manager;
    return manager;
}

bList& GetAutoParameterAccessors()
{
    static bList waiting;
    return waiting;
}

void DumpAutoParameterAccessorsList() {}

ParameterMapsManager::~ParameterMapsManager()
{
    while (!ParameterMapLayers.IsEmpty()) delete static_cast<ParameterMapLayer*>(ParameterMapLayers.RemoveHead());
}

// Binds to the first layer in the list with that name. On 0 the accessor is untouched, and the
// caller decides where it waits: Attach adds it at the tail, the loader at the head.
int ParameterMapsManager::GetDataForLayer(unsigned int name_hash, ParameterAccessor* accessor, int)
{
    for (bNode* n = ParameterMapLayers.GetHead(); n != ParameterMapLayers.EndOfList(); n = n->GetNext()) {
        auto* layer = static_cast<ParameterMapLayer*>(n);
        if (layer->GetNameHash() == name_hash) {
            accessor->SetLayer(layer);
            return 1;
        }
    }
    return 0;
}

void ParameterMapsManager::UnloadAllLayers()
{
    DumpAutoParameterAccessorsList();
    // All layers let go of their accessors before any layer is deleted, so that no accessor is
    // left holding a pointer to a deleted one.
    for (bNode* n = ParameterMapLayers.GetHead(); n != ParameterMapLayers.EndOfList(); n = n->GetNext())
        static_cast<ParameterMapLayer*>(n)->Unload();
    while (!ParameterMapLayers.IsEmpty()) delete static_cast<ParameterMapLayer*>(ParameterMapLayers.RemoveHead());
    DumpAutoParameterAccessorsList();
}

// --- accessors ---------------------------------------------------------------

ParameterAccessor::ParameterAccessor(const char* name, bool attach)
    : AutoAttachLayerNamehash(bStringHash(name)), DebugName(name)
{
    // Has to come before Attach, which may reach Unlink through SetLayer, and Unlink tells a free
    // accessor by this self-link.
    Next = Prev = this;  // in no list yet
    // A virtual call made from a constructor reaches that class's own version. Derived accessors
    // therefore pass false here and attach from their own constructors, so that their own
    // SetUpForNewLayer runs.
    if (attach) Attach();
}

void ParameterAccessor::Attach()
{
    // With no such layer yet, the accessor waits in the list that LoaderParameterMaps goes through
    // after each load.
    if (!GetParameterMapsManager().GetDataForLayer(AutoAttachLayerNamehash, this, 0))
        GetAutoParameterAccessors().AddTail(this);
}

ParameterAccessor::~ParameterAccessor()
{
    // Clearing the layer can put the accessor back in the waiting list, so Unlink has to come
    // second; the other way round, the list would keep a destroyed accessor.
    ClearLayer();
    Unlink();  // out of the waiting list
}

void ParameterAccessor::Unlink()
{
    // An accessor in no list links to itself.
    if (Next == this) return;
    Remove();
    // Restores the self-link, so that a further Unlink returns at once.
    Next = Prev = this;
}

void ParameterAccessor::SetLayer(ParameterMapLayer* layer)
{
    // The order matters: captured data belongs to the old layer and goes first, the accessor
    // leaves its present list, and Layer is set before SetUpForNewLayer reads it. An accessor is
    // thus in one list at most, the waiting list or its layer's.
    ClearData();
    Unlink();
    Layer = layer;
    if (layer != nullptr) {
        SetUpForNewLayer();
        layer->ParameterAccessors.AddTail(this);
    } else if (AutoAttachLayerNamehash != 0) {
        // Without a layer, the accessor waits for one of the same name to be loaded; with a hash
        // of 0 it stays in no list.
        GetAutoParameterAccessors().AddTail(this);
    }
}

void ParameterAccessor::CaptureData(float x, float y)
{
    // Keeps a pointer into the layer's data, not a copy. With no layer or no data it is null, and
    // the reads below then return 0.
    CurrentParameterData = Layer != nullptr ? Layer->GetParameterData(x, y) : nullptr;
}

void ParameterAccessor::ClearData() { CurrentParameterData = nullptr; }

float ParameterAccessor::GetDataFloat(int field)
{
    return Layer != nullptr && CurrentParameterData != nullptr ? Layer->GetDataFloat(field, CurrentParameterData) : 0.0f;
}

int ParameterAccessor::GetDataInt(int field)
{
    return Layer != nullptr && CurrentParameterData != nullptr ? Layer->GetDataInt(field, CurrentParameterData) : 0;
}

ParameterAccessorBlend::ParameterAccessorBlend(const char* name, bool attach) : ParameterAccessor(name, false)
{
    if (attach) Attach();
}

ParameterAccessorBlend::~ParameterAccessorBlend()
{
    // Unbind while still this kind, so its buffer is released.
    ClearLayer();
}

void ParameterAccessorBlend::ClearData()
{
    // The base goes first because CurrentParameterData may point at the buffer freed next. With
    // HaveLastData at 0, the next capture copies afresh and does not blend with an old layer's
    // values.
    ParameterAccessor::ClearData();
    if (LastData != nullptr) ::operator delete[](LastData, kMemCategory_Render, "Parameter Accessor Blend Buffer", 0);
    LastData = nullptr;
    HaveLastData = 0;
}

void ParameterAccessorBlend::SetUpForNewLayer()
{
    // Without parameter data nothing is ever captured, and the set size is
    // bounded by the data the chunk holds only when there is some.
    if (Layer == nullptr || Layer->GetSizeOfParameterSet() <= 0 || Layer->ParameterData == nullptr) return;
    // Holds exactly one set. SetLayer has already called ClearData, so no earlier buffer is lost
    // here. The contents are undefined until the first capture fills them.
    LastData = static_cast<unsigned char*>(::operator new[](static_cast<size_t>(Layer->GetSizeOfParameterSet()),
                                                            kMemCategory_Render, "Parameter Accessor Blend Buffer", 0));
    bAssert(LastData != nullptr);
}

void ParameterAccessorBlend::CaptureData(float x, float y, float blend)
{
    const unsigned char* p = Layer != nullptr && LastData != nullptr ? Layer->GetParameterData(x, y) : nullptr;
    // Only the current pointer is cleared; the buffer and HaveLastData stay, so the next
    // successful capture blends from the older values.
    if (p == nullptr) {
        CurrentParameterData = nullptr;
        return;
    }
    if (!HaveLastData) {
        // The first capture copies the whole set, which also gives fields of other types their
        // value. Later captures change only float and int fields.
        std::memcpy(LastData, p, static_cast<size_t>(Layer->GetSizeOfParameterSet()));
        HaveLastData = 1;
    } else {
        for (int f = 0; f < Layer->GetNumberOfFields(); ++f) {
            // A field whose four bytes do not lie inside the set is left as captured.
            const int offset = Layer->ReadableOffset(f);
            if (offset < 0) continue;
            const int type = Layer->GetFieldType(f);
            if (type == PARAMETER_FIELD_FLOAT) {
                float now, last;
                std::memcpy(&now, p + offset, 4);
                std::memcpy(&last, LastData + offset, 4);
                // Here `blend` is the weight of the new value: with 0.25, a last value of 8 and a
                // new one of 16 give 16 * 0.25 + 8 * 0.75 = 10. The result is stored, so it is the
                // starting point of the next capture.
                last = now * blend + last * (1.0f - blend);
                std::memcpy(LastData + offset, &last, 4);
            } else if (type == PARAMETER_FIELD_INT) {
                int now, last;
                std::memcpy(&now, p + offset, 4);
                std::memcpy(&last, LastData + offset, 4);
                // Blended as floats, then cut towards zero: 3 and 4 at 0.5 give 3.5, stored as 3.
                last = static_cast<int>(static_cast<float>(now) * blend + static_cast<float>(last) * (1.0f - blend));
                std::memcpy(LastData + offset, &last, 4);
            }
        }
    }
    // Reads go to the blended buffer; the layer's own data is never written.
    CurrentParameterData = LastData;
}

ParameterAccessorBlendByDistance::ParameterAccessorBlendByDistance(const char* name)
    : ParameterAccessorBlend(name, false)
{
    // Attaches here, with false passed to the base, so that binding happens once and runs this
    // class's SetUpForNewLayer.
    Attach();
}

void ParameterAccessorBlendByDistance::SetUpForNewLayer()
{
    last_x = last_y = 0.0f;
    // Positions from before the new layer don't count: the first capture on it takes the new
    // values in full.
    HaveLastPosition = 0;
    ParameterAccessorBlend::SetUpForNewLayer();
}

void ParameterAccessorBlendByDistance::CaptureData(float x, float y, float distance)
{
    // The weight grows with the distance moved since the last capture. With `distance` 10, moving
    // 3 gives 0.3 and moving 12 gives 1; standing still gives 0 and keeps the old values. A
    // `distance` of 0 skips the division and leaves the weight at 1.
    float blend = 1.0f;
    if (HaveLastPosition && distance != 0.0f) {
        const float dx = x - last_x;
        const float dy = y - last_y;
        const float d = bSqrt(dx * dx + dy * dy);
        if (d < distance) blend = d / distance;
    }
    ParameterAccessorBlend::CaptureData(x, y, blend);
    // The position is recorded even when the capture found no data, so the next step is measured
    // from here.
    HaveLastPosition = 1;
    last_x = x;
    last_y = y;
    BlendRatio = blend;
}
