// Skid marks: the strips of tyre marks a skidding car leaves on the road.
// Each skidding tyre owns a SkidMaker that strings its points into skid sets
// of up to 8 segments; sets are pooled (most recently used first, the oldest
// evicted) and grouped into clans, one per 64 m square, so the renderer can
// reject a whole square at once.
#pragma once

#include "core/Timer.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"

class eView;
class View;
struct TextureInfo;
struct Clan;
struct SkidSet;

// One cross-section of a mark: its centre and the half-width to one edge.
struct SkidSegment {
    bVector3 Position;
    signed char DeltaPosition[3];  // 1/64 m units
    unsigned char Intensity;       // 0..255

    void SetPoints(const bVector3* position, const bVector3* delta);
    void GetPoints(bVector3* position, bVector3* delta) const;
    void GetEndPoints(bVector3* p1, bVector3* p0) const;
};

class SkidMaker {
public:
    SkidMaker() = default;
    ~SkidMaker() { MakeNoSkid(); }
    SkidMaker(const SkidMaker&) = delete;
    SkidMaker& operator=(const SkidMaker&) = delete;

    // One skid point of this frame; car and flag are not used.
    void MakeSkid(void* car, const bVector3* position, const bVector3* delta_position, int terrain_type,
                  float intensity, int flag, int playerID);
    // The tyre does not skid this frame: the current set is finished.
    void MakeNoSkid();

    SkidSet* pSkidSet = nullptr;
};

struct SkidSet : bTNode<SkidSet> {
    SkidSet(SkidMaker* maker, const bVector3* position, int terrain_type, int playerID);
    ~SkidSet();
    SkidSet(const SkidSet&) = delete;
    SkidSet& operator=(const SkidSet&) = delete;

    // Adds a point; 1 only when the set is full and the point was not taken.
    int AddSegment(const bVector3* position, const bVector3* delta, bool flag, float intensity);
    void FinishedAddingSkids();
    float GetLastIntensity() const { return SkidSegments[NumSkidSegments - 1].Intensity / 255.0f; }
    void Render(eView* view, int reduction);

    bVector3 LastNormal{0.0f, 0.0f, 0.0f};
    float LastSegmentLength = 0.0f;
    Clan* pClan = nullptr;
    bPNode* pClanNode = nullptr;
    SkidMaker* pSkidMaker = nullptr;
    int TheTerrainType = 0;
    bVector3 Position;
    bVector3 BBoxMax;
    bVector3 BBoxMin;
    SkidSegment SkidSegments[8];
    int NumSkidSegments = 0;
    bVector3 BBoxCentre;
    int mPlayerID = -1;  // the player whose view shows it, -1 for every view
};

struct Clan : bTNode<Clan> {
    Clan(const bVector3* position, unsigned int hash);
    ~Clan();  // deletes its sets
    Clan(const Clan&) = delete;
    Clan& operator=(const Clan&) = delete;

    bPList<SkidSet> SkidSetList;
    unsigned int Hash;
    Timer LastUpdateTime;
    bVector3 Position;
    bVector3 BBoxMin;
    bVector3 BBoxMax;
};

constexpr int kMaxClans = 40;

extern bTList<SkidSet> SkidSetList;
extern unsigned int SkidSetCounter;
extern int max_skids;
extern TextureInfo* SkidTextureInfo[2];
extern bTList<Clan> ClanList;

void InitSkids(int capacity);
void CloseSkids();
void DeleteAllSkids();
void InitClans();
void CloseClans();
// The clan of the 64 m square holding the position, made when missing.
Clan* GetClan(const bVector3* position);
// The key of the 64 m square holding the position.
unsigned int ClanHash(const bVector3* position);
void RenderClans(View* view);
void RenderClans(eView* view);
