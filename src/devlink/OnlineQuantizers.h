// The fixed quantisers of online play's values, all set up at static
// initialisation and read through their accessors afterwards.
#pragma once

#include "devlink/FloatQuantizer.h"
#include "devlink/IntQuantizer.h"

class OnlineQuantizers {
public:
    OnlineQuantizers();
    void InitQuantizers();

    IntQuantizer QuantCarSlotID;
    IntQuantizer QuantCarType;
    IntQuantizer QuantCarPartIndex;
    IntQuantizer QuantInt2Bit;
    IntQuantizer QuantInt3Bit;
    IntQuantizer QuantInt4Bit;
    FloatQuantizer QuantFloatTime;
    FloatQuantizer QuantFloatSimTime;
    FloatQuantizer PositionQuantizerX;
    FloatQuantizer PositionQuantizerY;
    FloatQuantizer PositionQuantizerZ;
    FloatQuantizer VelocityQuantizer;
    FloatQuantizer MatrixQuantizer;
    FloatQuantizer AngleQuantizer;
    FloatQuantizer AccelerationQuantizer;
    FloatQuantizer AVelocityQuantizer;
    FloatQuantizer ControlQuantizer;
};

extern OnlineQuantizers TheQuantizerManager;
