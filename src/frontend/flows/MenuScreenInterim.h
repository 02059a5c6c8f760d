// A menu screen as the flows see it: the controllers its package handed on,
// and the option it highlights first.
// Interim: the two fields the flows read and write, until the menu screens are built.
#pragma once

#include "frontend/flows/ScreenConstructorDataInterim.h"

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
    // Interim: the base answers no message.
    virtual void NotificationMessage(unsigned long, FEObject*, unsigned long, unsigned long) {}
    const char* PackageFilename = nullptr;
    ScreenConstructorData ConstructData;
    void SetInitialOptionUsingDescHash(int option) { mInitialOption = option; }
    unsigned long mOldControllers = 0;  // its package's controllers while handed on
    int mInitialOption = 0;
};
