// Evenly spaced lookup tables.
#include "core/tune/Table.h"

#include "core/ConsoleArith.h"

int TableBase::Locate(float x, float* fraction) const
{
    float pos = (x - MinArg) * IndexMultiplier;
    int i = FloatToInt32Sat(pos);
    *fraction = 0.0f;
    // Conversion can turn a pos such as -0.4 into 0, so the sign of pos is tested too.
    if (i < 0 || pos < 0.0f) return -1;
    if (i >= NumEntries - 1) return NumEntries - 1;
    *fraction = pos - bFloor(pos);
    return i;
}

void Table::SetData(const float* data, int numEntries)
{
    pTable = data;
    // A count of 0 swaps the data only, keeping the old count and spacing.
    if (numEntries != 0) {
        NumEntries = numEntries;
        CalcIndexMultiplier();
    }
}

float Table::GetValue(float x) const
{
    float f;
    int i = Locate(x, &f);
    if (i < 0) return pTable[0];
    if (i >= NumEntries - 1) return pTable[NumEntries - 1];
    // With 5 entries over 0 to 10, x = 3 gives pos 1.2: 0.8 of entry 1 plus 0.2 of entry 2.
    return pTable[i] * (1.0f - f) + pTable[i + 1] * f;
}
