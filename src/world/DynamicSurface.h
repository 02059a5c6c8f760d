// Dynamic surfaces: round patches laid on the road at run time (puddles
// spread by a world event), each with a life, a radius and a colour that
// change over that life, a texture, and optionally a driving surface that
// replaces the road's under a wheel inside the patch. At most 64 exist; the
// least important (fewest on-screen pixels, then least life left) makes room.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/list/bList.hpp"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"

class SimSurface;
struct TextureInfo;

namespace DynamicSurface {

constexpr int kMaxPatches = 64;

void Init();
// Deletes every patch.
void Reset();
// Lays a patch at position (simulation axes) facing along normal; nothing
// when the attributes are bound to no collection.
void Create(const UMath::Vector3& position, const UMath::Vector3& normal,
            const Attrib::Gen::dynamicsurface& attributes);
// Ages the patches, drops the dead and keeps the list in order of importance.
void Update(float dt);
// True, with surface changed to the patch's driving surface, when a patch
// with one covers the position.
bool Query(const UMath::Vector3& position, SimSurface& surface);

namespace Internal {

class Node : public bTNode<Node>, public UTL::Collections::Countable<Node>, public Attrib::Gen::dynamicsurface {
public:
    enum Flags {
        kScaling = 1,    // the radius changes over the life
        kColouring = 2,  // the colour changes over the life
        kSurface = 4,    // has a driving surface and is in the edge lists
    };

    // One entry of an edge list: a bounding-square edge and its patch.
    struct ListNode {
        float key;
        Node* node;
    };
    // A fixed list of up to kMaxPatches entries, kept in order.
    struct EdgeList {
        ListNode entries[kMaxPatches];
        int count = 0;
    };

    Node(const UMath::Vector3& position, const UMath::Vector3& normal, const Attrib::Gen::dynamicsurface& attributes);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static void* operator new(std::size_t bytes);
    static void operator delete(void* pointer, std::size_t bytes);

    void SetScale(float t);
    void SetColour(float t);
    // False once the life has run out.
    bool Age(float dt);
    // Comes before other in importance: fewer pixels, then less life left.
    bool IsBefore(const Node& other) const;

    UMath::Vector4 mRHOrientation;  // render axes
    UMath::Vector3 mLHPosition;     // simulation axes, metres
    float mLife;
    TextureInfo* mTexture;
    float mMaxLife;
    float mMaxRadius;
    unsigned int mColour;  // four 8-bit channels from the most significant byte down
    float mRadius;
    int mPixels;     // on-screen size the renderer reported
    int mGridCount;  // scratch of a query, 0 between queries
    int mFlags;

    static EdgeList mLeftSorted;    // centre x - max radius, ascending
    static EdgeList mRightSorted;   // centre x + max radius, descending
    static EdgeList mBottomSorted;  // centre z - max radius, ascending
    static EdgeList mTopSorted;     // centre z + max radius, descending
};

// Every live patch, least important first.
extern bTList<Node> Nodes;

// The patch covering the position, or null.
Node* FindFirst(const UMath::Vector3& position);

}  // namespace Internal
}  // namespace DynamicSurface
