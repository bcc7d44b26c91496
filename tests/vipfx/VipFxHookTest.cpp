// The hooks through which the rest of the game reaches the VIP effects: the pack and aura messages,
// the outfit drawing, the combatants' footprint hook and the equipment icons. (The projectile
// hooks are checked with the shot playback, the world layer with the battle screen's frame.)

#include <gtest/gtest.h>

#include "CLib/RMS.h"
#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "codec/DataInputStream.h"
#include "model/PlayerInfo.h"
#include "network/HandlerFixture.h"
#include "player/CPlayer.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "vipfx/VipBytes.h"
#include "vipfx/VipFx.h"

namespace {

using namespace viptest;
using handlertest::Out;

const Bytes kPack = vpk(kFourFrames, png(16, 4, 0x3366CC));

class VipHookTest : public handlertest::DispatchTest {
protected:
    void announce(int16_t set) {
        codec::DataInputStream in(index({}, png(8, 24, 0xFF0000), {{set, VipFx::crc(kPack)}}));
        VipFx::readIndex(in);
        screen.frame();
    }
    std::shared_ptr<PlayerEquip> outfitOfSet(int16_t set) {
        auto o = std::make_shared<PlayerEquip>(PlayerEquip::Triples{});
        for (auto& e : o->equips) e = std::make_shared<Equip>();
        o->equips[4]->id = int16_t(1000 + set);
        return o;
    }
    // One frame drawing with `paint` on white; answers the pixel at (x, y) as 0xRRGGBB.
    uint32_t draw(const vk2test::CanvasShot::Scene& paint, int x = 0, int y = 0) {
        return shot.capture(paint, 0xFFFFFF).getPixel(x, y) >> 8;
    }
    static uint32_t reached(VipFx::Hook h) { return VipFx::reached[size_t(h)]; }

    vk2test::HeadlessFixture screen{64, 64};
    vk2test::CanvasShot shot{screen, 64, 64, 1};
};

TEST_F(VipHookTest, ThePackMessageStoresAndLoadsTheSet) {
    announce(3);
    Bytes payload;
    be16(payload, 3);
    be32(payload, int32_t(kPack.size()));
    append(payload, kPack);
    feedBytes(-67, payload);
    EXPECT_EQ(RMS::loadRMS("vip_3"), kPack);
    screen.frame();
    EXPECT_TRUE(VipFx::packs[3]);
}

TEST_F(VipHookTest, TheAuraMessageReachesTheVipOutfit) {
    auto& me = makeMe();
    me.myVipEquip = outfitOfSet(3);
    feed(-74, [](Out& o) {
        o.writeByte(5);
        o.writeByte(1);
        o.writeByte(2);
        o.writeByte(3);
    });
    EXPECT_EQ(me.myVipEquip->aura, 5);
}

TEST_F(VipHookTest, AnAvatarOfASetAsksForItsPackThroughEveryOutfitHook) {
    announce(6);
    const auto outfit = outfitOfSet(6);
    draw([&](mGraphics& g) { outfit->paint(g, 0, 0, 30, 40); });
    EXPECT_EQ(reached(VipFx::Hook::PaintBack), 1u);
    EXPECT_EQ(reached(VipFx::Hook::PaintFront), 1u);
    EXPECT_EQ(reached(VipFx::Hook::Part), 5u) << "one per slot";
    EXPECT_EQ(sentCommands(), std::vector<int>{-67});
    // Another frame within 15 s asks nothing more.
    draw([&](mGraphics& g) { outfit->paint(g, 0, 0, 30, 40); });
    EXPECT_EQ(sentCommands(), std::vector<int>{-67});
}

// Each draw of a shown combatant reaches the footprint hook, on the ground unless it flies or jumps:
// with its set's pack loaded, the first position on the ground is remembered; in the air none is.
TEST_F(VipHookTest, EveryDrawOfACombatantReachesTheFootprintHook) {
    VipFx::put(2, std::make_shared<VipFx::Atlas>());
    struct Case {
        const char* what;
        int16_t set;
        bool fly, jump;
        int32_t lastX;  // the footprint position after one draw, from 77
    };
    const Case cases[] = {
        {"no set", -1, false, false, 77},
        {"on the ground", 2, false, false, 120},
        {"flying", 2, true, false, INT32_MIN},
        {"jumping", 2, false, true, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = std::make_shared<CPlayer>(0, int8_t(0), 120, 50, false, CPlayer::RIGHT, 0,
                                           c.set < 0 ? nullptr : outfitOfSet(c.set), 100);
        p->isFly = c.fly;
        p->isJump = c.jump;
        p->vipLastX = 77;
        VipFx::reached.fill(0);
        draw([&](mGraphics& g) { p->paint(g); });
        EXPECT_EQ(reached(VipFx::Hook::Step), 1u);
        EXPECT_EQ(p->vipLastX, c.lastX);
    }
    EXPECT_TRUE(sentCommands().empty()) << "the hook itself fetches nothing";
}

TEST_F(VipHookTest, EquipmentIconsOfTwoThousandAndAboveComeFromTheVipStrip) {
    mGraphics::zoomLevel = 1;
    announce(1);
    Equip piece;
    piece.icon = 2001;
    EXPECT_EQ(draw([&](mGraphics& g) { piece.drawIcon(g, 10, 10, false); }, 18, 18), 0xFF0000u);
    piece.icon = 2003;  // past the strip of three
    EXPECT_EQ(draw([&](mGraphics& g) { piece.drawIcon(g, 10, 10, false); }, 18, 18), 0xFFFFFFu);
}

}  // namespace
