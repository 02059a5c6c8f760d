// A car's customisation record: parts and paints.
// Interim: only the two paint handles; reading copies nothing else yet.
#pragma once

struct PresetCar;
class RideInfo;
namespace Attrib { namespace Gen { class pvehicle; } }

class VehicleCustomizations {
public:
    VehicleCustomizations() = default;
    VehicleCustomizations& operator=(const VehicleCustomizations&) = default;

    void ReadFrom(const PresetCar* preset);
    void ReadFrom(RideInfo* ride);
    // Writes the parts into the car's tuning; false on failure.
    bool WriteTo(Attrib::Gen::pvehicle& vehicle) const;

    unsigned char CarPaintHandle = 0;
    unsigned char LogoPaintHandle = 0;
};
