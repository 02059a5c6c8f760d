// The rendering context of the render walk: the accumulated 4x4 transform and
// colour transform, with the stacks the items push them on.
#pragma once

#include <cstddef>

#include "fyt/movie/FytMovieFormat.h"
#include "fyt/render/FytColor.h"
#include "fyt/render/FytMath.h"

class FytRenderItem;

class FytRenderingContext {
public:
    static constexpr int kInitialStackDepth = 16;

    FytRenderingContext();
    ~FytRenderingContext();
    FytRenderingContext(const FytRenderingContext&) = delete;
    FytRenderingContext& operator=(const FytRenderingContext&) = delete;

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size);

    // Saves the colour transform and the matrix, then applies the item's own
    // (and its 3D placement) inside the parent's.
    void PushMatrices(const FytRenderItem* item);
    // The same, but the item's mask matrix replaces the transform outright.
    void PushMatricesAbsolute(const FytRenderItem* item);
    void PopMatrices(const FytRenderItem* item);
    // Composes p inside the current colour transform (p applies first).
    void appendColourTransform(const FytCXForm* p);

    // The stacks grow when a deeper tree than they hold is walked.
    void PushVertexMatrix();
    void PopVertexMatrix();
    void PushCXForm();
    void PopCXForm();
    int GetVertexDepth() const { return static_cast<int>(pVertexMatrixInterator - mpVertexStack); }
    int GetCXFormDepth() const { return static_cast<int>(pCXFormInterator - mpCXFormStack); }

    // out maps a point through b, then a; out may be a or b.
    static void multMatrix(const FytMatrix* a, const FytMatrix* b, FytMatrix* out);
    // Widens out by the corners of rect under m (none: untransformed).
    static void expandBoundingRect(const FytRect* rect, const FytMatrix* m, FytRect* out);

    FytMath::Mat44_t curVertexMatrix;
    FytMath::Mat44_t* pVertexMatrixInterator;
    FytMath::Mat44_t aVertexMatrixStack[kInitialStackDepth];
    FytCXForm curCXForm;
    FytCXForm* pCXFormInterator;
    FytCXForm aCXFormStack[kInitialStackDepth];

private:
    FytMath::Mat44_t* mpVertexStack;
    int mnVertexCapacity = kInitialStackDepth;
    FytCXForm* mpCXFormStack;
    int mnCXFormCapacity = kInitialStackDepth;
};

// The item's own placement as a 4x4 matrix: its 2-D matrix turned by its Y,
// then X rotation (degrees times degToRad), its translation kept, its Z added.
void FytItemMatrix44(const FytRenderItem* item, float degToRad, FytMath::Mat44_t* out);
