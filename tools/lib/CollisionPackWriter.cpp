// Collision pack writer: packs strips to 1/128 m around their spheres and
// lays articles out as the game reads them.
#include "CollisionPackWriter.h"

#include <cmath>
#include <cstring>

#include "TaggedGroupWriter.h"
#include "attrib/AttribHash.h"
#include "core/Korb.hpp"
#include "world/WCollisionPack.h"

namespace {

template <typename T>
void Put(std::vector<unsigned char>& out, const T& value)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

float Dot(const UMath::Vector3& a, const UMath::Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

short Pack(float offset)
{
    const long v = std::lround(offset * 128.0f);
    bAssertMsg(v >= -32768 && v <= 32767, "strip vertex %.3f m from its sphere is out of range", offset);
    return static_cast<short>(v);
}

}  // namespace

WCollisionInstance CollisionPackWriter::MakeInstance(unsigned short article, const UMath::Matrix4& placement,
                                                     const UMath::Vector3& h, float radius, unsigned short groupNumber)
{
    const UMath::Matrix4& L = placement;
    // World to local is the transposed rotation; its rows are L's columns.
    const UMath::Vector4 q0 = {L.v0.x, L.v1.x, L.v2.x, h.x};
    const UMath::Vector4 q2 = {L.v0.z, L.v1.z, L.v2.z, h.z};
    const UMath::Vector3 p = {L.v3.x, L.v3.y, L.v3.z};
    WCollisionInstance inst;
    std::memset(static_cast<void*>(&inst), 0, sizeof(inst));
    inst.fInvMatRow0Width = q0;
    inst.fInvMatRow2Length = q2;
    inst.fInvPosRadius = {-Dot(p, L.v0), -Dot(p, L.v1), -Dot(p, L.v2), radius};
    inst.fHeight = h.y;
    inst.fGroupNumber = groupNumber;
    inst.fRenderInstanceInd = article;
    const bool upright = std::fabs(L.v1.y - 1.0f) < 1e-6f;
    inst.fFlags = upright ? 0 : WCollisionInstance::kFlag_Rotated;
    return inst;
}

WCollisionObject CollisionPackWriter::MakeObject(const UMath::Vector3& h, const UMath::Matrix4& m)
{
    WCollisionObject o;
    std::memset(static_cast<void*>(&o), 0, sizeof(o));
    o.fMat = m;
    // The foot lies half the height down the box's own up axis, where the game
    // looks for it; a tilted box's foot is not straight below its centre.
    o.fPosRadius = {m.v3.x - m.v1.x * h.y, m.v3.y - m.v1.y * h.y, m.v3.z - m.v1.z * h.y,
                    std::sqrt(h.x * h.x + h.z * h.z)};
    o.fDimensions = {h.x, h.y, h.z, 1.0f};
    return o;
}

CollisionPackWriter::Strip CollisionPackWriter::FlatSquare(float s)
{
    Strip strip;
    strip.verts = {{{-s, 0.0f, -s}}, {{-s, 0.0f, s}}, {{s, 0.0f, -s}}, {{s, 0.0f, s}}};
    return strip;
}

std::vector<unsigned char> CollisionPackWriter::BuildArticle(const Article& a)
{
    // Strip area: the spheres, then the strips.
    std::vector<unsigned char> spheres, strips;
    const size_t spheresSize = a.strips.size() * sizeof(WCollisionStripSphere);
    for (const Strip& s : a.strips) {
        bAssertMsg(s.verts.size() >= 2 && s.verts.size() <= 0xFFFF, "a strip needs 2 to 65535 vertices");
        UMath::Vector3 lo = s.verts[0].pos, hi = s.verts[0].pos;
        for (const Vertex& v : s.verts) {
            lo = {std::fmin(lo.x, v.pos.x), std::fmin(lo.y, v.pos.y), std::fmin(lo.z, v.pos.z)};
            hi = {std::fmax(hi.x, v.pos.x), std::fmax(hi.y, v.pos.y), std::fmax(hi.z, v.pos.z)};
        }
        const UMath::Vector3 c = {0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y), 0.5f * (lo.z + hi.z)};
        float r = 0.0f;
        for (const Vertex& v : s.verts) {
            const float dx = v.pos.x - c.x, dy = v.pos.y - c.y, dz = v.pos.z - c.z;
            r = std::fmax(r, std::sqrt(dx * dx + dy * dy + dz * dz));
        }
        WCollisionStripSphere sphere;
        sphere.fPos = c;
        sphere.fRadius = static_cast<unsigned short>(std::fmin(std::ceil(r * 16.0f), 65535.0f));
        sphere.fOffset = static_cast<unsigned short>(spheresSize + strips.size());
        Put(spheres, sphere);
        for (size_t i = 0; i < s.verts.size(); ++i) {
            const Vertex& v = s.verts[i];
            WCollisionPackedVert pv;
            pv.x = Pack(v.pos.x - c.x);
            pv.y = Pack(v.pos.y - c.y);
            pv.z = Pack(v.pos.z - c.z);
            pv.fSurface = {v.surface, v.flags};
            // Vertices 0 and 1 carry the strip header in their surface bytes.
            if (i == 0) pv.fSurface = WCollisionStrip::WriteHeader(static_cast<unsigned short>(s.verts.size()));
            if (i == 1) pv.fSurface = WCollisionStrip::WriteHeader(s.flags);
            Put(strips, pv);
        }
    }
    std::vector<unsigned char> stripArea = spheres;
    stripArea.insert(stripArea.end(), strips.begin(), strips.end());

    std::vector<unsigned char> edgeArea;
    for (const Barrier& b : a.barriers) {
        WCollisionBarrier w;
        std::memset(static_cast<void*>(&w), 0, sizeof(w));
        w.fPt0 = b.p0;
        w.fPt1 = b.p1;
        w.fSurface = {b.surface, b.flags};
        const float dx = b.p1.x - b.p0.x, dz = b.p1.z - b.p0.z;
        const float len = std::sqrt(dx * dx + dz * dz);
        w.fInvLength = len > 0.0f ? 1.0f / len : 0.0f;
        Put(edgeArea, w);
    }
    std::vector<unsigned char> surfaceArea;
    for (const std::string& name : a.surfaces) Put(surfaceArea, Attrib::StringToKey(name.c_str()));

    bAssertMsg(stripArea.size() <= 0xFFFF && a.strips.size() <= 0xFFFF && a.barriers.size() <= 0xFFFF &&
                   edgeArea.size() <= 0xFFFF && a.surfaces.size() <= 0xFF,
               "article %u is too large", a.number);
    WCollisionArticle header;
    std::memset(static_cast<void*>(&header), 0, sizeof(header));
    header.fNumStrips = static_cast<unsigned short>(a.strips.size());
    header.fStripsSize = static_cast<unsigned short>(stripArea.size());
    header.fNumEdges = static_cast<unsigned short>(a.barriers.size());
    header.fEdgesSize = static_cast<unsigned short>(edgeArea.size());
    header.fNumSurfaces = static_cast<unsigned char>(a.surfaces.size());
    header.fSurfacesSize = static_cast<unsigned short>(surfaceArea.size());
    std::vector<unsigned char> out;
    Put(out, header);
    out.insert(out.end(), stripArea.begin(), stripArea.end());
    out.insert(out.end(), edgeArea.begin(), edgeArea.end());
    out.insert(out.end(), surfaceArea.begin(), surfaceArea.end());
    return out;
}

std::vector<unsigned char> CollisionPackWriter::BuildTree() const
{
    TaggedGroupWriter tree(0);
    const int arti = tree.AddGroup(TaggedGroupWriter::kRoot, kWCollisionTag_Arti);
    if (withInstances)
        tree.AddData(arti, kWCollisionTag_Instances, instances.data(), instances.size() * sizeof(WCollisionInstance),
                     static_cast<u32>(instances.size()), true);
    if (withObjects)
        tree.AddData(arti, kWCollisionTag_Objects, objects.data(), objects.size() * sizeof(WCollisionObject),
                     static_cast<u32>(objects.size()), true);
    for (const Article& a : articles) {
        const std::vector<unsigned char> bytes = BuildArticle(a);
        tree.AddData(arti, kWCollisionTag_Article | a.number, bytes.data(), bytes.size(), 1, true);
    }
    return tree.Build();
}

void CollisionPackWriter::WriteChunk(ChunkWriter& writer) const
{
    TaggedGroupWriter::WriteCarpSection(writer, kWCollisionChunk_Pack, section, BuildTree());
}
