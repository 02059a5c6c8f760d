// Skid sets, their makers and clans, and drawing them through the skid layer.
#include "world/SkidMarks.h"

#include <cmath>

#include "camera/Camera.h"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "main/TimeManager.h"
#include "render/RenderFrameServices.h"
#include "render/layers/LayerManager.h"
#include "render/layers/Packets.h"
#include "render/View.h"

// Strings tyre contact points into short strips and draws those that are near enough and in view.
// A maker feeds points to its current set until the set is full, turns sharply or changes terrain,
// and then goes on in a new one. A set is linked twice: in the global list, ordered by recent use
// for eviction, and in the list of its clan, which drawing walks. Drawing rejects whole clans
// first, then single sets, and copies the rest into layer packets. Code that deletes a set must
// first take it off the global list and lower the counter.
bTList<SkidSet> SkidSetList;
// Kept by hand to match the length of SkidSetList; the set's destructor does not touch it.
unsigned int SkidSetCounter = 0;
int max_skids = 0;
TextureInfo* SkidTextureInfo[2] = {};
bTList<Clan> ClanList;

namespace {

// Must not exceed the length of the SkidSegments array in SkidSet.
constexpr int kMaxSegments = 8;
// A cosine of 0.8, so turns beyond about 37 degrees end the set.
constexpr float kTurnLimit = 0.2f;        // 1 - cos of the sharpest turn a set follows
// About 3.6 degrees.
constexpr float kStraightError = 0.002f;  // straighter than this extends the last segment
constexpr float kShortLength = 0.25f;     // so does a combined length below this (m)
constexpr float kLongLength = 3.0f;       // but never beyond this (m)
constexpr float kClanAgeLimit = 5.0f;     // s before a seen clan counts as used again
constexpr float kRaise = 0.05f;           // marks lie this far above the road (m)

bVector3 Sub(const bVector3& a, const bVector3& b) { return bVector3(a.x - b.x, a.y - b.y, a.z - b.z); }
float Dot(const bVector3& a, const bVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void Grow(bVector3& mn, bVector3& mx, const bVector3& lo, const bVector3& hi)
{
    mn = bVector3(std::fmin(mn.x, lo.x), std::fmin(mn.y, lo.y), std::fmin(mn.z, lo.z));
    mx = bVector3(std::fmax(mx.x, hi.x), std::fmax(mx.y, hi.y), std::fmax(mx.z, hi.z));
}

// Truncates to 1/64 m, so 0.3 becomes 19 and reads back as 0.297. One byte covers -2 m to just
// under 2 m.
signed char Encode(float v) { return static_cast<signed char>(static_cast<int>(v * 64.0f) & 0xFF); }

float WorldSeconds() { return TimeManager::WorldTimer.GetSeconds(); }

SkidSet* CreateNewSkidSet(SkidMaker* maker, const bVector3* position, const bVector3* delta, int terrain_type,
                          float intensity, int playerID)
{
    // Makes room before the new set is added. The list test keeps RemoveTail off an empty list
    // when the capacity is 0.
    if (static_cast<int>(SkidSetCounter) >= max_skids && !SkidSetList.IsEmpty()) {
        SkidSet* oldest = SkidSetList.RemoveTail();
        --SkidSetCounter;
        delete oldest;
    }
    // The constructor calls GetClan, which may evict an old clan along with its sets, so other set
    // pointers must not be relied on across this call.
    SkidSet* set = new (kMemCategory_Render, "SkidSet", 0) SkidSet(maker, position, terrain_type, playerID);
    // The first segment goes in at once, because GetLastIntensity and MakeSkid index the last
    // segment without checking for an empty set.
    set->AddSegment(position, delta, false, intensity);
    SkidSetList.AddHead(set);
    ++SkidSetCounter;
    return set;
}

void RenderSkids(eView* view, Clan* clan)
{
    const bVector3 camera = view->pCamera != nullptr ? view->pCamera->CurrentKey.Position : bVector3(0, 0, 0);
    for (bPNode* node = clan->SkidSetList.GetHead(); node != clan->SkidSetList.EndOfList(); node = node->GetNext()) {
        SkidSet* set = bPList<SkidSet>::GetObject(node);
        if (!view->GetVisibleState(&set->BBoxMin, &set->BBoxMax, nullptr)) continue;
        // View IDs start one above player numbers: a set of player 0 shows in view 1.
        if (set->mPlayerID != -1 && set->mPlayerID != view->ID - 1) continue;
        const float pixels = view->GetPixelSize(1.0f, bDistBetween(&set->BBoxCentre, &camera));
        if (pixels <= 4.0f) continue;
        // Fades a set out with distance, by the pixel size of one metre at its centre. At 7 pixels
        // the reduction is 256 - 256 * 3 / 6 = 128, so an intensity of 200 is drawn with alpha 72;
        // near 4 pixels almost nothing is left.
        const int reduction = pixels > 10.0f ? 0 : static_cast<int>(256.0f - 256.0f * (pixels - 4.0f) / 6.0f);
        set->Render(view, reduction);
        // Sets still seen are the last to be evicted.
        SkidSetList.Remove(set);
        // This reorders the global list only. The loop walks the clan's own list through separate
        // nodes, so its position is not disturbed.
        SkidSetList.AddHead(set);
    }
}

}  // namespace

// ---- segments

void SkidSegment::SetPoints(const bVector3* position, const bVector3* delta)
{
    Position = *position;
    DeltaPosition[0] = Encode(delta->x);
    DeltaPosition[1] = Encode(delta->y);
    DeltaPosition[2] = Encode(delta->z);
}

void SkidSegment::GetPoints(bVector3* position, bVector3* delta) const
{
    *position = Position;
    if (delta != nullptr)
        *delta = bVector3(DeltaPosition[0] / 64.0f, DeltaPosition[1] / 64.0f, DeltaPosition[2] / 64.0f);
}

void SkidSegment::GetEndPoints(bVector3* p1, bVector3* p0) const
{
    bVector3 centre, delta;
    GetPoints(&centre, &delta);
    *p1 = bVector3(centre.x + delta.x, centre.y + delta.y, centre.z + delta.z);
    *p0 = Sub(centre, delta);
}

// ---- makers

void SkidMaker::MakeSkid(void*, const bVector3* position, const bVector3* delta_position, int terrain_type,
                         float intensity, int, int playerID)
{
    if (pSkidSet == nullptr) {
        pSkidSet = CreateNewSkidSet(this, position, delta_position, terrain_type, intensity, playerID);
        return;
    }
    // Terrain is tested first so that a point on new ground is not added to the old set. A result
    // of 0 also covers a point dropped at a sharp turn; the set has then let go of this maker, and
    // the next point starts afresh.
    if (terrain_type == pSkidSet->TheTerrainType &&
        pSkidSet->AddSegment(position, delta_position, false, intensity) == 0)
        return;
    // A new terrain or a full set: the next set starts where this one ends, without a gap.
    SkidSet* last = pSkidSet;
    // The end of the old set is copied out before the new one is made, since making it can evict
    // and delete the old set.
    bVector3 lastPosition, lastDelta;
    last->SkidSegments[last->NumSkidSegments - 1].GetPoints(&lastPosition, &lastDelta);
    const float lastIntensity = last->GetLastIntensity();
    last->FinishedAddingSkids();
    SkidSet* set = CreateNewSkidSet(this, &lastPosition, &lastDelta, terrain_type, lastIntensity, playerID);
    // The new set holds a single segment here, so it is neither full nor subject to the turn test,
    // and the result needs no check.
    set->AddSegment(position, delta_position, false, intensity);
    pSkidSet = set;
}

void SkidMaker::MakeNoSkid()
{
    // The set clears pSkidSet through its link back to this maker. The maker's destructor relies
    // on this too, as finished sets outlive their maker.
    if (pSkidSet != nullptr) pSkidSet->FinishedAddingSkids();
}

// ---- sets

SkidSet::SkidSet(SkidMaker* maker, const bVector3* position, int terrain_type, int playerID)
    : pSkidMaker(maker), TheTerrainType(terrain_type), Position(*position), BBoxMax(*position), BBoxMin(*position),
      BBoxCentre(*position), mPlayerID(playerID)
{
    pClan = GetClan(position);
    // The set's own links belong to the global list, so membership in the clan needs a separate
    // node.
    pClanNode = new (kMemCategory_SystemMEM2, "bPNode::AddTail", 0) bPNode(this);
    pClan->SkidSetList.AddTail(pClanNode);
}

SkidSet::~SkidSet()
{
    // Detaches a maker that is still adding to this set, for instance when the set is evicted in
    // mid-skid; its next point then starts a new set.
    if (pSkidMaker != nullptr) pSkidMaker->MakeNoSkid();
    if (pClanNode != nullptr) {
        pClan->SkidSetList.Remove(pClanNode);
        delete pClanNode;
    }
}

void SkidSet::FinishedAddingSkids()
{
    // Both directions of the link are cleared together, and a repeated call does nothing. The
    // finished set stays listed and drawn until it is evicted or deleted.
    if (pSkidMaker == nullptr) return;
    pSkidMaker->pSkidSet = nullptr;
    pSkidMaker = nullptr;
}

int SkidSet::AddSegment(const bVector3* position, const bVector3* delta, bool, float intensity)
{
    const int n = NumSkidSegments;
    float length = 0.0f;
    bVector3 normal(0.0f, 0.0f, 0.0f);
    if (n >= 1) {
        const bVector3 forward = Sub(*position, SkidSegments[n - 1].Position);
        length = std::sqrt(Dot(forward, forward));
        // A repeated position has no direction; the test avoids a division by zero.
        if (length > 0.0f) normal = bVector3(forward.x / length, forward.y / length, forward.z / length);
    }
    bool expand = false;
    if (n >= 2) {
        const float error = 1.0f - Dot(normal, LastNormal);
        const float combined = LastSegmentLength + length;
        // A sharp turn ends the set; the point is dropped.
        if (error > kTurnLimit) {
            FinishedAddingSkids();
            return 0;
        }
        // Extending moves the last segment forward instead of using a new one. On a straight, 1.0
        // m plus 0.5 m extends it, while 2.8 m plus 0.5 m passes the 3 m cap and adds a segment.
        expand = combined < kShortLength || error < kStraightError;
        if (combined > kLongLength) expand = false;
    }
    // A full set can still be extended. Nothing has been changed at this point, so the caller can
    // hand the same point to the next set.
    if (!expand && n == kMaxSegments) return 1;

    SkidSegment* target;
    if (expand) {
        target = &SkidSegments[n - 1];
        LastSegmentLength += length;
    } else {
        target = &SkidSegments[n];
        NumSkidSegments = n + 1;
        // Left alone when a segment is extended, so a gentle bend is measured against the
        // direction in which the segment began and adds up until a new one is needed.
        if (NumSkidSegments >= 2) LastNormal = normal;
        LastSegmentLength = length;
    }
    target->SetPoints(position, delta);
    target->Intensity = static_cast<unsigned char>(static_cast<int>(255.0f * intensity));

    // The point is padded by the step length on every side; a first point has length 0 and adds
    // just itself.
    Grow(BBoxMin, BBoxMax, bVector3(position->x - length, position->y - length, position->z - length),
         bVector3(position->x + length, position->y + length, position->z + length));
    // The clan's box only grows here; it does not shrink when sets are removed.
    Grow(pClan->BBoxMin, pClan->BBoxMax, BBoxMin, BBoxMax);
    BBoxCentre = bVector3((BBoxMin.x + BBoxMax.x) * 0.5f, (BBoxMin.y + BBoxMax.y) * 0.5f,
                          (BBoxMin.z + BBoxMax.z) * 0.5f);
    return 0;
}

void SkidSet::Render(eView* view, int reduction)
{
    // A strip needs two cross-sections to span any road.
    if (NumSkidSegments < 2) return;
    Rendering::LayerInterface* layer = Rendering::LayerManager::get(Rendering::LAYER_SKIDS);
    if (layer == nullptr) return;  // the graphics are not started
    auto* packet = static_cast<Rendering::PacketSkids*>(layer->createPacket(view->ID - 1));
    packet->texture = TheTerrainType >= 0 && TheTerrainType < 2 ? SkidTextureInfo[TheTerrainType] : nullptr;
    packet->numSegments = static_cast<unsigned short>(NumSkidSegments);
    for (int i = 0; i < NumSkidSegments; ++i) {
        bVector3& p1 = packet->pos[i][0];
        bVector3& p0 = packet->pos[i][1];
        SkidSegments[i].GetEndPoints(&p1, &p0);
        p1.z += kRaise;
        p0.z += kRaise;
        const int intensity = SkidSegments[i].Intensity;
        // Clamped at 0, since a negative difference would wrap to a bright alpha in the unsigned
        // byte.
        packet->alpha[i] = static_cast<unsigned char>(intensity < reduction ? 0 : intensity - reduction);
    }
}

// ---- clans

Clan::Clan(const bVector3* position, unsigned int hash)
    : Hash(hash), Position(*position), BBoxMin(*position), BBoxMax(*position)
{
}

Clan::~Clan()
{
    while (!SkidSetList.IsEmpty()) {
        SkidSet* set = bPList<SkidSet>::GetObject(SkidSetList.GetHead());
        SkidSetList.Remove(SkidSetList.GetHead());
        delete set->pClanNode;
        // Tells the set's destructor that it is already out of the clan, so the node is not
        // removed and deleted twice.
        set->pClanNode = nullptr;
        ::SkidSetList.Remove(set);
        --SkidSetCounter;
        delete set;
    }
}

unsigned int ClanHash(const bVector3* position)
{
    // Scaled to 16.16 fixed point, a shift by 22 divides by 64 m and rounds down, so squares on
    // either side of zero stay apart. For x = 130 and y = -10 the cells are 2 and -1, giving
    // 0xFFFF0002. Coordinates must stay within 32768 m of the origin to fit the int.
    const int cx = static_cast<int>(position->x * 65536.0f);
    const int cy = static_cast<int>(position->y * 65536.0f);
    return (static_cast<unsigned int>(cy >> 22) << 16) + (static_cast<unsigned int>(cx >> 22) & 0xFFFFu);
}

Clan* GetClan(const bVector3* position)
{
    const unsigned int key = ClanHash(position);
    for (Clan* clan = ClanList.GetHead(); clan != ClanList.EndOfList(); clan = clan->GetNext()) {
        if (clan->Hash != key) continue;
        clan->LastUpdateTime = TimeManager::WorldTimer;
        // Moving a hit to the head leaves the least recently used clan at the tail, where eviction
        // takes it.
        ClanList.Remove(clan);
        ClanList.AddHead(clan);
        return clan;
    }
    int count = 0;
    for (Clan* clan = ClanList.GetHead(); clan != ClanList.EndOfList(); clan = clan->GetNext()) ++count;
    // Deleting the clan also deletes its sets, including any that a maker is still adding to.
    if (count >= kMaxClans) delete ClanList.RemoveTail();
    return ClanList.AddHead(new (kMemCategory_Render, "Clan", 0) Clan(position, key));
}

// ---- life and drawing

void InitSkids(int capacity)
{
    max_skids = capacity;
    TextureInfo* texture = GetTextureInfo(bStringHash("SKID_ROAD"), 1, 0);
    SkidTextureInfo[0] = SkidTextureInfo[1] = texture;
}

void CloseSkids() { SkidTextureInfo[0] = SkidTextureInfo[1] = nullptr; }

void DeleteAllSkids()
{
    // Each set unlinks itself from its clan; the emptied clans remain until they are evicted or
    // closed.
    while (!SkidSetList.IsEmpty()) {
        SkidSet* set = SkidSetList.RemoveHead();
        --SkidSetCounter;
        delete set;
    }
}

void InitClans() {}

void CloseClans()
{
    while (!ClanList.IsEmpty()) delete ClanList.RemoveHead();
}

void RenderClans(eView* view)
{
    const float now = WorldSeconds();
    const bVector3 camera = view->pCamera != nullptr ? view->pCamera->CurrentKey.Position : bVector3(0, 0, 0);
    for (Clan* clan = ClanList.GetHead(); clan != ClanList.EndOfList();) {
        // Read before the clan may move to the head, which changes its links. A moved clan lands
        // behind the walk and is not drawn twice.
        Clan* next = clan->GetNext();
        const bVector3 size = Sub(clan->BBoxMax, clan->BBoxMin);
        const bVector3 centre((clan->BBoxMin.x + clan->BBoxMax.x) * 0.5f, (clan->BBoxMin.y + clan->BBoxMax.y) * 0.5f,
                              (clan->BBoxMin.z + clan->BBoxMax.z) * 0.5f);
        const float pixels = view->GetPixelSize(std::sqrt(Dot(size, size)), bDistBetween(&centre, &camera));
        if (pixels > 10.0f && view->GetVisibleState(&clan->BBoxMin, &clan->BBoxMax, nullptr)) {
            // A clan in view is moved up at most once per 5 s rather than on each frame, which
            // still keeps it away from the tail.
            if (now - clan->LastUpdateTime.GetSeconds() > kClanAgeLimit) {
                clan->LastUpdateTime = TimeManager::WorldTimer;
                ClanList.Remove(clan);
                ClanList.AddHead(clan);
            }
            RenderSkids(view, clan);
        }
        clan = next;
    }
}

void RenderClans(View* view) { RenderClans(static_cast<eView*>(view)); }
