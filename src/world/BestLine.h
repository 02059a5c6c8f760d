// The best-line optimiser: moves the line across the cookies ahead so that
// its curvature stays low. Every update relaxes the line in one sweep; every
// other update also takes a Newton step over the stretches where the line
// is clear of the corridor's edges.
#pragma once

#include "core/math/bVector.h"
#include "world/NavCookie.h"

namespace bestline {

// A banded matrix in a fixed store: row i keeps its band from column
// i - below on, so column `below` holds the diagonal.
class band_matrix {
public:
    static constexpr int max_elements = 340;

    void resize(int dimension, int above, int below);
    float& operator()(int i, int j);
    float operator()(int i, int j) const;
    void fill(float v);

    float store[max_elements];
    int dimension = 0;
    int width = 0;
    int below = 0;
};

// Band LU without row exchanges (multipliers into al); a zero pivot becomes 1e-20.
void band_decompose(band_matrix& a, band_matrix& al);
// Solves (LU) x = b in place of b.
void band_backsub(const band_matrix& a, const band_matrix& al, float* b);

// One Gauss-Seidel sweep over cookies is .. ie - 1 of the n ahead.
void step_range(NavCookie* cookies, int n, const bVector2& spos, const bVector2& sdir, int is, int ie);
// The Newton step y (ie - is entries) for the free stretch is .. ie - 1.
void solve_range(float* y, const NavCookie* cookies, int n, const bVector2& spos, const bVector2& sdir, int is,
                 int ie);
// Splits the line into relaxed stretches (touching an edge) and solved ones.
void solve_line(NavCookie* cookies, int n, const bVector2& spos, const bVector2& sdir);

class line_optimizer {
public:
    line_optimizer(NavCookie* cookies, int numcookies, const bVector2& startpos, const bVector2& startdir, int count)
        : cookies(cookies), numcookies(numcookies), startpos(startpos), startdir(startdir), count(count)
    {
    }
    // The sweep; on odd counts the stretch solve as well.
    void run();

    NavCookie* cookies;
    int numcookies;
    const bVector2& startpos;
    const bVector2& startdir;
    int count;
};

void optimize_line(line_optimizer& optimizer);

}  // namespace bestline
