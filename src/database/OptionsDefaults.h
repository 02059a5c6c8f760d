// The factory defaults of the options, by their data id: one table that the
// settings' Default and the options data interface both read.
#pragma once

// False for an id with no integer (or float) default.
bool GetOptionsDefaultInt(int valueType, int& out);
bool GetOptionsDefaultFloat(int valueType, float& out);
