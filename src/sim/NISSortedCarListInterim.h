// The cinematic's order of every vehicle: the first local player's car, then
// the other cars, ghost cars last.
// Interim: until the cinematic activity is built, its ordering lives here.
#pragma once

class IVehicle;

// Fills out with at most capacity vehicles in that order; returns how many.
int GetNISSortedCarList(IVehicle** out, int capacity);
