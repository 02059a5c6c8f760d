// The animation controller's channels, clock and pose.
#include "anim/AnimCtrl.h"

#include "anim/qxgl4/MemoryPoolManager.h"
#include "core/DataError.h"
#include "render/RenderServices.h"

// Turns animations from the banks into a skeleton's pose. Creating an animation puts it in a
// channel, AdvanceAnimTime moves the shared evaluation time, and UpdateAnimPose samples the
// channels at that time into one pose buffer and builds the global matrices from it. These three
// switches turn a channel's sampling off for every controller.
bool Anim_Apply_Rots = true;
bool Anim_Apply_Scales = true;
bool Anim_Apply_Trans = true;

namespace {
constexpr float kAnimFrameRate = 30.0f;
}  // namespace

void CAnimCtrl::Clear()
{
    ClearAnimClock(*this);
    m_NameHash = 0;
    m_f_loop_start = m_f_loop_end = 0.0f;
    // Drops the pointers without freeing them, so a controller that holds animations needs Cleanup
    // first.
    for (QxGL4Anim::FnAnim*& anim : m_pFnAnim) anim = nullptr;
    m_evalTimeStamp = m_eFrameCounterTimeStamp = 0;
    m_isAllocated = 0;
}

void CAnimCtrl::Cleanup()
{
    m_animPart.Purge();
    for (QxGL4Anim::FnAnim*& anim : m_pFnAnim) {
        if (anim) QxGL4Anim::gMemoryManager->DeleteFnAnimAux(anim);
        anim = nullptr;
    }
}

bool CAnimCtrl::CreateFnAnimFromBank(CAnimBank* bank, int index, int channel)
{
    if (!bank || !bank->m_pAnimBank || channel < 0 || channel >= kNumChannels) return false;
    QxGL4Anim::FnAnim* anim = bank->m_pAnimBank->NewFnAnim(index);
    if (!anim) return false;
    // The old animation goes only once the new one exists, so a failed call leaves the channel as
    // it was.
    if (m_pFnAnim[channel]) QxGL4Anim::gMemoryManager->DeleteFnAnimAux(m_pFnAnim[channel]);
    m_pFnAnim[channel] = anim;
    float length = 0.0f;
    // The length is shared by all channels: the last animation created that gives one sets it.
    if (anim->GetLength(length)) m_animLength = length;
    m_isAllocated = 1;
    return true;
}

bool CAnimCtrl::CreateFnAnimFromNamehash(unsigned int nameHash, int channel)
{
    CAnimBank* bank = nullptr;
    int index = 0;
    // False means only that no bank has the name.
    if (!GetAnimFromBankByNamehash(nameHash, bank, index)) return false;
    if (!CreateFnAnimFromBank(bank, index, channel))
        bDataError(nullptr, nullptr, "animation 0x%08X of bank %s gives no animation", nameHash,
                   bank->m_pName ? bank->m_pName : "(unnamed)");
    return true;
}

bool CAnimCtrl::AdvanceAnimTime(float dt)
{
    float start = 0.0f, end = m_animLength;
    if (m_flags & kUseLoopRange) {
        start = m_f_loop_start;
        end = m_f_loop_end;
    }
    // Needed before the clock runs: with neither play type set, it would take the ping-pong
    // branch. At scale 1, a dt of 0.1 moves 3 frames.
    m_flags = AnimClockPlayType(m_flags);
    return AdvanceAnimClock(*this, dt, m_timeScale, kAnimFrameRate, start, end);
}

int CAnimCtrl::UpdateAnimPose(bool force)
{
    // Returns 1 when this frame's pose was already handled, otherwise 0, even if there is no pose
    // or skeleton to work on.
    if (!force && m_eFrameCounterTimeStamp == eFrameCounter) return 1;
    m_eFrameCounterTimeStamp = eFrameCounter;
    m_evalTimeStamp = eFrameCounter;
    float* pose = m_animPart.m_pSQTs;
    CAnimSkeleton* skeleton = m_animPart.m_pSkeleton;
    if (!pose || !skeleton || !skeleton->m_pSkeleton) return 0;
    const struct {
        bool apply;
        int channel;
    } order[] = {{Anim_Apply_Rots, kChannelRots}, {Anim_Apply_Scales, kChannelScales}, {Anim_Apply_Trans, kChannelTrans}};
    for (const auto& step : order)
        if (step.apply && m_pFnAnim[step.channel]) m_pFnAnim[step.channel]->EvalSQT(m_evalTime, pose, nullptr);
    skeleton->m_pSkeleton->PoseSQTToGlobal(pose, m_animPart.m_pGlobalMatrices, nullptr);
    CorrectCharacters();
    return 0;
}

void CAnimCtrl::CorrectCharacters()
{
    if (!(m_flags & kApplyInvBaseMatrix) || !m_animPart.m_pSkeleton) return;
    const QxGL4Anim::Skeleton* skeleton = m_animPart.m_pSkeleton->m_pSkeleton;
    for (int i = 0; i < m_animPart.m_numGlobalMatrices; ++i) {
        QxGL4::Transform inverse;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) inverse.m[r][c] = skeleton->Bone(i).mInvBaseMatrix[r * 4 + c];
        // Changes the matrices in place, so it must follow a fresh PoseSQTToGlobal; a second run
        // would apply the inverse twice.
        QxGL4Anim::MtxMult(m_animPart.m_pGlobalMatrices[i], m_animPart.m_pGlobalMatrices[i], inverse);
    }
}
