// The pose of one skeleton an animation controller plays: the local pose
// (12 floats a bone) and the global bone matrices made from it.
#pragma once

#include "anim/AnimSkeleton.h"
#include "anim/qxgl4/Transform.h"

class CAnimPart {
public:
    ~CAnimPart() { Purge(); }

    // Buffers for the skeleton, the pose starting still; false (and nothing
    // kept) when a buffer cannot be had.
    bool Init(CAnimSkeleton* skeleton);
    void Purge();

    CAnimSkeleton* m_pSkeleton = nullptr;
    float* m_pSQTs = nullptr;
    int m_SQTsize = 0;  // floats
    QxGL4::Transform* m_pGlobalMatrices = nullptr;
    int m_numGlobalMatrices = 0;
};
