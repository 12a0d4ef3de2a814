/*
 * Reads pictures from content and turns the graphics of an object into draw items. A Sprite loads
 * as a drawing, a sliced copy of another sprite or a panel. An Image settles on one picture in
 * `shown` when it registers, unless code has set one before, and Draw hands out a pointer to it.
 * AddItem gives the items their common part: placement, clip and tint.
 */
#include "engine/ui/image.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/scene/register.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"

namespace zq::ui {
namespace {

// Lets content give a single colour for a panel in place of a top and a bottom one.
struct PanelFields : Panel {
    static void Describe(Fields<PanelFields>& fields) {
        fields.Add("radius", &Panel::radius);
        fields.Add("color", &PanelFields::flatColor);
        fields.Add("top", &Panel::top);
        fields.Add("bottom", &Panel::bottom);
        fields.Add("outline", &Panel::outline);
        fields.Add("outlineColor", &Panel::outlineColor);
        fields.Add("lip", &Panel::lip);
        fields.Add("lipColor", &Panel::lipColor);
        fields.Add("gloss", &Panel::gloss);
        fields.Add("rim", &Panel::rim);
        fields.Add("shadow", &Panel::shadow);
    }

    std::optional<Color> flatColor;
};

struct Slicing {
    static void Describe(Fields<Slicing>& fields) {
        fields.Add("slice", &Slicing::source).Required();
        fields.Add("border", &Slicing::border).Required();
    }

    DataNode source;
    Insets border;
};

// Gives 0 when the attribute is missing or no number follows it. Reading stops at the first
// character that does not belong to the number, so 64px gives 64.
float NumberAfter(const std::string& svg, std::string_view attribute) {
    const std::size_t at = svg.find(attribute);
    float value = 0;
    if (at != svg.npos)
        std::from_chars(svg.data() + at + attribute.size(), svg.data() + svg.size(), value);
    return value;
}

Drawing ReadDrawing(const std::string& name, const DataNode& path, ContentReader& reader) {
    std::ostringstream file;
    file << std::ifstream(path.Text()).rdbuf();
    const auto svg = std::make_shared<const std::string>(file.str());
    // The leading space matters: without it, stroke-width would match as a width. A file that
    // cannot be opened leaves the text empty, so its size is 0 and it is reported below.
    const Vector2 size{NumberAfter(*svg, " width=\""), NumberAfter(*svg, " height=\"")};
    if (size.x <= 0 || size.y <= 0) reader.Error(path, "the drawing needs a width and a height");
    return {name, svg, size};
}

Box Fitted(const Box& box, Vector2 proportions) {
    // The smaller ratio wins, so the whole picture fits. Proportions of 50 by 50 in a box of 200
    // by 100 give a scale of 2 and a centred square of 100.
    const float scale = std::min(box.Width() / proportions.x, box.Height() / proportions.y);
    return Box::Around(box.Centre(), proportions * scale);
}

}  // namespace

REGISTER_ASSET(Sprite, "icons")
REGISTER_COMPONENT(Graphic)
REGISTER_COMPONENT(Gradient)
REGISTER_COMPONENT(Image, Graphic)

void ReadValue(const DataNode& node, ContentReader& reader, Panel& value) {
    // Read by hand, because the general reader would find this very function for the fields.
    RecordInfo record;
    Fields<PanelFields> fields(record);
    PanelFields::Describe(fields);
    PanelFields read;
    if (const Setter set = record.Parse(node, reader)) set(&read, nullptr);
    // The flat colour wins over a top or bottom given beside it.
    if (read.flatColor) read.top = read.bottom = *read.flatColor;
    // Only the Panel part is copied; flatColor has done its work by now. Without a setter this
    // stores a default panel.
    value = read;
}

void Sprite::Load(const DataNode& node, ContentReader& reader) {
    // A plain value is the path of an SVG file, a record with a slice names another sprite, and
    // any other record is a panel.
    if (node.IsScalar()) {
        picture = ReadDrawing(name, node, reader);
    } else if (node.Find("slice")) {
        const auto slicing = reader.Read<Slicing>(node);
        if (const Sprite* source = reader.Require<Sprite>(slicing.source))
            picture = source->picture;
        // The border goes onto this sprite's own copy, so the source stays unsliced. A source that
        // is not a drawing is taken over without a border.
        if (auto* drawing = std::get_if<Drawing>(&picture)) drawing->border = slicing.border;
    } else {
        picture = reader.Read<Panel>(node);
    }
}

const Sprite* FindSprite(std::string_view name) { return GetContent().Find<Sprite>(name); }

void Graphic::Describe(Fields<Graphic>& fields) { fields.Add("color", &Graphic::color); }

// The reference points into list.items, so it must not be used after another item is added.
DrawItem& Graphic::AddItem(const Placement& placed, Color tint, DrawList& list) const {
    // Group alpha multiplies in before the gradient does: a tint of 0.8 in a group at 0.5 gives
    // 0.4, and both ends of the gradient start from that.
    tint.a *= placed.alpha;
    DrawItem& item = list.items.emplace_back(
        DrawItem{placed.toScreen, placed.box, placed.clip, tint, tint, PictureShape{}});
    if (const Gradient* gradient = GetComponent<Gradient>(); gradient && gradient->Enabled()) {
        item.topTint = tint * gradient->top;
        item.bottomTint = tint * gradient->bottom;
    }
    return item;
}

void Gradient::Describe(Fields<Gradient>& fields) {
    fields.Add("top", &Gradient::top);
    fields.Add("bottom", &Gradient::bottom);
}

void Image::Describe(Fields<Image>& fields) {
    fields.Add("sprite", &Image::sprite).Shorthand();
    fields.Add("panel", &Image::panel);
    fields.Add("picture", &Image::picture);
    fields.Add("emoji", &Image::emoji);
    fields.Add("fillAmount", &Image::fillAmount);
    fields.Add("fill", &Image::fill);
    fields.Add("grey", &Image::grey);
    fields.Add("cornerRadius", &Image::cornerRadius);
    fields.Add("tiled", &Image::tiled);
    fields.Add("stretch", &Image::stretch);
}

void Image::OnRegister() {
    // A picture set before registration is kept. Otherwise the first of panel, picture, emoji and
    // sprite that is given decides, and with none of them the default Picture stands for the plain
    // colour.
    if (shown) return;
    if (panel) return SetPicture(*panel);
    if (!picture.empty()) return SetPicture(RenderedPicture{picture});
    if (!emoji.empty()) return SetPicture(Emoji{emoji});
    SetPicture(sprite ? sprite->picture : Picture{});
}

void Image::SetSprite(const Sprite* newSprite) {
    sprite = newSprite;
    // Null clears the picture altogether, so Draw adds nothing, unlike an Image that had no sprite
    // in its content.
    shown = sprite ? std::optional(sprite->picture) : std::nullopt;
}

void Image::Draw(const Placement& placed, DrawList& list) const {
    // Written as a negated comparison, so that a fill amount that is not a number draws nothing
    // either.
    if (!shown || !(fillAmount > 0) || placed.box.IsEmpty()) return;
    DrawItem& item = AddItem(placed, color, list);
    // The item keeps the address of `shown`, so this component must stay alive and its picture
    // unchanged until the list has been used.
    item.shape =
        PictureShape{&*shown, fill, Clamp01(fillAmount), cornerRadius, tiled, grey || placed.grey};
    const auto* drawing = std::get_if<Drawing>(&*shown);
    // Only a plain icon is fitted to its proportions; tiled, stretched and sliced drawings keep
    // the full box.
    if (drawing && !tiled && !stretch && drawing->border == Insets{}) {
        item.box = Fitted(item.box, drawing->size);
    }
}

}  // namespace zq::ui
