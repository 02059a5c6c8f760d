// The best-line optimiser: the band solver, the sweep on even counts and the
// stretch solve on odd ones, stretches at the corridor's edges, the step
// limit, and lines that must not move (straight corridors, degenerate cookies).
#include "world/BestLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int kCount = 24;

// Cookies 3 m apart round a left-hand arc of radius 30 m (or straight along
// +x), 8 m wide, the line on the centres.
void Corridor(NavCookie* cookies, bool curved)
{
    for (int i = 0; i < kCount; ++i) {
        const float a = curved ? 3.0f * i / 30.0f : 0.0f;
        const float cx = curved ? 30.0f * std::sin(a) : 3.0f * i, cz = curved ? 30.0f - 30.0f * std::cos(a) : 0.0f;
        NavCookie c{};
        c.Forward = {std::cos(a), std::sin(a)};
        const UMath::Vector2 right = {c.Forward.y, -c.Forward.x};
        c.Centre = {cx, 0, cz};
        c.Left = {cx - 4.0f * right.x, cz - 4.0f * right.y};
        c.Right = {cx + 4.0f * right.x, cz + 4.0f * right.y};
        c.LeftOffset = -4.0f;
        c.RightOffset = 4.0f;
        c.LineParam = 0.5f;
        cookies[i] = c;
    }
}

// What the line minimises: the squared bends at the start point, at every
// line point and into the last cookie's forward direction, each over
// |a|^2 |b|^2 |a + b|^2 (at the start, |sdir|^2 |a|^4).
float Objective(const NavCookie* c, const bVector2& spos, const bVector2& sdir, int upto = kCount)
{
    const auto cross = [](float ax, float ay, float bx, float by) { return ay * bx - ax * by; };
    const UMath::Vector2 p0 = c[0].get_line_position();
    float ax = p0.x - spos.x, ay = p0.y - spos.y;
    const float a2 = ax * ax + ay * ay;
    float sum = std::pow(cross(sdir.x, sdir.y, ax, ay), 2.0f) / ((sdir.x * sdir.x + sdir.y * sdir.y) * a2 * a2);
    for (int i = 0; i < upto; ++i) {
        float bx = c[i].Forward.x, by = c[i].Forward.y;
        if (i + 1 < kCount) {
            const UMath::Vector2 p = c[i].get_line_position(), q = c[i + 1].get_line_position();
            bx = q.x - p.x;
            by = q.y - p.y;
        }
        const float sx = ax + bx, sy = ay + by;
        sum += std::pow(cross(ax, ay, bx, by), 2.0f) / ((ax * ax + ay * ay) * (bx * bx + by * by) * (sx * sx + sy * sy));
        ax = bx;
        ay = by;
    }
    return sum;
}

const bVector2 kStart(-3.0f, 0.0f), kAlong(1.0f, 0.0f);

TEST(BandMatrix, SolvesAPentadiagonalSystemWithoutRowExchanges)
{
    // Rows of a diagonally dominant five-band matrix, with x = (1, 2, 3, 4, 5, 6).
    const int n = 6;
    float full[n][n] = {};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (std::abs(i - j) <= 2) full[i][j] = i == j ? 10.0f + i : 1.0f / (1 + i + 2 * j);
    bestline::band_matrix a, al;
    a.resize(n, 2, 2);
    a.fill(0.0f);
    float b[n] = {};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (std::abs(i - j) <= 2) a(i, j - i + 2) = full[i][j];
            b[i] += full[i][j] * (j + 1);
        }
    bestline::band_decompose(a, al);
    EXPECT_EQ(al.width, 2);
    bestline::band_backsub(a, al, b);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(b[i], i + 1.0f, 1e-4f) << i;
}

TEST(BestLine, EvenCountsOnlySweepAndOddCountsAlsoSolve)
{
    NavCookie even[kCount], odd[kCount], sweep[kCount], both[kCount];
    for (NavCookie* c : {even, odd, sweep, both}) Corridor(c, true);
    bestline::line_optimizer e(even, kCount, kStart, kAlong, 4);
    bestline::optimize_line(e);
    bestline::line_optimizer o(odd, kCount, kStart, kAlong, 5);
    bestline::optimize_line(o);
    bestline::step_range(sweep, kCount, kStart, kAlong, 0, kCount);
    bestline::step_range(both, kCount, kStart, kAlong, 0, kCount);
    bestline::solve_line(both, kCount, kStart, kAlong);
    bool differs = false;
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(even[i].LineParam, sweep[i].LineParam) << i;
        EXPECT_EQ(odd[i].LineParam, both[i].LineParam) << i;
        differs = differs || odd[i].LineParam != even[i].LineParam;
    }
    EXPECT_TRUE(differs);
}

TEST(BestLine, UpdatesLowerTheBendsTheySolveAndSnapToTheEdges)
{
    // The solve leaves out the bend into the last cookie's forward direction,
    // which the sweeps keep; measured without it, the line's bends fall.
    NavCookie c[kCount];
    Corridor(c, true);
    const float before = Objective(c, kStart, kAlong, kCount - 1);
    bestline::solve_line(c, kCount, kStart, kAlong);
    EXPECT_LT(Objective(c, kStart, kAlong, kCount - 1), 0.95f * before);
    EXPECT_LT(c[kCount / 2].LineParam, 0.5f) << "the line cuts to the inside of the bend";
    for (int count = 0; count < 20; ++count) {
        bestline::line_optimizer o(c, kCount, kStart, kAlong, count);
        o.run();
        for (int i = 0; i < kCount; ++i) {
            const float p = c[i].LineParam;
            ASSERT_TRUE(p == 0.0f || p == 1.0f || (p >= 0.001f && p <= 0.999f)) << "snapped to the edges: " << p;
        }
    }
}

TEST(BestLine, AStraightLineOnTheCentresStays)
{
    NavCookie c[kCount];
    Corridor(c, false);
    for (int count = 0; count < 4; ++count) {
        bestline::line_optimizer o(c, kCount, kStart, kAlong, count);
        o.run();
    }
    for (int i = 0; i < kCount; ++i) EXPECT_NEAR(c[i].LineParam, 0.5f, 1e-6f) << i;
}

TEST(BestLine, StretchesAtTheEdgesAreOnlyRelaxed)
{
    // Every line point on the edge: one relaxed stretch, the same as a sweep.
    NavCookie solved[kCount], swept[kCount];
    for (NavCookie* c : {solved, swept}) {
        Corridor(c, true);
        for (int i = 0; i < kCount; ++i) c[i].LineParam = 1.0f;
    }
    bestline::solve_line(solved, kCount, kStart, kAlong);
    bestline::step_range(swept, kCount, kStart, kAlong, 0, kCount);
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(solved[i].LineParam, swept[i].LineParam) << i;
}

TEST(BestLine, ASolvedStepIsScaledWholeToAtMostFifteenHundredths)
{
    // A kink: one line point far off to the left of a straight line.
    NavCookie c[kCount];
    Corridor(c, false);
    c[8].LineParam = 0.02f;
    float y[kCount];
    bestline::solve_range(y, c, kCount, kStart, kAlong, 0, kCount);
    float largest = 0.0f;
    for (int i = 0; i < kCount; ++i) largest = std::fmax(largest, std::fabs(y[i]));
    ASSERT_GT(largest * 0.35f, 0.15f) << "the limit must bind";
    NavCookie before[kCount];
    std::memcpy(before, c, sizeof(c));
    bestline::solve_line(c, kCount, kStart, kAlong);
    const float scale = 0.15f / largest;
    float moved = 0.0f;
    for (int i = 0; i < kCount; ++i) {
        const float d = c[i].LineParam - before[i].LineParam;
        moved = std::fmax(moved, std::fabs(d));
        EXPECT_NEAR(d, scale * y[i], 1e-4f) << i;
    }
    EXPECT_NEAR(moved, 0.15f, 1e-4f);
    EXPECT_GT(c[8].LineParam, 0.1f) << "moved back toward the line";
}

TEST(BestLine, DegenerateCookiesLeaveTheLineWhereItIs)
{
    // A cookie of no width, and two cookies at one place.
    NavCookie c[kCount];
    Corridor(c, true);
    c[5].Left = c[5].Right = {c[5].Centre.x, c[5].Centre.z};
    c[5].LeftOffset = c[5].RightOffset = 0.0f;
    c[12] = c[11];
    for (int count = 0; count < 4; ++count) {
        bestline::line_optimizer o(c, kCount, kStart, kAlong, count);
        o.run();
        for (int i = 0; i < kCount; ++i) ASSERT_TRUE(std::isfinite(c[i].LineParam)) << i;
    }
    EXPECT_EQ(c[5].LineParam, 0.5f);
}

}  // namespace
