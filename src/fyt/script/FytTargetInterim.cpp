#include "fyt/script/FytTargetInterim.h"

// Interim: the input's stick and trigger records are not built; they read at rest.
void FytInterimStickAxes(long, long, float* x, float* y) { *x = *y = 0.0f; }
void FytInterimTriggers(long, float* left, float* right) { *left = *right = 0.0f; }
