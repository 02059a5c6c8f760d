// The base library's maths kit in one include.
#pragma once

#include "core/math/bVector.h"
#include "core/math/bScalar.h"
#include "core/math/bAngle.h"
#include "core/math/bMatrix.h"
#include "core/math/bCoordSys.h"
#include "core/math/bEndian.h"
