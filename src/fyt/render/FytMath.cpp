// Matrix routines and the clip transform stack.
#include "fyt/render/FytMath.h"

#include <cmath>
#include <cstring>
#include <new>

#include "fyt/FytPool.h"

namespace FytMath {

// Provides the matrix products and conversions for row vectors, and keeps a stack of clip
// transforms in one pool block. ClipStackInit drops any earlier block, allocates and constructs
// the entries and makes the first one a unit transform; ClipStackShutdown undoes this. The stack
// state is global, and _ClipStackGetTop returns null until an Init has succeeded.
void* m_pAllocatedBase = nullptr;
ClipTransform_t* m_pStackBase = nullptr;
uint16_t m_nStackCapacity = 0;
uint16_t m_nStackCount = 0;
static uint32_t sAllocatedSize = 0;

void MatMakeIdentity(Mat44_t* out)
{
    std::memset(out->m, 0, sizeof(out->m));
    out->m[0] = out->m[5] = out->m[10] = out->m[15] = 1.0f;
}

// The 2-D axes fill the start of rows 0 and 1 and the translation goes to row 3; the identity
// underneath leaves z unchanged.
void MatConvert(Mat44_t* out, const FytMatrix* in)
{
    MatMakeIdentity(out);
    out->m[0] = in->a;
    out->m[1] = in->b;
    out->m[4] = in->c;
    out->m[5] = in->d;
    out->m[12] = in->tx;
    out->m[13] = in->ty;
}

// Keeps just the six affine values, so any z part of the input is lost.
void MatConvert(FytMatrix* out, const Mat44_t* in)
{
    *out = {in->m[0], in->m[1], in->m[4], in->m[5], in->m[12], in->m[13]};
}

void MatMul2d(Mat44_t* out, const Mat44_t* pA, const Mat44_t* pB)
{
    const Mat44_t A = *pA, B = *pB;
    const float* a = A.m;
    const float* b = B.m;
    out->m[0] = b[0] * a[0] + b[1] * a[4];
    out->m[1] = b[0] * a[1] + b[1] * a[5];
    out->m[4] = b[4] * a[0] + b[5] * a[4];
    out->m[5] = b[4] * a[1] + b[5] * a[5];
    // B's offset passes through A before A's own is added: with B moving x by 10 and A scaling by
    // 2 and moving by 3, the result is 3 + 10 * 2 = 23.
    out->m[12] = a[12] + (b[12] * a[0] + b[13] * a[4]);
    out->m[13] = a[13] + (b[12] * a[1] + b[13] * a[5]);
}

void MatMul3d(Mat44_t* out, const Mat44_t* pA, const Mat44_t* pB)
{
    const Mat44_t A = *pA, B = *pB;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += B.m[i * 4 + k] * A.m[k * 4 + j];
            out->m[i * 4 + j] = sum;
        }
}

// Start from an identity matrix for a pure rotation, as the other elements are kept. A quarter
// turn takes the y axis to z.
void MatRotateXAxis(Mat44_t* out, float angle)
{
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    out->m[5] = out->m[10] = c;
    out->m[6] = s;
    out->m[9] = -s;
}

void MatRotateYAxis(Mat44_t* out, float angle)
{
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    out->m[0] = out->m[10] = c;
    out->m[8] = s;
    out->m[2] = -s;
}

void ClipStackInit(unsigned long capacity)
{
    ClipStackShutdown();
    // The 16 extra bytes leave room to round the start up to a 16-byte boundary, for example from
    // 0x1008 to 0x1010.
    sAllocatedSize = static_cast<uint32_t>(capacity * sizeof(ClipTransform_t) + 16);
    m_pAllocatedBase = gpNonGCPoolManager->Allocate(sAllocatedSize);
    if (!m_pAllocatedBase) return;
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(m_pAllocatedBase) + 15u) & ~uintptr_t(15);
    m_pStackBase = reinterpret_cast<ClipTransform_t*>(aligned);
    for (unsigned long i = 0; i < capacity; ++i) new (&m_pStackBase[i]) ClipTransform_t();
    m_nStackCapacity = static_cast<uint16_t>(capacity);
    m_nStackCount = 0;
    ClipStackMakeUnit();
}

void ClipStackShutdown()
{
    if (m_pAllocatedBase) {
        for (uint16_t i = 0; i < m_nStackCapacity; ++i) m_pStackBase[i].~ClipTransform_t();
        // The pool gets back the address and size it handed out, not the rounded-up m_pStackBase.
        gpNonGCPoolManager->Deallocate(m_pAllocatedBase, sAllocatedSize);
    }
    m_pAllocatedBase = nullptr;
    m_pStackBase = nullptr;
    m_nStackCapacity = m_nStackCount = 0;
}

void ClipStackMakeUnit()
{
    ClipTransform_t* top = _ClipStackGetTop();
    if (!top) return;
    MatMakeIdentity(&top->Pos44);
    top->vColorMul4.mnVal = 0xFFFFFFFFu;
    top->vColorAdd4.mnVal = 0;
    top->padding0 = top->padding1 = 0;
}

// The count is the index of the top entry, so a count of 0 already has a usable entry.
ClipTransform_t* _ClipStackGetTop() { return m_pStackBase ? m_pStackBase + m_nStackCount : nullptr; }

}  // namespace FytMath
