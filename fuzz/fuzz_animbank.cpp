// Fuzz target: an animation bank image loaded in place, its skeletons
// checked and posed, its animations evaluated through their function
// objects, then released.
#include <vector>

#include "FuzzSupport.h"
#include "anim/AnimChunkIds.h"
#include "anim/AnimEngine.h"
#include "anim/qxgl4/AnimBank.h"
#include "anim/qxgl4/AnimBankCheck.h"
#include "anim/qxgl4/DynamicLoader.h"
#include "anim/qxgl4/MemoryPoolManager.h"

namespace {

float sSum = 0.0f;

// Big enough for any bone or dof a small image can name.
std::vector<float>& Pose()
{
    static std::vector<float> pose(65536 * 12);
    return pose;
}

void Explore(QxGL4::DynamicLoader& loader)
{
    const char* begin = loader.mpData;
    const char* end = begin + loader.mDataLen;
    int index = 0;
    void* address = nullptr;
    while (loader.GetNextAddr(QxGL4::DynamicLoader::SkeletonType, index, address)) {
        auto* skeleton = static_cast<QxGL4Anim::Skeleton*>(address);
        QxGL4Anim::CheckSkeleton(skeleton, begin, end, loader.Where());
        skeleton->GetStillPose(Pose().data(), nullptr);
        std::vector<QxGL4::Transform> globals(skeleton->mNumBones);
        skeleton->PoseSQTToGlobal(Pose().data(), globals.data(), nullptr);
        skeleton->MirrorPose(Pose().data(), Pose().data(), false, nullptr);
    }
    index = 0;
    while (loader.GetNextAddr(QxGL4::DynamicLoader::AnimBankType, index, address)) {
        auto* bank = static_cast<QxGL4Anim::AnimBank*>(address);
        for (int i = 0; i < bank->mNumAnims; ++i) {
            QxGL4Anim::FnAnim* anim = QxGL4Anim::gMemoryManager->NewFnAnimAux(bank->mAnims[i]);
            if (!anim) continue;
            anim->UseFPS(true);
            for (float t : {-1.0f, 0.0f, 0.5f, 7.25f, 1000.0f}) {
                anim->EvalSQT(t, Pose().data(), nullptr);
                anim->Eval(0, t, Pose().data());
            }
            float length = 0;
            if (anim->GetLength(length)) sSum += length;
            QxGL4Anim::gMemoryManager->DeleteFnAnimAux(anim);
        }
    }
}

}  // namespace

// Input: one bank image, as an animation chunk holds it.
static void Run(const uint8_t* data, size_t size)
{
    InitZYLAnimEngine();
    QxGL4Anim::gMemoryManager->ResetPoolAux();
    FuzzBuffer block(data, size, 16);
    try {
        QxGL4::DynamicLoader loader(block.Data(), static_cast<u32>(size), nullptr, kAnimationChunkName);
        Explore(loader);
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
    // A refusal while linking stops the game with the image in the list of
    // loaded images; here the next input starts without it.
    QxGL4::hashhead = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
