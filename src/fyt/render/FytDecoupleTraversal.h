// The render walk: turns the display tree of the selected levels into the
// ordered render elements of the buffer being filled, with paired Add and
// Subtract elements for masks and clip layers and push and pop elements for
// blend-mode and filter effects.
#pragma once

#include "fyt/FytInitParms.h"
#include "fyt/render/FytRenderInfo.h"

class FytCIH;
class FytRenderItem;
class FytRenderingContext;

// The current render tick, passed along the walk unchanged.
extern long gnCurrRenderTick;

// first and its following siblings, with visibility, masks, clip layers,
// effects and, when select is set, level selection by depth.
void FytDecoupleTreeTraversal(const FytCIH* first, long tick, FytRenderingContext* ctx, FytMaskRenderOperation op,
                              int depth, FytAnimLevelE levels, bool select);
// The subtree of first alone (a mask).
void FytDecoupleMaskedTreeTraversal(const FytCIH* first, long tick, FytRenderingContext* ctx,
                                    FytMaskRenderOperation op, int depth, FytAnimLevelE levels, bool select);
// The subtrees of first and of every following sibling.
void FytDecoupleMaskedTreeTraversal2(const FytCIH* first, long tick, FytRenderingContext* ctx,
                                     FytMaskRenderOperation op, int depth, FytAnimLevelE levels, bool select);
// The subtrees of first and its following siblings up to and including end
// (all of them when end is null or not met).
void FytDecoupleTreeTraversalClipper(const FytCIH* first, long tick, FytRenderingContext* ctx,
                                     FytMaskRenderOperation op, int depth, FytAnimLevelE levels, bool select,
                                     const FytCIH* end);
// The clip run that starts with the clip layer first; its last node.
const FytCIH* FytDecoupleClippedTreeTraversal(const FytCIH* first, long tick, FytRenderingContext* ctx,
                                              FytMaskRenderOperation op, int depth, FytAnimLevelE levels,
                                              bool select);

// The effect of a clip with a blend mode or filters, opened by an element;
// the host's handle, or null when there is none.
void* PushEffectRenderElement(const FytCIH* cih, const FytRenderItem* item);
// Closes an effect that PushEffectRenderElement opened (nothing for null).
void PopEffectRenderElement(const FytRenderItem* item, void* pEffect);
