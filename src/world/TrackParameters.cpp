// Track parameters: the bloom accessor and its per-frame capture.
#include "world/TrackParameters.h"

#include "camera/Camera.h"
#include "database/DALManager.h"
#include "render/View.h"

namespace {
constexpr float kBlendDistance = 20.0f;  // metres over which the values fade
}

ParameterAccessorBlendByDistance TrackParameters::msParameters("Bloom");

int GetXYviewCar(View* view, float& x, float& y)
{
    x = view->pCamera->CurrentKey.Position.x;
    y = view->pCamera->CurrentKey.Position.y;
    return 1;
}

void TrackParameters::update()
{
    int num_players = 0;
    if (!DALManager::Get().GetInt(DALManager::kNumLocalRacers, num_players)) return;
    for (int i = 0; i < num_players; ++i) {
        View* view = View::Get(i + 1);
        // A view without a camera yet has no position to read.
        if (view == nullptr || view->pCamera == nullptr) continue;
        float x, y;
        GetXYviewCar(view, x, y);
        msParameters.CaptureData(x, y, kBlendDistance);
    }
}

float TrackParameters::bloomIntensity(View*) { return msParameters.GetDataFloat(0); }
