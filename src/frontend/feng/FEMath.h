// The engine's colour, vector, quaternion and row-vector matrix types and
// the interpolation helpers of its key tracks. Floats stay single precision.
#pragma once

struct FEColor {
    FEColor() : b(0), g(0), r(0), a(0) {}
    FEColor(long red, long green, long blue, long alpha) : b(blue), g(green), r(red), a(alpha) {}
    // a in bits 24..31, r in 16..23, g in 8..15, b in 0..7.
    explicit FEColor(unsigned long packed);
    // Each channel clamped to 0..255, then packed.
    operator unsigned long() const;
    FEColor& operator+=(const FEColor& c);
    FEColor operator+(const FEColor& c) const;
    FEColor operator-(const FEColor& c) const;
    bool operator==(const FEColor& c) const { return b == c.b && g == c.g && r == c.r && a == c.a; }

    long b, g, r, a;
};
static_assert(sizeof(FEColor) == 16, "four words");

struct FEVector2 {
    FEVector2() : x(0.0f), y(0.0f) {}
    FEVector2(float px, float py) : x(px), y(py) {}
    FEVector2 operator+(const FEVector2& v) const { return FEVector2(x + v.x, y + v.y); }
    FEVector2 operator-(const FEVector2& v) const { return FEVector2(x - v.x, y - v.y); }
    FEVector2 operator*(float f) const { return FEVector2(x * f, y * f); }
    FEVector2& operator+=(const FEVector2& v) { x += v.x; y += v.y; return *this; }
    float Dot(const FEVector2& v) const { return x * v.x + y * v.y; }
    void Normalize();
    float x, y;
};

struct FEVector3 {
    FEVector3() : x(0.0f), y(0.0f), z(0.0f) {}
    FEVector3(float px, float py, float pz) : x(px), y(py), z(pz) {}
    FEVector3 operator+(const FEVector3& v) const { return FEVector3(x + v.x, y + v.y, z + v.z); }
    FEVector3 operator-(const FEVector3& v) const { return FEVector3(x - v.x, y - v.y, z - v.z); }
    FEVector3 operator*(float f) const { return FEVector3(x * f, y * f, z * f); }
    FEVector3& operator+=(const FEVector3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    float x, y, z;
};

struct FEMatrix4;

struct FEQuaternion {
    FEQuaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    FEQuaternion(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}
    // The rotation matrix for row vectors.
    void GetMatrix(FEMatrix4* m) const;
    FEQuaternion Conjugate() const { return FEQuaternion(-x, -y, -z, w); }
    bool IsIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    FEQuaternion operator*(const FEQuaternion& q) const;
    FEQuaternion operator+(const FEQuaternion& q) const { return FEQuaternion(x + q.x, y + q.y, z + q.z, w + q.w); }
    FEQuaternion operator-(const FEQuaternion& q) const { return FEQuaternion(x - q.x, y - q.y, z - q.z, w - q.w); }
    FEQuaternion operator-() const { return FEQuaternion(-x, -y, -z, -w); }
    FEQuaternion operator*(float f) const { return FEQuaternion(x * f, y * f, z * f, w * f); }
    float x, y, z, w;
};

float QuaternionDot(const FEQuaternion& a, const FEQuaternion& b);
float QuaternionNorm(const FEQuaternion& q);
FEQuaternion NormalizeQuaternion(const FEQuaternion& q);

struct FEPoint {
    float h, v;
};
struct FERect {
    float left, top, right, bottom;
};

// Row-major; points are row vectors, translation in m41, m42, m43.
struct FEMatrix4 {
    void Identify();
    float m11, m12, m13, m14;
    float m21, m22, m23, m24;
    float m31, m32, m33, m34;
    float m41, m42, m43, m44;
};

// out = a x b.
void FEMultMatrix(FEMatrix4* out, const FEMatrix4* a, const FEMatrix4* b);
// out = v x m, translation row included.
void FEMultMatrix(FEVector3* out, const FEMatrix4* m, const FEVector3* v);

struct FEQuad {
    void MultMatrix(const FEMatrix4* m);
    float GetMinX() const;
    float GetMaxX() const;
    float GetMinY() const;
    float GetMaxY() const;
    FEVector3 p[4];
};

// A key value: four words, of which the parameter's size is used.
struct FEGenericVal {
    unsigned long Data[4];
};
static_assert(sizeof(FEGenericVal) == 16, "four words");

// The interpolations of the key tracks: base + a + f * (b - a); integers and
// colour channels add (long)(f * (b - a) + 0.5), truncated toward zero.
void FELerpInteger(long a, long b, float f, long base, long* out);
void FELerpFloat(float a, float b, float f, float base, float* out);
void FELerpVector2(const FEVector2& a, const FEVector2& b, float f, const FEVector2& base, FEVector2* out);
void FELerpVector3(const FEVector3& a, const FEVector3& b, float f, const FEVector3& base, FEVector3* out);
void FELerpColor(const FEColor& a, const FEColor& b, float f, const FEColor& base, FEColor* out);
// Spherical along the shorter arc (straight and normalised when nearly
// parallel), then applied to the base: out = r x base.
void FELerpQuaternion(const FEQuaternion& a, const FEQuaternion& b, float f, const FEQuaternion& base,
                      FEQuaternion* out);
