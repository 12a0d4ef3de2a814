#pragma once

#include <optional>

#include "engine/content/content.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect.h"

namespace zq::ui {

struct DrawItem;
struct DrawList;
struct Placement;

void ReadValue(const DataNode& node, ContentReader& reader, Panel& value);

/// A named picture from content/icons: an SVG file, a panel, or another sprite with slicing.
struct Sprite : Asset {
    static constexpr std::string_view kFileExtension = ".svg";
    void Load(const DataNode& node, ContentReader& reader);

    Picture picture;
};

/// The running App's sprite of that name, or none.
const Sprite* FindSprite(std::string_view name);

/// Something that paints its object's box.
class Graphic : public Component {
public:
    static void Describe(Fields<Graphic>& fields);

    virtual void Draw(const Placement& placed, DrawList& list) const = 0;

    Color color;

protected:
    /// An item that covers the box, tinted by `tint`, the object's gradient and its groups' alpha.
    DrawItem& AddItem(const Placement& placed, Color tint, DrawList& list) const;
};

/// Shades the image or the label of its object from top to bottom.
class Gradient final : public Component {
public:
    static void Describe(Fields<Gradient>& fields);

    Color top, bottom;
};

/// Shows a picture, or without one its plain colour. Icons keep their proportions.
class Image final : public Graphic {
public:
    static void Describe(Fields<Image>& fields);
    void Draw(const Placement& placed, DrawList& list) const override;

    /// No sprite shows nothing.
    void SetSprite(const Sprite* newSprite);
    void SetPicture(Picture newPicture) { shown = std::move(newPicture); }
    const Sprite* GetSprite() const { return sprite; }
    const std::optional<Picture>& GetPicture() const { return shown; }

    float fillAmount = 1;
    Fill fill = Fill::FromLeft;
    bool grey = false;

private:
    void OnRegister() override;

    const Sprite* sprite = nullptr;
    std::optional<Panel> panel;
    std::string picture;
    std::string emoji;
    float cornerRadius = 0;
    bool tiled = false;
    bool stretch = false;
    std::optional<Picture> shown;
};

}  // namespace zq::ui
