// The data interface of unit, race-type, place and upgrade labels (the
// language-table keys screens print), and distances and speeds converted
// into the player's units.
#pragma once

#include "database/DALInterface.h"

class DALLangHash : public DALInterface {
public:
    explicit DALLangHash(int interfaceIndex) : DALInterface(interfaceIndex) {}

    bool GetFloat(int, float&, int = -1, int = -1, int = -1) override { return false; }
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return false; }
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetString(int valueType, char* buffer, int bufferSize, int param1 = -1, int param2 = -1,
                   int param3 = -1) override;
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return false; }

    // The label a look-up that finds nothing writes.
    static constexpr unsigned int kNoLabel = 0x881F8EFA;
};
