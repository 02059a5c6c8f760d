// The car's engine and sliding state as the camera anchor keeps it.
#include "camera/CameraAnchorFeed.h"

#include "camera/CameraAnchor.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"

// Copies the engine, slip and powerslide readings into the anchor, overwriting these fields on
// each call so that nothing stale survives when the car loses an interface. Any of the three
// pointers may be null, and the anchor's other fields are left as they were.
void FeedAnchorEngineAndSlides(CameraAnchor& a, const IVehicle* vehicle, IEngine* engine, const ISuspension* suspension)
{
    a.mSlipAngle = vehicle != nullptr ? vehicle->GetSlipAngle() : 0.0f;
    a.mRPM = engine != nullptr ? engine->GetRPM() : 0.0f;
    a.mIsNosEngaged = engine != nullptr && engine->IsPowerslideNOSEngaged(0);
    a.mIsDoubleNosEngaged = engine != nullptr && engine->IsPowerslideNOSEngaged(1);
    a.mNosPercentageLeft = engine != nullptr ? engine->GetNOSCapacity() : 0.0f;
    a.mIsPowersliding = suspension != nullptr && suspension->IsPowersliding();
    a.mPowerslideAngle = suspension != nullptr ? suspension->GetPowerslideAngle() : 0.0f;
    a.mPowerslideDeccel = suspension != nullptr ? suspension->GetPowerslideDeccel() : 0.0f;
    float slip = 0.0f;
    if (suspension != nullptr) {
        for (unsigned int wheel = 0; wheel < suspension->GetNumWheels(); ++wheel) {
            const float s = suspension->GetWheelSlip(wheel, false);
            // Negative slip is skipped so that it cannot cancel another wheel: 0.2, -0.1 and 0.3
            // add up to 0.5.
            if (s > 0.0f) slip += s;
        }
    }
    a.mForwardSlip = slip;
}
