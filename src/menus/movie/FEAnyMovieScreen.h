// The screens of full-screen movies: "FEAnyMovie.fng", which plays a movie
// with its subtitles, and "FESubtitler.fng", which shows the subtitles of a
// movie that plays elsewhere. Neither lets the controller-unplugged screen up.
#pragma once

#include "core/Timer.h"
#include "menus/MenuScreen.h"
#include "platform/input/IUnplugErrorAllowable.h"

class SubTitler;

class FEAnyMovieScreen : public MenuScreen, public IUnplugErrorAllowable {
public:
    static constexpr const char* kPackage = "FEAnyMovie.fng";

    // Pushes the movie screen for the movie, or for the stored one when no
    // name is given; with neither, the request is refused with a warning.
    static void PushMovie(const char* filename, bool bAutoExit);
    static void SetMovieName(const char* filename);
    static const char* GetFEngPackageName() { return kPackage; }
    static MenuScreen* Create(ScreenConstructorData* sd);

    explicit FEAnyMovieScreen(ScreenConstructorData* sd);
    ~FEAnyMovieScreen() override;
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1,
                             unsigned long Param2) override;
    bool CanStartRandomizingStrings() const override;
    bool IsUnplugMessageAllowed() override { return false; }

    SubTitler* mpSubtitler;
    bool bHidGarage;
    Timer mTimer;
    bool mSeqMovie;
    bool mReturnVignette;

    static inline char MovieFilename[64] = {};
    static inline bool sIsMoviePlaying = false;
    static inline bool mAutoExit = false;
};

class FESubtitler : public MenuScreen, public IUnplugErrorAllowable {
public:
    // A null or empty name is refused with a warning.
    static void SetMovieName(const char* filename);
    static MenuScreen* Create(ScreenConstructorData* sd);

    explicit FESubtitler(ScreenConstructorData* sd);
    ~FESubtitler() override;
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1,
                             unsigned long Param2) override;
    bool IsUnplugMessageAllowed() override { return false; }

    SubTitler* mpSubtitler;

    static inline char MovieFilename[64] = {};
};
