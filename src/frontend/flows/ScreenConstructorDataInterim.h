// What the screen factory hands a screen's create function.
// Interim: until the screen factory is built, screens are made with this by hand.
#pragma once

class FEPackage;

struct ScreenConstructorData {
    const char* PackageFilename = nullptr;
    FEPackage* pPackage = nullptr;
    int Arg = 0;
};
