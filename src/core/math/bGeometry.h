// The base library's geometric tests: bounding boxes, point-to-segment distances, point in polygon.
#pragma once

#include "core/math/bVector.h"

void bInitializeBoundingBox(bVector3* min, bVector3* max);  // an empty box
void bInitializeBoundingBox(bVector3* min, bVector3* max, const bVector3* p);
void bExpandBoundingBox(bVector3* min, bVector3* max, const bVector3* p, float r);
void bExpandBoundingBox(bVector3* min, bVector3* max, const bVector3* bmin, const bVector3* bmax);
// Inclusive of the surface grown by margin.
bool bBoundingBoxIsInside(const bVector2* min, const bVector2* max, const bVector2* p, float margin);
bool bBoundingBoxIsInside(const bVector3* min, const bVector3* max, const bVector3* p, float margin);
// Strict: boxes that only touch do not overlap.
bool bBoundingBoxOverlapping(const bVector2* aMin, const bVector2* aMax, const bVector2* bMin, const bVector2* bMax);

float bDistToLine(const bVector2* p, const bVector2* a, const bVector2* b);
float DistToLineSeg(const bVector3* p, const bVector3* a, const bVector3* b);

// Even-odd crossing test over the x and y of the vertices.
bool bIsPointInPoly(const bVector2* p, const bVector2* verts, int n);
bool bIsPointInPoly(const bVector3* p, const bVector3* verts, int n);
