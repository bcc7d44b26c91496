/*
 * Implements assignment, point containment and overlap for Rectangle; contains counts all four
 * edges as inside, while overlaps rejects rectangles that merely share an edge.
 */
#include "gdx/Rectangle.h"

namespace gdx {

Rectangle& Rectangle::set(float px, float py, float w, float h) {
    x = px, y = py, width = w, height = h;
    return *this;
}

bool Rectangle::contains(float px, float py) const {
    return x <= px && x + width >= px && y <= py && y + height >= py;
}

bool Rectangle::overlaps(const Rectangle& r) const {
    return x < r.x + r.width && x + width > r.x && y < r.y + r.height && y + height > r.y;
}

}  // namespace gdx
