// Conversions between RGB and the HSV and HSL colour spaces (components in [0, 1], hue in turns).
#pragma once

void RGB2HSV(float r, float g, float b, float* h, float* s, float* v);
void HSV2RGB(float h, float s, float v, float* r, float* g, float* b);
void RGB2HSL(float r, float g, float b, float* h, float* s, float* l);
void HSL2RGB(float h, float s, float l, float* r, float* g, float* b);
float HSL2RGB_COMPONENT(float p, float q, float t);
