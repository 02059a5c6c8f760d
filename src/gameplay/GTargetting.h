// A car's search for the closest other car to fire at.
#pragma once

class IVehicle;

class GTargetting {
public:
    explicit GTargetting(IVehicle* vehicle) : mVehicle(vehicle) {}
    // The closest other live car within range, skipping team-mates and
    // racers out of the race; null when there is none.
    // Interim: the view-cone limit of `angleLimit` is not applied until the
    // pick-up rules that give it are built.
    IVehicle* GetClosestTarget(float range, bool angleLimit) const;

private:
    IVehicle* mVehicle;
};
