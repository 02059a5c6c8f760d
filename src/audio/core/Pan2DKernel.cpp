// The panning level matrix: interior spread by closeness, perimeter pairs
// by two-dimensional vector-base amplitude panning.
#include "audio/core/Pan2DKernel.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace qv { namespace audio { namespace core {

namespace {
// Turns source positions into a gain matrix, one row per emitter and one column per speaker.
// SpeakerConfig has to run first, since it stores the speaker positions and the inverted pair
// matrices that the level methods read; until then ComputeLevels yields zeros. EmitterConfig fills
// the points that ComputeLevels takes. With four or more speakers a row is the sum of an interior
// term weighted by sqrt(1 - dist²) and a perimeter term weighted by dist, rescaled afterwards to
// constant power. Two speakers use a simpler left-right split.
constexpr float kPanPi = 3.14159265f;
constexpr float kDegrees = kPanPi / 180.0f;
constexpr float kSmallWeight = 0.0005f;

// The order of a and b is part of the result: row 0 gives the gain of a, row 1 that of b, so
// AddPair must be called with the same order. With speakers at -45 and +45 degrees det is 1, and
// the direction (1, 0) yields 0.707 for both.
Pan2DKernel::XForm PairTransform(const Pan2DKernel::Speaker& a, const Pan2DKernel::Speaker& b)
{
    // The inverse of the matrix whose columns are the two speakers.
    const float det = a.x * b.y - b.x * a.y;
    Pan2DKernel::XForm t{};
    // The zero matrix makes AddPair add nothing, so emitters in this sector get no perimeter level
    // instead of a division by almost zero.
    if (std::fabs(det) < 1e-9f) return t;  // speakers in line: no pair
    t.m[0][0] = b.y / det;
    t.m[0][1] = -b.x / det;
    t.m[1][0] = -a.y / det;
    t.m[1][1] = a.x / det;
    return t;
}

// Scales `v` (n entries) so that its squared sum becomes `target`.
void ScaleToPower(float* const* v, int n, float target)
{
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum += *v[i] * *v[i];
    // The target is a power, hence the root. A group whose entries are all zero stays silent.
    const float s = sum > 0.0f ? std::sqrt(target / sum) : 0.0f;
    for (int i = 0; i < n; ++i) *v[i] *= s;
}
}  // namespace

// A point at (3, 4) has squared radius 25 and is pulled to (0.6, 0.8) with dist 1; one at (0.6, 0)
// keeps its place with dist 0.36.
void Pan2DKernel::Emitter::Set(float px, float py)
{
    x = px;
    y = py;
    dist = px * px + py * py;
    if (dist > 1.0f) {
        const float r = std::sqrt(dist);
        x = px / r;
        y = py / r;
        dist = 1.0f;
    } else if (dist > 0.999f) {
        // Rounding can leave a point meant for the circle just inside it. Snapping to exactly 1
        // matters because ComputeInteriorTerm tests for equality and NormalizeLevels for less than
        // 1.
        dist = 1.0f;
    }
    angle = std::atan2(py, px);
}

Pan2DKernel::Pan2DKernel()
    : mSpeakers{}, mNumSpeakers(0), mSpeakerFrontAngle(0), mSpeakerBackAngle(0), mSpeakerFarBackAngle(0),
      mFrontProjection(0), mFrontXForm{}, mFrontLeftXForm{}, mBackLeftXForm{}, mBackXForm{}, mBackRightXForm{},
      mFrontRightXForm{}, mFrontLeftSpkrIndex(0), mFrontRightSpkrIndex(1), mBackLeftSpkrIndex(2),
      mBackRightSpkrIndex(3)
{
}

void Pan2DKernel::SpeakerConfig(int32_t speakers, float front, float rear, float farRear)
{
    if (speakers != 2 && speakers != 4 && speakers != 6 && speakers != 8) {
        mNumSpeakers = 0;
        return;
    }
    mNumSpeakers = speakers;
    mSpeakerFrontAngle = front * kDegrees;
    mSpeakerBackAngle = rear * kDegrees;
    mSpeakerFarBackAngle = farRear * kDegrees;
    // The front left and right vectors add up to (2 cos(front), 0), so this is the centre gain
    // that replaces one unit on both of them.
    mFrontProjection = 2.0f * std::cos(mSpeakerFrontAngle);
    const bool centre = speakers >= 6;
    mFrontLeftSpkrIndex = 0;
    // From six speakers on, column 1 is the centre, which shifts front right to 2 and the back
    // pair to 3 and 4. Columns 5 and 6 are the far back pair of eight. The low-frequency column
    // has no position in mSpeakers.
    mFrontRightSpkrIndex = centre ? 2 : 1;
    mBackLeftSpkrIndex = centre ? 3 : 2;
    mBackRightSpkrIndex = centre ? 4 : 3;
    auto place = [this](uint32_t i, float a) { mSpeakers[i] = Speaker{std::cos(a), std::sin(a)}; };
    std::memset(mSpeakers, 0, sizeof(mSpeakers));
    place(mFrontLeftSpkrIndex, mSpeakerFrontAngle);
    place(mFrontRightSpkrIndex, -mSpeakerFrontAngle);
    place(mBackLeftSpkrIndex, mSpeakerBackAngle);
    place(mBackRightSpkrIndex, -mSpeakerBackAngle);
    if (centre) mSpeakers[1] = Speaker{1.0f, 0.0f};
    if (speakers == 8) {
        place(5, mSpeakerFarBackAngle);
        place(6, -mSpeakerFarBackAngle);
    }
    const Speaker* s = mSpeakers;
    // Each pair is given counterclockwise, the same order in which ComputePerimeterTerm names its
    // speakers.
    mFrontXForm = PairTransform(s[mFrontRightSpkrIndex], s[mFrontLeftSpkrIndex]);
    mFrontLeftXForm = PairTransform(s[mFrontLeftSpkrIndex], s[mBackLeftSpkrIndex]);
    mFrontRightXForm = PairTransform(s[mBackRightSpkrIndex], s[mFrontRightSpkrIndex]);
    if (speakers == 8) {
        mBackLeftXForm = PairTransform(s[3], s[5]);
        mBackXForm = PairTransform(s[5], s[6]);
        mBackRightXForm = PairTransform(s[6], s[4]);
    } else {
        mBackXForm = PairTransform(s[mBackLeftSpkrIndex], s[mBackRightSpkrIndex]);
    }
}

void Pan2DKernel::SingleEmitterConfig(Emitter* e, float angle, float distance) const
{
    // Input angles grow clockwise while y points left, hence the sign: 90 degrees at distance 1
    // becomes (0, -1), fully right.
    const float a = -angle * kDegrees;
    e->Set(distance * std::cos(a), distance * std::sin(a));
    // Replaces the atan2 result with the requested direction, which may lie outside one turn;
    // ComputePerimeterTerm wraps it. For a negative distance the half turn matches the mirrored
    // point.
    e->angle = distance <= 0.0f ? a + kPanPi : a;
}

void Pan2DKernel::EmitterConfig(Emitter* emitters, int32_t count, float angle, float distance, float size,
                                float twist, float front, float rear, float farRear) const
{
    if (count == 1) return SingleEmitterConfig(emitters, angle, distance);
    const float a = -angle * kDegrees, u = -twist * kDegrees;
    const float f = front * kDegrees, r = rear * kDegrees, fr = farRear * kDegrees;
    const float cx = distance * std::cos(a), cy = distance * std::sin(a);
    float offsets[8];
    int placed = 0;
    switch (count) {
    case 2: offsets[0] = f, offsets[1] = -f, placed = 2; break;
    case 4: offsets[0] = f, offsets[1] = -f, offsets[2] = r, offsets[3] = -r, placed = 4; break;
    case 6:
    case 8:
        // Only five or seven points are placed; the last emitter of the layout is left untouched.
        offsets[0] = f, offsets[1] = 0.0f, offsets[2] = -f, offsets[3] = r, offsets[4] = -r, placed = 5;
        if (count == 8) offsets[5] = fr, offsets[6] = -fr, placed = 7;
        break;
    default: return;  // no layout for this count
    }
    // The points lie on a ring of radius size around the source position, turned by source angle
    // and twist. At distance 0, size 1 and twist 0, offsets equal to the speaker angles land on
    // the speakers themselves.
    for (int k = 0; k < placed; ++k)
        emitters[k].Set(cx + size * std::cos(a + u + offsets[k]), cy + size * std::sin(a + u + offsets[k]));
}

void Pan2DKernel::ComputeLevelsStereo(const Emitter& e, float main, float normalisation, float* levels) const
{
    // Only the left-right position counts. At y = 0 both shares are 0.5 and norm is 0.707, so each
    // side gets 0.707 of the main level and the power stays constant across the pan.
    const float l = 0.5f + 0.5f * e.y, r = 1.0f - l;
    const float norm = std::sqrt(l * l + r * r);
    const float s = norm > 0.0f ? main * normalisation / norm : 0.0f;
    levels[0] = l * s;
    levels[1] = r * s;
}

void Pan2DKernel::ComputeInteriorTerm(const Emitter& e, float centre, float* levels) const
{
    for (int i = 0; i < mNumSpeakers; ++i) levels[i] = 0.0f;
    if (e.dist == 1.0f) return;
    // The front and back groups share a power of 1 by depth: x = 0.6 gives 0.8 to the front and
    // 0.2 to the back. Within a group, closeness decides the split.
    float front = 0.5f + 0.5f * e.x;
    float back = 1.0f - front;
    if (std::fabs(front) < kSmallWeight) front = 0.0f;
    if (std::fabs(back) < kSmallWeight) back = 0.0f;
    auto closeness = [&](uint32_t i) {
        const float dx = e.x - mSpeakers[i].x, dy = e.y - mSpeakers[i].y;
        return 1.0f - 0.5f * std::sqrt(dx * dx + dy * dy);
    };
    float* frontGroup[3];
    float* backGroup[4];
    int nf = 0, nb = 0;
    for (uint32_t i : {mFrontLeftSpkrIndex, mFrontRightSpkrIndex}) levels[i] = closeness(i), frontGroup[nf++] = &levels[i];
    // The centre is scaled down before the group is brought to its power, so left and right take
    // up what it gives away.
    if (mNumSpeakers >= 6) levels[1] = closeness(1) * centre, frontGroup[nf++] = &levels[1];
    for (uint32_t i : {mBackLeftSpkrIndex, mBackRightSpkrIndex}) levels[i] = closeness(i), backGroup[nb++] = &levels[i];
    if (mNumSpeakers == 8)
        for (uint32_t i : {5u, 6u}) levels[i] = closeness(i), backGroup[nb++] = &levels[i];
    ScaleToPower(frontGroup, nf, front);
    ScaleToPower(backGroup, nb, back);
    const float w = std::sqrt(std::fmax(0.0f, 1.0f - e.dist * e.dist));
    for (int i = 0; i < mNumSpeakers; ++i) levels[i] *= w;
}

void Pan2DKernel::AddPair(const XForm& t, uint32_t a, uint32_t b, const Emitter& e, float* pair) const
{
    // Uses the unit direction and not the point itself; the radius enters later through e.dist.
    const float dx = std::cos(e.angle), dy = std::sin(e.angle);
    pair[a] += t.m[0][0] * dx + t.m[0][1] * dy;
    pair[b] += t.m[1][0] * dx + t.m[1][1] * dy;
}

void Pan2DKernel::ComputePerimeterTerm(const Emitter& e, float centre, float* levels) const
{
    float pair[kMaxChannels] = {};
    const float front = mSpeakerFrontAngle, rear = mSpeakerBackAngle, farRear = mSpeakerFarBackAngle;
    // fmod keeps the sign of its input, so negative results need a full turn added. With front at
    // 30 degrees, an angle of -90 becomes 270. The sector tests below rely on front, rear and far
    // rear angles in ascending order.
    float a = std::fmod(e.angle + front, 2.0f * kPanPi);
    if (a < 0.0f) a += 2.0f * kPanPi;
    a -= front;  // now in [-front, 2 pi - front)
    if (a < front) {
        AddPair(mFrontXForm, mFrontRightSpkrIndex, mFrontLeftSpkrIndex, e, pair);
        if (mNumSpeakers >= 6) {
            float& gR = pair[mFrontRightSpkrIndex];
            float& gL = pair[mFrontLeftSpkrIndex];
            // Moves the part common to both sides to the centre without changing the vector sum.
            // Straight ahead with front at 30 degrees both gains are 0.577; centre = 1 takes all
            // of it and pair[1] becomes 0.577 * 1.732 = 1.
            const float k = centre * std::fmin(gR, gL);
            pair[1] = k * mFrontProjection;
            gR -= k;
            gL -= k;
        }
    } else if (a < rear) {
        AddPair(mFrontLeftXForm, mFrontLeftSpkrIndex, mBackLeftSpkrIndex, e, pair);
    } else if (mNumSpeakers == 8 && a < farRear) {
        AddPair(mBackLeftXForm, 3, 5, e, pair);
    } else if (mNumSpeakers == 8 && a < 2.0f * kPanPi - farRear) {
        AddPair(mBackXForm, 5, 6, e, pair);
    } else if (mNumSpeakers == 8 && a < 2.0f * kPanPi - rear) {
        AddPair(mBackRightXForm, 6, 4, e, pair);
    } else if (mNumSpeakers != 8 && a < 2.0f * kPanPi - rear) {
        AddPair(mBackXForm, mBackLeftSpkrIndex, mBackRightSpkrIndex, e, pair);
    } else {
        AddPair(mFrontRightXForm, mBackRightSpkrIndex, mFrontRightSpkrIndex, e, pair);
    }
    float norm = 0.0f;
    for (int i = 0; i < mNumSpeakers; ++i) norm += pair[i] * pair[i];
    norm = std::sqrt(norm);
    const float s = norm > 0.0f ? e.dist / norm : 0.0f;
    for (int i = 0; i < mNumSpeakers; ++i) levels[i] += pair[i] * s;
}

void Pan2DKernel::NormalizeLevels(const Emitter& e, float main, float normalisation, float* levels) const
{
    float s = main * normalisation;
    // On the circle the perimeter term alone already has unit power. Inside it, both terms can
    // feed the same speaker and their sum has to be brought back to unit power.
    if (e.dist < 1.0f) {
        float norm = 0.0f;
        for (int i = 0; i < mNumSpeakers; ++i) norm += levels[i] * levels[i];
        norm = std::sqrt(norm);
        s = norm > 0.0f ? s / norm : 0.0f;
    }
    for (int i = 0; i < mNumSpeakers; ++i) levels[i] *= s;
}

void Pan2DKernel::ComputeLevelsMultiChan(const Emitter& e, float main, float centre, float normalisation,
                                         float* levels) const
{
    // The interior term clears the row and the perimeter term adds to it, so this order must stay.
    ComputeInteriorTerm(e, centre, levels);
    ComputePerimeterTerm(e, centre, levels);
    NormalizeLevels(e, main, normalisation, levels);
}

void Pan2DKernel::ComputeLevels(const Emitter* emitters, int32_t count, float main, float centre, float lfe,
                                float lfePassThrough, float normalisation, Levels levels) const
{
    // levels is a pointer here, so the size has to come from the type.
    std::memset(levels, 0, sizeof(Levels));
    if (count < 0) count = 0;
    if (count > kMaxChannels) count = kMaxChannels;
    if (mNumSpeakers == 2) {
        for (int i = 0; i < count; ++i) ComputeLevelsStereo(emitters[i], main, normalisation, levels[i]);
        return;
    }
    if (mNumSpeakers == 0) return;
    // With six or more inputs the last is the low-frequency one.
    const int placed = count >= 6 ? count - 1 : count;
    for (int i = 0; i < placed; ++i) ComputeLevelsMultiChan(emitters[i], main, centre, normalisation, levels[i]);
    const int lfeColumn = LfeColumn();
    if (lfeColumn < 0) return;
    // The low-frequency send grows with the square of lfe and ignores main: 0.5 gives 0.25 times
    // the normalisation. Negative values give zero.
    for (int i = 0; i < placed; ++i) levels[i][lfeColumn] = lfe > 0.0f ? lfe * lfe * normalisation : 0.0f;
    if (count >= 6) {
        std::memset(levels[count - 1], 0, sizeof(levels[0]));
        levels[count - 1][lfeColumn] = lfePassThrough;
    }
}

}}}  // namespace qv::audio::core
