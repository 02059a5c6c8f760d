// The base library's vector, matrix and quaternion records and the vector operations on them.
#pragma once

// Two floats.
struct bVector2 {
    float x, y;

    bVector2() {}
    constexpr bVector2(float ax, float ay) : x(ax), y(ay) {}

    bVector2 operator+(const bVector2& v) const { return bVector2(x + v.x, y + v.y); }
    bVector2 operator-(const bVector2& v) const { return bVector2(x - v.x, y - v.y); }
};

// Three floats kept four wide: no operation reads or writes the pad.
struct bVector3 {
    float x, y, z;
    float pad;

    bVector3() {}
    constexpr bVector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
};

struct bVector4 {
    float x, y, z, w;

    bVector4() {}
    constexpr bVector4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    bVector4 operator+(const bVector4& v) const { return bVector4(x + v.x, y + v.y, z + v.z, w + v.w); }
    bVector4 operator-(const bVector4& v) const { return bVector4(x - v.x, y - v.y, z - v.z, w - v.w); }
};

// Row-major 4x4 matrix for row vectors: rows 0-2 are the axes, row 3 the translation.
struct bMatrix4 {
    bVector4 v0, v1, v2, v3;

    bMatrix4() {}
    bMatrix4(const bMatrix4& m) = default;
    bMatrix4& operator=(const bMatrix4& m) = default;
};

// Quaternion with the scalar part in w.
struct bQuaternion {
    float x, y, z, w;

    bQuaternion() {}
    constexpr bQuaternion(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    // The rotation matrix of a unit quaternion (translation row (0, 0, 0, 1)).
    void GetMatrix(bMatrix4* m) const;
};

static_assert(sizeof(bVector2) == 8, "bVector2 is two floats");
static_assert(sizeof(bVector3) == 16, "bVector3 is four floats wide");
static_assert(sizeof(bVector4) == 16, "bVector4 is four floats");
static_assert(sizeof(bMatrix4) == 64, "bMatrix4 is sixteen floats");
static_assert(sizeof(bQuaternion) == 16, "bQuaternion is four floats");

extern const bQuaternion bIdentityQuaternion;  // (0, 0, 0, 1)
extern const bVector3 bUnitVector3;            // (1, 0, 0)
extern const bVector4 bUnitVector4;            // (1, 0, 0, 0)
extern const bVector3 bVector3FLT_MAX;         // (FLT_MAX, FLT_MAX, FLT_MAX)

// Component-wise arithmetic; the output may be one of the inputs.
void bAdd(bVector2* out, const bVector2* a, const bVector2* b);
void bAdd(bVector3* out, const bVector3* a, const bVector3* b);
void bAdd(bVector4* out, const bVector4* a, const bVector4* b);
void bSub(bVector2* out, const bVector2* a, const bVector2* b);
void bSub(bVector3* out, const bVector3* a, const bVector3* b);
void bSub(bVector4* out, const bVector4* a, const bVector4* b);
void bScale(bVector2* out, const bVector2* v, float s);
void bScale(bVector3* out, const bVector3* v, float s);
void bScale(bVector4* out, const bVector4* v, float s);
void bScale(bVector3* out, const bVector3* a, const bVector3* b);
// out = a + b * s
void bScaleAdd(bVector2* out, const bVector2* a, const bVector2* b, float s);
void bScaleAdd(bVector3* out, const bVector3* a, const bVector3* b, float s);
void bScaleAdd(bVector4* out, const bVector4* a, const bVector4* b, float s);
void bNeg(bVector3* out, const bVector3* v);

void bCopy(bVector2* out, const bVector2* v);
void bCopy(bVector3* out, const bVector3* v);
void bCopy(bVector4* out, const bVector4* v);
void bCopy(bVector4* out, const bVector3* v);           // w untouched
void bCopy(bVector4* out, const bVector3* v, float w);
void bFill(bVector3* out, float x, float y, float z);
void bFill(bVector4* out, float x, float y, float z, float w);

float bDot(const bVector2* a, const bVector2* b);
float bDot(const bVector3* a, const bVector3* b);
float bDot(const bVector4* a, const bVector4* b);
void bCross(bVector3* out, const bVector3* a, const bVector3* b);
float bCross(const bVector2* a, const bVector2* b);

float bLength(const bVector2* v);
float bLength(const bVector3* v);
float bDistBetween(const bVector2* a, const bVector2* b);
float bDistBetween(const bVector3* a, const bVector3* b);
float bSquaredDistBetween(const bVector3* a, const bVector3* b);
float bFastDistBetween(const bVector2* a, const bVector2* b);  // |dx| + |dy|

// Unit vectors; a zero vector gives the x axis.
void bNormalize(bVector2* out, const bVector2* v);
void bNormalize(bVector3* out, const bVector3* v);
void bNormalize(bVector3* out, const bVector3* v, float len);  // scaled to length len
void bNormalize(bVector4* out, const bVector4* v);             // length over all four; w of out kept

bool bEqual(const bVector2* a, const bVector2* b, float tol);
bool bEqual(const bVector3* a, const bVector3* b, float tol);
