// The render tree manager of a target: keeps the render items of the root
// clips alive (one reference each) for the render side.
#pragma once

class FytCIH;
class FytFile;
class FytRenderItem;
struct FytCharacterAnimation;

// The current update tick the display list stamps on new render items.
extern long gnCurrUpdateTick;

struct _FytRenderItemRootList {
    FytRenderItem* mpRoot;  // one reference
    _FytRenderItemRootList* mpNextRoot;

    // A first node for item; null when the pool is full.
    static _FytRenderItemRootList* StartTree(FytRenderItem* item);
    // Appends a node for item at the end of the list that starts here.
    void InsertNewRoot(FytRenderItem* item);
    // Releases every node's item and frees the nodes from here on.
    void Shutdown();
};

class FytBCRenderTreeManager {
public:
    // A clip inserted, moved to another depth or swapped; only a root clip counts.
    void Update_ItemMoved(FytCIH* cih, long tick);
    void Update_SetRootItem(FytCIH* cih, long tick);
    void Render_Shutdown();
    // Lets go of the root items drawn from that movie's characters.
    void ForgetMovie(const FytCharacterAnimation* main);

    _FytRenderItemRootList* mpRootListHead = nullptr;
};

// A movie file about to be freed: no target's render tree keeps an item that
// points into its image (a root item outlives the clip it was made for).
void FytRenderTreesForgetMovie(const FytFile* file);

// The simulation target's manager (nothing without a target).
void Update_ItemMoved(FytCIH* cih, long tick);
void Update_SetRootItem(FytCIH* cih, long tick);
