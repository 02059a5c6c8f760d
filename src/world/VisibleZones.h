// The visible-zone boundary marker model, made when a race starts or the
// visible sections load and deleted when the world shuts down.
#pragma once

class eModel;
class eView;

extern eModel* pVisibleZoneBoundaryModel;  // the "MARKER_BOUNDARY" model

// Makes the marker model once.
void InitVisibleZones();
// Deletes the marker model; it must exist.
void CloseVisibleZones();
// The zones are not drawn in a view.
void RenderVisibleZones(eView* view);
