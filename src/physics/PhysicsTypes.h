// Who drives a vehicle, how it races and how it is moved: the vehicle's
// driver class, driver style and physics mode.
#pragma once

// Who drives a vehicle; it picks the vehicle's behaviours and lists.
enum DriverClass {
    DRIVER_HUMAN = 0,
    DRIVER_TRAFFIC = 1,
    DRIVER_COP = 2,
    DRIVER_RACER = 3,
    DRIVER_NONE = 4,
    DRIVER_NIS = 5,
    DRIVER_REMOTE = 6,
    DRIVER_REMOTE_RACER = 7,
    DRIVER_GHOST = 8,
    DRIVER_SCRIPTEDCAR = 9,
    DRIVER_ROADBLOCKCOP = 10,
};

// How a vehicle races.
enum DriverStyle {
    STYLE_RACING = 0,
    STYLE_DRAG = 1,
};

// How a vehicle is moved: not at all, by its behaviours, or placed from outside.
enum PhysicsMode {
    PHYSICS_MODE_INACTIVE = 0,
    PHYSICS_MODE_SIMULATED = 1,
    PHYSICS_MODE_EMULATED = 2,
};
