// The two characters shared by every text field and empty clip that scripts
// make, made on first use from the movie at _level0 and freed at shutdown.
#pragma once

struct FytCharacter;

class FytCharacterHelper {
public:
    static FytCharacter* GetFytTextCharacter();
    static FytCharacter* GetFytMovieCharacter();
    static void Shutdown();

    static FytCharacter* pDynamicText;
    static FytCharacter* pDynamicMovie;

private:
    static FytCharacter* CreateTextCharacterInst();
    static FytCharacter* CreateMovieCharacterInst();
};
