// The data interface of the statistics pages: the challenge-series
// completion and one ratio carry data; every other statistic, the per-track
// high scores among them, answers 0. Read-only.
#pragma once

#include "database/DALInterface.h"

class DALStatistics : public DALInterface {
public:
    explicit DALStatistics(int interfaceIndex) : DALInterface(interfaceIndex) {}

    bool GetFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    // Nothing here can be changed or read as text: every call is a caller's error.
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return Refuse(); }
    bool SetInt(int, int, int = -1, int = -1, int = -1) override { return Refuse(); }
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return Refuse(); }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return Refuse(); }
    bool GetString(int, char*, int, int = -1, int = -1, int = -1) override { return Refuse(); }
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return Refuse(); }

private:
    static bool Refuse();
    static int GetTrackHighScore(int, int, int) { return 0; }
    static float GetTrackFltHighScore(int, int, int) { return 0.0f; }
};
