#pragma once
// The platform layer's global services, reached as gdx::Gdx::app, ::graphics, ::input, ::files,
// ::net and ::audio. A backend (windowed or headless) installs them when it starts and clears them
// when it ends; tests install a headless backend through the test support fixture. All of them are
// used from the render thread unless a class says otherwise.

namespace gdx {

class Application;
class Graphics;
class Input;
class Files;
class Net;
class Audio;

struct Gdx {
    static Application* app;
    static Graphics* graphics;
    static Input* input;
    static Files* files;
    static Net* net;
    static Audio* audio;

    // Clears every pointer (used when a backend shuts down and between tests).
    static void reset();
};

}  // namespace gdx
