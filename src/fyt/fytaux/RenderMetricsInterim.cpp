// Interim: the one instance of the render metrics, counting off.
#include "fyt/fytaux/RenderMetricsInterim.h"

namespace Qx::fytaux::runtime {

RenderMetrics* RenderMetrics::GetInstance()
{
    static RenderMetrics sInstance;
    return &sInstance;
}

}  // namespace Qx::fytaux::runtime
