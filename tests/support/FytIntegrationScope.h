// The front end's vector UI started as the front-end manager starts it, over
// a disc of the demo's UI movies with the probe movie as the root "main"
// (or the demo's own), and any files the test adds first; released at the end.
#pragma once

#include <functional>
#include <string>

#include "frontend/fyt/FytIntegration.h"
#include "support/DemoUIMovies.h"
#include "support/FytProbeMovie.h"
#include "support/FytTargetDouble.h"

class FytIntegrationScope {
public:
    explicit FytIntegrationScope(const std::string& tag, bool probeRoot = true,
                                 const std::function<void(DemoUIMoviesDisc&)>& prepare = {})
        : disc(tag, false)
    {
        ReleaseFytIntegration();
        if (probeRoot) disc.WriteMovie("main", FytProbeMainSource());
        if (prepare) prepare(disc);
        disc.Mount();
        FytIntegration::CreateInstance();
        fyt = FytIntegration::mFytIntegrationInst;
        fyt->Initialize();
    }
    ~FytIntegrationScope() { ReleaseFytIntegration(); }
    FytIntegrationScope(const FytIntegrationScope&) = delete;
    FytIntegrationScope& operator=(const FytIntegrationScope&) = delete;

    void Updates(int n)
    {
        for (int i = 0; i < n; ++i) fyt->Update();
    }

    DemoUIMoviesDisc disc;
    FytIntegration* fyt = nullptr;
};
