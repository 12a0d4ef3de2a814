/*
 * Turns hashes of what is drawn into a short list of boxes to draw again. BeginFrame keeps the
 * last frame's hashes and clears the grid for the new ones, Note mixes a thing into the squares it
 * touches, and Changes compares the two grids, so they must run in that order.
 */
#include "platform/desktop/ui_damage.h"

#include <algorithm>

namespace zq::desktop {
namespace {

constexpr int kSquare = 16;
/// Each box costs draw calls of its own.
constexpr std::size_t kMostBoxes = 8;
constexpr std::size_t kHashPrime = 0x100000001b3;

int SquareAt(float pixel, int count) {
    return int(std::clamp(pixel / kSquare, 0.f, float(count - 1)));
}

}  // namespace

ui::Box Joined(const ui::Box& a, const ui::Box& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

void UiDamage::BeginFrame(render::PixelSize newSize) {
    before.swap(now);
    // Grids of different sizes cannot be compared square by square, so the old one is dropped
    // before the new size is stored.
    if (size != newSize) Forget();
    size = newSize;
    columns = (size.width + kSquare - 1) / kSquare;
    rows = (size.height + kSquare - 1) / kSquare;
    now.assign(std::size_t(columns) * rows, 0);
}

void UiDamage::Note(const ui::Box& bounds, std::size_t hash) {
    // An edge exactly on a border also marks the square beyond it: a right edge at 32 marks column
    // 2.
    const int left = SquareAt(bounds.min.x, columns), right = SquareAt(bounds.max.x, columns);
    const int bottom = SquareAt(bounds.min.y, rows), top = SquareAt(bounds.max.y, rows);
    for (int row = bottom; row <= top; ++row) {
        for (int i = row * columns + left; i <= row * columns + right; ++i)
            now[i] = (now[i] ^ hash) * kHashPrime;
    }
}

std::span<const ui::Box> UiDamage::Changes() {
    changes.clear();
    for (int row = 0; row < rows; ++row) {
        int first = columns, last = -1;
        for (int column = 0; column < columns; ++column) {
            const int i = row * columns + column;
            if (!before.empty() && before[i] == now[i]) continue;
            first = std::min(first, column);
            last = column;
        }
        if (last < first) continue;
        const ui::Box strip{Vector2{float(first), float(row)} * kSquare,
                            Vector2{float(last + 1), float(row + 1)} * kSquare};
        const bool continues = !changes.empty() && changes.back().max.y == strip.min.y &&
                               changes.back().min.x == strip.min.x &&
                               changes.back().max.x == strip.max.x;
        // Once eight boxes exist, the last one grows over each later strip, so no change is lost,
        // though unchanged squares may be drawn too.
        if (continues || changes.size() == kMostBoxes) {
            changes.back() = Joined(changes.back(), strip);
        } else {
            changes.push_back(strip);
        }
    }
    return changes;
}

}  // namespace zq::desktop
