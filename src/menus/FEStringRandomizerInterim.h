// The text-scramble effect of a package.
// Interim: holds no labels and is done at once, until the effect is built.
#pragma once

class FEPackage;

class FEStringRandomizer {
public:
    explicit FEStringRandomizer(FEPackage* package) : pPkg(package) {}
    void Update() { ++mUpdates; }
    bool IsDone() const { return true; }
    int GetNumStrings() const { return 0; }
    FEPackage* pPkg;
    int mUpdates = 0;
};
