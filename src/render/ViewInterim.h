// Render views as the simulation kernel reads them: a player view's game camera mover.
// Interim: views are registered by number (1 to 4 = PLAYER1 to PLAYER4) by
// whoever makes them; the renderer's own views replace this.
#pragma once

class CameraMover;

class View {
public:
    static constexpr int kNumViews = 11;

    // The view with that number, or null.
    static View* Get(int id);
    // Interim: enters (or with null removes) the view of that number.
    static void Set(int id, View* view);

    // The view's game camera mover, or null.
    CameraMover* GetGameCameraMover() const { return mGameCameraMover; }

    CameraMover* mGameCameraMover = nullptr;
};
