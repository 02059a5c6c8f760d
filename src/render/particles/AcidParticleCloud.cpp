// Particle clouds: the step that moves, ages and recolours particles, and
// the per-view display lists of quads and ribbons.
#include "render/particles/AcidParticleCloud.h"

#include <algorithm>
#include <cmath>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GX.h"
#include "camera/Camera.h"
#include "render/TexturePack.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/layers/EffectPackets.h"
#include "render/layers/LayerManager.h"
#include "render/particles/EmitterData.h"

// Splits particle state between each cloud's own array and its slice of one shared position array,
// both indexed by the same slot. AllocateStaticMembers has to run before a cloud touches a
// position, and Reset has to supply emitter data before AddParticle. Update drops expired
// particles, closes the gaps, and stores the size and colour that Render and RenderLinked later
// turn into display lists. Update and Sort both move particles between slots, so a slot from
// AddParticle holds only until either runs.
ParticlePosition* AcidParticleCloud::sParticlePositionGlobalArray = nullptr;

namespace {

constexpr u32 kCloudPositionRecords = AcidParticleCloud::kNumClouds * AcidParticleCloud::NUM_PARTICLES_PER_CLOUD;
constexpr int kMaxActiveForceFields = 4;
constexpr u16 kParticleVertexFormat = 0x0a00;

bVector3 CloudVec(float x, float y, float z)
{
    bVector3 v(x, y, z);
    v.pad = 0.0f;
    return v;
}

// These calls have to keep the vertex layout's order, because GX reads the values as a plain
// stream.
void CloudVertex(const bVector3& p, u32 colour, float u, float v)
{
    GXPosition3f32(p.x, p.y, p.z);
    GXColor1u32(colour);
    GXTexCoord2f32(u, v);
}

// Clamps a truncated channel to a byte.
u32 CloudChannel(float value)
{
    // An unclamped channel would spill into its neighbour when the four bytes are packed: 300.7
    // becomes 300, then 255.
    const int c = int(value);
    return u32(std::clamp(c, 0, 255));
}

}  // namespace

AcidParticleCloud::AcidParticleCloud(unsigned int index) : mParticleCloudGlobalIndex(index) {}

void AcidParticleCloud::AllocateStaticMembers()
{
    if (sParticlePositionGlobalArray != nullptr) return;
    sParticlePositionGlobalArray = static_cast<ParticlePosition*>(operator new[](
        kCloudPositionRecords * sizeof(ParticlePosition), kMemCategory_ParticleSystem, "PosArray Particle Cloud", 0, 32, 0));
    for (u32 i = 0; sParticlePositionGlobalArray != nullptr && i < kCloudPositionRecords; ++i)
        sParticlePositionGlobalArray[i] = ParticlePosition{};
}

void AcidParticleCloud::FlushStaticMembers()
{
    operator delete[](sParticlePositionGlobalArray);
    sParticlePositionGlobalArray = nullptr;
}

void AcidParticleCloud::Reset(EmitterDataAttribWrapper* data)
{
    // Old slots are simply overwritten as AddParticle reuses them, and the reference count is left
    // alone.
    m_NumActiveParticles = 0;
    mEmitterData = data;
    mbEmitterDataDirty = true;
}

int AcidParticleCloud::AddParticle(const EmitterParticle& particle, const EmitterDataAttribWrapper* data)
{
    bAssertMsg(data == mEmitterData, "test == mEmitterData");
    if (m_NumActiveParticles >= NUM_PARTICLES_PER_CLOUD) return -1;
    const u32 slot = m_NumActiveParticles++;
    m_ParticleArray[slot] = particle;
    // Only the size in the position record is written here. The caller has to set x, y, z and the
    // texture rectangle through Position, or the slot's previous values show.
    UpdateColorSize(m_ParticleArray[slot], slot);
    return int(slot);
}

void AcidParticleCloud::GetParticle(unsigned int idx, EmitterParticle* particle) const
{
    bAssertMsg(idx < m_NumActiveParticles, "idx < m_NumActiveParticles");
    bAssertMsg(particle != nullptr, "particle != NULL");
    *particle = m_ParticleArray[idx];
}

void AcidParticleCloud::RemoveReference()
{
    bAssertMsg(mReferenceCount > 0, "mReferenceCount > 0");
    if (--mReferenceCount != 0) return;
    m_NumActiveParticles = 0;
    mbEmitterDataDirty = true;
    mCached_texture = nullptr;
}

EmitterPostProcessingEffect AcidParticleCloud::GetEmitterPostProcessingEffect() const
{
    if (mEmitterData != nullptr && mEmitterData->mStaticData.SmokePostProcessing())
        return EmitterPostProcessingEffect_SMOKE;
    return EmitterPostProcessingEffect_NONE;
}

// Advances a 16-bit phase that spans the whole animation, whatever the grid size, and returns the
// cell to show. The grid must not be zero, since the frame count is a divisor.
int AcidParticleCloud::GetAnimatedTextureFrameIndex(unsigned int grid, float fps, float dt, int cur,
                                                    unsigned int* out_curr_frame)
{
    const unsigned int i_num_frames = grid * grid;
    const int delta = int(65535.0f * (fps * dt) / float(i_num_frames));
    int next = cur + delta;
    // When another step of this size would pass the end, one extra unit makes up for the truncated
    // delta. With grid 4, fps 8, dt 0.125 and cur 61440, delta is 4095, so next reaches 65536 and
    // wraps to frame 0 instead of staying on frame 15.
    if (cur + 2 * delta > 65535) ++next;
    next &= 0xFFFF;
    *out_curr_frame = unsigned(next);
    // Dividing by 65536, one more than the largest phase, keeps the index below the frame count.
    const int frame_index = int(float(next) / 65536.0f * float(i_num_frames));
    bAssertMsg(frame_index >= 0 && frame_index < int(i_num_frames), "frame_index >= 0 && frame_index < (int32)i_num_frames");
    return frame_index;
}

void AcidParticleCloud::UpdateColorSize(EmitterParticle& particle, u32 slot)
{
    const EmitterDataAttribWrapper& d = *mEmitterData;
    // Runs from 0 at full life to 1 at death. With a 2 second life, 1024 units remaining give 1 -
    // 1024 / 2048 = 0.5. T holds the powers of t that match the cubic coefficients.
    const float t = 1.0f - float(particle.mLife) * d.mLifeTimes1024;
    const float T[4] = {t * t * t, t * t, t, 1.0f};
    const float* s = &d.mSizeBasis.x;
    const float size = T[0] * s[0] + T[1] * s[1] + T[2] * s[2] + T[3] * s[3];
    Position(slot).size = size * float(particle.SizeVariance()) * (4.0f / 255.0f);
    // Combines the variance factor with the step from the 0 to 1 curve to byte range: a stored 63
    // gives about 252.
    const float scale = 255.0f * float(particle.ColorVariance()) * (4.0f / 255.0f);
    const bVector4* rows = &d.mColourBasis.v0;
    float c[4];
    for (int ch = 0; ch < 4; ++ch) {
        float v = 0.0f;
        for (int i = 0; i < 4; ++i) v += T[i] * (&rows[i].x)[ch];
        c[ch] = v * scale;
    }
    const u32 r = CloudChannel(c[0]), g = CloudChannel(c[1]), b = CloudChannel(c[2]), a = CloudChannel(c[3]);
    // Linked emitters keep alpha in the top byte, where RenderLinked masks it and rgbatoargb
    // unpacks it. Others keep red there and alpha lowest, as Render passes it on to GX.
    particle.mCurrentColour = d.mStaticData.LinkedParticles() ? (a << 24 | b << 16 | g << 8 | r)
                                                              : (r << 24 | g << 16 | b << 8 | a);
}

void AcidParticleCloud::Update(float dt, const AcidForceFieldList* pAcidForceFieldList)
{
    if (m_NumActiveParticles == 0) return;
    bAssertMsg(mEmitterData != nullptr, "mEmitterData != NULL");
    const Attrib::Gen::emitterdata& data = mEmitterData->mStaticData;
    IAcidForceField* fields[kMaxActiveForceFields];
    int numFields = 0;
    if (pAcidForceFieldList != nullptr && data.AffectedByForceField())
        for (int i = 0; i < pAcidForceFieldList->mCount && numFields < kMaxActiveForceFields; ++i)
            if (pAcidForceFieldList->mFields[i]->IsWithInField()) fields[numFields++] = pAcidForceFieldList->mFields[i];
    // Life counts whole 1/1024 second units, so the step truncates: 1/60 s gives 17.
    const u32 time_step = u32(1024.0f * dt);
    // These caches refill only after construction, Reset or the last RemoveReference, so an
    // attribute changed in between goes unseen here.
    if (mbEmitterDataDirty) {
        mCachedAnimType = data.TextureAnimation().AnimType;
        mCachedFPS = data.TextureAnimation().FPS;
        mCached_drag = data.Drag();
        mCached_gravity = data.Gravity();
        mCached_RotationalVelocity = data.RotationalVelocity();
        mCached_texture = GetTextureInfo(data.TextureName(), 1, 0);
        mbEmitterDataDirty = false;
        mUseTextureAnimation = mCachedAnimType != ANIMATE_PARTICLE_NONE;
        mAffectedByForceField = data.AffectedByForceField();
        mUseSimpleParticleUpdate = !mUseTextureAnimation && !mAffectedByForceField && !(mCached_drag > 0.0f);
    }
    // The bound is copied because m_NumActiveParticles falls inside the loop, and testing the live
    // count would leave the tail unvisited.
    const u32 count = m_NumActiveParticles;
    u32 s = 0;
    for (u32 i = 0; i < count; ++i) {
        // Copies are needed because out is this same slot until a particle has been dropped. Since
        // s never passes i, no unread slot is overwritten.
        const EmitterParticle p = m_ParticleArray[i];
        const ParticlePosition rec = Position(i);
        // Skipping without advancing s leaves a gap for the next survivor, and keeps the unsigned
        // life subtraction below from wrapping.
        if (p.mLife <= time_step) {
            --m_NumActiveParticles;
            continue;
        }
        bVector3 pos = CloudVec(rec.x, rec.y, rec.z);
        bVector3 vel = p.mVel, acc = p.mAcc;
        EmitterParticle& out = m_ParticleArray[s];
        ParticlePosition& outRec = Position(s);
        float uv[4] = {rec.uMin, rec.vMin, rec.uMax, rec.vMax};
        u32 life = p.mLife - time_step;
        if (!mUseSimpleParticleUpdate) {
            if (mUseTextureAnimation) {
                unsigned int frame = 0;
                const int index = GetAnimatedTextureFrameIndex(mCachedAnimType, float(mCachedFPS), dt, p.mAnimFrame, &frame);
                // GetAnimatedUVs divides the rectangle it is handed, so start from the whole
                // texture. Otherwise each step would cut a cell out of the previous cell.
                uv[0] = uv[1] = 0.0f;
                uv[2] = uv[3] = 1.0f;
                GetAnimatedUVs(EffectParticleAnimation(mCachedAnimType), index, uv[0], uv[1], uv[2], uv[3]);
                out.mAnimFrame = u16(frame);
            }
            float fLife = float(life);
            for (int f = 0; f < numFields; ++f) {
                const u32 viewFlags = fields[f]->GetViewSpecificFlags();
                if (viewFlags == 0 || (viewFlags & p.flags) != 0) fields[f]->Apply(mEmitterData, pos, vel, acc, fLife, dt);
            }
            if (mCached_drag > 0.0f) {
                // Drag grows with speed squared: drag 0.5, speed 10 and dt 0.1 give k = -0.5,
                // which halves the velocity.
                const float speed = std::sqrt(vel.x * vel.x + vel.y * vel.y + vel.z * vel.z);
                // Drag slows a particle to a stop, never turns it round.
                const float k = std::max(-dt * mCached_drag * speed, -1.0f);
                vel = CloudVec(vel.x + k * vel.x, vel.y + k * vel.y, vel.z + k * vel.z);
            }
            // A field may change fLife either way, so hold it to the range of the 16-bit mLife. A
            // particle brought to 0 still moves now and is dropped by the next step.
            life = fLife > 65535.0f ? 65535u : (fLife < 0.0f ? 0u : u32(fLife));
        }
        vel.z -= mCached_gravity * dt;
        vel = CloudVec(vel.x + acc.x * dt, vel.y + acc.y * dt, vel.z + acc.z * dt);
        pos = CloudVec(pos.x + vel.x * dt, pos.y + vel.y * dt, pos.z + vel.z * dt);
        bAssertMsg(s < NUM_PARTICLES_PER_CLOUD, "slotToWriteTo < NUM_PARTICLES_PER_CLOUD");
        outRec.x = pos.x;
        outRec.y = pos.y;
        outRec.z = pos.z;
        outRec.size = rec.size;
        outRec.uMin = uv[0];
        outRec.vMin = uv[1];
        outRec.uMax = uv[2];
        outRec.vMax = uv[3];
        if (s != i) {
            out.mGlobalParticleIndex = p.mGlobalParticleIndex;
            out.mAngle = p.mAngle;
            // With animation on, out already holds the new phase, and copying the old one would
            // undo it.
            if (!mUseTextureAnimation) out.mAnimFrame = p.mAnimFrame;
            out.mCurrentColour = p.mCurrentColour;
        }
        out.mVel = vel;
        out.mAcc = acc;
        out.flags = p.flags;
        out.mLife = u16(life);
        out.mVariance = p.mVariance;
        // Reads the new life and the variance from out, so both have to be stored first. It
        // replaces the size and colour copied above.
        UpdateColorSize(out, s);
        ++s;
    }
}

namespace {

// The particle's view bits let it into the view of that id.
bool ParticleDrawnInView(u32 flags, int viewId)
{
    const u32 bits = flags & 0x1E0;
    // No view bits means every view. Otherwise exactly one bit has to match: 0x40 draws in view 2
    // only, while 0x60 equals no entry and draws nowhere.
    if (bits == 0) return true;
    return viewId >= 1 && viewId <= 4 && bits == kParticleViewBits[viewId - 1];
}

Rendering::PacketParticle* ParticleLayerPacket(eView* view)
{
    const int v = view->ID - 1;
    bAssertMsg(v >= 0 && v <= 4, "v >= 0 && v <= 4");
    // The list is recorded in the particle layer's vertex layout: position, colour, texture.
    if (VtxAttrMan::exists()) VtxAttrMan::instance()->setCurrent(kParticleVertexFormat);
    return static_cast<Rendering::PacketParticle*>(
        Rendering::LayerManager::get(Rendering::LAYER_PARTICLE)->createPacket(unsigned(v)));
}

}  // namespace

void AcidParticleCloud::Render(eView* view)
{
    // The texture comes from Update's cache, so after Reset nothing is drawn until an Update has
    // run with particles in the cloud.
    if (m_NumActiveParticles == 0 || mbEmitterDataDirty || mCached_texture == nullptr) return;
    bAssertMsg(mEmitterData != nullptr, "mEmitterData != NULL");
    if (view == nullptr || view->GetCamera() == nullptr) return;
    Rendering::PacketParticle* packet = ParticleLayerPacket(view);
    packet->texture = mCached_texture;
    const bMatrix4& cam = view->GetCamera()->CurrentKey.Matrix;
    const bVector3 right = CloudVec(cam.v0.x, cam.v1.x, cam.v2.x);
    const bVector3 up = CloudVec(cam.v0.y, cam.v1.y, cam.v2.y);
    const float stretchFactor = mEmitterData->mStaticData.VelocityStretch();
    const bool stretching = stretchFactor > 0.0f;
    packet->beginDisplayList();
    for (u32 i = 0; i < m_NumActiveParticles; ++i) {
        const EmitterParticle& p = m_ParticleArray[i];
        if (!ParticleDrawnInView(p.flags, view->ID)) continue;
        const ParticlePosition& r = Position(i);
        const float s = r.size;
        bVector3 stretch = CloudVec(0.0f, 0.0f, 0.0f);
        if (stretching) {
            // The stretch grows with speed squared, as k already holds the speed: factor 0.01 at
            // speed 10 gives an offset of length 1. Only the two corners on the minus-up side take
            // it.
            const float k = stretchFactor * std::sqrt(p.mVel.x * p.mVel.x + p.mVel.y * p.mVel.y + p.mVel.z * p.mVel.z);
            stretch = CloudVec(p.mVel.x * k, p.mVel.y * k, p.mVel.z * k);
        }
        const float ru[3] = {(right.x + up.x) * s, (right.y + up.y) * s, (right.z + up.z) * s};
        const float rd[3] = {(right.x - up.x) * s, (right.y - up.y) * s, (right.z - up.z) * s};
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        CloudVertex(CloudVec(r.x + ru[0], r.y + ru[1], r.z + ru[2]), p.mCurrentColour, r.uMax, r.vMax);
        CloudVertex(CloudVec(r.x + rd[0] + stretch.x, r.y + rd[1] + stretch.y, r.z + rd[2] + stretch.z), p.mCurrentColour,
               r.uMax, r.vMin);
        CloudVertex(CloudVec(r.x - ru[0] + stretch.x, r.y - ru[1] + stretch.y, r.z - ru[2] + stretch.z), p.mCurrentColour,
               r.uMin, r.vMin);
        CloudVertex(CloudVec(r.x - rd[0], r.y - rd[1], r.z - rd[2]), p.mCurrentColour, r.uMin, r.vMax);
        GXEnd();
    }
    packet->endDisplayList();
}

u32 AcidParticleCloud::rgbatoargb(u32 colour)
{
    // A linked colour of 0x80402010 becomes 0x081020FF: red 0x10 halves into the top byte, and
    // alpha 0x80 doubles to 256 and is held at 255.
    const u32 c0 = colour >> 24, c1 = (colour >> 16) & 0xFF, c2 = (colour >> 8) & 0xFF, c3 = colour & 0xFF;
    // Twice the alpha, held at 255: wrapping would turn opaque points clear.
    return (c3 / 2) << 24 | (c2 / 2) << 16 | (c1 / 2) << 8 | std::min(255u, 2 * c0);
}

bVector3 AcidParticleCloud::GetLinkedParticleUpVector(eView* view, u32 particleIndex) const
{
    bAssertMsg(m_NumActiveParticles > 1, "m_NumActiveParticles > 1");
    const ParticlePosition& r = Position(particleIndex);
    const bVector3 p = CloudVec(r.x, r.y, r.z);
    const bVector3& eye = view->GetCamera()->CurrentKey.Position;
    bVector3 d = CloudVec(p.x - eye.x, p.y - eye.y, p.z - eye.z);
    bNormalize(&d, &d);
    bVector3 along;
    if (particleIndex + 1 < m_NumActiveParticles) {
        const ParticlePosition& n = Position(particleIndex + 1);
        along = CloudVec(n.x - p.x, n.y - p.y, n.z - p.z);
    } else {
        bAssertMsg(particleIndex > 0, "particleIndex > 0");
        // The last particle has no successor, so it uses the segment behind it, taken in the same
        // direction along the ribbon so that the side does not flip.
        const ParticlePosition& q = Position(particleIndex - 1);
        along = CloudVec(p.x - q.x, p.y - q.y, p.z - q.z);
    }
    bNormalize(&along, &along);
    bVector3 side;
    bCross(&side, &along, &d);
    bNormalize(&side, &side);
    return side;
}

void AcidParticleCloud::Sort()
{
    // Insertion sort keeps equal lives in order; ribbons are nearly sorted.
    for (u32 i = 1; i < m_NumActiveParticles; ++i) {
        const EmitterParticle p = m_ParticleArray[i];
        const ParticlePosition r = Position(i);
        u32 j = i;
        for (; j > 0 && m_ParticleArray[j - 1].mLife > p.mLife; --j) {
            m_ParticleArray[j] = m_ParticleArray[j - 1];
            Position(j) = Position(j - 1);
        }
        m_ParticleArray[j] = p;
        Position(j) = r;
    }
}

void AcidParticleCloud::RenderLinked(eView* view)
{
    if (m_NumActiveParticles < 2 || view == nullptr || view->GetCamera() == nullptr) return;
    Sort();
    Rendering::PacketParticle* packet = ParticleLayerPacket(view);
    packet->texture = GetTextureInfo(mEmitterData->mStaticData.TextureName(), 1, 0);
    packet->beginDisplayList();
    // The count has to equal the two vertices per particle sent below, so the loop may not skip
    // any.
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, u16(2 * m_NumActiveParticles));
    const u32 last = m_NumActiveParticles - 1;
    for (u32 i = 0; i <= last; ++i) {
        EmitterParticle& p = m_ParticleArray[i];
        // The ribbon's two ends fade out.
        if (i == 0 || i == last) p.mCurrentColour &= 0x00FFFFFFu;
        const ParticlePosition& r = Position(i);
        const bVector3 up = GetLinkedParticleUpVector(view, i);
        const float s = r.size;
        const u32 colour = rgbatoargb(p.mCurrentColour);
        // Alternates 0, 1, 0, so each segment spans the texture once, mirrored on every second
        // one.
        const float u = float(i & 1);
        CloudVertex(CloudVec(r.x + up.x * s, r.y + up.y * s, r.z + up.z * s), colour, u, 0.0f);
        CloudVertex(CloudVec(r.x - up.x * s, r.y - up.y * s, r.z - up.z * s), colour, u, 1.0f);
    }
    GXEnd();
    packet->endDisplayList();
}
