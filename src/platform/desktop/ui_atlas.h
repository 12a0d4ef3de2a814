#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/gl.h"
#include "platform/desktop/ui_bitmap.h"

namespace zq::desktop {

/// The one texture that holds every word, icon and panel of the interface, each painted for the
/// size at which it shows. It is a cache: when it is full it starts afresh, larger if it must.
class UiAtlas {
public:
    struct Entry {
        ui::Box uv;      ///< `min` belongs to the picture's lower left corner.
        ui::Box bounds;  ///< In pixels from the bitmap's origin, y up.
    };
    /// No side of a bitmap may be longer.
    static constexpr int kLargestBitmap = 4000;

    UiAtlas();

    unsigned Texture() const { return texture; }
    /// Changes whenever a place in the texture may come to hold another picture.
    int Edition() const { return edition; }
    const Entry* Find(const std::string& key) const;
    /// Nothing when there is no room left.
    const Entry* Add(const std::string& key, const Bitmap& bitmap);
    /// Forgets everything, so whatever was to be drawn from it must be drawn first.
    void MakeRoom();
    void Clear();
    void BeginFrame() { wasFullThisFrame = false; }

private:
    /// A row of pictures of about one height.
    struct Shelf {
        int y, height, used;
    };
    Shelf* FindShelf(int width, int height);

    int side;
    gl::Texture texture;
    int edition = 0;
    bool wasFullThisFrame = false;
    std::vector<Shelf> shelves;
    std::unordered_map<std::string, Entry> entries;
};

}  // namespace zq::desktop
