/*
 * Ties each key that content may write to the member that holds its value. The describers nest: a
 * `Recipe` lists `Part`s, a `Part` holds a `Repeat`, perhaps a `Scatter`, and further `Part`s, so
 * one description serves a tree of any depth. Every key is spelled like its member, so renaming a
 * member alone leaves the content's key as it was.
 */
#include "engine/render/recipe.h"

#include "engine/render/light.h"

namespace zq::render {

void Repeat::Describe(Fields<Repeat>& fields) {
    fields.Add("count", &Repeat::count);
    fields.Add("step", &Repeat::step);
    fields.Add("turn", &Repeat::turn);
}

void Scatter::Describe(Fields<Scatter>& fields) {
    fields.Add("count", &Scatter::count);
    fields.Add("seed", &Scatter::seed);
    fields.Add("area", &Scatter::area);
    fields.Add("clear", &Scatter::clear);
    fields.Add("scale", &Scatter::scale);
    fields.Add("spacing", &Scatter::spacing);
    fields.Add("yaw", &Scatter::yaw);
}

void Part::Describe(Fields<Part>& fields) {
    // The solids are optional, so a shape that was not written can be told from one of zero size.
    fields.Add("box", &Part::box);
    fields.Add("wedge", &Part::wedge);
    fields.Add("sphere", &Part::sphere);
    fields.Add("dome", &Part::dome);
    fields.Add("cylinder", &Part::cylinder);
    fields.Add("cone", &Part::cone);
    fields.Add("torus", &Part::torus);
    fields.Add("ring", &Part::ring);
    fields.Add("plane", &Part::plane);
    fields.Add("disc", &Part::disc);
    fields.Add("lathe", &Part::lathe);
    fields.Add("prism", &Part::prism);
    fields.Add("use", &Part::use);
    fields.Add("slot", &Part::slot);
    fields.Add("group", &Part::group);
    fields.Add("parts", &Part::parts);

    // `sides` and `taper` can stay unset, unlike `lean` and `cells`, whose defaults are already
    // values to build with.
    fields.Add("sides", &Part::sides);
    fields.Add("taper", &Part::taper);
    fields.Add("lean", &Part::lean);
    fields.Add("cells", &Part::cells);
    fields.Add("covered", &Part::covered);
    fields.Add("bevel", &Part::bevel);
    fields.Add("height", &Part::height);
    fields.Add("arc", &Part::arc);
    fields.Add("checker", &Part::checker);
    fields.Add("hidden", &Part::hidden);
    fields.Add("spin", &Part::spin);
    fields.Add("colors", &Part::colors);
    fields.Add("slots", &Part::slots);

    fields.Add("at", &Part::at);
    fields.Add("on", &Part::on);
    fields.Add("turn", &Part::turn);
    fields.Add("scale", &Part::scale);
    fields.Add("axis", &Part::axis);
    fields.Add("mirror", &Part::mirror);
    fields.Add("repeat", &Part::repeat);
    fields.Add("scatter", &Part::scatter);
    fields.Add("places", &Part::places);

    // Colours stay raw nodes at this stage, while `shade` is a plain number that starts at 1.
    fields.Add("color", &Part::color);
    fields.Add("fade", &Part::fade);
    fields.Add("shade", &Part::shade);
    fields.Add("alpha", &Part::alpha);
    fields.Add("fadeAlpha", &Part::fadeAlpha);
    fields.Add("mottle", &Part::mottle);
    fields.Add("rough", &Part::rough);
    // Written as "false", "true" or "add", so `true` means `Glow::Unlit`.
    fields.Add("glow", &Part::glow);
}

void Recipe::Describe(Fields<Recipe>& fields) {
    fields.Add("colors", &Recipe::colors);
    fields.Add("slots", &Recipe::slots);
    fields.Add("scale", &Recipe::scale);
    // A pointer to a light that the recipe does not own, null by default.
    fields.Add("light", &Recipe::light);
    fields.Add("parts", &Recipe::parts);
}

}  // namespace zq::render
