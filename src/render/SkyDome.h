// The sky dome: one model loaded with the track and drawn around the camera
// in each player view.
#pragma once

#include "render/eModel.h"

class View;

extern int DrawSky;
extern bool skyLock;  // the dome follows the camera
extern eModel SkydomeModel;

// False when the sky is disabled or no solid of that name is loaded; true
// at once when the model is already loaded.
bool SkyInitModel(eModel* model, unsigned int solidNameHash);
// Track streaming finished: loads the dome when the sky is enabled.
void NotifySkyLoader();
// Track unload and leaving the front end: releases the dome.
void NotifySkyUnloader();
// The scene's sky step: submits the dome to the view's sky layer.
void StuffSkyLayer(View* view);
