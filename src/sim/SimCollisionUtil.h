// Small geometry helpers of the simulation kernel: orientation from a
// direction, box inertia of a car, and the segment lookup of tuning tables.
#pragma once

#include "core/umath/UMathTypes.h"

// An orientation whose rows are right, up and forward (forward normalised),
// with the translation row (0, 0, 0, 1). `up` defaults to world up (0, 1, 0).
void Util_GenerateMatrix(UMath::Matrix4& out, const UMath::Vector3& forward, const UMath::Vector3* up);

// Principal moments of inertia of a solid box of that mass whose full
// dimensions are twice the given halves, scaled component-wise.
void Util_GenerateCarTensor(UMath::Vector3& out, float mass, float halfWidth, float halfHeight, float halfLength,
                            const UMath::Vector3& scale);

// t = n (x - min) / (max - min): returns the whole part of t and writes the
// rest into fraction. An empty range gives segment 0 with fraction 0.
unsigned int UTIL_InterprolateIndex(unsigned int n, float x, float min, float max, float& fraction);
