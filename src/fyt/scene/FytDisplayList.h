// Interim: the clips a timeline holds, chained by depth through their own
// links. Placing, removing and ticking come with the display list's own work;
// until then a list is only walked, bounded and emptied.
#pragma once

class FytCIH;
class FytRenderingContext;
struct FytMatrix;
struct FytRect;

struct FytDisplayListState {
    FytCIH* pHead = nullptr;
};

class FytDisplayList {
public:
    FytDisplayList();
    ~FytDisplayList();
    FytDisplayList(const FytDisplayList&) = delete;
    FytDisplayList& operator=(const FytDisplayList&) = delete;

    FytDisplayListState* getState() const { return pState; }
    // Interim: drops the list's reference on every clip; full clears them too.
    void clear(bool full);
    void PreDestroy();
    // Interim: every defined clip with a negative clip depth adds its bounds.
    void GetBoundingRect(FytRenderingContext* ctx, const FytMatrix* m, FytRect* rect) const;
    // Interim: appends a clip at the end, taking a reference.
    void InterimAppend(FytCIH* clip);

    FytDisplayListState* pState;
};
