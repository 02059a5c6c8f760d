// World animations: building a tree's nodes and moving them each frame.
#include "anim/WorldAnim.h"

#include <cstring>

#include "core/ConsoleArith.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "sound/AudioDebug.h"
#include "sound/world/AudioWorldAnim.h"
#include "world/SpaceNode.h"
#include "world/WorldModel.h"

namespace {
// Turns a tree of loaded node records into space nodes, models, sounds and prop links, then moves
// them along their key frames. AddAnimNode has to run before Init, which reads the records and
// ends by starting playback. Each Update advances the one controller all nodes share, and
// MoveToFrame writes a key matrix, with any rotation added, into each node's local matrix.
// WorldAnimNodeInterface lets a prop read its node's pose and show, pause or resume the animation.
constexpr float kDelayTicksPerSecond = 30.0f;

// The first non-zero of three model hashes.
unsigned int FirstModelHash(unsigned int a, unsigned int b, unsigned int c) { return a ? a : (b ? b : c); }
}  // namespace

// Zeroing the arrays lets the destructor run before Init, since it tests or deletes null entries.
// numNodes must fit the member arrays, as the loops run up to it.
WorldAnim::WorldAnim(int numNodes) : mNumNodes(numNodes)
{
    m_pAnimCtrl = new (kMemCategory_Anim, "WorldAnimCtrl", 0) WorldAnimCtrl();
    std::memset(mNodes, 0, sizeof(mNodes));
    std::memset(mSpaceNodes, 0, sizeof(mSpaceNodes));
    std::memset(mWorldModels, 0, sizeof(mWorldModels));
    std::memset(mProps, 0, sizeof(mProps));
    std::memset(mInterfaces, 0, sizeof(mInterfaces));
}

WorldAnim::~WorldAnim()
{
    for (int i = 0; i < mNumNodes; ++i) {
        // The sound follows the model's place, which goes with it (asked of
        // every model: the node records may have gone with their chunks).
        if (mWorldModels[i]) AudioWorldAnim::Get()->RemoveObject(mWorldModels[i]->GetPosition());
        // The prop was given a pointer to this node's interface, so it has to let go before the
        // interface is deleted.
        if (mProps[i]) mProps[i]->ReleaseAnimator();
        if (mSpaceNodes[i]) DeleteSpaceNode(mSpaceNodes[i]);
        delete mInterfaces[i];
        delete mWorldModels[i];
    }
    delete m_pAnimCtrl;
}

// Stores pointers to the records and keys, not copies, so both must stay loaded while the
// animation is updated.
void WorldAnim::AddAnimNode(const SWorldAnimTree* tree)
{
    bAssertMsg(tree != nullptr, "node");
    bAssertMsg(tree->m_NumOfNodes == mNumNodes, "node->m_NumOfNodes == mNumNodes");
    for (int i = 0; i < mNumNodes; ++i) {
        mNodes[i].pAnimNnode = tree->m_NodePtrArray[i];
        mNodes[i].pKeyFrames = tree->m_pKeyArray[i];
    }
}

float WorldAnim::GetMasterDelay(int i) const
{
    // parent_and_delays packs three values: master delay in the top 12 bits, loop delay in the
    // next 12, parent index in the low 8. For 0x03C01E02 that is 60 ticks or 2 seconds, 30 ticks
    // or 1 second, and parent 2.
    return static_cast<float>(mNodes[i].pAnimNnode->parent_and_delays >> 20) / kDelayTicksPerSecond;
}

float WorldAnim::GetLoopDelay(int i) const
{
    return static_cast<float>((mNodes[i].pAnimNnode->parent_and_delays >> 8) & 0xFFF) / kDelayTicksPerSecond;
}

unsigned int WorldAnim::GetNameHash() const
{
    // The first node's mesh names the whole tree; an empty tree, or one not yet filled, gives 0.
    return mNumNodes > 0 && mNodes[0].pAnimNnode ? mNodes[0].pAnimNnode->MeshNameHash : 0;
}

void WorldAnim::Init()
{
    bAssertMsg(m_pAnimCtrl != nullptr, "m_pAnimCtrl");
    for (int i = 0; i < mNumNodes; ++i) {
        WorldAnimRTNode* node = mNodes[i].pAnimNnode;
        const u32 parentIndex = node->parent_and_delays & 0xFF;
        SpaceNode* parent = nullptr;
        if (parentIndex != kWorldAnimNoParent) {
            // Parents come first; any other index is refused by the loader.
            bAssertMsg(static_cast<int>(parentIndex) < i && mSpaceNodes[parentIndex], "parent_node");
            parent = mSpaceNodes[parentIndex];
        }
        SpaceNode* spaceNode = CreateSpaceNode(parent);
        spaceNode->SetParent(parent);
        // Gives the node its rest pose now, so it stands correctly even before the first Update.
        spaceNode->LocalMatrix = node->instance_matrix;
        if (!spaceNode->Dirty) spaceNode->ReallySetDirty();
        // Each level falls back to another when its own hash is zero: with only lodc_hash set,
        // both become lodc_hash; with only lodb_hash missing, modelB becomes loda_hash.
        const unsigned int modelA = FirstModelHash(node->loda_hash, node->lodb_hash, node->lodc_hash);
        const unsigned int modelB = FirstModelHash(node->lodb_hash, node->loda_hash, node->lodc_hash);
        spaceNode->NameHash = modelA;
        spaceNode->BlendingMatrices = nullptr;
        mSpaceNodes[i] = spaceNode;

        // The last entry has no fallback and may be zero.
        unsigned int models[4] = {modelA, modelB, modelB, node->lodc_hash};
        mWorldModels[i] = new (kMemCategory_Anim, "WorldModel", 0) WorldModel(spaceNode, models, false, false);

        mInterfaces[i] = new (kMemCategory_Anim, "WorldAnimNodeInterface", 0)
            WorldAnimNodeInterface(node->MeshNameHash, i, this);
        if (node->smackable_id != 0) {
            // A prop moves with one node: a second node naming it would share
            // the handle, and the first to let go would free it under the other.
            const Props::AnimHandle* taken = Props::AnimHandle::Find(node->smackable_id);
            if (taken != nullptr && taken->mAnimator != nullptr) {
                OSReport("WorldAnim: prop %u already moves with another node; node %d leaves it\n", node->smackable_id, i);
            } else {
                mProps[i] = Props::SetAnimator(node->smackable_id, mInterfaces[i]);
                // Every prop handle in use: the prop stays where it stands.
                if (!mProps[i]) OSReport("WorldAnim: no prop handle left for prop %u\n", node->smackable_id);
            }
        }

        RotationAnim& rotation = m_RotationAnim[i];
        rotation.SetSpeeds(node->RotateSpeedX, node->RotateSpeedY, node->RotateSpeedZ);
        // An axis without speed gets no shift angle, so only turning axes can swing.
        rotation.SetShiftAngles(node->RotateSpeedX ? node->ShiftAngle : 0, node->RotateSpeedY ? node->ShiftAngle : 0,
                                node->RotateSpeedZ ? node->ShiftAngle : 0);
        // Must follow both setters, because the swing table is sized from speed and angle: 45
        // degrees at 90 a second gives 0.5 + 90 / 3 = 30.5, so 30 entries.
        rotation.Init();

        // One controller serves the whole tree. Length, scale and delays are overwritten on each
        // pass, so the last node's values remain, while the flags add up: one looped node sets the
        // loop flag for all.
        WorldAnimCtrl* ctrl = m_pAnimCtrl;
        ctrl->m_animLength = static_cast<float>(KeyCount(i));
        ctrl->m_timeScale = node->speedf;
        ctrl->m_localDelayTime = GetLoopDelay(i);
        ctrl->m_flags |= WAC_START_FLAG_DELAY_LOCAL;
        ctrl->m_masterDelayTime = GetMasterDelay(i);
        ctrl->m_flags |= WAC_START_FLAG_DELAY_MASTER;
        if (IsLooped(i)) ctrl->m_flags |= WAC_PLAY_FLAG_LOOP;
        ctrl->m_flags |= IsPingPong(i) ? WAC_PLAY_TYPE_FLAG_PINGPONG : WAC_PLAY_TYPE_FLAG_LINEAR;

        const char* name = mWorldModels[i]->GetName();
        if (zyl::Audio::AudioDebug::PrintWorldObjectInfo())
            OSReport("\n\n\n*-*-*-* Animated Object:%s, flag Audio :%s\n", name ? name : "",
                     IsAudio(i) ? "True" : "False");
        // The sound only reads where the model is.
        if (IsAudio(i))
            AudioWorldAnim::Get()->AddObject(const_cast<bVector3*>(mWorldModels[i]->GetPosition()), name);
    }
    Show();
    Play();
}

void WorldAnim::Show()
{
    for (int i = 0; i < mNumNodes; ++i)
        if (mWorldModels[i]) mWorldModels[i]->SetEnabledFlag(true);
}

bool WorldAnim::Update(float dt)
{
    if (m_pAnimCtrl->PlayState != eACPS_PLAYING) return false;
    unsigned int frame = 0;
    // Only the first node's keys decide whether time advances. Without them the frame stays 0, but
    // MoveToFrame still runs, so spinning nodes keep turning.
    if (mNumNodes > 0 && KeyCount(0) != 0) {
        m_pAnimCtrl->AdvanceAnimTime(dt);
        // As the console converts: a time past the range saturates.
        frame = FloatToUInt32Sat(m_pAnimCtrl->m_evalTime);
    }
    MoveToFrame(frame, dt);
    return true;
}

void WorldAnim::MoveToFrame(unsigned int frame, float dt)
{
    for (int i = 0; i < mNumNodes; ++i) {
        const WorldAnimNode& node = mNodes[i];
        const int numKeys = KeyCount(i);
        bMatrix4 local;
        if (numKeys > 0) {
            // Keeps the index inside the key array: frame 30 of a 30-key node shows key 0.
            frame %= static_cast<unsigned int>(numKeys);
            local = node.pKeyFrames[frame];
        } else {
            local = node.pAnimNnode->instance_matrix;
        }
        if (m_RotationAnim[i].NeedRotate()) {
            // The rotation is applied to the local copy, so the stored keys stay unchanged and the
            // angle is not added twice.
            m_RotationAnim[i].Update(dt);
            m_RotationAnim[i].Animate(&local);
        }
        if (SpaceNode* spaceNode = mSpaceNodes[i]) {
            spaceNode->LocalMatrix = local;
            if (!spaceNode->Dirty) spaceNode->ReallySetDirty();
        }
    }
}

void WorldAnim::JumpToBeginForTrigger()
{
    m_pAnimCtrl->JumpToBeginForTrigger();
    for (int i = 0; i < mNumNodes; ++i) m_RotationAnim[i].Reset();
    // Places the nodes immediately: Update returns early unless the controller is playing, so a
    // stopped tree would otherwise keep its old pose.
    MoveToFrame(0, 0.0f);
}

bool WorldAnimNodeInterface::GetPropPose(UMath::Matrix4* pose, UMath::Vector3* linear, UMath::Vector3* angular)
{
    SpaceNode* node = mAnim->mSpaceNodes[mNodeIndex];
    // On false the three outputs are left untouched.
    if (!node) return false;
    bMatrix4 matrix;
    bConvertToVesk(matrix, *node->GetWorldMatrix());
    std::memcpy(pose, &matrix, sizeof(matrix));
    // The simulation's vectors are three floats; the render ones are padded to four.
    bVector3 v;
    bConvertToVesk(v, *node->GetWorldVelocity());
    *linear = UMath::Vector3{v.x, v.y, v.z};
    bConvertToVesk(v, *node->GetWorldAngularVelocity());
    *angular = UMath::Vector3{v.x, v.y, v.z};
    return true;
}

// State 0 shows or hides this node's model alone. State 1 acts on the shared controller, so one
// prop pauses or resumes the whole tree; switching it on also shows every model.
void WorldAnimNodeInterface::SetPropState(Props::State state, bool on)
{
    if (state == 0) {
        if (WorldModel* model = mAnim->mWorldModels[mNodeIndex]) model->SetEnabledFlag(on);
    } else if (state == 1) {
        if (on) {
            mAnim->Show();
            mAnim->m_pAnimCtrl->Pause();
        } else {
            mAnim->m_pAnimCtrl->Play();
        }
    }
}

bool WorldAnimNodeInterface::GetPropState(Props::State state)
{
    if (state == 0) {
        WorldModel* model = mAnim->mWorldModels[mNodeIndex];
        return model && model->IsEnabled();
    }
    // True for any play state other than playing, not just after a pause through SetPropState.
    if (state == 1) return mAnim->m_pAnimCtrl->PlayState != eACPS_PLAYING;
    return false;
}
