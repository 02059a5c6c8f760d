// Physics-core enums and records that the simulation interfaces name.
// Interim: the least of each until the physics core declares them; only the
// enumerators other code already names are listed.
#pragma once

// Who drives a vehicle.
enum DriverClass {
    DRIVER_HUMAN = 0,
    DRIVER_TRAFFIC = 1,
    DRIVER_COP = 2,
    DRIVER_RACER = 3,
    DRIVER_NONE = 4,
    DRIVER_NIS = 5,
    DRIVER_REMOTE = 6,
    DRIVER_ROADBLOCKCOP = 10,
};

// How a vehicle races.
enum DriverStyle {
    STYLE_RACING = 0,
    STYLE_DRAG = 1,
};

// How a vehicle is moved.
enum PhysicsMode {
    PHYSICS_MODE_INACTIVE = 0,
    PHYSICS_MODE_SIMULATED = 1,
    PHYSICS_MODE_EMULATED = 2,
};
