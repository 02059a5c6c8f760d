// The sound system as other subsystems' tests see it: the real root, made
// fresh for the scope without its driver (no audio core, no managers, no
// mixer), lent to g_pZubSound and given back at the end. The root is never
// destroyed, as in the game.
#pragma once

#include <new>

#include "attrib/gen/AttribGen.h"
#include "audio/mixer/SnapshotMixer.h"
#include "audio/mixer/ZYLMixMaster.h"
#include "core/memory/XAllocator.h"
#include "support/FakeAudioAssets.h"
#include "sound/SpeechManager.h"
#include "sound/ZubSound.h"

class TestSound {
public:
    TestSound() : mSaved(g_pZubSound)
    {
        alignas(ZubSound) static unsigned char storage[sizeof(ZubSound)];
        mSound = new (storage) ZubSound();
        g_pZubSound = mSound;
    }
    ~TestSound()
    {
        // What the root's own destructor, which never runs, would give back.
        mSound->zyl::Audio::AudioUi::Destroy();
        delete mSound->mpDebugAttrib;  // it holds its collection
        mSound->mpDebugAttrib = nullptr;
        Morvex::IDynamicMixer& mixer = mSound->mGameDMixImp;
        mixer.DestroyMap();
        delete mixer.mMixMaster;
        delete mixer.mpSnapshot;
        mixer.mMixMaster = nullptr;
        mixer.mpSnapshot = nullptr;
        if (ZubSound::m_pMixMap != nullptr) {
            xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_Audio)->Free(ZubSound::m_pMixMap, 0);
            ZubSound::m_pMixMap = nullptr;
            ZubSound::m_MixMapSize = 0;
        }
        if (mSound->mpAudioAssetManager != nullptr) {
            mSound->mpAudioAssetManager->ResetLoadingData(zyl::Audio::AssetManagement::eBankTypeSelector_All);
            zyl::Audio::AssetManagement::AudioAssetManager::Destroy(mSound->mpAudioAssetManager);
            mSound->mpAudioAssetManager = nullptr;
        }
        g_pZubSound = mSaved;
    }
    TestSound(const TestSound&) = delete;
    TestSound& operator=(const TestSound&) = delete;

    ZubSound* operator->() const { return mSound; }
    ZubSound& operator*() const { return *mSound; }

    // Gives the root an audio asset manager over fake files, with one bank
    // load outstanding or none.
    void SetLoadsPending(bool pending)
    {
        using namespace zyl::Audio::AssetManagement;
        if (mSound->mpAudioAssetManager == nullptr) mSound->mpAudioAssetManager = AudioAssetManager::Create(&mGame);
        if (pending)
            mSound->mpAudioAssetManager->AsyncLoad(0, "bank.abk", 1, 1, 0, nullptr, nullptr);
        else
            mSound->mpAudioAssetManager->ResetLoadingData(eBankTypeSelector_All);
    }

private:
    ZubSound* mSaved;
    ZubSound* mSound;
    FakeAudioAssets::FakeGame mGame;
};
