// What the camera actions copy from a followed car into its anchor each frame.
#pragma once

class CameraAnchor;
class IEngine;
class ISuspension;
class IVehicle;

// Slip angle, revs, nitrous, powerslide and the summed forward wheel slip;
// a missing interface leaves its fields cleared.
void FeedAnchorEngineAndSlides(CameraAnchor& anchor, const IVehicle* vehicle, IEngine* engine,
                               const ISuspension* suspension);
