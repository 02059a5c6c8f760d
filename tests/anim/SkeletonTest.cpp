// Skeletons (rest pose, mirroring, global transforms), the transform
// toolkit and the compound channel.
#include <gtest/gtest.h>

#include <cmath>

#include "anim/qxgl4/AnimBank.h"
#include "anim/qxgl4/CompoundChannel.h"
#include "anim/qxgl4/RawLinearChannel.h"
#include "anim/qxgl4/Transform.h"
#include "AnimTestSupport.h"

using namespace QxGL4Anim;

namespace {

constexpr float kPi = 3.14159265f;

// A bone takes 12 floats: scale in 0 to 3, rotation in 4 to 7 and translation in 8 to 11. The
// pointer leads into the caller's vector and is good until that vector is resized or destroyed.
const float* BonePose(const std::vector<float>& pose, int bone) { return pose.data() + bone * kPoseFloatsPerBone; }

// Compares the components with their signs. The negated quaternion describes the same rotation but
// does not pass.
void ExpectQuat(const float* q, float x, float y, float z, float w, const char* what = "")
{
    EXPECT_NEAR(q[0], x, 1e-5f) << what;
    EXPECT_NEAR(q[1], y, 1e-5f) << what;
    EXPECT_NEAR(q[2], z, 1e-5f) << what;
    EXPECT_NEAR(q[3], w, 1e-5f) << what;
}

class SkeletonPoses : public ::testing::Test {
protected:
    void SetUp() override { EnsureAnimEngine(); }

    // Loads a skeleton of these bones.
    Skeleton* Load(const std::vector<BoneData>& bones, const std::vector<float>& invScales = {})
    {
        AnimBankWriter writer;
        writer.AddSkeleton("Body", 5, bones, invScales);
        // The fixture keeps the image so that the returned skeleton outlives this call. A second
        // Load destroys the image before it, so a skeleton from an earlier call must not be used
        // after that.
        image = std::make_unique<LoadedImage>(writer.Finish());
        return static_cast<Skeleton*>(image->Symbol("Skeleton"));
    }
    std::unique_ptr<LoadedImage> image;
};

TEST_F(SkeletonPoses, StillPoseWritesOnlyMaskedBones)
{
    std::vector<BoneData> bones;
    std::vector<float> invScales;
    // 40 bones need a second 32-bit mask word. Each bone gets its own translation x and inverse
    // scale, so data taken from the wrong bone shows.
    for (int i = 0; i < 40; ++i) {
        bones.push_back(MakeBone(i - 1, i, float(i), 2, 3));
        bones.back().mS[1] = 0.5f;
        bones.back().mQ[0] = 0.6f, bones.back().mQ[3] = 0.8f;
        invScales.push_back(1.0f / (i + 1));
    }
    Skeleton* skeleton = Load(bones, invScales);
    // -7 occurs nowhere in the rest pose and marks the floats that were not written.
    std::vector<float> pose = FilledPose(40, -7);
    BoneMask mask = {};
    mask.SetBone(0);
    mask.SetBone(33);
    // Bone 33 is bit 33 - 32 = 1 of the second word, which gives 2.
    EXPECT_EQ(mask.mBits[1], 2u);
    skeleton->GetStillPose(pose.data(), &mask);
    for (int i = 0; i < 40; ++i) {
        const float* p = BonePose(pose, i);
        if (i != 0 && i != 33) {
            for (int k = 0; k < kPoseFloatsPerBone; ++k) EXPECT_EQ(p[k], -7) << "bone " << i;
            continue;
        }
        // The inverse scale goes into the fourth scale word: bone 33 gets 1/34 there.
        const float expected[12] = {1, 0.5f, 1, 1.0f / (i + 1), 0.6f, 0, 0, 0.8f, float(i), 2, 3, 1};
        for (int k = 0; k < kPoseFloatsPerBone; ++k) EXPECT_FLOAT_EQ(p[k], expected[k]) << "bone " << i << " float " << k;
    }
    // Without inverse scales the fourth word is 1.
    skeleton = Load({MakeBone(-1, 0)});
    // A null mask selects the skeleton's bones without exception. The pose still has room for 40,
    // more than the one bone needs.
    skeleton->GetStillPose(pose.data(), nullptr);
    EXPECT_EQ(pose[3], 1.0f);
}

TEST_F(SkeletonPoses, MirroringSwapsPartnersAndTurnsTheRoot)
{
    // Bone 0 (root) and bone 3 sit on the plane; bones 1 and 2 are partners.
    Skeleton* skeleton = Load({MakeBone(-1, 0), MakeBone(0, 2), MakeBone(0, 1), MakeBone(0, 3)});
    // The source stays unchanged throughout, so the in-place results can be compared with it too.
    std::vector<float> source = FilledPose(4, 0);
    for (int i = 0; i < 4; ++i) {
        float* p = source.data() + i * kPoseFloatsPerBone;
        p[0] = 2, p[1] = 3, p[2] = 4;
        // Rotation x tells the bones apart. The quaternions need not be of unit length, as the
        // mirroring checked here just moves components and changes signs.
        p[4] = 0.1f * (i + 1), p[5] = 0.2f, p[6] = 0.3f, p[7] = 0.4f;
        p[8] = float(i + 1), p[9] = 5, p[10] = 6;
    }
    auto expectMirrorOf = [&](const std::vector<float>& out, int bone, int from) {
        const float* p = BonePose(out, bone);
        const float* s = BonePose(source, from);
        // A mirroring in z negates the x and y of a rotation and the z of a translation.
        ExpectQuat(p + 4, -s[4], -s[5], s[6], s[7]);
        EXPECT_FLOAT_EQ(p[8], s[8]);
        EXPECT_FLOAT_EQ(p[9], s[9]);
        EXPECT_FLOAT_EQ(p[10], -s[10]);
        EXPECT_FLOAT_EQ(p[1], 3) << "scales stay";
    };
    // In place, the partners 1 and 2 overwrite each other's source. Without keeping one of them
    // aside, the second would be mirrored from a result already written.
    for (bool inPlace : {true, false}) {
        std::vector<float> out = inPlace ? source : FilledPose(4, 9);
        skeleton->MirrorPose(inPlace ? out.data() : source.data(), out.data(), true, nullptr);
        expectMirrorOf(out, 1, 2);
        expectMirrorOf(out, 2, 1);
        // Bone 3 names itself as its partner, so it is mirrored where it stands.
        expectMirrorOf(out, 3, 3);
        expectMirrorOf(out, 0, 0);
    }
    // Without the mirror-local flag the root turns half a turn about y.
    std::vector<float> root = FilledPose(4, 0);
    // The root starts unturned at (1, 2, 3). Mirroring gives (1, 2, -3), and half a turn about y
    // negates x and z: (-1, 2, 3).
    root[7] = 1, root[8] = 1, root[9] = 2, root[10] = 3;
    skeleton->MirrorPose(root.data(), root.data(), false, nullptr);
    // (0, 1, 0, 0) is a half turn about y.
    ExpectQuat(root.data() + 4, 0, 1, 0, 0);
    EXPECT_FLOAT_EQ(root[8], -1);
    EXPECT_FLOAT_EQ(root[9], 2);
    EXPECT_FLOAT_EQ(root[10], 3) << "z mirrored, then turned";
}

TEST_F(SkeletonPoses, GlobalTransformsChainParentsAndApplyTheFourthScaleWord)
{
    Skeleton* skeleton = Load({MakeBone(-1, 0), MakeBone(0, 1), MakeBone(1, 2)});
    std::vector<float> pose = FilledPose(3, 0);
    skeleton->GetStillPose(pose.data(), nullptr);
    // The root turns 90 degrees about z and stands at (1, 0, 0); bone 1 sits
    // at (2, 0, 0) from it with a fourth scale word of 3.
    const float half = std::sqrt(0.5f);
    // Floats 6 and 7 are the z and w of the root's rotation. The square root of 0.5 is both the
    // sine and the cosine of 45 degrees, half of the 90-degree turn.
    pose[6] = half, pose[7] = half, pose[8] = 1;
    pose[12 + 8] = 2, pose[12 + 3] = 3;
    pose[24 + 8] = 1;
    std::vector<QxGL4::Transform> globals(3);
    BoneMask mask = {};
    mask.SetBone(0), mask.SetBone(1);
    // A marker in the row of the one bone outside the mask. It must survive the call.
    globals[2].m[3][0] = 99;
    skeleton->PoseSQTToGlobal(pose.data(), globals.data(), &mask);
    const float local[4] = {2, 0, 0, 1};
    float rotated[4];
    QuatTransformPoint(pose.data() + 4, local, rotated);
    // Bone 1's offset (2, 0, 0), turned with the root, is (0, 2, 0). Adding the root's place gives
    // (1, 2, 0).
    EXPECT_NEAR(globals[1].m[3][0], 1 + rotated[0], 1e-5f);
    EXPECT_NEAR(globals[1].m[3][1], rotated[1], 1e-5f);
    EXPECT_NEAR(globals[1].m[3][1], 2, 1e-5f);
    // Rows 0 to 2 of bone 1 have their first element scaled by 3, then turned.
    EXPECT_NEAR(globals[1].m[0][1], 3, 1e-5f);
    // Row 1 starts as (0, 1, 0). Its first element is 0, so the factor 3 leaves it alone and the
    // turn makes it (-1, 0, 0). Row 0 goes from (3, 0, 0) to (0, 3, 0); turning before scaling
    // would give other numbers.
    EXPECT_NEAR(globals[1].m[1][0], -1, 1e-5f);
    EXPECT_EQ(globals[2].m[3][0], 99) << "an unselected bone keeps its transform";
}

TEST(AnimTransforms, QuaternionToolkit)
{
    float q[4];
    const float zero[3] = {0, 0, 0};
    EulToQuat(zero, q);
    ExpectQuat(q, 0, 0, 0, 1);
    const float a[4] = {0.5f, -0.5f, 0.5f, 0.5f};
    const float minusA[4] = {-0.5f, 0.5f, -0.5f, -0.5f};
    // a and -a are the same rotation, so the blend must bring them to one sign first. A plain
    // blend at 0.3 would give 0.4 a, and at 1 it would give -a.
    for (float t : {0.0f, 0.3f, 1.0f}) {
        FastQuatBlendF4(t, a, minusA, q);
        ExpectQuat(q, a[0], a[1], a[2], a[3], "a and -a");
    }
    // Composition in the toolkit's order: rotation a, then rotation b.
    const float b[4] = {0, 0, std::sin(kPi / 8), std::cos(kPi / 8)};
    const float p[4] = {1, 2, 3, 1};
    float ab[4], viaAB[4], viaA[4], viaAthenB[4];
    // The first factor is applied first: turning p by ab must equal turning it by a and then by b.
    // Swapping the arguments would reverse that order.
    QuatMult(a, b, ab);
    QuatTransformPoint(ab, p, viaAB);
    QuatTransformPoint(a, p, viaA);
    QuatTransformPoint(b, viaA, viaAthenB);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(viaAB[k], viaAthenB[k], 1e-5f);
    EXPECT_EQ(viaAB[3], 1);
    // Euler angles: x, then y, then z.
    const float angles[3] = {0.3f, -0.4f, 1.1f};
    float qx[4], qy[4], qz[4], xy[4], xyz[4];
    const float ax[3] = {0.3f, 0, 0}, ay[3] = {0, -0.4f, 0}, az[3] = {0, 0, 1.1f};
    EulToQuat(ax, qx), EulToQuat(ay, qy), EulToQuat(az, qz);
    // Each quaternion turns about one axis. Multiplied in the order x, y, z they must equal the
    // one built from the three angles together.
    QuatMult(qx, qy, xy);
    QuatMult(xy, qz, xyz);
    EulToQuat(angles, q);
    ExpectQuat(q, xyz[0], xyz[1], xyz[2], xyz[3], "euler order");
}

TEST(AnimTransforms, MatrixToQuaternionTakesBackEachBranch)
{
    struct Case {
        const char* branch;
        float q[4];
    };
    // Each row makes another component the largest. For a unit quaternion the trace of the matrix
    // is 4 w squared - 1: about 2.4 for the first row and negative for the others, which leaves
    // those to the largest diagonal element.
    const Case cases[] = {
        {"trace", {0.1f, 0.2f, 0.3f, 0.9f}},
        {"x", {0.9f, 0.3f, 0.2f, 0.1f}},
        {"y", {0.3f, 0.9f, -0.2f, 0.1f}},
        {"z", {-0.2f, 0.3f, 0.9f, 0.1f}},
    };
    for (const Case& c : cases) {
        float q[4];
        const float length = std::sqrt(c.q[0] * c.q[0] + c.q[1] * c.q[1] + c.q[2] * c.q[2] + c.q[3] * c.q[3]);
        // The rows are not of unit length, and the way back can only return a unit quaternion. The
        // largest component is positive in each row, which matters because ExpectQuat tells q from
        // -q.
        for (int k = 0; k < 4; ++k) q[k] = c.q[k] / length;
        QxGL4::Transform t;
        t.BuildSQT(1, 1, 1, q[0], q[1], q[2], q[3], 4, 5, 6);
        float back[4], translation[4];
        t.ExtractQuatTrans(back, translation);
        ExpectQuat(back, q[0], q[1], q[2], q[3], c.branch);
        EXPECT_EQ(translation[0], 4);
        EXPECT_EQ(translation[3], 1);
    }
}

class CompoundChannels : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureAnimEngine();
        // The pool is reset before and after each test, so the usage measured in one does not
        // include channels left by another.
        gMemoryManager->ResetPoolAux();
    }
    void TearDown() override { gMemoryManager->ResetPoolAux(); }
};

TEST_F(CompoundChannels, LengthAndTimeInFramesOrSeconds)
{
    AnimBankWriter writer;
    std::vector<float> frames;
    // The list alternates f and -f and is cut at 61 values, so both channels mix signs: entry 12
    // is 6 and entry 61 + 12 = 73 is -36.
    for (int f = 0; f < 61; ++f) frames.push_back(float(f)), frames.push_back(-float(f));
    const u32 first = writer.AddRawLinear(3, {1}, std::vector<float>(frames.begin(), frames.begin() + 61));
    const u32 second = writer.AddRawLinear(3, {4}, std::vector<float>(frames.begin() + 61, frames.end()));
    // A length of 60 frames at 30 a second. The sub-channels write output floats 1 and 4, as their
    // own records say.
    const u32 timed = writer.AddCompound(3, 60, 30, {first, second});
    writer.AddBank("Clips", {{"clip", timed}});
    LoadedImage image(writer.Finish());
    AnimBank* bank = static_cast<AnimBank*>(image.Symbol("AnimationBank"));

    FnAnimMemoryMap* clip = bank->NewFnAnim(0);
    float length = 0;
    EXPECT_TRUE(clip->GetLength(length));
    EXPECT_EQ(length, 60);
    float out[6] = {};
    clip->Eval(0, 12, out);
    EXPECT_EQ(out[1], frames[12]) << "frames without UseFPS";
    EXPECT_EQ(out[4], frames[61 + 12]);
    clip->UseFPS(true);
    EXPECT_TRUE(clip->GetLength(length));
    // 60 frames / 30 a second = 2 seconds.
    EXPECT_EQ(length, 2.0f);
    clip->Eval(0, 0.5f, out);
    EXPECT_EQ(out[1], frames[15]) << "half a second at 30 frames a second";
    EXPECT_EQ(out[4], frames[61 + 15]);
    EXPECT_EQ(clip->GetTargetCheckSum(), 3);
    EXPECT_FALSE(clip->EvalSQT(0, out, nullptr)) << "no sub-channel evaluates poses";

    // Rebinding gives the sub-channels back to the pool.
    const u32 usage = gMemoryManager->GetMemoryPoolUsageAux();
    clip->SetAnimMemoryMap(bank->mAnims[0]);
    clip->Eval(0, 1, out);
    EXPECT_EQ(gMemoryManager->GetMemoryPoolUsageAux(), usage);
    // The clip goes back to the pool while the image holding its record is still loaded.
    gMemoryManager->DeleteFnAnimAux(clip);
}

}  // namespace
