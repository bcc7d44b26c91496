#pragma once
// The game's side of the application life cycle. The backend calls these on the render thread:
// create once before the first frame, resize with the back-buffer size right after create and whenever
// the window changes size, render once per frame, pause/resume when the application goes to or comes
// back from the background (and pause before dispose on exit), dispose once at the end.
// The listener is owned by whoever starts the backend and must outlive it.

namespace gdx {

class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;

    virtual void create() {}
    virtual void resize(int width, int height) { (void)width, (void)height; }
    virtual void render() {}
    virtual void pause() {}
    virtual void resume() {}
    virtual void dispose() {}
};

}  // namespace gdx
