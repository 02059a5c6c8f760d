// A menu screen as the flows and the package manager see it: the controllers
// its package handed on, the option it highlights first, and the messages of
// its package.
// Interim: the two fields the flows read and write and the message entry
// points the package manager calls, until the menu screens are built.
#pragma once

#include "frontend/ScreenFactory.h"

class FEObject;

class MenuScreen {
public:
    MenuScreen() = default;
    // Interim: keeps the package name and the creation data, as the screens address their package by it.
    explicit MenuScreen(ScreenConstructorData* sd)
        : PackageFilename(sd != nullptr ? sd->PackageFilename : nullptr), ConstructData(sd != nullptr ? *sd : ScreenConstructorData{})
    {
    }
    virtual ~MenuScreen() = default;
    const char* PackageFilename = nullptr;
    ScreenConstructorData ConstructData;
    void SetInitialOptionUsingDescHash(int option) { mInitialOption = option; }
    void BaseNotify(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package)
    {
        NotificationMessage(msg, obj, param, package);
    }
    void BaseNotifySound(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package)
    {
        NotifySoundMessage(msg, obj, param, package);
    }
    virtual void NotificationMessage(unsigned long, FEObject*, unsigned long, unsigned long) {}
    virtual void NotifySoundMessage(unsigned long, FEObject*, unsigned long, unsigned long) {}
    unsigned long mOldControllers = 0;  // its package's controllers while handed on
    int mInitialOption = 0;
};
