#pragma once
// The gift boxes a player opens after a battle (-17): twelve boxes over the twelve prizes of one
// table, laid out anew for every battle from a seed the server draws, so that no box number always
// holds the same prize. A battle fought gives a player kPicks boxes to open; when he is done every
// box is shown, the ones he did not open with what they held. Prizes are coins, experience,
// materials for the bag and battle items; on the wire each is a gift record of the type the client
// draws it as: text for coins and experience, a material with its icon, or a battle item's icon.
//
// Constant tables and pure functions building payloads; any thread.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace localserver {

class GiftBoxes {
public:
    using Bytes = std::vector<uint8_t>;

    static constexpr int kBoxes = 12;
    // Boxes one battle lets a player open.
    static constexpr int kPicks = 1;
    // The countdown the boxes show, in seconds.
    static constexpr int8_t kSeconds = 30;
    // The request's box byte after a battle (the boxes asked for) and when the player is done.
    static constexpr uint8_t kAfterBattle = 253;
    static constexpr uint8_t kDone = 254;

    // Each kind is numbered as its gift record's type on the wire.
    enum class Kind : int8_t { Xu = 0, Exp = 1, Material = 2, Item = 3 };
    struct Prize {
        Kind kind;
        int8_t id;  // the material's or the battle item's id
        int32_t n;
    };
    static std::span<const Prize> prizes();
    // The prize each box holds in a round laid out with `seed` (every prize once).
    static std::array<Prize, kBoxes> layout(uint32_t seed);

    // The gift record's type on the wire: 0 coins and 1 experience (text only), 2 a material, 3 a
    // battle item.
    static int8_t wireType(const Prize& p);
    // What the box says: "500 xu", "50 XP", "2 Đá xanh", "1 Bắn x2".
    static std::string info(const Prize& p);

    static Bytes started();                        // [B -1][B seconds][U text]
    static Bytes opened(int box, const Prize& p);  // [B 0][B box][B type][B id][U info]
    static Bytes revealed(uint32_t seed,
                          uint16_t opened);  // [B -2], per box [B -1] or [B type][B id][U info]
};

}  // namespace localserver
