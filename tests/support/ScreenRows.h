// Test helper: a screen-factory row made to build a recording screen for its
// package, for the life of the object; the row's own function comes back afterwards.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "frontend/ScreenFactory.h"
#include "menus/MenuScreen.h"

// A screen that notes the messages its package hands it.
struct RecordingScreen : MenuScreen {
    struct Heard {
        std::string package;
        unsigned long msg;
    };
    explicit RecordingScreen(ScreenConstructorData* data) : MenuScreen(data), mPackage(data->PackageFilename)
    {
        PackageFilename = mPackage.c_str();  // the test's names need not outlive the call
        ++Made();
    }
    ~RecordingScreen() override
    {
        ++Destroyed();
        if (OnDestroy() != nullptr) OnDestroy()(this);
    }
    void NotificationMessage(unsigned long msg, FEObject*, unsigned long, unsigned long) override
    {
        Log().push_back({mPackage, msg});
        if (OnMessage() != nullptr) OnMessage()(this, msg);
    }
    static std::vector<Heard>& Log()
    {
        static std::vector<Heard> log;
        return log;
    }
    // How many times the package heard the message.
    static int Count(const char* package, unsigned long msg)
    {
        int n = 0;
        for (const Heard& h : Log()) n += h.package == package && h.msg == msg ? 1 : 0;
        return n;
    }
    static int& Made()
    {
        static int n = 0;
        return n;
    }
    static int& Destroyed()
    {
        static int n = 0;
        return n;
    }
    using MessageHook = void (*)(RecordingScreen*, unsigned long);
    static MessageHook& OnMessage()
    {
        static MessageHook hook = nullptr;
        return hook;
    }
    using DestroyHook = void (*)(RecordingScreen*);
    static DestroyHook& OnDestroy()
    {
        static DestroyHook hook = nullptr;
        return hook;
    }
    static void Reset()
    {
        Log().clear();
        Made() = Destroyed() = 0;
        OnMessage() = nullptr;
        OnDestroy() = nullptr;
    }
    std::string mPackage;
};

struct ScopedScreenRow {
    explicit ScopedScreenRow(const char* package)
    {
        for (ScreenFactoryDatum& row : ScreenFactoryData) {
            if (std::strcmp(row.FEngPackageFilename, package) != 0) continue;
            mRow = &row;
            mSaved = row.ConstructorFunction;
            row.ConstructorFunction = [](ScreenConstructorData* data) -> MenuScreen* {
                return new RecordingScreen(data);
            };
            break;
        }
    }
    ~ScopedScreenRow()
    {
        if (mRow != nullptr) mRow->ConstructorFunction = mSaved;
    }
    ScopedScreenRow(const ScopedScreenRow&) = delete;
    ScopedScreenRow& operator=(const ScopedScreenRow&) = delete;
    ScreenFactoryDatum* mRow = nullptr;
    ScreenConstructorFunction mSaved = nullptr;
};
