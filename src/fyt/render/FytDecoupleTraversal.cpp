// The render walk over the display tree. Mask and clip shapes are drawn as
// whole subtrees (no visibility, mask or level tests: everything under a
// shape contributes to it); content goes through the main walk.
#include "fyt/render/FytDecoupleTraversal.h"

#include "fyt/render/FytRenderItem.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"

long gnCurrRenderTick = 0;

namespace {

// The kind of the node's own character instance (the main walk reads its render item's instead).
bool FytIsInstContainer(const FytCIH* node)
{
    const FytCharacterInst* inst = node->GetCharacterInst();
    // A custom control counts as a leaf even when it has children, so its children are not walked.
    return node->GetFirstChild() && inst && inst->GetCharInstType() != FytCharacterType_CustomControl;
}

// A leaf is rendered directly. A container pushes its render data and effect, draws all its
// children, and pops them in reverse order; unlike in the main walk, its own Render is not called.
// A node without a render item is skipped with everything below it.
void FytDrawSubtree(const FytCIH* node, long tick, FytRenderingContext* ctx, FytMaskRenderOperation op, int depth,
                    FytAnimLevelE levels)
{
    const FytRenderItem* item = node->GetRenderItem();
    if (!item) return;
    if (!FytIsInstContainer(node)) {
        item->Render(ctx, op, depth, node);
        return;
    }
    item->PushRenderData(ctx, op, depth);
    void* effect = PushEffectRenderElement(node, item);
    FytDecoupleMaskedTreeTraversal2(node->GetFirstChild(), tick, ctx, op, depth, levels, false);
    PopEffectRenderElement(item, effect);
    item->PopRenderData(ctx, op, depth);
}

// The node's mask drawn into the mask with op, from its own absolute matrix.
void FytDrawMask(const FytCIH* mask, long tick, FytRenderingContext* ctx, FytMaskRenderOperation op, int depth,
                 FytAnimLevelE levels)
{
    const FytRenderItem* mi = mask->GetRenderItem();
    if (!mi) return;
    mi->PushRenderDataAbsolute(ctx);
    void* effect = PushEffectRenderElement(mask, mi);
    // This form draws the one node it is given, so the mask's siblings do not become part of the
    // mask.
    FytDecoupleMaskedTreeTraversal(mask, tick, ctx, op, depth, levels, false);
    PopEffectRenderElement(mi, effect);
    mi->PopRenderData(ctx, op, depth);
}

}  // namespace

void FytDecoupleMaskedTreeTraversal(const FytCIH* first, long tick, FytRenderingContext* ctx,
                                    FytMaskRenderOperation op, int depth, FytAnimLevelE levels, bool)
{
    if (first) FytDrawSubtree(first, tick, ctx, op, depth, levels);
}

void FytDecoupleMaskedTreeTraversal2(const FytCIH* first, long tick, FytRenderingContext* ctx,
                                     FytMaskRenderOperation op, int depth, FytAnimLevelE levels, bool)
{
    for (const FytCIH* node = first; node; node = node->mpNext) FytDrawSubtree(node, tick, ctx, op, depth, levels);
}

// Draws from first up to and including end. It repeats the run that
// FytDecoupleClippedTreeTraversal returned, so what was added to the mask is what gets subtracted.
void FytDecoupleTreeTraversalClipper(const FytCIH* first, long tick, FytRenderingContext* ctx,
                                     FytMaskRenderOperation op, int depth, FytAnimLevelE levels, bool,
                                     const FytCIH* end)
{
    for (const FytCIH* node = first; node; node = node->mpNext) {
        FytDrawSubtree(node, tick, ctx, op, depth, levels);
        if (node == end) break;
    }
}

// The run takes the following siblings while they lie beyond the layer's clip
// depth, so a layer whose next sibling lies within its range clips as itself alone.
const FytCIH* FytDecoupleClippedTreeTraversal(const FytCIH* first, long tick, FytRenderingContext* ctx,
                                              FytMaskRenderOperation op, int depth, FytAnimLevelE levels, bool)
{
    if (!first) return nullptr;
    FytDrawSubtree(first, tick, ctx, op, depth, levels);
    const FytCIH* last = first;
    const int clipDepth = first->GetRenderItem() ? first->GetRenderItem()->GetClipDepth() : -1;
    for (const FytCIH* node = first->mpNext; node && node->GetRenderItem(); node = node->mpNext) {
        if (!(clipDepth < node->GetRenderItem()->GetDepth())) break;
        FytDrawSubtree(node, tick, ctx, op, depth, levels);
        last = node;
    }
    // The last node drawn, which is first itself when no sibling joined the run. The main walk
    // continues after it and passes it later as the end of the subtraction.
    return last;
}

// Draws one list of siblings in order and recurses into containers. depth counts the masks in
// force: a mask is added at the current depth, its content is drawn one deeper, and it is
// subtracted at the depth where it was added. At most one clip layer is open at a time in a list.
void FytDecoupleTreeTraversal(const FytCIH* first, long tick, FytRenderingContext* ctx, FytMaskRenderOperation op,
                              int depth, FytAnimLevelE levels, bool select)
{
    const FytCIH* clipLayer = nullptr;
    const FytCIH* runEnd = nullptr;
    for (const FytCIH* node = first; node; node = node->mpNext) {
        const FytRenderItem* item = node->GetRenderItem();
        if (!item) continue;
        const int d = item->GetDepth();
        if (select) {
            // Depths below 0 or above 31 have no bit in the level mask, and the range test also
            // keeps the shift valid. With levels 5, just the nodes at depths 0 and 2 are drawn.
            if (d < 0 || d >= 32 || !(static_cast<uint32_t>(levels) & (1u << d))) continue;
            FytRenderItem::suCurrentRenderAnimLevel = static_cast<uint32_t>(d);
        }
        // The open layer ends at the first node beyond its clip depth. With clip depth 5, nodes at
        // depths 3 to 5 are drawn clipped; a node at depth 6 first has the layer subtracted and is
        // then drawn without it.
        if (clipLayer && clipLayer->GetRenderItem()->GetClipDepth() < d) {
            --depth;
            FytDecoupleTreeTraversalClipper(clipLayer, tick, ctx, FytMaskRenderOperation_Subtract, depth, levels,
                                            false, runEnd);
            clipLayer = nullptr;
        }
        // Tested after the closing step, so the node that ends one layer can start the next. While
        // a layer is open, another clip layer is treated as ordinary content.
        if (!clipLayer && item->GetClipDepth() >= 0) {
            // Before the visibility test: a hidden clip layer still clips.
            runEnd = FytDecoupleClippedTreeTraversal(node, tick, ctx, FytMaskRenderOperation_Add, depth, levels, false);
            ++depth;
            clipLayer = node;
            // The run has already been drawn into the mask, so the loop resumes with the sibling
            // after it.
            node = runEnd;
            continue;
        }
        if (!node->IsVisible()) continue;
        const FytCIH* mask = item->GetHasMask() ? node->GetMask() : nullptr;
        if (mask) {
            FytDrawMask(mask, tick, ctx, FytMaskRenderOperation_Add, depth, levels);
            ++depth;
        }
        // A node that serves as a mask is not drawn as content, and neither are its children.
        if (!item->GetIsMask()) {
            if (node->GetFirstChild() && item->GetCharacterType() != FytCharacterType_CustomControl) {
                item->PushRenderData(ctx, op, depth);
                void* effect = PushEffectRenderElement(node, item);
                item->Render(ctx, op, depth, node);
                // Level selection applies just to the list the walk started with; children are
                // drawn whatever their own depth.
                FytDecoupleTreeTraversal(node->GetFirstChild(), tick, ctx, op, depth, levels, false);
                PopEffectRenderElement(item, effect);
                item->PopRenderData(ctx, op, depth);
            } else {
                item->Render(ctx, op, depth, node);
            }
        }
        // Uses the pointer read before drawing, so the add and the subtract always pair up.
        if (mask) {
            --depth;
            FytDrawMask(mask, tick, ctx, FytMaskRenderOperation_Subtract, depth, levels);
        }
    }
    // A layer still open when the siblings run out is subtracted here. depth was raised when it
    // was added, so depth - 1 is the depth it was added at.
    if (clipLayer)
        FytDecoupleTreeTraversalClipper(clipLayer, tick, ctx, FytMaskRenderOperation_Subtract, depth - 1, levels,
                                        false, runEnd);
}
