// Places up to eight sources (emitters) on 2, 4, 6 or 8 speakers: the
// level matrix a panner multiplies its input channels by. Speakers sit on
// the unit circle, x to the front and y to the left; an emitter inside the
// circle spreads over the speakers by closeness, one on it pans between
// the pair around it.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

class Pan2DKernel {
public:
    static constexpr int kMaxChannels = 8;
    typedef float Levels[kMaxChannels][kMaxChannels];  // [emitter][speaker]

    struct Speaker {
        float x, y;
    };
    struct Emitter {
        // dist is the squared radius inside the circle, 1 on or beyond it
        // (the point is then pulled onto it).
        void Set(float x, float y);
        float x, y, dist, angle;
    };
    // Gains (gA, gB) of speakers A and B with gA A + gB B = d.
    struct XForm {
        float m[2][2];
    };

    Pan2DKernel();
    // Angles in degrees; a count other than 2, 4, 6 or 8 leaves no speakers.
    void SpeakerConfig(int32_t speakers, float front, float rear, float farRear);
    void EmitterConfig(Emitter* emitters, int32_t count, float angle, float distance, float size, float twist,
                       float front, float rear, float farRear) const;
    void SingleEmitterConfig(Emitter* emitter, float angle, float distance) const;
    void ComputeLevels(const Emitter* emitters, int32_t count, float main, float centre, float lfe,
                       float lfePassThrough, float normalisation, Levels levels) const;
    void ComputeLevelsStereo(const Emitter& emitter, float main, float normalisation, float* levels) const;
    void ComputeLevelsMultiChan(const Emitter& emitter, float main, float centre, float normalisation,
                                float* levels) const;
    void ComputeInteriorTerm(const Emitter& emitter, float centre, float* levels) const;
    void ComputePerimeterTerm(const Emitter& emitter, float centre, float* levels) const;
    void NormalizeLevels(const Emitter& emitter, float main, float normalisation, float* levels) const;

    Speaker mSpeakers[7];
    int32_t mNumSpeakers;
    float mSpeakerFrontAngle, mSpeakerBackAngle, mSpeakerFarBackAngle;
    float mFrontProjection;
    XForm mFrontXForm, mFrontLeftXForm, mBackLeftXForm, mBackXForm, mBackRightXForm, mFrontRightXForm;
    uint32_t mFrontLeftSpkrIndex, mFrontRightSpkrIndex, mBackLeftSpkrIndex, mBackRightSpkrIndex;

private:
    int32_t LfeColumn() const { return mNumSpeakers == 6 ? 5 : mNumSpeakers == 8 ? 7 : -1; }
    void AddPair(const XForm& t, uint32_t a, uint32_t b, const Emitter& e, float* pair) const;
};

}}}  // namespace qv::audio::core
