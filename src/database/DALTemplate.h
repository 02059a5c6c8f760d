// The data interface every other one was cut from; it answers one id.
#pragma once

#include "database/DALInterface.h"

// Answers a single read: GetFloat with id 0 gives 0.0 and true. Another id that passes
// IsInterfaceValid goes to ReportInvalidValueType, and each of the remaining operations just
// returns false, leaving its output argument as the caller had it.
class DALTemplate : public DALInterface {
public:
    explicit DALTemplate(int interfaceIndex) : DALInterface(interfaceIndex) {}

    // The three parameters are there for the shared signature; they don't affect the answer.
    bool GetFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return false; }
    bool GetInt(int, int&, int = -1, int = -1, int = -1) override { return false; }
    bool SetInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetString(int, char*, int, int = -1, int = -1, int = -1) override { return false; }
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return false; }
};
