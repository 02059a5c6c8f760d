// Dynamic surfaces (interim; see DynamicSurface.h).
#include "world/DynamicSurface.h"

#include "core/CallLog.h"

void DynamicSurface::Init() {}
void DynamicSurface::Reset() { CallLog::Record("DynamicSurface::Reset"); }
void DynamicSurface::Query(const UMath::Vector3&, SimSurface&) {}
void DynamicSurface::Create(const UMath::Vector3&, const UMath::Vector3&, const Attrib::Gen::dynamicsurface&)
{
    ++sNumCreated;
}
