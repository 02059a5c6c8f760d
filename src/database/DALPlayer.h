// The data interface of the players in the race: who won, the local
// players' teams and a racer's hit points.
#pragma once

#include "database/DALInterface.h"

class DALPlayer : public DALInterface {
public:
    static constexpr int kMaxLocalPlayers = 4;

    explicit DALPlayer(int interfaceIndex) : DALInterface(interfaceIndex) {}

    // 10004: the health of racer param1 (0 to 7; any other names no racer).
    bool GetFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return false; }
    // Teams are kept for local players 0 to 3 and counted for teams 0 to 2;
    // any other index answers false.
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetInt(int valueType, int value, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetString(int, char*, int, int = -1, int = -1, int = -1) override { return false; }
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return false; }

    // Callers set each player's team before reading teams.
    int mPlayerTeam[kMaxLocalPlayers] = {};

private:
    static int GetPlayerWon();
    int CountPlayersOnTeam(int team) const;
};
