// The switches and tuning of car drawing, and the small pure pieces of it:
// level of detail from screen size, the shadow's fade and the cop lights'
// flicker.
#pragma once

#include "core/math/bVector.h"

extern int DrawCars;
extern int DrawCarShadow;
extern int AlphaWritesEnabled;
// Cleared by a cinematic that hides the racers' drivers.
extern int NISRaceDriverVisible;
extern float WheelPivotTranslationAmount;
extern float FaceCos;
extern int TireFaceIt;
extern float CarShadowElevationFE;
// Pixel sizes below which each next level of detail is used.
extern int CarBodyLodSwapSize[6];
extern int TrafficCarBodyLodSwapSize[6];
extern float copt, copm, copoffsetr, copoffsetb, copoffsetw, cpr, cpb, cpw, copWhitemul;
extern int copModulo;
extern float hOffX, hOffY, hRad0x, hRad1x, hRad2x, hRad3x, hRad0y, hRad1y, hRad2y, hRad3y;

// Levels below the car's first one, and the blend towards the next level:
// the count of leading entries of the table that `pixels` is below, plus the
// fraction of the way through the last step passed.
struct CarLodStep {
    int level;
    float blend;
};
CarLodStep CarLodFromPixels(const int table[6], int pixels);

// The fade of the shadow with the car's height over the ground: 0 on the
// ground, 1 from 1.5 m up.
float CarShadowHeightFade(float height);
// The shadow's alpha: full with the car upright on the ground, gone as it
// lifts, rolls over or fades.
int CarShadowAlpha(float upComponent, float heightFade, float alphaFade);
// Whether the found ground point q lies within 20 m of p along the axis n.
bool DotPassesTest(const bVector3* p, const bVector3* q, const bVector3* n);

float coplightflicker(float t, int i);
float coplightflicker2(float time, int whichColor, int flarecount);
