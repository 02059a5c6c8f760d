// Interim: the input's stored stick and trigger values, until the input is built.
#pragma once

// Interim: the stored axes of a stick (side 501 left, 502 right) and the triggers of a controller.
void FytInterimStickAxes(long side, long controller, float* x, float* y);
void FytInterimTriggers(long controller, float* left, float* right);
