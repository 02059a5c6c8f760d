// A car's choice of the racer it aims at: the nearest other racer inside a
// cone ahead of it.
#pragma once

class IVehicle;

class GTargetting {
public:
    explicit GTargetting(IVehicle* vehicle) : mPlayerVehicule(vehicle) {}
    // The nearest racer within coneDegrees (the full opening, at most 180)
    // around the car's nose and closer than about 141 m; null when none.
    // The result and its squared distance stay in mTargetVehicule and
    // mDistMin (-1 without a target). The flag does not change the choice.
    IVehicle* GetClosestTarget(float coneDegrees, bool);
    // The same choice in the cone around the car's tail: a block from the
    // front waits for a car coming up from behind.
    IVehicle* GetClosestTargetBehind(float coneDegrees);

    IVehicle* mPlayerVehicule;            // the car that aims; not owned
    IVehicle* mTargetVehicule = nullptr;  // the last target found
    float mDistMin = -1.0f;               // squared distance to it, m^2

private:
    IVehicle* Choose(float coneDegrees, bool behind);
};
