// The controller device's scalar table: one row per scalar, in index order,
// with its group, type, name and the button bit that drives it.
#pragma once

// X(name, group, type, code). Groups: 0 remote, 1 nunchuk, 2 classic
// controller, 256 GameCube pad, 257 wheel. Code: the SDK button bit of a
// button or double tap; 0 for values worked out from sticks and motion.
#define GAME_DEVICE_SCALARS(X) \
    X(NC_L, 1, kJoyAxis, 0) X(NC_R, 1, kJoyAxis, 0) X(NC_U, 1, kJoyAxis, 0) X(NC_D, 1, kJoyAxis, 0) \
    X(NC_DIVE, 1, kJoyAxis, 0) X(NC_PITCH, 1, kJoyAxis, 0) X(NC_DIVE_REVERSE, 1, kJoyAxis, 0) \
    X(NC_PITCH_REVERSE, 1, kJoyAxis, 0) X(NC_ROLL_R, 1, kJoyAxis, 0) X(NC_ROLL_L, 1, kJoyAxis, 0) \
    X(COMBINED_ROLL_R, 1, kJoyAxis, 0) X(COMBINED_ROLL_L, 1, kJoyAxis, 0) \
    X(NC_Z, 1, kDigitalButton, WPAD_BUTTON_Z) X(NC_C, 1, kDigitalButton, WPAD_BUTTON_C) \
    X(NC_TILT_L, 1, kDigitalButton, 0) X(NC_TILT_R, 1, kDigitalButton, 0) X(NC_TILT_F, 1, kDigitalButton, 0) \
    X(NC_TILT_B, 1, kDigitalButton, 0) \
    X(NC_SENSOR_FB_F, 1, kJoyAxis, 0) X(NC_SENSOR_FB_B, 1, kJoyAxis, 0) X(NC_SENSOR_LR_L, 1, kJoyAxis, 0) \
    X(NC_SENSOR_LR_R, 1, kJoyAxis, 0) X(NC_SENSOR_UD_U, 1, kJoyAxis, 0) X(NC_SENSOR_UD_D, 1, kJoyAxis, 0) \
    X(NC_GESTURE_DOWN, 1, kGesture, 0) \
    X(RC_ROTATE_ANTICLOCKWISE, 0, kJoyAxis, 0) X(RC_ROTATE_CLOCKWISE, 0, kJoyAxis, 0) \
    X(RC_DIVE, 0, kJoyAxis, 0) X(RC_PITCH, 0, kJoyAxis, 0) X(RC_DIVE_FLIPLOCK, 0, kJoyAxis, 0) \
    X(RC_PITCH_FLIPLOCK, 0, kJoyAxis, 0) X(RC_DIVE_REVERSE, 0, kJoyAxis, 0) X(RC_PITCH_REVERSE, 0, kJoyAxis, 0) \
    X(RC_ROLL_R, 0, kJoyAxis, 0) X(RC_ROLL_L, 0, kJoyAxis, 0) \
    X(RC_U, 0, kDigitalButton, WPAD_BUTTON_UP) X(RC_D, 0, kDigitalButton, WPAD_BUTTON_DOWN) \
    X(RC_L, 0, kDigitalButton, WPAD_BUTTON_LEFT) X(RC_R, 0, kDigitalButton, WPAD_BUTTON_RIGHT) \
    X(RC_A, 0, kDigitalButton, WPAD_BUTTON_A) X(RC_B, 0, kDigitalButton, WPAD_BUTTON_B) \
    X(RC_B_DEBUG, 0, kDigitalButton, WPAD_BUTTON_B) X(RC_MINUS, 0, kDigitalButton, WPAD_BUTTON_MINUS) \
    X(RC_HOME, 0, kDigitalButton, WPAD_BUTTON_HOME) X(RC_PLUS, 0, kDigitalButton, WPAD_BUTTON_PLUS) \
    X(RC_1, 0, kDigitalButton, WPAD_BUTTON_1) X(RC_2, 0, kDigitalButton, WPAD_BUTTON_2) \
    X(RC_TILT_L, 0, kDigitalButton, 0) X(RC_TILT_R, 0, kDigitalButton, 0) X(RC_TILT_F, 0, kDigitalButton, 0) \
    X(RC_TILT_B, 0, kDigitalButton, 0) \
    X(RC_POINT_L, 0, kJoyAxis, 0) X(RC_POINT_R, 0, kJoyAxis, 0) X(RC_POINT_U, 0, kJoyAxis, 0) \
    X(RC_POINT_D, 0, kJoyAxis, 0) \
    X(RC_SENSOR_FB_F, 0, kJoyAxis, 0) X(RC_SENSOR_FB_B, 0, kJoyAxis, 0) X(RC_SENSOR_LR_L, 0, kJoyAxis, 0) \
    X(RC_SENSOR_LR_R, 0, kJoyAxis, 0) X(RC_SENSOR_UD_U, 0, kJoyAxis, 0) X(RC_SENSOR_UD_D, 0, kJoyAxis, 0) \
    X(RC_GESTURE_DOWN, 0, kGesture, 0) X(RC_GESTURE_UP, 0, kGesture, 0) X(RC_GESTURE_LEFT, 0, kGesture, 0) \
    X(RC_GESTURE_RIGHT, 0, kGesture, 0) \
    X(RC_DOUBLE_A, 0, kDoubleTab, WPAD_BUTTON_A) X(RC_DOUBLE_B, 0, kDoubleTab, WPAD_BUTTON_B) \
    X(RC_DOUBLE_1, 0, kDoubleTab, WPAD_BUTTON_1) X(RC_DOUBLE_2, 0, kDoubleTab, WPAD_BUTTON_2) \
    X(RC_DOUBLE_Z, 0, kDoubleTab, WPAD_BUTTON_Z) X(RC_DOUBLE_C, 0, kDoubleTab, WPAD_BUTTON_C) \
    X(NGC_DPAD_L, 2, kDigitalButton, WPAD_CL_BUTTON_LEFT) X(NGC_DPAD_R, 2, kDigitalButton, WPAD_CL_BUTTON_RIGHT) \
    X(NGC_DPAD_U, 2, kDigitalButton, WPAD_CL_BUTTON_UP) X(NGC_DPAD_D, 2, kDigitalButton, WPAD_CL_BUTTON_DOWN) \
    X(NGC_A, 2, kDigitalButton, WPAD_CL_BUTTON_A) X(NGC_B, 2, kDigitalButton, WPAD_CL_BUTTON_B) \
    X(NGC_X, 2, kDigitalButton, WPAD_CL_BUTTON_X) X(NGC_Y, 2, kDigitalButton, WPAD_CL_BUTTON_Y) \
    X(NGC_ZL, 2, kDigitalButton, WPAD_CL_TRIGGER_ZL) X(NGC_Z, 2, kDigitalButton, WPAD_CL_TRIGGER_ZR) \
    X(NGC_PLUS, 2, kDigitalButton, WPAD_CL_BUTTON_PLUS) X(NGC_HOME, 2, kDigitalButton, WPAD_CL_BUTTON_HOME) \
    X(NGC_MINUS, 2, kDigitalButton, WPAD_CL_BUTTON_MINUS) \
    X(NGC_R, 2, kAnalogButton, 0) X(NGC_L, 2, kAnalogButton, 0) \
    X(NGC_LJOY_L, 2, kJoyAxis, 0) X(NGC_LJOY_R, 2, kJoyAxis, 0) X(NGC_LJOY_U, 2, kJoyAxis, 0) \
    X(NGC_LJOY_D, 2, kJoyAxis, 0) X(NGC_RJOY_L, 2, kJoyAxis, 0) X(NGC_RJOY_R, 2, kJoyAxis, 0) \
    X(NGC_RJOY_U, 2, kJoyAxis, 0) X(NGC_RJOY_D, 2, kJoyAxis, 0) \
    X(NGC_DOUBLE_A, 2, kDoubleTab, WPAD_CL_BUTTON_A) X(NGC_DOUBLE_B, 2, kDoubleTab, WPAD_CL_BUTTON_B) \
    X(NGC_DOUBLE_X, 2, kDoubleTab, WPAD_CL_BUTTON_X) X(NGC_DOUBLE_Y, 2, kDoubleTab, WPAD_CL_BUTTON_Y) \
    X(WNGC_LJOY_L, 256, kJoyAxis, 0) X(WNGC_LJOY_R, 256, kJoyAxis, 0) X(WNGC_LJOY_U, 256, kJoyAxis, 0) \
    X(WNGC_LJOY_D, 256, kJoyAxis, 0) X(WNGC_RJOY_L, 256, kJoyAxis, 0) X(WNGC_RJOY_R, 256, kJoyAxis, 0) \
    X(WNGC_RJOY_U, 256, kJoyAxis, 0) X(WNGC_RJOY_D, 256, kJoyAxis, 0) \
    X(WNGC_L, 256, kAnalogButton, 0) X(WNGC_R, 256, kAnalogButton, 0) \
    X(WNGC_Z, 256, kDigitalButton, PAD_TRIGGER_Z) X(WNGC_DPAD_L, 256, kDigitalButton, PAD_BUTTON_LEFT) \
    X(WNGC_DPAD_R, 256, kDigitalButton, PAD_BUTTON_RIGHT) X(WNGC_DPAD_U, 256, kDigitalButton, PAD_BUTTON_UP) \
    X(WNGC_DPAD_D, 256, kDigitalButton, PAD_BUTTON_DOWN) X(WNGC_A, 256, kDigitalButton, PAD_BUTTON_A) \
    X(WNGC_B, 256, kDigitalButton, PAD_BUTTON_B) X(WNGC_X, 256, kDigitalButton, PAD_BUTTON_X) \
    X(WNGC_Y, 256, kDigitalButton, PAD_BUTTON_Y) X(WNGC_START, 256, kDigitalButton, PAD_BUTTON_START) \
    X(WNGC_DOUBLE_A, 256, kDoubleTab, PAD_BUTTON_A) X(WNGC_DOUBLE_B, 256, kDoubleTab, PAD_BUTTON_B) \
    X(WNGC_DOUBLE_X, 256, kDoubleTab, PAD_BUTTON_X) X(WNGC_DOUBLE_Y, 256, kDoubleTab, PAD_BUTTON_Y) \
    X(W_DLEFT, 257, kAnalogButton, 0) X(W_DRIGHT, 257, kAnalogButton, 0) X(W_DUP, 257, kAnalogButton, 0) \
    X(W_DDOWN, 257, kAnalogButton, 0) X(W_A, 257, kAnalogButton, 0) X(W_B, 257, kAnalogButton, 0) \
    X(W_1, 257, kAnalogButton, 0) X(W_2, 257, kAnalogButton, 0) X(W_PLUS, 257, kAnalogButton, 0) \
    X(W_HOME, 257, kAnalogButton, 0) X(W_MINUS, 257, kAnalogButton, 0) \
    X(W_LEFT, 257, kJoyAxis, 0) X(W_RIGHT, 257, kJoyAxis, 0) X(W_L_TRIGGER, 257, kJoyAxis, 0) \
    X(W_R_TRIGGER, 257, kJoyAxis, 0)

// Scalar indices: the row numbers of the table.
enum GameDeviceScalar {
// Uses only the row's name, pasted behind GDS_, and drops the other three columns. It must still
// take four parameters, because the table passes four to whatever macro it is given.
#define GAME_DEVICE_SCALAR_ENUM(name, group, type, code) GDS_##name,
    // No row has an explicit value, so numbering starts at 0 with GDS_NC_L and follows the order
    // of the rows: GDS_RC_A comes after 39 others and is 39. GDS_COUNT stands behind the last row
    // and so equals the number of rows. Inserting or moving a row renumbers those after it.
    GAME_DEVICE_SCALARS(GAME_DEVICE_SCALAR_ENUM)
#undef GAME_DEVICE_SCALAR_ENUM
    GDS_COUNT
};
// Adding or removing a row stops the build here, a reminder to look at the sizes written as plain
// numbers, such as kMaxScalars and, for a double tap, kNumDoubleTaps.
static_assert(GDS_COUNT == 137, "the controller device has 137 scalars");
// The rows before the wheel are 25 for the nunchuk, 46 for the remote, 27 for the classic
// controller and 24 for the GameCube pad, which makes 122; the 15 wheel rows then end at 136. This
// catches a row moved across the wheel's boundary, which leaves the total at 137 and passes the
// check above.
static_assert(GDS_W_DLEFT == 122, "the wheel's scalars are 122 to 136");

// One row of the table at run time. The fields are not in the order of the X columns, where the
// name comes first, so an expansion that fills this struct must reorder them: the RC_A row gives
// group 0, kDigitalButton, its name, then WPAD_BUTTON_A.
struct GameDeviceInfo {
    // A value to compare whole, not a set of flags: 257 contains the bits of both 256 and 1. The
    // rows of a group are contiguous, for example 0 to 24 for the nunchuk and 25 to 70 for the
    // remote. Zero is a real group, so it can't mark an empty row.
    int group;
    // The type alone does not tell whether a button bit exists: the eight tilt rows are
    // kDigitalButton with code 0, and the wheel's buttons are kAnalogButton, also with code 0.
    DeviceScalarType type;
    // Null only in the end row, so a walk over the table must test this field; group 0 together
    // with code 0 also occurs in real rows such as RC_ROLL_R.
    const char* name;
    // The bit has meaning only within the button set of its own controller, since the remote,
    // classic and GameCube constants are separate families. It doesn't identify a row either:
    // RC_B, RC_B_DEBUG and RC_DOUBLE_B all carry WPAD_BUTTON_B. RC_DOUBLE_Z and RC_DOUBLE_C are in
    // the remote's group yet use the nunchuk's button bits.
    unsigned int code;
};

// The table, ended by a row with a null name.
extern const GameDeviceInfo device_infos[GDS_COUNT + 1];
