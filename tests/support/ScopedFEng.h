// The packaged-screen binding over the real engine, in place for the life of
// the object, with empty screens for the package names given; the previous
// binding comes back afterwards. Queued pushes and pops take effect at Frame().
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "frontend/FEPackageManager.h"
#include "frontend/cFEng.h"
#include "frontend/cFEngGameInterface.h"
#include "frontend/feng/FEngine.h"
#include "lib/FngWriter.h"

// The game's side of the engine, noting every message the engine hands it.
struct RecordingFEngInterface : cFEngGameInterface {
    void NotificationMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package) override
    {
        notified.push_back(msg);
        cFEngGameInterface::NotificationMessage(msg, obj, param, package);
    }
    void NotifySoundMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package) override
    {
        sounds.push_back(msg);
        cFEngGameInterface::NotifySoundMessage(msg, obj, param, package);
    }
    std::vector<unsigned long> notified;  // message ids in order
    std::vector<unsigned long> sounds;
};

struct ScopedFEng {
    explicit ScopedFEng(std::initializer_list<const char*> screens = {})
        : mSavedInterface(cFEngGameInterface::pInstance), mSaved(cFEng::mInstance)
    {
        cFEngGameInterface::pInstance = &mInterface;
        FEPackageManager::Init();
        for (const char* name : screens) AddScreen(name);
        mFeng = new cFEng();
        cFEng::mInstance = mFeng;
    }
    ~ScopedFEng()
    {
        UnloadChunks();
        delete mFeng;
        cFEng::mInstance = mSaved;
        cFEngGameInterface::pInstance = mSavedInterface;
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
        AddPackage(image);
    }
    // A package chunk (plain, or name hash and LZ container) as a loaded
    // bundle would hand it to the package manager; unloaded with the binding.
    static bChunk* AddChunk(unsigned int id, const fng::Bytes& payload)
    {
        auto bytes = std::make_unique<fng::Bytes>(8 + payload.size());
        bChunk* chunk = reinterpret_cast<bChunk*>(bytes->data());
        chunk->ID = id;
        chunk->Size = static_cast<int>(payload.size());
        std::copy(payload.begin(), payload.end(), bytes->begin() + 8);
        Chunks().push_back(std::move(bytes));
        LoaderFEngPackage(chunk);
        return chunk;
    }
    static bChunk* AddPackage(const fng::Bytes& image) { return AddChunk(kFEngPackageChunk, image); }
    static void UnloadChunks()
    {
        for (auto& bytes : Chunks()) UnloaderFEngPackage(reinterpret_cast<bChunk*>(bytes->data()));
        Chunks().clear();
    }
    static std::vector<std::unique_ptr<fng::Bytes>>& Chunks()
    {
        static std::vector<std::unique_ptr<fng::Bytes>> chunks;
        return chunks;
    }
    // One engine frame without time: the queued package commands run.
    void Frame() { mFeng->ServiceFengOnly(); }
    // The packages on the stack.
    int Count() const { return static_cast<int>(mFeng->mFEng->PackList.GetNumElements()); }
    cFEng& operator*() { return *mFeng; }
    cFEng* operator->() { return mFeng; }

    RecordingFEngInterface mInterface;
    cFEngGameInterface* mSavedInterface;
    cFEng* mSaved;
    cFEng* mFeng;
};
