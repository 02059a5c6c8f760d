// The best-line optimiser. The line is one parameter per cookie; a line
// point's bend is the cross product of its incoming and outgoing edges, and
// the line minimises the sum of squared bends, each weighted by the inverse
// of |a|^2 |b|^2 |a + b|^2 taken from the current line.
#include "world/BestLine.h"

#include <cmath>

#include "core/Korb.hpp"
#include "world/WRoadNav.h"

namespace bestline {

namespace {

// Horizontal points and directions (world x and z) as 3-vectors with z = 0.
struct V {
    float x, y, z;
};
V operator+(const V& a, const V& b) { return {a.x + b.x, a.y + b.y, 0.0f}; }
V operator-(const V& a, const V& b) { return {a.x - b.x, a.y - b.y, 0.0f}; }
V operator*(const V& a, float s) { return {a.x * s, a.y * s, 0.0f}; }
// The sign is the reverse of the usual one: (1, 0) and (0, 1) give -1. The derivatives below are
// all built on this same function, so changing it in one place would break them.
float cross_product3(const V& a, const V& b) { return a.y * b.x - a.x * b.y; }
float len2(const V& a) { return a.x * a.x + a.y * a.y; }
V of(const bVector2& v) { return {v.x, v.y, 0.0f}; }

V get_line_position3(const NavCookie& c)
{
    const UMath::Vector2 p = c.get_line_position();
    return {p.x, p.y, 0.0f};
}
// The way the line point moves as LineParam goes from 0 to 1; a change of t shifts it by t times
// this vector.
V get_cookie_l_to_r3(const NavCookie& c) { return {c.Right.x - c.Left.x, c.Right.y - c.Left.y, 0.0f}; }
V forward3(const NavCookie& c) { return {c.Forward.x, c.Forward.y, 0.0f}; }
// The exact comparison works because solve_line snaps values close to an edge onto 0 or 1.
bool is_line_on_edge(const NavCookie& c) { return c.LineParam == 0.0f || c.LineParam == 1.0f; }

// The weight of a bend between edges a and b.
float weight(const V& a, const V& b) { return len2(a) * len2(b) * len2(a + b); }

// The edge into P(i): from the start point for the first cookie.
V edge_in(const NavCookie* c, const V& spos, int i)
{
    return i == 0 ? get_line_position3(c[0]) - spos : get_line_position3(c[i]) - get_line_position3(c[i - 1]);
}
// The edge out of P(i): the last cookie's own forward.
V edge_out(const NavCookie* c, int n, int i)
{
    return i == n - 1 ? forward3(c[i]) : get_line_position3(c[i + 1]) - get_line_position3(c[i]);
}
// 1/sqrt(L), or 0 where the points coincide (the residual then drops out).
float inv_root(float l) { return l > 0.0f ? 1.0f / std::sqrt(l) : 0.0f; }

}  // namespace

// Sets the shape over the fixed store and leaves the old values in place, so callers fill or write
// it before reading.
void band_matrix::resize(int dim, int above, int bel)
{
    dimension = dim;
    width = above + bel + 1;
    below = bel;
    bAssertMsg(dimension * width <= max_elements, "dimension * width <= max_elements");
}

// j is a column of the band, not of the full matrix: full column q of row i sits at q - i + below.
// With two bands below, the diagonal is at j = 2.
float& band_matrix::operator()(int i, int j)
{
    bAssertMsg(i >= 0 && i < dimension, "i >= 0 && i < dimension");
    bAssertMsg(j >= 0 && j < width, "j >= 0 && j < width");
    return store[j + i * width];
}

float band_matrix::operator()(int i, int j) const { return const_cast<band_matrix&>(*this)(i, j); }

void band_matrix::fill(float v)
{
    for (int i = 0; i < dimension * width; ++i) store[i] = v;
}

// Splits the matrix in place into an upper band, left in a with its diagonal at column 0, and the
// row multipliers, put in al. Rows are not exchanged.
void band_decompose(band_matrix& a, band_matrix& al)
{
    const int n = a.dimension, w = a.width, m1 = a.below;
    al.resize(n, 0, m1 - 1);
    // The first rows have no entries left of the matrix edge, so they are moved left until their
    // first real one is at column 0. With two bands below, row 0 moves by 2 and row 1 by 1.
    for (int i = 0; i < m1 && i < n; ++i) {
        const int shift = m1 - i;
        for (int j = 0; j < w; ++j) a(i, j) = j + shift < w ? a(i, j + shift) : 0.0f;
    }
    int l = m1;
    for (int i = 0; i < n; ++i) {
        if (a(i, 0) == 0.0f) a(i, 0) = 1e-20f;
        if (l < n) ++l;
        for (int j = i + 1; j < l; ++j) {
            const float f = a(j, 0) / a(i, 0);
            al(i, j - i - 1) = f;
            // Eliminates and moves the row one column left at once, so its own pivot is at column
            // 0 when its turn comes.
            for (int k = 1; k < w; ++k) a(j, k - 1) = a(j, k) - f * a(i, k);
            a(j, w - 1) = 0.0f;
        }
    }
}

// Needs both results of band_decompose. b holds the right-hand side on entry and the solution on
// return: the multipliers are applied downwards first, then the upper band is solved from the last
// row up.
void band_backsub(const band_matrix& a, const band_matrix& al, float* b)
{
    const int n = a.dimension, w = a.width;
    int l = a.below;
    for (int j = 0; j < n; ++j) {
        if (l < n) ++l;
        for (int k = j + 1; k < l; ++k) b[k] -= al(j, k - j - 1) * b[j];
    }
    l = 1;
    for (int i = n - 1; i >= 0; --i) {
        float sum = b[i];
        for (int k = 1; k < l; ++k) sum -= a(i, k) * b[i + k];
        b[i] = sum / a(i, 0);
        if (l < w) ++l;
    }
}

// Moves one cookie at a time to its own best place with the others held still. Each step already
// sees the cookies moved before it, so the order along the line matters.
void step_range(NavCookie* cookies, int n, const bVector2& spos2, const bVector2& sdir2, int is, int ie)
{
    if (is >= ie) return;
    const V spos = of(spos2);
    V Om = is == 0 ? of(sdir2) : edge_in(cookies, spos, is - 1);
    V Oo = edge_in(cookies, spos, is);
    V Op = edge_out(cookies, n, is);
    for (int i = is; i < ie; ++i) {
        NavCookie& c = cookies[i];
        const V Vo = get_cookie_l_to_r3(c);
        const bool last = i == n - 1;
        const V Opp = last ? V{} : edge_out(cookies, n, i + 1);
        const float Lm = i == 0 ? len2(Om) * len2(Oo) * len2(Oo) : weight(Om, Oo);
        const float Lo = weight(Oo, Op);
        // The last cookie has no bend after it. The 1 merely passes the test below, since the
        // matching cross products are 0.
        const float Lp = last ? 1.0f : weight(Op, Opp);
        const float OmOo = cross_product3(Om, Oo), OmVo = cross_product3(Om, Vo);
        const float OoOp = cross_product3(Oo, Op), OoVo = cross_product3(Oo, Vo), OpVo = cross_product3(Op, Vo);
        const float OpOpp = last ? 0.0f : cross_product3(Op, Opp), OppVo = last ? 0.0f : cross_product3(Opp, Vo);
        const float mid = OoVo + OpVo;
        float t = 0.0f;
        // Coincident points or a cookie of no width give no usable weight: the line stays.
        if (Lm > 0.0f && Lo > 0.0f && Lp > 0.0f) {
            // Each bend changes linearly with t, so the weighted sum of squares has its minimum at
            // num / den. If only the first bend counted, with OmOo = 2, OmVo = 4 and Lm = 1, t
            // would be -8 / 16 = -0.5, and the bend 2 - 0.5 * 4 = 0.
            const float num = mid * OoOp / Lo - OmVo * OmOo / Lm - OppVo * OpOpp / Lp;
            const float den = OmVo * OmVo / Lm + mid * mid / Lo + OppVo * OppVo / Lp;
            if (den > 0.0f && std::isfinite(num / den)) t = num / den;
        }
        // Keeps the point between the cookie's sides: at 0.8 a step of 0.5 is cut to 0.2.
        if (t < -c.LineParam) t = -c.LineParam;
        if (t > 1.0f - c.LineParam) t = 1.0f - c.LineParam;
        c.LineParam += t;
        if (!last) {
            // The point has moved by Vo * t, which lengthens the edge into it and shortens the one
            // out of it. Passing on the old edges would solve the next cookie against a line that
            // is gone.
            Om = Oo + Vo * t;
            Oo = Op - Vo * t;
            Op = Opp;
        }
    }
}

// Computes one Newton step for the cookies from is up to ie together, with the rest held still and
// the weights frozen. The steps go to y; the cookies are left unchanged.
void solve_range(float* y, const NavCookie* cookies, int n, const bVector2& spos2, const bVector2& sdir2, int is,
                 int ie)
{
    const int m = ie - is;
    const V spos = of(spos2), sdir = of(sdir2);
    band_matrix A;
    // A bend depends on three neighbouring cookies, so no entry lies more than two places off the
    // diagonal.
    A.resize(m, 2, 2);
    A.fill(0.0f);
    for (int k = 0; k < m; ++k) y[k] = 0.0f;
    // Adds J_p J_q + r H_pq at full position (p, q).
    const auto add = [&](int p, int q, float v) {
        if (p >= 0 && p < m && q >= 0 && q < m) A(p, q - p + 2) += v;
    };
    const auto P = [&](int i) { return get_line_position3(cookies[i]); };
    const auto Vc = [&](int i) { return get_cookie_l_to_r3(cookies[i]); };

    // The bend just before the stretch.
    {
        float r, J;
        if (is == 0) {
            const V d = P(0) - spos;
            const float l = std::sqrt(len2(sdir)) * len2(d);
            const float w = l > 0.0f ? 1.0f / l : 0.0f;
            r = w * cross_product3(sdir, d);
            J = w * cross_product3(sdir, Vc(0));
        } else {
            const V a = is == 1 ? P(0) - spos : P(is - 1) - P(is - 2);
            const V b = P(is) - P(is - 1);
            const float w = inv_root(weight(a, b));
            r = w * cross_product3(a, b);
            J = w * cross_product3(a, Vc(is));
        }
        add(0, 0, J * J);
        y[0] -= r * J;
    }
    // The bends inside the stretch.
    for (int k = 0; k < m && is + k < n - 1; ++k) {
        const int i = is + k;
        const V a = edge_in(cookies, spos, i), b = P(i + 1) - P(i);
        const float w = inv_root(weight(a, b));
        const float r = w * cross_product3(a, b);
        // Neighbours outside the stretch do not move, and a zero vector makes their derivatives
        // vanish.
        const V Vm = k > 0 ? Vc(i - 1) : V{}, Vo = Vc(i), Vp = k < m - 1 ? Vc(i + 1) : V{};
        const float J[3] = {w * cross_product3(b, Vm), w * cross_product3(Vo, a + b), w * cross_product3(a, Vp)};
        // Second derivatives between the three moves (none of a move with itself).
        const float H01 = w * cross_product3(Vm, Vo), H12 = w * cross_product3(Vo, Vp), H02 = w * cross_product3(Vp, Vm);
        const float H[3][3] = {{0.0f, H01, H02}, {H01, 0.0f, H12}, {H02, H12, 0.0f}};
        for (int p = 0; p < 3; ++p) {
            const int row = k - 1 + p;
            if (row < 0 || row >= m) continue;
            y[row] -= r * J[p];
            for (int q = 0; q < 3; ++q) add(row, k - 1 + q, J[p] * J[q] + r * H[p][q]);
        }
    }
    // The bend just after the stretch.
    if (ie < n - 1) {
        const V a = P(ie) - P(ie - 1), b = P(ie + 1) - P(ie);
        const float w = inv_root(weight(a, b));
        const float r = w * cross_product3(a, b);
        const float J = w * cross_product3(b, Vc(ie - 1));
        add(m - 1, m - 1, J * J);
        y[m - 1] -= r * J;
    }
    band_matrix L;
    band_decompose(A, L);
    band_backsub(A, L, y);
}

// Cuts the line into stretches. Cookies on an edge, just before one or last in line are stepped
// singly; runs of at least two free cookies are solved together, as one step there would ignore
// the limits.
void solve_line(NavCookie* cookies, int n, const bVector2& spos, const bVector2& sdir)
{
    const auto edge = [&](int i) { return i < n && is_line_on_edge(cookies[i]); };
    for (int is = 0; is < n;) {
        int ie = is + 1;
        if (edge(is) || is == n - 1 || edge(is + 1)) {
            while (ie < n && (edge(ie) || ie == n - 1 || edge(ie + 1))) ++ie;
            step_range(cookies, n, spos, sdir, is, ie);
        } else {
            while (ie < n && !edge(ie)) ++ie;
            bAssertMsg(ie - is >= 2, "ie - is >= 2");
            bAssertMsg(ie - is <= WRoadNav::MaxCookies + 1, "ie - is <= WRoadNav::MaxCookies + 1");
            float y[WRoadNav::MaxCookies + 1];
            solve_range(y, cookies, n, spos, sdir, is, ie);
            // One factor for the whole stretch keeps the proportions of the step. It is at most
            // 0.35, moves no cookie by more than about 0.15 and stops at the sides: at 0.9 with a
            // step of 0.5 it becomes 0.1 / 0.5 = 0.2.
            float scale = 0.35f;
            bool finite = true;
            for (int k = 0; k < ie - is; ++k) {
                const float lp = cookies[is + k].LineParam;
                finite = finite && std::isfinite(y[k]);
                if (y[k] > 0.001f) {
                    scale = std::fmin(scale, std::fmin((1.0f - lp) / y[k], 0.15f / y[k]));
                } else if (y[k] < -0.001f) {
                    scale = std::fmin(scale, std::fmin(-lp / y[k], -0.15f / y[k]));
                }
            }
            // One step that is not finite discards the whole stretch's result.
            for (int k = 0; k < ie - is && finite; ++k) {
                float& lp = cookies[is + k].LineParam;
                lp += scale * y[k];
                if (lp < 0.001f) lp = 0.0f;
                if (lp > 0.999f) lp = 1.0f;
            }
        }
        is = ie;
    }
}

void line_optimizer::run()
{
    step_range(cookies, numcookies, startpos, startdir, 0, numcookies);
    // The joint solve runs only on odd counts, after the single steps; count is not advanced here.
    if (count & 1) solve_line(cookies, numcookies, startpos, startdir);
}

void optimize_line(line_optimizer& optimizer) { optimizer.run(); }

}  // namespace bestline
