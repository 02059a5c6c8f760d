// A menu screen as the flows see it: the controllers its package handed on,
// and the option it highlights first.
// Interim: the two fields the flows read and write, until the menu screens are built.
#pragma once

class MenuScreen {
public:
    void SetInitialOptionUsingDescHash(int option) { mInitialOption = option; }
    unsigned long mOldControllers = 0;  // its package's controllers while handed on
    int mInitialOption = 0;
};
