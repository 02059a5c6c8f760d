// Dynamic surfaces: laying, ageing and ordering the patches, and the query
// the wheels make, narrowed by four sorted edge lists before the exact test.
#include "world/DynamicSurface.h"

#include <algorithm>
#include <cmath>

#include "attrib/AttribAlloc.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "core/random/bRandom.h"
#include "core/spline/UMathSpline.h"
#include "core/umath/UMath.h"
#include "core/umath/UQuat.h"
#include "core/umath/VU0.h"
#include "render/RenderFrameServices.h"
#include "sim/SimSurface.h"

namespace DynamicSurface {
namespace Internal {

// Keeps round ground patches in one list ordered by importance and finds the patch under a point.
// Create appends a patch, evicting the head when the list is full; Update ages them, deletes the
// dead and re-sorts. A patch with a driving surface also enters four shared edge lists in its
// constructor and leaves them in its destructor, so they hold no deleted patch. Query goes through
// FindFirst, which counts edge-list hits in mGridCount, then tests height and current radius.
bTList<Node> Nodes;
Node::EdgeList Node::mLeftSorted;
Node::EdgeList Node::mRightSorted;
Node::EdgeList Node::mBottomSorted;
Node::EdgeList Node::mTopSorted;

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kBelowCentre = 0.5f;  // a patch reaches this far below its centre
constexpr float kAboveCentre = 2.5f;  // ... and this far above

// Where a key goes: after every entry that does not come after it, so equal
// keys keep the order they came in. Also the length of the prefix of entries
// at or before the key.
int UpperBound(const Node::EdgeList& list, float key, bool ascending)
{
    // With ascending keys 1, 5, 7 a key of 5 gives 2; with descending keys 9, 5, 2 it also gives
    // 2.
    int i = 0;
    while (i < list.count && (ascending ? !(key < list.entries[i].key) : !(list.entries[i].key < key))) ++i;
    return i;
}

void Insert(Node::EdgeList& list, float key, Node* node, bool ascending)
{
    bAssert(list.count < kMaxPatches);
    const int at = UpperBound(list, key, ascending);
    // Source and target overlap, one place apart, so the copy runs from the back; a forward copy
    // would overwrite entries before they moved.
    std::copy_backward(list.entries + at, list.entries + list.count, list.entries + list.count + 1);
    list.entries[at] = Node::ListNode{key, node};
    ++list.count;
}

void Erase(Node::EdgeList& list, const Node* node)
{
    const auto end = [&list]() { return list.entries + list.count; };
    // Searched by node rather than key, since several patches may share an edge value.
    Node::ListNode* iter = std::find_if(list.entries, end(), [node](const Node::ListNode& e) { return e.node == node; });
    bAssert(iter!=end());
    if (iter == end()) return;
    std::copy(iter + 1, end(), iter);
    --list.count;
}

// The clamp stops a curve that overshoots from taking the radius outside its start and end values,
// so mMaxRadius stays a true bound.
float Blend(float t, const UMath::Vector4& curve) { return UMath::Clamp(UMath::EvaluateSpline1D(t, curve), 0.0f, 1.0f); }

}  // namespace

void* Node::operator new(std::size_t bytes) { return Attrib::Alloc(static_cast<unsigned int>(bytes), "DynamicSurface"); }

void Node::operator delete(void* pointer, std::size_t bytes)
{
    Attrib::Free(pointer, static_cast<unsigned int>(bytes), "DynamicSurface");
}

Node::Node(const UMath::Vector3& position, const UMath::Vector3& normal, const Attrib::Gen::dynamicsurface& attributes)
    : Attrib::Gen::dynamicsurface(attributes),
      mRHOrientation{0.0f, 0.0f, 0.0f, 1.0f},
      mLHPosition(position),
      mLife(0.0f),
      mTexture(GetTextureInfo(Texture(), 1, 0)),
      mMaxLife(LifeMin() + bRandom(1.0f) * (LifeMax() - LifeMin())),
      mMaxRadius(std::max(StartRadius(), EndRadius())),
      mColour(0),
      mRadius(0.0f),
      mPixels(0),
      mGridCount(0),
      mFlags(0)
{
    // mLife is declared before mMaxLife and so is initialised first; the full life can only be
    // copied here.
    mLife = mMaxLife;
    if (std::fabs(StartRadius() - EndRadius()) > 0.000001f) mFlags |= kScaling;
    if (StartColour() != EndColour()) mFlags |= kColouring;
    if (Surface().GetCollectionKey() != 0) mFlags |= kSurface;

    // A random spin about the patch's own axis, then tilted onto the ground.
    bVector3 n;
    bConvertFromVesk(n, bVector3(normal.x, normal.y, normal.z));
    const UMath::Vector3 z{0.0f, 0.0f, 1.0f};
    UQuat spin, tilt;
    spin.BuildAxisAngle(z, bRandom(kTwoPi));
    tilt.BuildDeltaAxis(z, UMath::Vector3{n.x, n.y, n.z});
    VU0_qmul(spin, tilt, mRHOrientation);

    // Age refreshes only what the flags mark as changing, so a constant radius or colour gets its
    // value here.
    SetScale(0.0f);
    SetColour(0.0f);
    if (mFlags & kSurface) {
        // The keys use mMaxRadius, not the current radius, so they hold for the whole life and
        // scaling never forces a re-sort.
        const float x = mLHPosition.x, zc = mLHPosition.z;
        Insert(mLeftSorted, x - mMaxRadius, this, true);
        Insert(mRightSorted, x + mMaxRadius, this, false);
        Insert(mBottomSorted, zc - mMaxRadius, this, true);
        Insert(mTopSorted, zc + mMaxRadius, this, false);
    }
}

Node::~Node()
{
    if (mFlags & kSurface) {
        Erase(mLeftSorted, this);
        Erase(mRightSorted, this);
        Erase(mBottomSorted, this);
        Erase(mTopSorted, this);
    }
}

void Node::SetScale(float t)
{
    mRadius = StartRadius() + Blend(t, ScaleCurve()) * (EndRadius() - StartRadius());
}

void Node::SetColour(float t)
{
    const float s = Blend(t, ColourCurve());
    const unsigned int from = StartColour(), to = EndColour();
    unsigned int colour = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        // Floats let a falling channel have a negative difference: from 200 to 100 at s = 0.25
        // gives 175.
        const float a = static_cast<float>((from >> shift) & 0xff), b = static_cast<float>((to >> shift) & 0xff);
        colour |= (static_cast<unsigned int>(a + s * (b - a)) & 0xff) << shift;
    }
    mColour = colour;
}

bool Node::Age(float dt)
{
    mLife -= dt;
    if (mLife <= 0.0f || mMaxLife <= 0.0f) return false;
    // Runs from 0 towards 1 as life drains: 2.5 left of 10 gives 0.75.
    const float t = 1.0f - mLife / mMaxLife;
    if (mFlags & kScaling) SetScale(t);
    if (mFlags & kColouring) SetColour(t);
    return true;
}

bool Node::IsBefore(const Node& other) const
{
    // Both comparisons are strict, so equal patches are not before each other and Update leaves
    // their order alone.
    if (mPixels != other.mPixels) return mPixels < other.mPixels;
    return mLife < other.mLife;
}

Node* FindFirst(const UMath::Vector3& position)
{
    const int left = UpperBound(Node::mLeftSorted, position.x, true);
    const int right = UpperBound(Node::mRightSorted, position.x, false);
    const int bottom = UpperBound(Node::mBottomSorted, position.z, true);
    const int top = UpperBound(Node::mTopSorted, position.z, false);
    // Leaving before any counter is raised keeps mGridCount at 0 for the next query.
    if (left == 0 || right == 0 || bottom == 0 || top == 0) return nullptr;
    // A patch whose bounding square holds the point is in all four prefixes.
    for (int i = 0; i < left; ++i) ++Node::mLeftSorted.entries[i].node->mGridCount;
    for (int i = 0; i < right; ++i) ++Node::mRightSorted.entries[i].node->mGridCount;
    for (int i = 0; i < bottom; ++i) ++Node::mBottomSorted.entries[i].node->mGridCount;
    for (int i = 0; i < top; ++i) ++Node::mTopSorted.entries[i].node->mGridCount;

    Node* found = nullptr;
    for (Node* node = Nodes.GetHead(); node != Nodes.EndOfList(); node = node->GetNext()) {
        const bool inSquare = node->mGridCount == 4;
        // Cleared before any continue, so rejected patches also start the next query at 0.
        node->mGridCount = 0;
        if (!inSquare) continue;
        const UMath::Vector3& c = node->mLHPosition;
        if (!(position.y > c.y - kBelowCentre && position.y < c.y + kAboveCentre)) continue;
        const float dx = position.x - c.x, dz = position.z - c.z;
        // The search goes on after a match, so where patches overlap the one nearest the tail
        // wins.
        if (dx * dx + dz * dz < node->mRadius * node->mRadius) found = node;
    }
    return found;
}

}  // namespace Internal

using Internal::Node;
using Internal::Nodes;

void Init() {}

void Reset()
{
    while (!Nodes.IsEmpty()) delete Nodes.RemoveHead();
}

void Create(const UMath::Vector3& position, const UMath::Vector3& normal, const Attrib::Gen::dynamicsurface& attributes)
{
    // Eviction keeps the count within kMaxPatches, which is also the capacity of each edge list.
    if (Node::_mCount >= kMaxPatches) delete Nodes.RemoveHead();
    if (!attributes.IsValid()) return;
    Nodes.AddTail(new Node(position, normal, attributes));
}

void Update(float dt)
{
    for (Node* p = Nodes.GetHead(); p != Nodes.EndOfList();) {
        // Read first, because p may be deleted or relinked below.
        Node* next = p->GetNext();
        if (!p->Age(dt)) {
            delete Nodes.Remove(p);
        } else if (p != Nodes.GetHead()) {
            // Slide the patch back past every more important one.
            Node* q = p->GetPrev();
            while (q != Nodes.EndOfList() && p->IsBefore(*q)) q = q->GetPrev();
            // Everything before p is already aged and sorted, so this is an insertion sort. With
            // pixel counts 5, 9, 3 the last patch walks past 9 and 5 to the end marker and becomes
            // the head: 3, 5, 9.
            if (q != p->GetPrev()) {
                Nodes.Remove(p);
                if (q == Nodes.EndOfList()) Nodes.AddHead(p);
                else Nodes.AddAfter(p, q);
            }
        }
        p = next;
    }
}

bool Query(const UMath::Vector3& position, SimSurface& surface)
{
    // Most of the time no patch has a driving surface: nothing to search.
    if (Node::mLeftSorted.count == 0) return false;
    const Node* node = Internal::FindFirst(position);
    if (node == nullptr) return false;
    surface = SimSurface(node->Surface());
    return true;
}

}  // namespace DynamicSurface
