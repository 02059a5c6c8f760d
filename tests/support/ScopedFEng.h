// The packaged-screen binding over the real engine, in place for the life of
// the object, with empty screens for the package names given; the previous
// binding comes back afterwards. Queued pushes and pops take effect at Frame().
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "frontend/FEPackageManagerInterim.h"
#include "frontend/cFEng.h"
#include "frontend/cFEngGameInterface.h"
#include "frontend/feng/FEngine.h"
#include "lib/FngWriter.h"

struct ScopedFEng {
    explicit ScopedFEng(std::initializer_list<const char*> screens = {})
        : mSavedInterface(cFEngGameInterface::pInstance), mSaved(cFEng::mInstance)
    {
        cFEngGameInterface::pInstance = &mInterface;
        FEPackageManager::Init();
        FEPackageManager::Reset();
        for (const char* name : screens) AddScreen(name);
        mFeng = new cFEng();
        cFEng::mInstance = mFeng;
    }
    ~ScopedFEng()
    {
        delete mFeng;
        cFEng::mInstance = mSaved;
        cFEngGameInterface::pInstance = mSavedInterface;
        FEPackageManager::Reset();
    }
    ScopedFEng(const ScopedFEng&) = delete;
    ScopedFEng& operator=(const ScopedFEng&) = delete;

    // An empty screen the package manager can hand the engine ("Name.fng").
    static void AddScreen(const char* fileName, int objects = 0)
    {
        fng::Package p;
        p.objects.resize(static_cast<size_t>(objects));
        std::string name = fileName;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".fng") == 0) name.resize(name.size() - 4);
        p.name = name;
        fng::Bytes image = fng::WritePackage(p);
        if (name == fileName) {
            // A name without ".fng": the header names the package exactly so.
            const std::string written = name + ".fng";
            auto at = std::search(image.begin(), image.end(), written.begin(), written.end());
            if (at != image.end()) std::fill(at + static_cast<long>(name.size()), at + static_cast<long>(written.size()), 0);
        }
        FEPackageManager::AddPackageData(fileName, std::move(image));
    }
    // One engine frame without time: the queued package commands run.
    void Frame() { mFeng->ServiceFengOnly(); }
    // The packages on the stack.
    int Count() const { return static_cast<int>(mFeng->mFEng->PackList.GetNumElements()); }
    cFEng& operator*() { return *mFeng; }
    cFEng* operator->() { return mFeng; }

    cFEngGameInterface mInterface;
    cFEngGameInterface* mSavedInterface;
    cFEng* mSaved;
    cFEng* mFeng;
};
