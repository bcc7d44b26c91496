#pragma once
// Every static of the game put back to its state at start, in one call: the connection (its
// threads are stopped and joined first), the network objects, the canvas with its screens and
// data, the records, the screens, the battle objects, the effects and the widgets, the input and
// the logs, and the platform's clock and credential store that the game installs. Each stateful
// class restores its own fields in its static reset(); this function only calls them all, so a
// class with statics adds its reset() here.
//
// Tests and the fuzz targets call it before and after each run. The game's own reset after a lost
// connection is narrower and is not this (it keeps the login and the settings). Render thread, with
// no other thread of the game running except the session's, which it stops.

class GameStatics {
public:
    static void resetAll();
};
