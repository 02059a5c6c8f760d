// The rendering context: transform stacks, colour composition and the 2-D
// matrix helpers the items and bounds use.
#include "fyt/render/FytRenderingContext.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "fyt/FytPool.h"

// Both stacks start in the arrays inside the object and move to the pool only when they outgrow
// them. Each iterator points at the next free slot, so iterator equal to stack start means empty.
FytRenderingContext::FytRenderingContext()
    : pVertexMatrixInterator(aVertexMatrixStack), pCXFormInterator(aCXFormStack), mpVertexStack(aVertexMatrixStack),
      mpCXFormStack(aCXFormStack)
{
    FytMath::MatMakeIdentity(&curVertexMatrix);
    // Every channel byte is 255, which is a factor of one because colour products are divided by
    // 255. With a zero translation this is the identity.
    curCXForm.scale.mnVal = 0xFFFFFFFFu;
    curCXForm.translate.mnVal = 0;
}

FytRenderingContext::~FytRenderingContext()
{
    // The built-in array is part of the object and must not go to the pool; only a grown stack
    // does.
    if (mpVertexStack != aVertexMatrixStack)
        gpNonGCPoolManager->Deallocate(mpVertexStack, mnVertexCapacity * sizeof(FytMath::Mat44_t));
    if (mpCXFormStack != aCXFormStack) {
        // PushCXForm constructs every slot up to the capacity, so all of them are destroyed and
        // not just those in use.
        for (int i = 0; i < mnCXFormCapacity; ++i) mpCXFormStack[i].~FytCXForm();
        gpNonGCPoolManager->Deallocate(mpCXFormStack, mnCXFormCapacity * sizeof(FytCXForm));
    }
}

void* FytRenderingContext::operator new(std::size_t size) noexcept
{
    return gpNonGCPoolManager ? gpNonGCPoolManager->Allocate(size) : nullptr;
}

void FytRenderingContext::operator delete(void* p, std::size_t size)
{
    if (p) gpNonGCPoolManager->Deallocate(p, size);
}

void FytRenderingContext::PushVertexMatrix()
{
    // Taken before growing, because the iterator points into the old block and is placed again
    // from this depth.
    int depth = GetVertexDepth();
    if (depth == mnVertexCapacity) {
        const int capacity = mnVertexCapacity * 2;
        auto* grown = static_cast<FytMath::Mat44_t*>(gpNonGCPoolManager->Allocate(capacity * sizeof(FytMath::Mat44_t)));
        if (!grown) return;  // out of memory: the push is lost, never written past the stack
        std::memcpy(grown, mpVertexStack, depth * sizeof(FytMath::Mat44_t));
        if (mpVertexStack != aVertexMatrixStack)
            gpNonGCPoolManager->Deallocate(mpVertexStack, mnVertexCapacity * sizeof(FytMath::Mat44_t));
        mpVertexStack = grown;
        mnVertexCapacity = capacity;
        pVertexMatrixInterator = grown + depth;
    }
    *pVertexMatrixInterator++ = curVertexMatrix;
}

void FytRenderingContext::PopVertexMatrix()
{
    // A pop on an empty stack keeps the current matrix.
    if (pVertexMatrixInterator == mpVertexStack) return;
    curVertexMatrix = *--pVertexMatrixInterator;
}

void FytRenderingContext::PushCXForm()
{
    int depth = GetCXFormDepth();
    if (depth == mnCXFormCapacity) {
        const int capacity = mnCXFormCapacity * 2;
        auto* grown = static_cast<FytCXForm*>(gpNonGCPoolManager->Allocate(capacity * sizeof(FytCXForm)));
        if (!grown) return;
        // Slots beyond depth are constructed too, since later pushes assign to them and the
        // destructor runs over the full capacity.
        for (int i = 0; i < capacity; ++i) new (&grown[i]) FytCXForm(i < depth ? &mpCXFormStack[i] : nullptr);
        if (mpCXFormStack != aCXFormStack) {
            // Reached only for a block from an earlier growth; the built-in array's elements are
            // destroyed with the object.
            for (int i = 0; i < mnCXFormCapacity; ++i) mpCXFormStack[i].~FytCXForm();
            gpNonGCPoolManager->Deallocate(mpCXFormStack, mnCXFormCapacity * sizeof(FytCXForm));
        }
        mpCXFormStack = grown;
        mnCXFormCapacity = capacity;
        pCXFormInterator = grown + depth;
    }
    (pCXFormInterator++)->FytCXFormCopy(&curCXForm);
}

void FytRenderingContext::PopCXForm()
{
    // As with the matrices, an empty stack leaves the current transform unchanged.
    if (pCXFormInterator == mpCXFormStack) return;
    curCXForm.FytCXFormCopy(--pCXFormInterator);
}

static uint32_t FytClampColourByte(float v)
{
    // The fraction is cut off before clamping: 254.9 gives 254, -0.7 gives 0 and 300 gives 255.
    const float t = static_cast<float>(static_cast<int32_t>(v));  // toward zero
    return t <= 0.0f ? 0u : t >= 255.0f ? 255u : static_cast<uint32_t>(t);
}

void FytRenderingContext::appendColourTransform(const FytCXForm* p)
{
    if (!p || p == &gIdentityCXForm) return;
    FytCXForm& cur = curCXForm;
    // Translations come first because they need the scale from before this call. With current
    // scale 128 and translation 10, appending scale 128 and translation 100 gives 10 + 100 * 128 /
    // 255, cut to 60, and then a scale of 64. Updating the scale first would give 35 for the
    // translation.
    for (int k = 0; k < 4; ++k) {
        const float sum = static_cast<float>(cur.translate.GetValue(k)) +
                          static_cast<float>(p->translate.GetValue(k)) * static_cast<float>(cur.scale.GetValue(k)) /
                              255.0f;
        cur.translate.SetValue(static_cast<FytColorValue>(k), static_cast<long>(FytClampColourByte(sum)));
    }
    for (int k = 0; k < 4; ++k) {
        const float product =
            static_cast<float>(cur.scale.GetValue(k)) * static_cast<float>(p->scale.GetValue(k)) / 255.0f;
        cur.scale.SetValue(static_cast<FytColorValue>(k), static_cast<long>(FytClampColourByte(product)));
    }
}

void FytRenderingContext::multMatrix(const FytMatrix* a, const FytMatrix* b, FytMatrix* out)
{
    // Identity is recognised by address, as a shortcut. An equal matrix stored elsewhere takes the
    // full product.
    if (a == &gIdentityMatrix) {
        *out = *b;
        return;
    }
    if (b == &gIdentityMatrix) {
        *out = *a;
        return;
    }
    // Copies, so that out may be the same matrix as a or b.
    const FytMatrix A = *a, B = *b;
    // The result applies b first and then a. If a doubles and b moves by 3, tx becomes 6; with the
    // roles swapped it would be 3.
    out->a = A.a * B.a + A.c * B.b;
    out->b = A.b * B.a + A.d * B.b;
    out->c = A.a * B.c + A.c * B.d;
    out->d = A.b * B.c + A.d * B.d;
    out->tx = A.a * B.tx + A.c * B.ty + A.tx;
    out->ty = A.b * B.tx + A.d * B.ty + A.ty;
}

void FytRenderingContext::expandBoundingRect(const FytRect* rect, const FytMatrix* m, FytRect* out)
{
    const float xs[2] = {rect->fLeft, rect->fRight};
    const float ys[2] = {rect->fTop, rect->fBottom};
    // All four corners are needed, because after a rotation any of them can be the outermost. A 2
    // by 1 rectangle at the origin under a = 0, b = 1, c = -1, d = 0 covers x from -1 to 0 and y
    // from 0 to 2.
    for (float x : xs)
        for (float y : ys) {
            const float px = m ? m->a * x + m->c * y + m->tx : x;
            const float py = m ? m->b * x + m->d * y + m->ty : y;
            // out only grows, so it must hold a starting rectangle; starting from zeros would
            // always include the origin.
            out->fLeft = std::min(out->fLeft, px);
            out->fTop = std::min(out->fTop, py);
            out->fRight = std::max(out->fRight, px);
            out->fBottom = std::max(out->fBottom, py);
        }
}

void FytMatrix::FytMatrixCopy(const FytMatrix* other)
{
    if (other) *this = *other;
}

bool FytMatrix::FytMatrixInverse(const FytMatrix* m)
{
    if (!m) return false;
    const float det = m->a * m->d - m->b * m->c;
    // A matrix that flattens the plane has no inverse; false is returned and this matrix keeps its
    // values.
    if (det == 0.0f) return false;
    // A copy, so a matrix can be inverted into itself.
    const FytMatrix s = *m;
    a = s.d / det;
    b = -s.b / det;
    c = -s.c / det;
    d = s.a / det;
    // The translation is carried back through the inverted part. For a = 2, d = 4, tx = 6, ty = 8
    // and no skew, det is 8 and the result is a = 0.5, d = 0.25, tx = -3, ty = -2: x = 1 maps to
    // 8, and 8 maps back to 1.
    tx = (s.c * s.ty - s.d * s.tx) / det;
    ty = (s.b * s.tx - s.a * s.ty) / det;
    return true;
}
