// The quantisers of online play's values.
#include "devlink/OnlineQuantizers.h"

OnlineQuantizers TheQuantizerManager;

OnlineQuantizers::OnlineQuantizers() { InitQuantizers(); }

void OnlineQuantizers::InitQuantizers()
{
    PositionQuantizerX.Init("PositionQuantizerX", -16000.0f, 16000.0f, 0.01f);
    PositionQuantizerY.Init("PositionQuantizerY", -16000.0f, 16000.0f, 0.01f);
    PositionQuantizerZ.Init("PositionQuantizerZ", -16000.0f, 16000.0f, 0.01f);
    VelocityQuantizer.Init("VelocityQuantizer", -125.0f, 125.0f, 0.1f);
    MatrixQuantizer.Init("MatrixQuantizer", -1.0f, 1.0f, 0.01f);
    AngleQuantizer.Init("AngleQuantizer", -0.5f, 0.5f, 0.0025f);
    AccelerationQuantizer.Init("AccelerationQuantizer", -25.0f, 25.0f, 0.1f);
    AVelocityQuantizer.Init("AVelocityQuantizer", -5.0f, 5.0f, 0.01f);
    ControlQuantizer.Init("ControlQuantizer", 0.0f, 1.0f, 0.15f);
    QuantFloatSimTime.Init("QuantFloatSimTime", 0.0f, 5400.0f, 0.001f);
    QuantCarSlotID.Init("QuantCarSlotID", 0, 109);
    QuantCarPartIndex.Init("QuantPartIndex", 0, 16000);
    QuantCarType.Init("QuantCarType", 0, 86);
    QuantInt2Bit.Init("QuantInt2Bit", 0, 3);
    QuantInt3Bit.Init("QuantInt3Bit", 0, 7);
    QuantInt4Bit.Init("QuantInt4Bit", 0, 15);
    QuantFloatTime.Init("QuantFloatTime", 0.0f, 14400.0f, 24);
}
