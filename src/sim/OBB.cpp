// Oriented-box overlap and intersection tests of simple rigid bodies.
#include "sim/OBB.h"

#include <cmath>

namespace {

inline float Dot3(const UMath::Vector4& a, const UMath::Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline UMath::Vector4 Sub3(const UMath::Vector4& a, const UMath::Vector4& b)
{
    return UMath::Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}

// The result's w is 0 whatever the inputs hold, so points and directions built here carry no stray
// fourth component.
inline UMath::Vector4 AddScaled3(const UMath::Vector4& a, const UMath::Vector4& b, float s)
{
    return UMath::Vector4{a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, 0.0f};
}

inline UMath::Vector4 Scaled3(const UMath::Vector4& a, float s) { return UMath::Vector4{a.x * s, a.y * s, a.z * s, 0.0f}; }

inline const UMath::Vector4& Row(const UMath::Matrix4& m, int i) { return i == 0 ? m.v0 : (i == 1 ? m.v1 : m.v2); }

// The face axes in the order they are tried.
constexpr int kAxisOrder[3] = {0, 2, 1};

// Separation of `b` from `a` along a's axis k: positive when a gap lies between them.
float FaceSeparation(const OBB& a, const OBB& b, int k)
{
    // The centre distance along the axis, less the reach of both boxes: a's half-dimension and the
    // sum of b's projected extents. Two aligned cubes of half-dimension 1 with centres 1.5 apart
    // give 1.5 - 1 - 1 = -0.5, an overlap of 0.5. The axis must have unit length for this to be a
    // distance.
    const UMath::Vector4& axis = a.normal[k];
    float s = std::fabs(Dot3(Sub3(a.position, b.position), axis)) - a.dimension[k];
    for (int j = 0; j < 3; ++j) s -= std::fabs(Dot3(axis, b.extent[j]));
    return s;
}

void ClearOutputs(OBB& box)
{
    box.collision_point = UMath::Vector4::kZero;
    box.collision_normal = UMath::Vector4::kZero;
    box.penetration_depth = 0.0f;
}

// Box against box on the face axes: the axis of least penetration gives the
// normal, the other box's vertex deepest along it the contact point.
bool BoxVsBox(OBB& self, const OBB& other)
{
    float best = -1.0e30f;
    const OBB* reference = nullptr;
    int bestAxis = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const OBB& a = pass == 0 ? self : other;
        const OBB& b = pass == 0 ? other : self;
        for (int k : kAxisOrder) {
            const float s = FaceSeparation(a, b, k);
            if (s > 0.0f) return false;
            // Separations are zero or negative here, so the largest is the shallowest overlap. The
            // strict comparison lets the earlier axis win a tie, with self's axes before other's.
            if (s > best) {
                best = s;
                reference = &a;
                bestAxis = k;
            }
        }
    }
    const OBB& incident = reference == &self ? other : self;
    // n points from the reference box towards the incident box.
    UMath::Vector4 n = reference->normal[bestAxis];
    if (Dot3(Sub3(incident.position, reference->position), n) < 0.0f) n = Scaled3(n, -1.0f);
    UMath::Vector4 vertex = incident.position;
    // Each extent is added with the sign that goes against n, which leads to the corner deepest in
    // the reference box. An extent at right angles to n takes the plus sign, so flat face contact
    // still yields a corner, not the face's middle.
    for (int j = 0; j < 3; ++j) vertex = AddScaled3(vertex, incident.extent[j], Dot3(n, incident.extent[j]) > 0.0f ? -1.0f : 1.0f);
    self.collision_point = vertex;
    // n leads away from the reference box, so it is reversed when that box is self; the stored
    // normal then points towards self in both cases.
    self.collision_normal = reference == &self ? Scaled3(n, -1.0f) : n;
    self.penetration_depth = -best;
    return true;
}

bool SphereVsSphere(OBB& self, const OBB& other)
{
    const UMath::Vector4 d = Sub3(self.position, other.position);
    const float dist = std::sqrt(Dot3(d, d));
    const float radii = self.dimension[0] + other.dimension[0];
    // Spheres that just touch do not count as overlapping, unlike boxes.
    if (dist >= radii) return false;
    // Handled apart because the division by dist below needs a non-zero distance.
    if (dist <= 0.0f) {
        // Coincident centres: push straight up out of the other.
        self.collision_normal = UMath::Vector4{0.0f, 1.0f, 0.0f, 0.0f};
        self.collision_point = self.position;
        self.penetration_depth = radii;
        return true;
    }
    self.collision_normal = Scaled3(d, 1.0f / dist);
    // The contact lies on the other sphere's surface. With radii 1 and 2 and centres 2.5 apart, it
    // is 2 from the other centre and the depth is 0.5.
    self.collision_point = AddScaled3(other.position, self.collision_normal, other.dimension[0]);
    self.penetration_depth = radii - dist;
    return true;
}

// Sphere against box; the normal points from the box towards the sphere.
bool SphereVsBox(const OBB& sphere, const OBB& box, UMath::Vector4& point, UMath::Vector4& normal, float& depth)
{
    const float r = sphere.dimension[0];
    const UMath::Vector4 c = Sub3(sphere.position, box.position);
    float local[3];
    bool inside = true;
    UMath::Vector4 closest = box.position;
    for (int k = 0; k < 3; ++k) {
        local[k] = Dot3(c, box.normal[k]);
        float clamped = local[k];
        // Clamping the centre's box coordinates gives the box point nearest to it. A centre
        // exactly on a face is not clamped and counts as inside.
        if (clamped > box.dimension[k]) {
            clamped = box.dimension[k];
            inside = false;
        } else if (clamped < -box.dimension[k]) {
            clamped = -box.dimension[k];
            inside = false;
        }
        closest = AddScaled3(closest, box.normal[k], clamped);
    }
    if (!inside) {
        const UMath::Vector4 d = Sub3(sphere.position, closest);
        const float dist = std::sqrt(Dot3(d, d));
        if (dist >= r) return false;
        normal = Scaled3(d, 1.0f / dist);
        point = closest;
        depth = r - dist;
        return true;
    }
    // Centre inside the box: leave through the nearest face.
    int face = 0;
    float least = box.dimension[0] - std::fabs(local[0]);
    for (int k = 1; k < 3; ++k) {
        const float gap = box.dimension[k] - std::fabs(local[k]);
        if (gap < least) {
            least = gap;
            face = k;
        }
    }
    normal = Scaled3(box.normal[face], local[face] < 0.0f ? -1.0f : 1.0f);
    point = AddScaled3(sphere.position, normal, least);
    // The depth takes the whole sphere out, not just its centre. With half-dimension 1, radius 0.5
    // and the centre at 0.8, the gap is 0.2 and the depth 0.7, which moves the centre to 1.5.
    depth = least + r;
    return true;
}

}  // namespace

void OBB::Reset(const UMath::Matrix4& matrix, const UMath::Vector3& pos, const UMath::Vector3& dim)
{
    shape = BOX;
    position = UMath::Vector4{pos.x, pos.y, pos.z, 0.0f};
    dimension[0] = dim.x;
    dimension[1] = dim.y;
    dimension[2] = dim.z;
    for (int i = 0; i < 3; ++i) {
        normal[i] = Row(matrix, i);
        // The separation test reads one box's normal and dimension but the other's extent, so a
        // change to either must also renew extent.
        extent[i] = Scaled3(normal[i], dimension[i]);
        extent[i].w = 0.0f;
    }
    ClearOutputs(*this);
}

bool OBB::CheckOBBOverlap(const OBB& other)
{
    // Pairs with a sphere overwrite this object's collision outputs; two boxes leave them
    // untouched.
    if (shape != BOX || other.shape != BOX) return CheckOBBOverlapAndFindIntersection(other);
    for (int k : kAxisOrder) {
        if (FaceSeparation(*this, other, k) > 0.0f) return false;
    }
    for (int k : kAxisOrder) {
        if (FaceSeparation(other, *this, k) > 0.0f) return false;
    }
    return true;
}

bool OBB::CheckOBBOverlapAndFindIntersection(const OBB& other)
{
    // The helpers write results only on a hit, so clearing first leaves zeros after a miss.
    ClearOutputs(*this);
    if (shape == BOX && other.shape == BOX) return BoxVsBox(*this, other);
    if (shape == SPHERE && other.shape == SPHERE) return SphereVsSphere(*this, other);
    if (shape == SPHERE && other.shape == BOX) {
        return SphereVsBox(*this, other, collision_point, collision_normal, penetration_depth);
    }
    if (shape == BOX && other.shape == SPHERE) {
        if (!SphereVsBox(other, *this, collision_point, collision_normal, penetration_depth)) return false;
        collision_normal = Scaled3(collision_normal, -1.0f);  // towards this box
        return true;
    }
    return false;
}
