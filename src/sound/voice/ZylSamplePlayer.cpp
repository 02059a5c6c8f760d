/*
 * Holds what the sample players share: the patch, the sample length, the placing of channels and
 * the progress report. InitializeCommon has to come before InitAzimuth, which asserts it, and
 * ReleaseCommon before destruction, because the destructor asserts that the patch is gone.
 */
#include "sound/voice/ZylSamplePlayer.h"

#include "audio/core/PlugIn.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/product/AudioAssert.h"
#include "audio/product/GamePatch.h"

namespace zyl { namespace Audio {

using namespace qv::audio::core;

ZylSamplePlayer::~ZylSamplePlayer() { ZYL_AUDIO_ASSERT(mpPatch == nullptr, "mpPatch == NULL", "SamplePlayer"); }

void ZylSamplePlayer::InitializeCommon(BasePatch* patch, double sampleLength)
{
    ZYL_AUDIO_ASSERT(patch != nullptr, "mpPatch", "SamplePlayer");
    mpPatch = patch;
    mSampleLength = sampleLength;
    mbInitialized = true;
}

void ZylSamplePlayer::InitAzimuth(int numChannels, const int* azimuths)
{
    ZYL_AUDIO_ASSERT(mbInitialized, "mbInitialized", "SamplePlayer");
    switch (numChannels) {
        case 1:
            // Azimuths are fractions of a turn, so 16384 becomes 90 degrees.
            SetPanAngle(float(azimuths[0]) * kAzimuthToDegrees);
            mbStaticAzimuth = false;
            break;
        case 2:
            SetPanDistance(0.0f);
            // Only the second channel's azimuth is read; one angle describes the front pair, and
            // index 3 does the same for the rear.
            SetFrontAngle(float(azimuths[1]) * kAzimuthToDegrees);
            break;
        case 4:
            SetPanDistance(0.0f);
            SetFrontAngle(float(azimuths[1]) * kAzimuthToDegrees);
            SetRearAngle(float(azimuths[3]) * kAzimuthToDegrees);
            break;
        default: ZYL_AUDIO_ASSERT(false, "false", "SamplePlayer"); break;
    }
}

void ZylSamplePlayer::Progress(const Voice* voice, const PlugIn* player, int currentAttribute, int positionAttribute,
                               int count, int* outputs) const
{
    // Zeros stand for a player that is no longer active, and also for a caller with room for fewer
    // than three values.
    for (int i = 0; i < count; ++i) outputs[i] = 0;
    if (count < 3 || !voice || voice->mCurrentHomeList == VOICEHOME_EXPELLED) return;
    outputs[0] = 1;
    float current = 0.0f;
    player->GetAttribute(currentAttribute, &current);
    ZYL_AUDIO_ASSERT(current <= mfRequestHandle, "currentRequest <= mfRequestHandle", "SamplePlayer");
    if (current < mfRequestHandle) {
        // Our request has not started: all of it is still to come.
        outputs[2] = 0;
        outputs[1] = int(mSampleLength * 1000.0);
        return;
    }
    // Our request is the current one: 1.0 s into a 2.5 s sample gives 1000 ms played in outputs[2]
    // and 1500 ms left in outputs[1].
    double position = 0.0;
    player->GetAttribute(positionAttribute, &position);
    outputs[2] = int(position * 1000.0);
    outputs[1] = int((mSampleLength - position) * 1000.0);
}

void ZylSamplePlayer::ReleaseCommon()
{
    if (mpPatch) {
        mpPatch->Release();
        mpPatch = nullptr;
    }
    // This ends the object's life, so nothing may touch a member afterwards.
    System::spInstance->Delete(this, nullptr);
}

}}  // namespace zyl::Audio
