#pragma once
// The quantity prompt of the shops: asks in the shared input dialog how many pieces to buy, at most
// what the player can afford, and reports a positive quantity to a callback. Static only; render
// thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QtyInput {
public:
    // Receives the chosen quantity (1 to the cap).
    class Done {
    public:
        virtual ~Done() = default;
        virtual void ok(int32_t quantity) = 0;
    };

    // Pieces `money` buys at `price` each; 2147483647 when the price is 0 or less.
    static int64_t affordable(int64_t money, int64_t price);
    // Asks for a quantity of at most `most` (kept within 0 and 2147483647), starting at `preset`.
    // With nothing affordable it shows `noMoneyText` (or the standard not-enough-money text) in an
    // OK dialog instead.
    static void ask(const std::string& title, int64_t most, int64_t preset,
                    const std::optional<std::string>& noMoneyText, std::shared_ptr<Done> done);
    // Decimal digits in groups of three separated by ".", "-" in front of a negative value.
    static std::string fmt(int64_t value);
    // The quantity a text holds: its digits 0-9 only; none gives 0, more than 10 the largest value.
    static int64_t parseQuantity(const std::string& text);
};
