/*
 * Runs a small test scene through the listener callbacks. create() builds the drawing objects and
 * must come before render(), which uses them unchecked. resize() sets up the camera and places the
 * marker; touches then move the marker through the same camera, so drawing and input share one
 * coordinate system. The textures are made in code, so the scene needs no picture files.
 */
#pragma once
// A stand-in for the game's application object until it exists: draws a sky, a strip of ground and a
// few sprites made from generated pixmaps, one of them turning, and moves a marker to where the
// player touches. It shows that the window, the headless backend, input and screenshots work.
// Owned by main(); render thread only.

#include <cmath>
#include <memory>

#include "gdx/ApplicationListener.h"
#include "gdx/Gdx.h"
#include "gdx/Gl.h"
#include "gdx/Graphics.h"
#include "gdx/Input.h"
#include "gdx/InputProcessor.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/ShapeRenderer.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Texture.h"
#include "gdx/Vector3.h"

class PlaceholderListener final : public gdx::ApplicationListener, public gdx::InputProcessor {
public:
    void create() override {
        gdx::Gdx::input->setInputProcessor(this);
        batch_ = std::make_unique<gdx::SpriteBatch>();
        shapes_ = std::make_unique<gdx::ShapeRenderer>();
        tank_ = std::make_shared<gdx::Texture>(makeTank());
        marker_ = std::make_shared<gdx::Texture>(makeMarker());
    }

    void resize(int width, int height) override {
        // The true makes y grow downwards, with one world unit per pixel. Each resize also puts
        // the marker back at its starting place.
        camera_.setToOrtho(true, static_cast<float>(width), static_cast<float>(height));
        markerX_ = static_cast<float>(width) / 2;
        markerY_ = static_cast<float>(height) / 3;
    }

    void render() override {
        const float w = static_cast<float>(gdx::Gdx::graphics->getWidth());
        const float h = static_cast<float>(gdx::Gdx::graphics->getHeight());
        // A quarter turn per second at any frame rate, since the step is scaled by the frame time.
        angle_ += 90.0f * gdx::Gdx::graphics->getDeltaTime();

        gdx::gl::glViewport(0, 0, static_cast<int>(w), static_cast<int>(h));
        gdx::gl::glClearColor(0.39f, 0.8f, 1.0f, 1);
        gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
        camera_.update();

        shapes_->setProjectionMatrix(camera_.combined);
        shapes_->begin();
        shapes_->setColor(0.45f, 0.3f, 0.16f, 1);
        shapes_->rect(0, h * 0.7f, w, h * 0.3f);
        shapes_->setColor(0.3f, 0.65f, 0.2f, 1);
        shapes_->rect(0, h * 0.7f, w, h * 0.02f);
        shapes_->setColor(1, 0.95f, 0.6f, 1);
        shapes_->circle(w * 0.8f, h * 0.12f, w * 0.07f, 32);
        shapes_->end();

        batch_->setProjectionMatrix(camera_.combined);
        batch_->begin();
        // A whole-number scale keeps the sprite pixels even: width 640 gives floor(3.55) = 3, so a
        // tank is 48 by 36. Narrow windows stay at 2.
        const float s = std::max(2.0f, std::floor(w / 180));
        for (int i = 0; i < 3; ++i) {
            const float x = w * (0.2f + 0.3f * static_cast<float>(i)) - 8 * s;
            // Subtracting 12 * s stands the tank's underside on the ground line. The final true
            // flips the picture vertically, which the downward y axis needs; only the third tank
            // is also mirrored, to face left.
            batch_->draw(*tank_, x, h * 0.7f - 12 * s, 0, 0, 16, 12, s, s, 0, 0, 0, 16, 12, i == 2, true);
        }
        batch_->setColor(1, 1, 1, 0.85f);
        // The origin is the middle of the 16 * s square, so the marker turns about the touched
        // point and not about a corner.
        batch_->draw(*marker_, markerX_ - 8 * s, markerY_ - 8 * s, 8 * s, 8 * s, 16 * s, 16 * s, 1, 1, angle_,
                     0, 0, 16, 16, false, true);
        // The batch keeps its colour, so without this the next frame's tanks would be drawn at 85%
        // opacity.
        batch_->setColor(1, 1, 1, 1);
        batch_->end();
    }

    void dispose() override {
        // Removes only this object's own registration, so a processor installed after create()
        // stays in place.
        if (gdx::Gdx::input && gdx::Gdx::input->getInputProcessor() == this)
            gdx::Gdx::input->setInputProcessor(nullptr);
    }

    bool touchDown(int x, int y, int, int) override { return moveMarker(x, y); }
    bool touchDragged(int x, int y, int) override { return moveMarker(x, y); }

private:
    bool moveMarker(int x, int y) {
        gdx::Vector3 p(static_cast<float>(x), static_cast<float>(y), 0);
        camera_.unproject(p);
        markerX_ = p.x;
        markerY_ = p.y;
        return true;
    }

    // A small tank: body, turret and barrel, facing right.
    static gdx::Pixmap makeTank() {
        gdx::Pixmap p(16, 12);
        p.setBlending(gdx::Pixmap::Blending::None);
        auto fill = [&p](int x0, int y0, int x1, int y1, uint32_t c) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) p.drawPixel(x, y, c);
        };
        fill(4, 3, 10, 6, 0x2E7D32FF);
        fill(10, 4, 15, 5, 0x1B5E20FF);
        fill(1, 6, 15, 9, 0x388E3CFF);
        fill(2, 9, 14, 12, 0x424242FF);
        for (int x = 3; x < 14; x += 3) p.drawPixel(x, 10, 0x9E9E9EFF);
        return p;
    }

    // A round target marker with a cross, to show rotation and alpha.
    static gdx::Pixmap makeMarker() {
        gdx::Pixmap p(16, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The centre of 16 pixels lies at 7.5, which is why the cross is two pixels thick.
                // The cross is drawn after the ring and wins where they meet: at (7, 2) the
                // distance is 5.52, inside the ring, yet the pixel ends white.
                const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d > 5.5f && d < 7.5f) p.drawPixel(x, y, 0xD32F2FFF);
                if ((x == 7 || x == 8) && y > 1 && y < 14) p.drawPixel(x, y, 0xFFFFFFFF);
                if ((y == 7 || y == 8) && x > 1 && x < 14) p.drawPixel(x, y, 0xFFFFFFFF);
            }
        }
        return p;
    }

    std::unique_ptr<gdx::SpriteBatch> batch_;
    std::unique_ptr<gdx::ShapeRenderer> shapes_;
    std::shared_ptr<gdx::Texture> tank_;
    std::shared_ptr<gdx::Texture> marker_;
    gdx::OrthographicCamera camera_;
    float angle_ = 0;
    float markerX_ = 0, markerY_ = 0;
};
