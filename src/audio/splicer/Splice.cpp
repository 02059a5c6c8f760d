// Splices: the choice of samples at creation, the drawn pitch and volume at
// play, and the per-frame update that ends finished samples.
#include "audio/splicer/Splice.h"

#include "audio/splicer/SpliceManager.h"
#include "audio/splicer/SpliceRandom.h"

namespace zyl { namespace Audio { namespace Splicer {

// Because it is noexcept, a null result makes the new expression yield null without running the
// constructor. Callers have to test for it.
void* Splice::operator new(size_t size) noexcept
{
    SpliceManager* m = SpliceManager::spSpliceManager;
    void* p = m ? m->Allocate(size, "Splice") : nullptr;
    if (!p && m) m->Assert("Failed to dynamically new splice");
    return p;
}

void Splice::operator delete(void* p)
{
    if (p && SpliceManager::spSpliceManager) SpliceManager::spSpliceManager->Free(p);
}

Splice::Splice(signed char slot, int index)
    : mpSampleRefHead(nullptr), mpData(SpliceManager::spSpliceManager->FindSplice(slot, index)), mfLocalPitch(0.0f),
      mfLocalVolume(0.0f), Num_SampleClusters(0)
{
    Construct();
}

Splice::~Splice() { Destroy(); }

// Builds the sample list, at most one sample per cluster. The old head is overwritten, not freed,
// so the list has to be empty on entry. Without data no sample is made.
void Splice::Construct()
{
    mpSampleRefHead = nullptr;
    mfLocalPitch = 0.0f;
    mfLocalVolume = 0.0f;
    Num_SampleClusters = mpData ? mpData->Num_SampleClusters : 0;
    SPLICE_SampleCluster* cluster = mpData ? mpData->mpFirstSampleCluster : nullptr;
    for (int k = 0; k < Num_SampleClusters; ++k, cluster = cluster->GetNextCluster()) {
        const int index =
            Random::GenerateRandomIndex(cluster->Num_SampleRefs, cluster->RandomizationType, cluster->meRandomizationField);
        const float r = Random::Unit();
        SPLICE_SampleRef* ref = cluster->GetSampleRef(index);
        // A probability of 0.25 drops the sample for a draw of 0.3 and keeps it for 0.2. The
        // cluster then stays silent for this instance.
        if (ref->ProbabilityOfPlaying < r) continue;
        SpliceSample* sample = new SpliceSample(ref);
        if (!sample) continue;
        // Adds at the front, so the list runs in the reverse order of the clusters.
        sample->SetNext(mpSampleRefHead);
        mpSampleRefHead = sample;
    }
}

// Scales a copy, so the owner's values stay as they are: a volume of 0.5 with a local 0.8 gives
// 0.4. Both local factors are 0 until Play draws them.
SpliceUpdateParams Splice::Local(const SpliceUpdateParams& p) const
{
    SpliceUpdateParams local = p;
    local.mfPitch *= mfLocalPitch;
    local.mfVol *= mfLocalVolume;
    return local;
}

void Splice::Play(const SpliceUpdateParams& p) { Play(SplicePlayParams(), p); }

void Splice::Play(const SplicePlayParams& pp, const SpliceUpdateParams& p)
{
    if (!mpData) return;
    // Drawn once per Play and kept for the later updates. A pitch of 1.0 with a random part of 0.1
    // and a draw of 0.5 gives 1.05.
    mfLocalPitch = mpData->Pitch + Random::Unit() * mpData->RND_Pitch;
    mfLocalVolume = Random::GenerateRandomVolume(mpData->RND_Vol) * mpData->Volume;
    const SpliceUpdateParams local = Local(p);
    // Kept for the arbitration, which starts queued samples later and takes the play parameters
    // from the splice.
    mPlayParams = pp;
    for (SpliceSample* s = mpSampleRefHead; s; s = s->GetNext()) s->Play(*this, pp, local);
}

void Splice::Update(const SpliceUpdateParams& p)
{
    SpliceUpdateParams local = Local(p);
    SpliceSample* previous = nullptr;
    for (SpliceSample* s = mpSampleRefHead; s;) {
        s->Update(*this, local);
        // Read before the sample can be deleted below.
        SpliceSample* next = s->GetNext();
        if (s->GetState() == E_FINISHED || s->GetState() == E_CULLED) {
            if (previous)
                previous->SetNext(next);
            else
                mpSampleRefHead = next;
            delete s;
        } else {
            // Moves on only past samples that stay, so it is always the node to relink.
            previous = s;
        }
        s = next;
    }
}

bool Splice::IsPlaying() const
{
    // Waiting and queued samples count as playing too, so a splice is not reported as done before
    // its voices start.
    for (const SpliceSample* s = mpSampleRefHead; s; s = s->GetNext())
        if (s->IsPlaying()) return true;
    return false;
}

void Splice::Destroy()
{
    // The head moves on before each delete, so the list never points at a freed sample. A second
    // call, as from the destructor after a purge, finds nothing to do.
    while (SpliceSample* s = mpSampleRefHead) {
        mpSampleRefHead = s->GetNext();
        delete s;
    }
    Num_SampleClusters = 0;
    mpData = nullptr;
}

}}}  // namespace zyl::Audio::Splicer
