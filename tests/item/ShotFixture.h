#pragma once
// A small battle for shot playback: a 1000 × 600 map whose ground starts at y 400, the real hole
// masks, eight roster slots with two combatants on the ground (the local player in slot 0, a
// remote one in slot 1), a camera, a particle manager and a fresh shot manager as GameScr::bm,
// over a headless backend with the generated resources. The request API writes into `session`.
//
// run() plays the shot tick by tick and records, for every projectile it ever held, the points it
// showed, so tests can compare them with the paths the server sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "CLib/mGraphics.h"
#include "app/GameStatics.h"
#include "codec/DataInputStream.h"
#include "effect/Camera.h"
#include "effect/EffectFixture.h"
#include "gdx/SpriteBatch.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "map/CMap.h"
#include "map/HoleMasks.h"
#include "map/MM.h"
#include "network/GameService.h"
#include "network/Message.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "support/RecordingSession.h"

namespace shottest {

using Path = BM::Path;
using Paths = BM::Paths;
using Point = std::pair<int32_t, int32_t>;

constexpr int32_t GROUND = 400;

// n points on the straight line from (x0, y0) to (x1, y1), both ends included.
inline std::pair<Path, Path> line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n) {
    Path xs, ys;
    for (int32_t i = 0; i < n; ++i) {
        xs.push_back(int16_t(x0 + (x1 - x0) * i / std::max(1, n - 1)));
        ys.push_back(int16_t(y0 + (y1 - y0) * i / std::max(1, n - 1)));
    }
    return {xs, ys};
}

// The cross-check report (command 79) as sent: the count, then that many (x, y) pairs.
struct CrossReport {
    int32_t n = 0;
    std::vector<Point> points;
};

// The bullet types of the holes recorded since the last report, in order.
inline std::vector<int32_t> holeTypes() {
    std::vector<int32_t> out;
    for (const auto& h : MM::vHoleInfo) out.push_back(h.holeType);
    return out;
}

class ShotFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        auto tile = std::make_shared<CMap>(0, 0, 0, nullptr, true);
        std::vector<int32_t> px(1000 * 600, int32_t(HoleMasks::AIR));
        for (int32_t y = GROUND; y < 600; ++y)
            for (int32_t x = 0; x < 1000; ++x) px[size_t(y * 1000 + x)] = int32_t(0xFF7A5A3A);
        tile->setPixels(1000, 600, px);
        MM::maps.push_back(tile);
        CMap::onInitCmap();
        auto masksIn = [] {
            for (int32_t k = 0; k < HoleMasks::COUNT; ++k)
                if (CMap::holeIntMask[k].empty()) return false;
            return true;
        };
        for (int i = 0; i < 10 && !masksIn(); ++i) fx.backend.frame();
        ASSERT_TRUE(masksIn());
        PM::MAX_PLAYER = 8;
        PM::init();
        seat(0, 100, GROUND);
        seat(1, 700, GROUND);
        GameScr::myIndex = 0;
        PM::curP = 0;
        GameScr::cam = std::make_shared<Camera>();
        GameScr::bm = std::make_shared<BM>();
        bm = GameScr::bm.get();
    }
    void TearDown() override {
        GameService::gI()->setSession(nullptr);
        GameStatics::resetAll();
    }

    std::shared_ptr<CPlayer> seat(int slot, int32_t x, int32_t y) {
        auto c =
            std::make_shared<CPlayer>(slot, int8_t(slot), x, y, slot != 0, CPlayer::RIGHT, 0, nullptr, 100);
        PM::p[size_t(slot)] = c;
        for (int t = 0; t < 50 && c->falling; ++t) c->update();
        return c;
    }

    // Plays the shot until it ends (or `maxTicks`); returns the ticks it took.
    int32_t run(int32_t maxTicks = 3000, bool paint = false) {
        int32_t ticks = 0;
        while (BM::active && ticks < maxTicks) {
            bm->update();
            if (paint) paintOnce();
            ++ticks;
            for (const auto& b : bm->bullets.items()) {
                if (!held.count(b.get())) {
                    held[b.get()] = b;
                    order.push_back(b.get());
                    born[b.get()] = ticks;
                }
                shown[b.get()].push_back({b->x, b->y});
            }
        }
        // A projectile removed during a tick showed its end point in that tick.
        for (const auto& [p, b] : held)
            if (b->removed && (shown[p].empty() || shown[p].back() != Point{b->x, b->y}))
                shown[p].push_back({b->x, b->y});
        return ticks;
    }

    void paintOnce() {
        if (!batch) batch = std::make_unique<gdx::SpriteBatch>();
        fx.backend.frame([&] {
            mGraphics g(*batch);
            g.begin();
            bm->paint(g);
            g.end();
        });
    }

    // The points a projectile showed, consecutive repeats merged.
    std::vector<Point> trail(const Bullet* b) const {
        std::vector<Point> out;
        for (const Point& p : shown.at(b))
            if (out.empty() || out.back() != p) out.push_back(p);
        return out;
    }
    static std::vector<Point> points(const Path& xs, const Path& ys) {
        std::vector<Point> out;
        for (size_t i = 0; i < xs.size(); ++i) out.push_back({xs[i], ys[i]});
        return out;
    }

    // The cross-check reports sent.
    std::vector<CrossReport> reports() const {
        std::vector<CrossReport> out;
        for (const auto& m : session.sent) {
            if (m->command != 79) continue;
            codec::DataInputStream in(m->getData());
            CrossReport r;
            r.n = in.readByte();
            for (int32_t i = 0; i < r.n; ++i) {
                const int32_t x = in.readInt();
                r.points.push_back({x, in.readInt()});
            }
            out.push_back(r);
        }
        return out;
    }
    // Large enough for the screenshots of a shot in flight.
    fxtest::EffectFixture fx{480, 320};
    vk2test::RecordingSession session;
    BM* bm = nullptr;
    std::unique_ptr<gdx::SpriteBatch> batch;
    std::map<const Bullet*, std::shared_ptr<Bullet>> held;
    std::vector<const Bullet*> order;
    std::map<const Bullet*, int32_t> born;
    std::map<const Bullet*, std::vector<Point>> shown;
};

}  // namespace shottest
