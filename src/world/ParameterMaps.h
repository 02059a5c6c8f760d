// Parameter maps: named layers that give every point of a region's ground a
// set of tuning values (floats and integers) through a quad tree, and the
// accessors that read them. Accessors live for the whole run and bind to the
// layer of their name whenever a region's maps are loaded; the blending kinds
// fade the values as the viewer moves instead of switching them at a leaf edge.
#pragma once

#include <cstddef>

#include "core/chunk/bChunk.h"
#include "core/list/bList.hpp"

constexpr unsigned int kParameterMapsChunk = 0x8003B600u;
constexpr unsigned int kParameterMapLayerChunk = 0x8003B601u;
constexpr unsigned int kParameterMapHeaderChunk = 0x0003B602u;
constexpr unsigned int kParameterMapFieldTypesChunk = 0x0003B603u;
constexpr unsigned int kParameterMapFieldOffsetsChunk = 0x0003B604u;
constexpr unsigned int kParameterMapDataChunk = 0x0003B605u;
constexpr unsigned int kParameterMapQuad8Chunk = 0x0003B607u;
constexpr unsigned int kParameterMapQuad16Chunk = 0x0003B608u;

enum { PARAMETER_FIELD_FLOAT = 0, PARAMETER_FIELD_INT = 1 };

struct ParameterMapLayerHeader {
    unsigned int NameHash;
    float QuadLeft;    // smallest x
    float QuadTop;     // smallest y
    float QuadRight;   // largest x
    float QuadBottom;  // largest y
    int NumberOfQuadNodes;
    int NumberOfParameterSets;
    int SizeOfParameterSet;
    int NumberOfFields;
};
static_assert(sizeof(ParameterMapLayerHeader) == 36);

// A quad node: a leaf when the first element is 0, its second then the set
// index; otherwise the four elements are the children's node indices.
struct ParameterMapQuad8 {
    unsigned char Child0, Child1, Child2, Child3;
};
struct ParameterMapQuad16 {
    unsigned short Child0, Child1, Child2, Child3;
    void DoEndianSwap();
};
static_assert(sizeof(ParameterMapQuad8) == 4 && sizeof(ParameterMapQuad16) == 8);

class ParameterAccessor;

class ParameterMapLayer : public bNode {
public:
    ParameterMapLayerHeader* Header = nullptr;
    int* FieldTypes = nullptr;
    int* FieldOffsets = nullptr;
    unsigned char* ParameterData = nullptr;
    ParameterMapQuad8* QuadData8 = nullptr;
    ParameterMapQuad16* QuadData16 = nullptr;
    bList ParameterAccessors;

    // Takes the parts of a layer chunk (its sub-chunks already checked to lie
    // inside it); a part that does not fit what the header says is left out
    // with a message.
    void Load(bChunk* layer_chunk);
    void Unload();
    // The set under the point; null without parameter data.
    unsigned char* GetParameterData(float x, float y) const;
    int GetParameterSetIndexFromQuadData8(float x, float y) const;
    int GetParameterSetIndexFromQuadData16(float x, float y) const;
    // The field of the set; 0 for a field the set does not hold.
    float GetDataFloat(int field, const unsigned char* set) const;
    int GetDataInt(int field, const unsigned char* set) const;
    unsigned char* GetFieldPointer(int set, int field) const;
    int GetNumberOfFields() const { return Header ? Header->NumberOfFields : 0; }
    int GetSizeOfParameterSet() const { return Header ? Header->SizeOfParameterSet : 0; }
    unsigned int GetNameHash() const { return Header ? Header->NameHash : 0; }
    int GetFieldType(int field) const;
    int GetFieldOffset(int field) const;
    // The field's offset when a 32-bit value there lies inside a set, else -1.
    int ReadableOffset(int field) const;

    static void* operator new(size_t size);
    static void operator delete(void* p);
};

class ParameterMapsManager {
public:
    bList ParameterMapLayers;  // in load order
    ~ParameterMapsManager();
    int GetDataForLayer(unsigned int name_hash, ParameterAccessor* accessor, int);
    void UnloadAllLayers();
};

ParameterMapsManager& GetParameterMapsManager();
bList& GetAutoParameterAccessors();  // accessors waiting for a layer
void DumpAutoParameterAccessorsList();

class ParameterAccessor : public bNode {
public:
    ParameterMapLayer* Layer = nullptr;
    unsigned int AutoAttachLayerNamehash = 0;
    const char* DebugName = nullptr;
    unsigned char* CurrentParameterData = nullptr;

    // Binds to a loaded layer of that name or waits for one. A derived kind
    // passes attach = false and attaches once it is built, so the binding
    // sets it up as its own kind.
    explicit ParameterAccessor(const char* name, bool attach = true);
    virtual ~ParameterAccessor();
    ParameterAccessor(const ParameterAccessor&) = delete;
    ParameterAccessor& operator=(const ParameterAccessor&) = delete;

    virtual void CaptureData(float x, float y);
    virtual void ClearData();
    virtual float GetDataFloat(int field);
    virtual int GetDataInt(int field);
    virtual void SetUpForNewLayer() {}

    void SetLayer(ParameterMapLayer* layer);
    // Takes the accessor out of whichever list holds it (a layer's or the waiting list).
    void Unlink();
    void ClearLayer() { SetLayer(nullptr); }

protected:
    // Binds through the manager or waits; the derived kinds call it once they are built.
    void Attach();
};

class ParameterAccessorBlend : public ParameterAccessor {
public:
    unsigned char* LastData = nullptr;
    int HaveLastData = 0;

    explicit ParameterAccessorBlend(const char* name, bool attach = true);
    ~ParameterAccessorBlend() override;
    // The blend kinds capture only with a blend.
    void CaptureData(float, float) override {}
    void ClearData() override;
    void SetUpForNewLayer() override;
    // Moves the held set toward the set under the point by `blend` (0 to 1).
    virtual void CaptureData(float x, float y, float blend);
};

class ParameterAccessorBlendByDistance : public ParameterAccessorBlend {
public:
    float last_x = 0.0f;
    float last_y = 0.0f;
    int HaveLastPosition = 0;
    float BlendRatio = 0.0f;

    explicit ParameterAccessorBlendByDistance(const char* name);
    using ParameterAccessorBlend::CaptureData;
    void SetUpForNewLayer() override;
    // Blends by the distance moved since the last capture over `distance`.
    void CaptureData(float x, float y, float distance) override;
    virtual float GetCurrentBlend() { return BlendRatio; }
};
