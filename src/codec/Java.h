#pragma once
// Java arithmetic, spelled out. The game logic and the wire format were designed around Java's
// integer and floating-point rules: 32- and 64-bit integers wrap around, division truncates toward
// zero, shifts use only the low bits of the distance, float-to-int conversions saturate (NaN gives
// 0) and Math.round rounds halves up. C++ leaves several of these undefined, so every place that
// relies on them goes through these helpers. Header-only, no state, usable from any thread.

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace java {

// Integer division or remainder by zero (Java's ArithmeticException).
class ArithmeticError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
template <typename T>
using Unsigned = std::make_unsigned_t<T>;
template <typename T>
concept JavaInt = std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>;
}  // namespace detail

// Wrapping arithmetic on int (32-bit) and long (64-bit).
template <detail::JavaInt T>
constexpr T add(T a, T b) {
    return static_cast<T>(static_cast<detail::Unsigned<T>>(a) + static_cast<detail::Unsigned<T>>(b));
}
template <detail::JavaInt T>
constexpr T sub(T a, T b) {
    return static_cast<T>(static_cast<detail::Unsigned<T>>(a) - static_cast<detail::Unsigned<T>>(b));
}
template <detail::JavaInt T>
constexpr T mul(T a, T b) {
    return static_cast<T>(static_cast<detail::Unsigned<T>>(a) * static_cast<detail::Unsigned<T>>(b));
}
template <detail::JavaInt T>
constexpr T neg(T a) {
    return static_cast<T>(detail::Unsigned<T>{0} - static_cast<detail::Unsigned<T>>(a));
}
// Math.abs: the smallest value stays itself.
template <detail::JavaInt T>
constexpr T abs(T a) {
    return a < 0 ? neg(a) : a;
}

// Shifts take the distance modulo the width (5 bits for int, 6 for long), as Java does.
template <detail::JavaInt T>
constexpr T shl(T a, int n) {
    constexpr int mask = sizeof(T) * 8 - 1;
    return static_cast<T>(static_cast<detail::Unsigned<T>>(a) << (n & mask));
}
// Arithmetic shift right (>>): negative values round toward minus infinity.
template <detail::JavaInt T>
constexpr T shr(T a, int n) {
    constexpr int mask = sizeof(T) * 8 - 1;
    return a >> (n & mask);
}
// Logical shift right (>>>).
template <detail::JavaInt T>
constexpr T ushr(T a, int n) {
    constexpr int mask = sizeof(T) * 8 - 1;
    return static_cast<T>(static_cast<detail::Unsigned<T>>(a) >> (n & mask));
}

// Division truncating toward zero; MIN / -1 wraps to MIN; a zero divisor throws.
template <detail::JavaInt T>
constexpr T div(T a, T b) {
    if (b == 0) throw ArithmeticError("/ by zero");
    if (b == -1) return neg(a);
    return a / b;
}
// Remainder with the sign of the dividend; MIN % -1 is 0; a zero divisor throws.
template <detail::JavaInt T>
constexpr T rem(T a, T b) {
    if (b == 0) throw ArithmeticError("/ by zero");
    if (b == -1) return 0;
    return a % b;
}

// Narrowing casts: keep the low bits, reinterpret as signed (or as char for i2c).
constexpr int8_t i2b(int64_t v) {
    return static_cast<int8_t>(static_cast<uint8_t>(v));
}
constexpr int16_t i2s(int64_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v));
}
constexpr char16_t i2c(int64_t v) {
    return static_cast<char16_t>(static_cast<uint16_t>(v));
}
constexpr int32_t l2i(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

namespace detail {
template <JavaInt T, typename F>
T saturate(F v) {
    if (std::isnan(v)) return 0;
    // MAX converts either exactly (int to double) or rounds up to 2^(n-1); MIN is always exact.
    // Anything strictly between the two truncates to a value in range.
    constexpr F upper = static_cast<F>(std::numeric_limits<T>::max());
    constexpr F lower = static_cast<F>(std::numeric_limits<T>::min());
    if (v >= upper) return std::numeric_limits<T>::max();
    if (v <= lower) return std::numeric_limits<T>::min();
    return static_cast<T>(v);
}
}  // namespace detail

// Floating-point to integer conversions: truncate toward zero, saturate, NaN gives 0.
inline int32_t d2i(double v) {
    return detail::saturate<int32_t>(v);
}
inline int64_t d2l(double v) {
    return detail::saturate<int64_t>(v);
}
inline int32_t f2i(float v) {
    return detail::saturate<int32_t>(v);
}
inline int64_t f2l(float v) {
    return detail::saturate<int64_t>(v);
}

// Math.round: the closest integer, halves rounded up (toward positive infinity), saturating,
// NaN gives 0. x - floor(x) is exact, so there is no double rounding as in floor(x + 0.5).
inline int64_t round(double v) {
    if (std::isnan(v)) return 0;
    double f = std::floor(v);
    if (v - f >= 0.5) f += 1.0;
    return d2l(f);
}
inline int32_t round(float v) {
    if (std::isnan(v)) return 0;
    float f = std::floor(v);
    if (v - f >= 0.5f) f += 1.0f;
    return f2i(f);
}

}  // namespace java
