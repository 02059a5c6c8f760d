// Every codec class of the game.
#pragma once

#include "audio/codec/Layer3Dec.h"
#include "audio/codec/PcmDecoders.h"
#include "audio/codec/QxLayer3Dec.h"
#include "audio/codec/QxSpeexDec.h"
#include "audio/codec/Xas1Dec.h"
