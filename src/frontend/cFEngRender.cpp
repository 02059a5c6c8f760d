// The packaged screens' drawing: contexts, object matrices and which objects
// draw how. Image quads are built in cFEngRenderImages.cpp.
#include "frontend/cFEngRender.h"

#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FERenderObject.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/movieplayer/REVHW_VD.h"
#include "host/os/OSReport.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayersFrontEnd.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"

// Turns the engine's objects into draw packets. Groups come first: each stores its combined matrix
// and colour in a numbered context, and objects naming that context multiply it into their own.
// RenderObject then filters out what is not to be drawn, replays a cached quad when the object is
// unchanged, or dispatches by type to build anew. Matrices stay relative to the screen centre
// until MakeScreenMatrix adds the final offset. A parent group's context must be generated before
// its children are.
bool RenderFEngCached = true;

namespace {
// Objects of other platforms' screens.
constexpr unsigned long kNeverDrawnFlags = 0x8 | 0x1000;
// The object that blurs what was drawn before it.
constexpr unsigned int kBlurObjectHash = 0x2A703472u;
// Objects that other code draws.
constexpr unsigned int kDrawnElsewhere[] = {0x572181E6u, 0x4E0C9902u, 0x25C7AF2Bu, 0x603EEB61u, 0x666CDECBu};
constexpr int kMaxStringCharacters = 1024;

// The static hash is worked out on the first call and reused afterwards.
bool IsDrawnElsewhere(unsigned int hash)
{
    static const unsigned int worldMapFog = FEHashUpper("WORLDMAP_FOG");
    for (unsigned int h : kDrawnElsewhere)
        if (h == hash) return true;
    return hash == worldMapFog;
}

// Both conversions copy raw bytes, so the two matrix types must keep the same size and element
// order.
void ToB(bMatrix4* out, const FEMatrix4& m) { std::memcpy(static_cast<void*>(out), &m, sizeof(*out)); }
void ToFE(FEMatrix4* out, const bMatrix4& m) { std::memcpy(out, &m, sizeof(*out)); }

FEMatrix4 Translation(float x, float y, float z)
{
    FEMatrix4 t;
    t.Identify();
    t.m41 = x;
    t.m42 = y;
    t.m43 = z;
    return t;
}

// Translation sits in the fourth row, so the right-hand matrix acts after the left. The output is
// also the first operand, so FEMultMatrix has to allow that overlap.
void Then(FEMatrix4& m, const FEMatrix4& next) { FEMultMatrix(&m, &m, &next); }

// (context x object + 128) >> 8: the context's byte scales the object's channel, rounded.
long Modulate(long object, unsigned char context) { return (static_cast<long>(context) * object + 128) >> 8; }

unsigned char ClampByte(long v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); }
}  // namespace

// Halving drops the remainder, so 255 becomes 127. Red 230, green 230, blue 200, alpha 255 give
// 0x7373647F.
unsigned int FEngColorToEpolyColor(const FEColor& c)
{
    // Channels outside a byte are clamped first, so one never spills into the next.
    return static_cast<unsigned int>(ClampByte(c.r) / 2) << 24 | static_cast<unsigned int>(ClampByte(c.g) / 2) << 16 |
           static_cast<unsigned int>(ClampByte(c.b) / 2) << 8 | static_cast<unsigned int>(ClampByte(c.a) / 2);
}

// Zeroing leaves every context's group null, which is how readers recognise a context that was
// never filled.
cFEngRender::cFEngRender() : Highwater(0) { std::memset(static_cast<void*>(RContexts), 0, sizeof(RContexts)); }

void cFEngRender::PrepForPackage(FEPackage* package) { mpCurrentPackage = package; }

void cFEngRender::GenerateRenderContext(unsigned short index, FEObject* group)
{
    bAssertMsg(group != nullptr && group->Type == FE_Group, "pObject->Type == FE_Group");
    // Returning here keeps the write inside the table. The group's children carry the same index
    // and are turned away in RenderObject.
    if (index >= MAX_RENDER_CONTEXTS) {
        // Package data decides how many groups there are: the rest are left undrawn.
        const unsigned int hash = mpCurrentPackage != nullptr ? mpCurrentPackage->nameHash : 0;
        // Packages already reported are recognised by name hash, which keeps the log from
        // repeating every frame.
        for (int i = 0; i < mNumReportedPackages; ++i)
            if (mReportedPackages[i] == hash) return;
        if (mNumReportedPackages < kMaxReportedPackages) mReportedPackages[mNumReportedPackages++] = hash;
        OSReport("cFEngRender: package \"%s\" has more than %u group contexts; the rest are not drawn\n",
                 mpCurrentPackage != nullptr && mpCurrentPackage->name != nullptr ? mpCurrentPackage->name : "",
                 MAX_RENDER_CONTEXTS - 1);
        return;
    }
    if (index > Highwater) Highwater = index;
    RenderContext& context = RContexts[index];
    FEColor colour;
    // The index is the context being made, while the group's own RenderContext is its parent's.
    // The parent's result is already combined with its ancestors', so one lookup is enough at any
    // depth.
    MakeRenderMatrix(group->GetObjData(), &context.matrix, colour, group->RenderContext);
    context.group = static_cast<FEGroup*>(group);
    // Animated colours can leave the byte range, and a bare cast would wrap 300 to 44.
    context.a = ClampByte(colour.a);
    context.r = ClampByte(colour.r);
    context.g = ClampByte(colour.g);
    context.b = ClampByte(colour.b);
}

// Applies size, then rotation about the pivot, then position, then the context. The pivot is in
// already scaled units: with size 2, pivot 10, a half turn about z and position 100, x = 8 goes to
// 16, 6, -6, 4 and finally 104.
void cFEngRender::MakeRenderMatrix(const FEObjData* data, bMatrix4* out, FEColor& colour, int context)
{
    FEMatrix4 m;
    m.Identify();
    if (data->Size.x != 1.0f || data->Size.y != 1.0f || data->Size.z != 1.0f) {
        m.m11 = data->Size.x;
        m.m22 = data->Size.y;
        m.m33 = data->Size.z;
    }
    const bool pivot = data->Pivot.x != 0.0f || data->Pivot.y != 0.0f || data->Pivot.z != 0.0f;
    if (pivot) Then(m, Translation(-data->Pivot.x, -data->Pivot.y, -data->Pivot.z));
    if (!data->Rot.IsIdentity()) {
        FEMatrix4 r;
        data->Rot.GetMatrix(&r);
        Then(m, r);
    }
    if (pivot) Then(m, Translation(data->Pivot.x, data->Pivot.y, data->Pivot.z));
    Then(m, Translation(data->Pos.x, data->Pos.y, data->Pos.z));
    colour = data->Col;
    // Context 0 means no parent. The index is checked before the table is read, and without a
    // valid one the object keeps its own matrix and colour.
    if (context > 0 && context < static_cast<int>(MAX_RENDER_CONTEXTS)) {
        const RenderContext& c = RContexts[context];
        FEMatrix4 cm;
        ToFE(&cm, c.matrix);
        Then(m, cm);
        // The products are not clamped here; whoever packs them into bytes has to do that.
        colour.r = Modulate(colour.r, c.r);
        colour.g = Modulate(colour.g, c.g);
        colour.b = Modulate(colour.b, c.b);
        colour.a = Modulate(colour.a, c.a);
    }
    ToB(out, m);
}

void cFEngRender::MakeScreenMatrix(FEObject* object, bMatrix4* out, FEColor& colour)
{
    bMatrix4 m;
    MakeRenderMatrix(object->GetObjData(), &m, colour, object->RenderContext);
    FEMatrix4 fm;
    ToFE(&fm, m);
    // Added after the context so it counts once, however deep the nesting. An object at x = -100
    // in a group at x = 50 lands at -50, then 270 on screen.
    Then(fm, Translation(320.0f, 240.0f, 0.0f));
    ToB(out, fm);
}

void cFEngRender::RenderObject(FEObject* object)
{
    if (object->Flags & kNeverDrawnFlags) return;
    // The children of a group that got no context.
    if (object->RenderContext >= MAX_RENDER_CONTEXTS) return;
    // The drawing code reads the data as FEObjData, so a missing or shorter block must stop here.
    if (object->pData == nullptr || object->DataSize < sizeof(FEObjData)) return;
    // Marking movies dirty keeps them off the cached path, so a packet is requested again each
    // frame.
    if (object->Type == FE_Movie) object->Flags |= FF_RenderDirty;
    if (object->NameHash == kBlurObjectHash) {
        // The blur is queued in the object's turn because it affects what was drawn before it. The
        // object's type and matrix play no part.
        Rendering::NewFEngPacket()->fx = Rendering::eFEngFX_Blur;
        return;
    }
    if (IsDrawnElsewhere(static_cast<unsigned int>(object->NameHash))) return;
    FERenderObject* cached = FindCachedRender(object);
    // A replay needs a finished build, caching switched on and no dirty flag. Failing any of
    // these, the object is built again below.
    if (cached != nullptr && (cached->mulFlags & FERenderObject::kBuilt) && RenderFEngCached &&
        !(object->Flags & FF_RenderDirty)) {
        cached->Render();
        return;
    }
    switch (object->Type) {
    case FE_Image: RenderImage(object); break;
    case FE_ColoredImage: RenderCBVImage(object); break;
    case FE_String:
        if (FEString* string = FEObjectAs<FEString>(object, FE_String)) RenderString(string);
        break;
    case FE_Movie: RenderMovie(object); break;
    case FE_MultiImage: RenderMultiImage(object); break;
    default: break;
    }
}

void cFEngRender::GetStringToRender(short* out, FEString* string, int max) { FEngFont::GetStringToRender(out, string, max); }

// Text is not cached: each call queues a new packet, or nothing when the font or its texture is
// not found.
void cFEngRender::RenderString(FEString* string)
{
    FEngFont* font = FindFont(static_cast<unsigned int>(string->Handle));
    if (font == nullptr) return;
    TextureInfo* texture = GetTextureInfo(font->TextureHash, 0, 0);
    if (texture == nullptr) return;
    short text[kMaxStringCharacters];
    GetStringToRender(text, string, kMaxStringCharacters);
    FEColor colour;
    bMatrix4 m;
    MakeScreenMatrix(string, &m, colour);
    Rendering::PacketFEng* packet = Rendering::NewFEngPacket();
    packet->vtxFmtAndDesc = kFEngVertexFormat;
    packet->font = font;
    // The packet keeps pointers to the string, font and texture, so these must outlive it; the
    // matrix is copied.
    packet->string = string;
    packet->stringColor = FEngColorToEpolyColor(colour);
    packet->stringMatrix = m;
    packet->texture = texture;
}

// The object is ignored, since there is one global player. Nothing is queued unless it is playing.
void cFEngRender::RenderMovie(FEObject*)
{
    if (gMoviePlayer == nullptr || gMoviePlayer->fStatus != MoviePlayer::kStatusPlaying) return;
    Rendering::LayerManager::get<Rendering::LayerMovie>(Rendering::LAYER_MOVIE)->createPacket(0)->renderFunc = REVDrawMovie;
}

FERenderObject* cFEngRender::FindCachedRender(FEObject* object) { return object->Cached; }

FERenderObject* cFEngRender::CreateCachedRender(FEObject* object, TextureInfo* texture, unsigned int polys)
{
    FERenderObject* cached = new (kMemCategory_FE, "FERenderObject", 0) FERenderObject(object, texture);
    bAssert(cached != nullptr);
    cached->AllocPolies(polys);
    // Overwrites the pointer without freeing an earlier cache, so the object must not have one
    // yet. BeginImageQuad checks this before calling.
    object->Cached = cached;
    return cached;
}

void cFEngRender::RemoveCachedRender(FEObject* object)
{
    if (object->Cached == nullptr) return;
    object->Cached->Clear();
    delete object->Cached;
    // Nulling the pointer makes a repeated call harmless and lets the next image build create a
    // fresh cache.
    object->Cached = nullptr;
}

FERenderObject* cFEngRender::BeginImageQuad(FEObject* object, TextureInfo* texture, FEColor& colour)
{
    FERenderObject* cached = FindCachedRender(object);
    if (cached == nullptr) {
        cached = CreateCachedRender(object, texture, 1);
    } else {
        // The old quad goes before room for a new one is made, so the reused cache holds one quad
        // and not a growing list.
        cached->Clear();
        cached->AllocPolies(1);
    }
    MakeScreenMatrix(object, &cached->mstTransform, colour);
    // Set again because a reused cache may still point to the texture of its previous build.
    cached->mpobTexture = texture;
    return cached;
}
