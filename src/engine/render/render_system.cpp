/*
 * Keeps the list of what is showing and fills a view with what one camera sees. Each drawable
 * remembers its own index, so it can leave without a search and without disturbing the order of
 * the others. The gaps it leaves are skipped when collecting and squeezed out once they are more
 * than half of the list.
 */
#include "engine/render/render_system.h"

#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/view.h"

namespace zq::render {

void RenderSystem::Add(Drawable& drawable) {
    drawable.listedAt = drawables.size();
    drawables.push_back(&drawable);
}

// The drawable must be listed, since its index is used unchecked. Of 10 entries, five may go and
// leave gaps; the sixth removal closes them all and leaves 4.
void RenderSystem::Remove(Drawable& drawable) {
    drawables[drawable.listedAt] = nullptr;
    if (++gaps <= drawables.size() / 2) return;
    std::erase(drawables, nullptr);
    // Closing gaps shifts the rest, and an old index would make a later removal blank another
    // drawable.
    for (std::size_t i = 0; i < drawables.size(); ++i) drawables[i]->listedAt = i;
    gaps = 0;
}

Camera* RenderSystem::FindCamera(std::string_view picture) const {
    for (auto each = cameras.rbegin(); each != cameras.rend(); ++each) {
        const Stage* stage = (*each)->GetStage();
        if (stage ? stage->picture == picture : picture.empty()) return *each;
    }
    return nullptr;
}

void RenderSystem::Collect(const Camera& camera, float aspect, View& view) const {
    view.Clear();
    // Set before anything draws, because renderers turn their quads by the lens.
    view.lens = camera.GetLens(aspect);
    view.SetBackdrop(camera.horizon.value_or(camera.background), camera.background);
    for (Drawable* drawable : drawables) {
        if (drawable && drawable->stage == camera.GetStage()) drawable->Draw(view);
    }
    // Comes last, so that the camera's own light wins over one that a drawable has set.
    if (camera.light) view.light = *camera.light;
}

}  // namespace zq::render
