#pragma once
// An axis-aligned float rectangle: (x, y) is the corner with the smallest coordinates. A value type.

namespace gdx {

struct Rectangle {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rectangle() = default;
    constexpr Rectangle(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}

    Rectangle& set(float px, float py, float w, float h);
    bool contains(float px, float py) const;
    bool overlaps(const Rectangle& r) const;

    bool operator==(const Rectangle&) const = default;
};

}  // namespace gdx
