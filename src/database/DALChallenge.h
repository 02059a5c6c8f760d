// The data interface of the two challenge series: race bins 50 and 51 of the
// race database, whose races' places in the bin give their medal levels and
// groups. Everything is read from the race database, its score records and
// the car data; nothing is stored here.
#pragma once

#include "database/DALInterface.h"

class GRaceBin;

class DALChallenge : public DALInterface {
public:
    static constexpr int kFirstSeriesBin = 50;
    static constexpr int kSecondSeriesBin = 51;

    explicit DALChallenge(int interfaceIndex) : DALInterface(interfaceIndex) {}

    bool GetFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return false; }
    bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool SetInt(int valueType, int value, int param1 = -1, int param2 = -1, int param3 = -1) override;
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetString(int valueType, char* buffer, int bufferSize, int param1 = -1, int param2 = -1,
                   int param3 = -1) override;
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return false; }

    // The bin of a series: above 0 the second, anything else the first; null
    // when the race database or the bin does not exist.
    static GRaceBin* SeriesBin(int series);
    // The race's place in the series' bin, or -1.
    static int EventIndex(unsigned int event, int series);

private:
    bool GetEventGroup(int& out, unsigned int event, int series);
    bool GetCarNameKey(int& out, unsigned int event);
    bool GetEventTypeLabel(int& out, unsigned int event, int series);
    bool GetEventIcon(int& out, unsigned int event, int series);
    bool GetCompletion(float& out);
    bool GetRewardText(char* buffer, int bufferSize, unsigned int event, int series);
};
