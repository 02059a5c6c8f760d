// Pose buffers of an animation controller's skeleton.
#include "anim/AnimPart.h"

#include <cstring>

#include "core/memory/MemoryOperators.h"

// Sizes the pose buffers from the skeleton's bone count and holds both or neither: Init drops the
// previous buffers first, and a failed allocation goes through Purge, so pointers and counts stay
// in step. Purge can run repeatedly, since it nulls what it deletes.
bool CAnimPart::Init(CAnimSkeleton* skeleton)
{
    Purge();
    if (!skeleton || !skeleton->m_pSkeleton) return false;
    const int bones = skeleton->m_pSkeleton->mNumBones;
    m_SQTsize = bones * QxGL4Anim::kPoseFloatsPerBone;
    m_pSQTs = new (kMemCategory_Anim, "QxGL4::SQT buffer CAnimPart", kMB_ALLOW_FAIL) float[m_SQTsize];
    if (m_pSQTs) {
        std::memset(m_pSQTs, 0, sizeof(float) * m_SQTsize);
        m_pGlobalMatrices =
            new (kMemCategory_Anim, "QxGL4::Transform GlobalPoseBuffer CAnimPart", kMB_ALLOW_FAIL) QxGL4::Transform[bones];
    }
    if (!m_pSQTs || !m_pGlobalMatrices) {
        Purge();
        return false;
    }
    m_numGlobalMatrices = bones;
    m_pSkeleton = skeleton;
    skeleton->m_pSkeleton->GetStillPose(m_pSQTs, nullptr);
    return true;
}

void CAnimPart::Purge()
{
    delete[] m_pSQTs;
    delete[] m_pGlobalMatrices;
    m_pSQTs = nullptr;
    m_pGlobalMatrices = nullptr;
    m_SQTsize = m_numGlobalMatrices = 0;
    // The skeleton is only forgotten, not deleted: the part borrows it from Init's caller.
    m_pSkeleton = nullptr;
}
