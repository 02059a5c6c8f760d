// Cycle arithmetic shared by the run and turn blenders: wrapping a time into
// a cycle, counting the cycles passed, choosing the animation pair of a
// weight, keeping the cycle position while the frequency changes, and the
// heading alignment that carries the root across cycle wrap-arounds.
#pragma once

#include "anim/qxgl4/FnAnim.h"
#include "anim/qxgl4/Transform.h"

namespace QxGL4Anim {

// t wrapped into [lo, hi]; an empty range has the one time lo.
float CycleTime(float t, float lo, float hi);
// How many cycles of [lo, hi] lie between the range and t (0 inside it).
int ComputeCycleIdx(float t, float lo, float hi);

// The first index of the pair a weight selects among numAnims animations,
// and the fraction left inside that pair.
int BlendPairIndex(float weight, int numAnims, float& pairWeight);

// The blend frequency of a weight between cycles of c0 and c1 frames, and
// the offset that keeps (prevTime + offset) x frequency where it was.
struct CycleRetime {
    float freq;
    float offset;
};
CycleRetime RetimeCycle(float weight, float c0, float c1, float oldFreq, float prevTime, float oldOffset);

// The rotation about the vertical axis that turns 2-D facing a into b.
void ComputeAlignQ(const float* a, const float* b, float* q);
// The 2-D facing (x, z) of (0, 1, 0) rotated by q.
void FacingOfQuat(const float* q, float* facing);

// The alignment state of a blender: the first step only initialises; each
// later change of cycle index multiplies in the rotation from the facing at
// the cycle's begin to the facing at its end (turned back for a step back).
// Returns true when a rotation was added.
template <typename Facings>
bool AlignCycleStep(int k, int& cycleIdx, float* alignQ, bool& init, Facings facings)
{
    if (!init) {
        cycleIdx = -1;
        alignQ[0] = alignQ[1] = alignQ[2] = 0.0f;
        alignQ[3] = 1.0f;
        init = true;
        return false;
    }
    if (k == cycleIdx) return false;
    float begin[2] = {}, end[2] = {};
    facings(begin, end);
    float q[4];
    ComputeAlignQ(begin, end, q);
    if (k == cycleIdx - 1) q[1] = -q[1];
    float product[4];
    QuatMult(alignQ, q, product);
    for (int i = 0; i < 4; ++i) alignQ[i] = product[i];
    cycleIdx = k;
    return true;
}

// The blend of two 2-D velocities by weight, rescaled to the blend of their
// lengths so that blending two headings does not slow the motion.
void BlendVel2D(float weight, const float* va, const float* vb, float* out);

// Rotates a 2-D (x, z) velocity by the alignment rotation.
void AlignVel2D(const float* alignQ, float* velocity);

}  // namespace QxGL4Anim
