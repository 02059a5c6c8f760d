// Model hierarchies: a prop's model and its breakable parts as a tree of
// named nodes, each with its own model. They stay in the chunk they came in
// and are found by name.
#pragma once

#include "core/hash/UCrc32.h"

struct bChunk;
class eModel;

struct ModelHeirarchy {
    struct Node {
        UCrc32 mNodeName;
        unsigned int mModelHash;  // 0 for a node without a model
        eModel* mModel;
        unsigned char mFlags;
        unsigned char mParent;
        unsigned char mNumChildren;
        unsigned char mChildIndex;  // the first child; children are consecutive
    };

    static constexpr unsigned char kSwapped = 0x02;  // in mFlags

    unsigned int mNameHash;
    unsigned char mNumNodes;
    unsigned char mFlags;
    unsigned short pad;

    Node* GetNodes() { return reinterpret_cast<Node*>(this + 1); }
    const Node* GetNodes() const { return reinterpret_cast<const Node*>(this + 1); }
};
static_assert(sizeof(ModelHeirarchy) == 8);
static_assert(sizeof(ModelHeirarchy::Node) == 16);

// The hierarchy container (0x8003410B), every sub-chunk one hierarchy: 1 when
// it is one. A container whose hierarchies do not fit it is refused.
int LoaderSceneryHeirarchies(bChunk* chunk);
int UnloaderSceneryHeirarchies(bChunk* chunk);

// The loaded hierarchy of that name, or null.
ModelHeirarchy* FindSceneryHeirarchyByName(unsigned int name_hash);
