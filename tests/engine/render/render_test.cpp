/*
 * Follows models from their YAML text to what is seen: parsed groups and patches, triangle meshes,
 * the instances and particles a camera collects, and finally pixels. Load makes content from model
 * and template texts. SeenBy gathers a view without drawing it, so most tests compare plain data;
 * only the last captures a picture through a ScreenApp.
 */
#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "tests/support/screen_app.h"

namespace zq::render {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Models and templates go into separate files, so an error's path tells which text it came from.
std::shared_ptr<const Content> Load(const std::string& models, const std::string& templates = "") {
    return Content::Load({}, {{"models/test.yaml", models}, {"objects/test.yaml", templates}});
}

MATCHER_P(IsAbout, point, "") { return Distance(arg, point) < 1e-3f; }

// The picture names a stage, and the empty name stands for the scene outside of them. The camera
// must exist, since the result of FindCamera is dereferenced.
View SeenBy(std::string_view picture) {
    View view;
    const auto& scene = GetSystem<RenderSystem>();
    scene.Collect(*scene.FindCamera(picture), 1, view);
    return view;
}

TEST(Model, AUserRecoloursSwapsAndAddsToWhatItUses) {
    const auto content = Load(R"(
Cap: {parts: [{box: 1}]}
Crown: {parts: [{sphere: 1}]}
Body:
  colors: {cloth: "#ff0000"}
  slots: {hat: Cap}
  parts:
    - {group: armL, at: [-1, 2, 0], mirror: x, parts: [{box: 1, color: cloth}]}
    - {group: head, at: [0, 3, 0], parts: [{slot: hat}]}
King:
  scale: 2
  parts:
    - {use: Body, colors: {cloth: "#0000ff"}, slots: {hat: Crown}}
    - {group: head, parts: [{cone: [1, 1], on: [0, 1, 0]}]}
)");
    ASSERT_THAT(content->Errors(), ElementsAre());
    const Model& king = *content->Find<Model>("King");

    // Body defines only armL; mirroring it across x creates armR at (1, 2, 0), and King's scale of
    // 2 takes its pivot to (2, 4, 0).
    EXPECT_THAT(king.groups[king.FindGroup("armR")].pivot, IsAbout(Vector3{2, 4, 0}));
    EXPECT_EQ(king.patches.front().primitives.front().finish.paint.color, Color::Rgb(0x0000ff));
    // King names the group head again, and its cone joins the patch that already holds the sphere
    // from the slot.
    const Model::Patch& head = king.patches.back();
    EXPECT_EQ(head.group, king.FindGroup("head"));
    EXPECT_EQ(head.primitives.front().shape, Primitive::Shape::Sphere);
    // Bounds are measured from the group's pivot: the cone stands at 1 and is 1 high, so its top
    // is at 2, doubled by the scale. Counting the pivot's height would give 10.
    EXPECT_FLOAT_EQ(head.bounds.max.y, 4);
}

TEST(Model, MistakesAreReportedWithTheirLine) {
    // The last case hides its loop: A is sound alone, but B puts A into A's own slot.
    const std::pair<const char*, const char*> cases[] = {
        {"A: {parts: [{use: Nobody}]}", "no Model named 'Nobody'"},
        {"A: {parts: [{use: A}]}", "made from itself"},
        {"A: {parts: [{slot: hat}]}", "no slot 'hat'"},
        {"A: {parts: [{box: 1, sphere: 1}]}", "only one shape"},
        {"A: {parts: [{box: 1, places: [[1, 2]]}]}", "a place is"},
        {"A: {slots: {s: none}, parts: [{slot: s}]}\nB: {parts: [{use: A, slots: {s: A}}]}",
         "made from itself"},
    };
    for (const auto& [models, error] : cases) {
        EXPECT_THAT(Load(models)->Errors(),
                    ElementsAre(AllOf(HasSubstr("models/test.yaml:"), HasSubstr(error))));
    }
}

TEST(Mesh, EverySolidIsClosedAndFacesOutwardAlsoInAMirror) {
    // With 4 sides the base of radius 1 is a square of area 2, hence 2 for the cylinder and 2 * 3
    // / 3 for the cone. The round solids come out slightly under their ideal volumes.
    const std::pair<std::string, float> volumes[] = {
        {"box: [1, 2, 3]", 6},
        {"box: 2, bevel: 0.01", 8},
        {"wedge: [1, 2, 3]", 3},
        {"cylinder: [1, 1], sides: 4", 2},
        {"cone: [1, 3], sides: 4", 2},
        {"sphere: 1, sides: 90", 4.18f},
        {"dome: 1, sides: 90", 2.09f},
        {"prism: [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]], height: 1", 3},
    };
    for (const auto& [shape, expected] : volumes) {
        // Placed away from the origin, so that a missing face changes the sum below. The mirror
        // adds a second copy, which accounts for the factor of 2.
        const auto content = Load("A: {parts: [{at: [3, 1, 2], mirror: x, " + shape + "}]}");
        const Mesh mesh =
            BuildMesh(content->Find<Model>("A")->patches[0].primitives, Detail::Close);
        const auto corner = [&](std::size_t i) { return mesh.vertices[mesh.solid[i]].position; };
        // Sums the signed volumes of the tetrahedra between the origin and each triangle.
        // Triangles wound inward count as negative, so a mirrored copy whose winding wasn't turned
        // round would cancel the first.
        float volume = 0;
        for (std::size_t i = 0; i < mesh.solid.size(); i += 3)
            volume += Dot(corner(i), Cross(corner(i + 1), corner(i + 2))) / 6;
        EXPECT_NEAR(volume, 2 * expected, 0.03f) << shape;
    }
}

TEST(Mesh, AFarModelKeepsOnlyTheTrianglesThatCanBeSeen) {
    const auto content = Load("A: {parts: [{box: 2}, {box: 1}, {box: 1, on: [0, 1, 0]}]}");
    const auto triangles = [&](Detail detail) {
        return BuildMesh(content->Find<Model>("A")->patches[0].primitives, detail).solid.size() / 3;
    };
    EXPECT_EQ(triangles(Detail::Close), 36);
    // The middle box lies wholly inside the big one and loses all 12 triangles. The third stands
    // on top and loses the 2 of its underside.
    EXPECT_EQ(triangles(Detail::Far), 12 + 10);
}

TEST(Camera, ARayThroughAPointsPixelMeetsItAndNoWindowShowsLess) {
    test::TestApp phone(
        Load("", "Eye: {position: [-20, 30, 0], rotation: [55, 90, 0], Camera: {}}"));
    phone.Spawn("Eye");
    const Camera& camera = *Camera::Main();
    const Vector3 point{4, 0, 6};
    // Measured before any resizing, as the reference for the windows below.
    const Vector3 designed = camera.WorldToViewportPoint(point);
    EXPECT_LT(designed.x, 0.5f) << "+z is to the left";
    EXPECT_GT(designed.y, 0.5f);

    for (const PixelSize size : {PixelSize{540, 960}, {400, 1200}, {1600, 900}}) {
        GetDevice<Display>().Resize(size);
        const Vector3 pixel = camera.WorldToScreenPoint(point);
        const Ray ray = camera.ScreenPointToRay({pixel.x, pixel.y});
        // The point lies on the ground, so the ray is followed down to y = 0 to meet it.
        EXPECT_THAT(ray.origin + ray.direction * (ray.origin.y / -ray.direction.y), IsAbout(point));
        const Vector3 seen = camera.WorldToViewportPoint(point);
        // The point is left of and above the centre, so a greater x and a smaller y mean that it
        // moved inward: the window shows at least as much as before.
        EXPECT_GE(seen.x, designed.x - 1e-5f);
        EXPECT_LE(seen.y, designed.y + 1e-5f);
    }
}

TEST(ModelRenderer, AGroupFollowsItsObjectAndAStageIsAWorldApart) {
    test::TestApp phone(
        Load("Gun: {parts: [{group: head, parts: [{group: tip, at: [0, 0, 2], box: 1}]}]}", R"(
Scene:
  Camera: {}
  children:
    Page:
      position: [500, 0, 0]
      Stage: Showcase
      children:
        Eye: {Camera: {}}
        Gun: {ModelRenderer: Gun, children: {head: {rotation: [0, 90, 0]}}}
)"));
    SceneObject& scene = phone.Spawn("Scene");

    // The main camera must not see what belongs to the stage.
    EXPECT_TRUE(SeenBy("").instances.empty());
    // The child object head turns the group of that name by 90 degrees, which swings the tip from
    // (0, 0, 2) to (2, 0, 0). The page's own 500 doesn't appear, as a stage has its own space.
    EXPECT_THAT(SeenBy("Showcase").instances.at(0).placed.origin, IsAbout(Vector3{2, 0, 0}));
    scene.FindDescendant("head")->SetActive(false);
    EXPECT_TRUE(SeenBy("Showcase").instances.empty());
}

TEST(ParticleSystem, ThrowsAsManyAtAnyFrameRateAndClearsItselfAwayUnseen) {
    const auto content = Load("", R"(
Eye: {Camera: {}}
Smoke:
  ParticleSystem: {loop: true, whenDone: destroy, emitters: [{count: 3, rate: 10, life: 2}]}
)");
    // Each period divides 1.05 s exactly, into 150, 7 or 1 frames, so all three runs are counted
    // at the same instant.
    for (const Micros period : {7'000, 150'000, 1'050'000}) {
        test::TestApp phone(content);
        phone.Spawn("Eye");
        const Ref<SceneObject> smoke = phone.Spawn("Smoke");
        std::size_t quads = 0;
        while (Time::Now() < 1'050'000) {
            phone.RunFrame(period);
            quads = SeenBy("").above.vertices.size() / 4;
        }
        // Three come at once and one every 0.1 s from 0 to 1.0 s, which makes 11. With a life of 2
        // s none has gone yet.
        EXPECT_EQ(quads, 3 + 11);

        smoke->GetComponent<ParticleSystem>()->Stop();
        // The youngest was born at 1.0 s and lives until 3.0 s: at 2.95 s the object must remain,
        // and at 3.15 s it has destroyed itself. No view is collected in between, so the cleaning
        // up can't depend on being seen.
        phone.RunFor(1.9f);
        EXPECT_TRUE(smoke);
        phone.RunFor(0.2f);
        EXPECT_FALSE(smoke);
    }
}

TEST(ScreenScene, AModelShowsItsTeamAndItsShadowFollowsIt) {
    test::ScreenApp phone(Load(R"(
Floor: {parts: [{plane: [40, 40], color: "#c0c0c0"}]}
Block: {parts: [{box: 2, at: [0, 4, 0], color: team}]}
)",
                               R"(
Scene:
  children:
    Eye: {position: [0, 40, 0], rotation: [90, 0, 0], Camera: {}}
    Floor: {ModelRenderer: {model: Floor, scenery: true}}
    Block: {ModelRenderer: {model: Block, team: "#ff0000"}}
)"));
    SceneObject& block = *phone.Spawn("Scene").FindChild("Block");
    const auto colorAt = [&](Vector3 point) {
        const Vector3 pixel = Camera::Main()->WorldToScreenPoint(point);
        return phone.Capture().At(int(pixel.x), int(pixel.y));
    };
    const Vector3 sun = Light().Direction();
    // Where the light through the block's centre, 4 above the floor, reaches the ground: it
    // travels 4 / -sun.y along its direction, of which only the level part counts.
    const Vector3 shadow = sun.WithY(0) * (4 / -sun.y);

    EXPECT_GT(colorAt({0, 5, 0}).r, 0.8f);
    EXPECT_LT(colorAt({0, 5, 0}).g, 0.1f);
    // Scenery is tried as well, since its shadow must also follow when the object is moved.
    for (const bool scenery : {false, true}) {
        block.GetComponent<ModelRenderer>()->scenery = scenery;
        // Puts the block back, as the previous round left it at x = -5.
        block.SetPosition({});
        const float shaded = colorAt(shadow).r;
        block.SetPosition({-5, 0, 0});
        EXPECT_GT(colorAt(shadow).r, shaded + 0.15f);
    }
}

}  // namespace
}  // namespace zq::render
