#include "contact_sheet.h"

#include <fnmatch.h>

#include <set>

#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/model_renderer.h"
#include "engine/render/portrait.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "engine/scene/template.h"
#include "platform/desktop/gl_display.h"
#include "platform/headless/headless_platform.h"

namespace zq::viewer {
namespace {

using namespace render;

constexpr Micros kFrame = 20'000;
constexpr int kSheetWidth = 1600;
const Rotation kBattleAngle = Rotation::Euler({55, 90, 0});
constexpr float kBattleDistance = 38;
constexpr float kBattlePixelsPerUnit = 36;

const Model::Patch kLawn{.bounds = {{-30, 0, -30}, {30, 0, 30}},
                         .primitives = {{.shape = Primitive::Shape::Plane,
                                         .size = {60, 0, 60},
                                         .cells = {60, 60},
                                         .finish = {.paint = {Color::Rgb(0x8fc860)},
                                                    .fade = {Color::Rgb(0x8fc860)},
                                                    .checker = 0.03f}}}};

PixelSize CellSize(const SheetOptions& options) {
    const auto height = [&](int usual) {
        return options.cellHeight > 0 ? options.cellHeight : usual;
    };
    if (options.arena) return {height(960) * 9 / 16, height(960)};
    if (options.portraits) return {height(200) * 4 / 5, height(200)};
    const int side = height(options.battle ? 160 : 320);
    return {side, side};
}

/// Shows one thing after another on a headless phone with an offscreen display.
class Studio {
public:
    explicit Studio(const SheetOptions& options) : options(options) {}

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const std::string& pattern : options.patterns) {
            std::set<std::string> found;
            const auto search = [&](const auto& assets) {
                for (const Asset* asset : assets) {
                    if (fnmatch(pattern.c_str(), asset->name.c_str(), 0) == 0)
                        found.insert(asset->name);
                }
            };
            if (options.portraits) {
                search(GetContent().All<Portrait>());
            } else {
                search(GetContent().All<Model>());
                search(GetContent().All<Template>());
            }
            if (found.empty()) throw std::runtime_error("Nothing is named " + pattern);
            names.insert(names.end(), found.begin(), found.end());
        }
        return names;
    }

    void Shoot(const std::string& name, std::vector<desktop::Snapshot>& cells) {
        if (options.portraits) {
            GetContent().Find<Portrait>(name)->Compose(display.Size().Aspect(), view);
            return cells.push_back(display.Capture(view));
        }
        Film(name, kOwnTeam, options.battle ? 90 : 0, cells);
        if (options.battle) Film(name, kOpponentTeam, -90, cells);
    }

private:
    Platform MakePlatform() const {
        Platform platform = headless::MakeHeadlessPlatform(phone);
        platform.Add<Display, desktop::GlDisplay>(
            desktop::Window::Options{"", CellSize(options), true});
        return platform;
    }

    SceneObject& Place(const std::string& name) {
        if (const Template* source = GetContent().Find<Template>(name)) return Instantiate(*source);
        SceneObject& object = CreateObject(name);
        auto& renderer = object.AddComponent<ModelRenderer>();
        renderer.SetModel(GetContent().Find<Model>(name));
        renderer.scenery = renderer.GetModel()->light != nullptr;
        return object;
    }

    void Film(const std::string& name, Color team, float yaw,
              std::vector<desktop::Snapshot>& cells) {
        const Ref<SceneObject> subject = Place(name);
        subject->SetRotation(Rotation::Yaw(yaw + options.yaw) * subject->GetRotation());
        if (options.battle) SetTeam(*subject, team);
        Settle();
        auto* animator = subject->GetComponentInChildren<animation::Animator>();
        if (animator && !options.animation.empty()) animator->Play(options.animation);

        const Micros start = phone.time->now;
        std::optional<Lens> lens;
        for (const float seconds : options.times) {
            for (const Micros end = start + ToMicros(seconds); phone.time->now < end;) {
                phone.time->now = std::min(end, phone.time->now + kFrame);
                app.RunFrame();
            }
            animation::ShowPoses();
            const Camera* own = subject ? subject->GetComponentInChildren<Camera>() : nullptr;
            const Camera& camera = own ? *own : ownCamera;
            GetSystem<RenderSystem>().Collect(camera, display.Size().Aspect(), view);
            if (!own) {
                if (!lens) lens = ChooseLens();
                // Stamps turn toward the lens, so they are collected again with it in place.
                ownCamera.Object().SetLocalPose({lens->position, lens->rotation});
                GetSystem<RenderSystem>().Collect(camera, display.Size().Aspect(), view);
                view.lens = *lens;
                view.background = Color::Rgb(0x274b80);
                if (!options.arena) view.instances.push_back({.patch = &kLawn, .scenery = true});
            }
            cells.push_back(display.Capture(view));
        }
        Destroy(subject);
        Settle();
    }

    Lens ChooseLens() const {
        const float aspect = display.Size().Aspect();
        if (options.arena || options.battle) {
            const float height = options.arena ? 960 : 160;
            const float spread = height / 2 / kBattlePixelsPerUnit / kBattleDistance;
            const Vector3 aim = options.arena ? Vector3{-2.5f, 0, 0} : Vector3{0, 0.7f, 0};
            return {aim - kBattleAngle.forward * kBattleDistance,
                    kBattleAngle,
                    {spread * aspect, spread}};
        }
        const Bounds bounds =
            view.instances.empty() ? Bounds{{-1.5f, 0, -1.5f}, {1.5f, 2.5f, 1.5f}} : view.Extent();
        return Lens::Framing(bounds,
                             Rotation::Euler({view.instances.empty() ? 45.f : 24.f, 148, 0}),
                             Lens::Spread(26, aspect));
    }

    const SheetOptions& options;
    headless::HeadlessOptions phone;
    App app{Content::Load(Content::GameFolders()), MakePlatform()};
    App::Scope running{app};
    desktop::GlDisplay& display = GetDevice<desktop::GlDisplay>();
    Camera& ownCamera = CreateObject("Camera").AddComponent<Camera>();
    View view;
};

}  // namespace

void DrawContactSheet(const SheetOptions& options, const std::string& path) {
    Studio studio(options);
    GetDevice<headless::RecordedLog>().echo = true;
    std::vector<desktop::Snapshot> cells;
    std::vector<std::string> labels;
    for (const std::string& name : studio.Names()) {
        labels.push_back(name);
        studio.Shoot(name, cells);
        labels.resize(cells.size());
    }

    const PixelSize cell = CellSize(options);
    const int count = int(cells.size());
    const int columns = std::min(
        count, options.columns > 0 ? options.columns : std::max(1, kSheetWidth / cell.width));
    const int rows = (count + columns - 1) / columns;
    desktop::Snapshot sheet({columns * cell.width, rows * cell.height});
    for (int i = 0; i < count; ++i) {
        sheet.Paste(cells[i], i % columns * cell.width, (rows - 1 - i / columns) * cell.height);
        if (!labels[i].empty()) fmt::print("{} ", labels[i]);
        if ((i + 1) % columns == 0 || i + 1 == count) fmt::print("\n");
    }
    sheet.Save(path);
}

}  // namespace zq::viewer
