// A scenery section built in memory for the culling tests and benchmark:
// one scenery type per instance (its centre at the instance), models for
// every detail level, a culling tree of up to ten children a node and a
// preculler record per instance, listed as loaded under its number.
#pragma once

#include <memory>
#include <vector>

#include "render/eModel.h"
#include "world/ScenerySection.h"
#include "world/VisibleSectionManager.h"

// Builds a scenery section in memory and keeps it registered for as long as the object lives. The
// constructor fills the info, instance and preculler tables in step, so entry i of each belongs to
// position i, then lets Build lay out the tree. The header holds raw pointers into these vectors,
// so they must not grow or shrink once it is filled in. It is then put in the global list and in
// the section's user info, and the destructor takes both away again.
class CullSection {
public:
    // Instances at the given positions (render axes).
    CullSection(int number, const std::vector<bVector3>& positions, float radius = 2.0f) : mPositions(positions)
    {
        for (int level = 0; level < 4; ++level) mModels[level] = std::make_unique<eModel>(0x100u + level, false);
        const int count = static_cast<int>(positions.size());
        mInfos.assign(count, SceneryInfo{});
        mInstances.assign(count, SceneryInstance{});
        mPrecullers.assign(count, tPrecullerInfo{});
        for (int i = 0; i < count; ++i) {
            SceneryInfo& info = mInfos[i];
            for (int level = 0; level < 4; ++level) info.pModel[level] = mModels[level].get();
            info.Radius = radius;
            info.Center[0] = positions[i].x;
            info.Center[1] = positions[i].y;
            info.Center[2] = positions[i].z;
            SceneryInstance& instance = mInstances[i];
            instance.SceneryInfoNumber = static_cast<short>(i);
            instance.PrecullerInfoIndex = static_cast<short>(i);
            instance.Position[0] = positions[i].x;
            instance.Position[1] = positions[i].y;
            instance.Position[2] = positions[i].z;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) instance.Rotation[r][c] = r == c ? 1.0f : 0.0f;
        }
        // Only an estimate: Build works with indices, so growing past it does no harm.
        mNodes.reserve(count / 5 + 4);
        Build(0, count);
        mHeader.SectionNumber = number;
        mHeader.pSceneryInfo = mInfos.data();
        mHeader.NumSceneryInfo = count;
        mHeader.pSceneryInstance = mInstances.data();
        mHeader.NumSceneryInstances = count;
        // Taken after Build, because a push_back there may move the nodes.
        mHeader.SceneryTreeNodeTable = mNodes.data();
        mHeader.NumSceneryTreeNodes = static_cast<int>(mNodes.size());
        mHeader.PrecullerInfoTable = mPrecullers.data();
        mHeader.NumPrecullerInfos = count;
        ScenerySectionHeaderList.AddTail(&mHeader);
        TheVisibleSectionManager.AllocateUserInfo(number)->pScenerySectionHeader = &mHeader;
    }
    ~CullSection()
    {
        ScenerySectionHeaderList.Remove(&mHeader);
        // The user info entry must still exist here, so it is released only after its pointer is
        // cleared.
        TheVisibleSectionManager.GetUserInfo(mHeader.SectionNumber)->pScenerySectionHeader = nullptr;
        TheVisibleSectionManager.UnallocateUserInfo(mHeader.SectionNumber);
    }
    CullSection(const CullSection&) = delete;
    CullSection& operator=(const CullSection&) = delete;

    eModel* Model(int level) const { return mModels[level].get(); }
    ScenerySectionHeader mHeader{};
    std::vector<SceneryInstance> mInstances;
    std::vector<tPrecullerInfo> mPrecullers;
    std::vector<SceneryTreeNode> mNodes;

private:
    // A node over instances [first, first + count); returns its index.
    int Build(int first, int count)
    {
        // An index rather than a reference, since the recursive calls below can reallocate mNodes.
        const int index = static_cast<int>(mNodes.size());
        mNodes.push_back(SceneryTreeNode{});
        for (int a = 0; a < 3; ++a) {
            // Each box spans a million units either way, so within that range a node's bounds cut
            // nothing off.
            mNodes[index].BBoxMin[a] = -1e6f;
            mNodes[index].BBoxMax[a] = 1e6f;
        }
        if (count <= 10) {
            for (int i = 0; i < count; ++i) mNodes[index].ChildCodes[i] = static_cast<short>(first + i);
            mNodes[index].NumChildren = static_cast<short>(count);
            return index;
        }
        // Rounded up so that ten groups suffice: 25 instances give 3 per child, hence eight
        // children of 3 and one of 1.
        const int per = (count + 9) / 10;
        int children = 0;
        for (int start = first; start < first + count; start += per) {
            const int n = start + per <= first + count ? per : first + count - start;
            const int child = Build(start, n);
            // Negative codes name nodes and the others instances. The root, node 0, is never a
            // child, so code 0 can only mean instance 0.
            mNodes[index].ChildCodes[children++] = static_cast<short>(-child);
        }
        mNodes[index].NumChildren = static_cast<short>(children);
        return index;
    }

    std::vector<bVector3> mPositions;
    std::unique_ptr<eModel> mModels[4];
    std::vector<SceneryInfo> mInfos;
};
