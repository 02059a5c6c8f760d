// Interim: the stand-in for the domain interfaces that are not built yet
// (front-end vehicles, world map, statistics, challenges). A small table of
// integer and text values that their owners (and tests) set, shared by
// those blocks; ids never set answer false.
#pragma once

#include "database/DALInterface.h"

class DALInterimValues : public DALInterface {
public:
    explicit DALInterimValues(int interfaceIndex) : DALInterface(interfaceIndex) {}

    // Back to the starting values.
    static void ResetTable();

    bool GetFloat(int, float&, int = -1, int = -1, int = -1) override { return false; }
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return false; }
    // Values of one id may differ by the first parameter (a player index,
    // say); the others are not looked at.
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetInt(int valueType, int value, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    // The copy always ends within bufferSize.
    bool GetString(int valueType, char* buffer, int bufferSize, int param1 = -1, int param2 = -1,
                   int param3 = -1) override;
    // Texts are cut to fit (textSize and the table's own width both bound the copy).
    bool SetString(int valueType, const char* text, int textSize, int param1 = -1, int param2 = -1,
                   int param3 = -1) override;
};
