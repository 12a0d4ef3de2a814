/*
 * Turns a view into a picture in several passes. SortInstances first deals the instances into
 * lists by how they are drawn; the shadow passes and DrawModels then read those lists, which point
 * into the view and so hold only for that Draw. Shadows go to textures of the target, models to
 * its multisampled buffer, and the result is resolved into the output before the topmost quads are
 * added. The passes share OpenGL state, so each relies on what the one before switched on or off.
 * What must last between frames, such as the shadow map and the crowd flag, lives in the
 * SceneTarget.
 */
#include "platform/desktop/scene_renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <glm/mat4x4.hpp>
#include <limits>

#include "platform/desktop/scene_shaders.h"

namespace zq::desktop {
namespace {

using render::Affine;
using render::Bounds;
using render::Detail;
using render::Instance;
using render::Shadow;
using render::StampVertex;
using render::View;
using Faces = MeshBatches::Faces;

/// A mover that is drawn larger than this keeps all its detail.
constexpr float kClosePixelsPerUnit = 64;
// Four vertices a quad make 65536, so the highest index is 65535, the most a GLushort can hold.
constexpr std::size_t kMostQuads = 16384;
/// Numbers of moving groups; they lie apart so that the detail does not flicker.
constexpr int kCrowdBegins = 380, kCrowdEnds = 300;
constexpr int kWarmSize = 64;
/// Pictures of the interface, such as cards, show models close up; battles need the rest.
constexpr std::array kDetailsByNeed{Detail::Close, Detail::Far, Detail::Crowd, Detail::Shadow};

glm::mat4 ToMatrix(const Affine& a) {
    return {a.x.x, a.x.y, a.x.z, 0, a.y.x,      a.y.y,      a.y.z,      0,
            a.z.x, a.z.y, a.z.z, 0, a.origin.x, a.origin.y, a.origin.z, 1};
}

// Depth runs forward along z, and w takes its value. With nearClip 1 and farClip 3, z = 1 gives (4
// - 6) / 2 = -1 over w = 1, and z = 3 gives 3 over w = 3, so the range maps to -1 through 1.
glm::mat4 WorldToClip(const render::Lens& lens) {
    const float depth = lens.farClip - lens.nearClip;
    glm::mat4 projection(0);
    projection[0][0] = 1 / lens.spread.x;
    projection[1][1] = 1 / lens.spread.y;
    projection[2][2] = (lens.farClip + lens.nearClip) / depth;
    projection[2][3] = 1;
    projection[3][2] = -2 * lens.farClip * lens.nearClip / depth;
    return projection *
           ToMatrix(Affine::Turning(lens.rotation.Inverse()) * Affine::Moving(-lens.position));
}

// These overloads set the uniform on the program in use; the argument only looks up the location,
// so Use must come first.
void Set(const gl::Program& program, const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, &value[0][0]);
}
void Set(const gl::Program& program, const char* name, Vector3 value) {
    glUniform3f(program.Uniform(name), value.x, value.y, value.z);
}
void Set(const gl::Program& program, const char* name, Color value) {
    glUniform3f(program.Uniform(name), value.r, value.g, value.b);
}
void Set(const gl::Program& program, const char* name, Vector2 value) {
    glUniform2f(program.Uniform(name), value.x, value.y);
}
void Set(const gl::Program& program, const char* name, float value) {
    glUniform1f(program.Uniform(name), value);
}

void UseLit(const gl::Program& program, const View& view) {
    program.Use();
    Set(program, "toClip", WorldToClip(view.lens));
    Set(program, "toSun", -view.light.Direction());
    Set(program, "toEye", -view.lens.rotation.forward);
    Set(program, "sun", view.light.sun);
    Set(program, "sky", view.light.sky);
    Set(program, "ground", view.light.ground);
    Set(program, "fog", view.light.fog);
    Set(program, "fogRange", view.light.fogRange);
}

void BindTexture(GLuint unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

// Depth testing and culling are not touched here: the passes expect them off at the start and
// switch them off again after use.
void ResetState() {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glFrontFace(GL_CW);
}

// The color is multiplied by its alpha because the picture is premultiplied. A scissor test that
// is on would limit the clear as well.
void ClearColor(Color color) {
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

struct SceneRenderer::SunView {
    glm::mat4 toClip;
    float texel;  ///< In units of length.
};

SceneRenderer::SceneRenderer()
    : sceneryProgram(shaders::kModelVertex, shaders::kModelFragment, "#define SCENERY\n"),
      moverProgram(shaders::kModelVertex, shaders::kModelFragment),
      casterProgram(shaders::kCasterVertex, shaders::kCasterFragment),
      blurProgram(shaders::kBlurVertex, shaders::kBlurFragment),
      stampProgram(shaders::kStampVertex, shaders::kStampFragment),
      stampSheet(gl::MakeTexture(GL_RGBA8, render::kStampSheetSize, render::kStampSheetSize)) {
    // This writes to whichever texture is bound, so it needs stampSheet still bound from its
    // making.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, render::kStampSheetSize, render::kStampSheetSize,
                    GL_RGBA, GL_UNSIGNED_BYTE, render::PaintStampSheet().data());
    sceneryProgram.Use();
    glUniform1i(sceneryProgram.Uniform("shadowMap"), 1);

    std::vector<GLushort> indices;
    // Each quad becomes the triangles 0-1-2 and 0-2-3 of its four corners; quad 1 gives 4, 5, 6,
    // 4, 6, 7.
    for (std::size_t quad = 0; quad < kMostQuads; ++quad)
        for (unsigned corner : {0, 1, 2, 0, 2, 3}) indices.push_back(GLushort(quad * 4 + corner));
    // The layout records the index buffer, and each attribute records the vertex buffer bound when
    // it is set. Hence the layout is bound before the upload, and quadVertices before the
    // attributes.
    glBindVertexArray(quadLayout);
    gl::Upload(GL_ELEMENT_ARRAY_BUFFER, quadIndices, indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices);
    gl::SetAttribute(0, 3, GL_FLOAT, sizeof(StampVertex), offsetof(StampVertex, position));
    gl::SetAttribute(1, 2, GL_FLOAT, sizeof(StampVertex), offsetof(StampVertex, uv));
    gl::SetAttribute(2, 4, GL_UNSIGNED_BYTE, sizeof(StampVertex), offsetof(StampVertex, color));
    glBindVertexArray(0);
}

void SceneRenderer::DrawFlat(const View& view, render::PixelSize size, GLuint output) {
    ResetState();
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, size.width, size.height);
    ClearColor(view.background);
    for (const render::Quads* quads : {&view.backdrop, &view.among, &view.above})
        DrawQuads(view, *quads);
    glBindVertexArray(0);
}

void SceneRenderer::Draw(const View& view, SceneTarget& target, GLuint output) {
    if (view.instances.empty()) return DrawFlat(view, {target.width, target.height}, output);
    ResetState();
    const auto moving = std::ranges::count(view.instances, false, &Instance::scenery);
    // The flag's own value picks the limit: 381 movers switch it on and 300 switch it off, while
    // 340 leave it as it was.
    target.isCrowded = moving > (target.isCrowded ? kCrowdEnds : kCrowdBegins);
    SortInstances(view, target);
    const SunView sun = UpdateShadowMap(view, target);
    DrawGroundShadows(view, target);

    glBindFramebuffer(GL_FRAMEBUFFER, target.multisampled);
    glViewport(0, 0, target.width, target.height);
    ClearColor(view.background);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Scissor rows count from the bottom, so the lowest hiddenRows are shut out. The clears above
    // come first and still reach them; the test stays on through the blit, which therefore leaves
    // those rows of the output untouched.
    glScissor(0, view.hiddenRows, target.width, target.height);
    if (view.hiddenRows > 0) glEnable(GL_SCISSOR_TEST);
    DrawQuads(view, view.backdrop);
    DrawModels(view, target, sun);

    // Only the draw side changes, so the blit reads the multisampled buffer and resolves it. Such
    // a blit cannot scale, which is why the output must be as large as the target.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    DrawQuads(view, view.above);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// The place reached is kept between calls, so each call needs the same models in the same order.
// Every model gets one detail before any gets the next. Time is checked after a model is built, so
// even 0 seconds makes progress, and true may be returned after the very last one.
bool SceneRenderer::BuildMeshes(const std::vector<const render::Model*>& models, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (; detailsBuilt < kDetailsByNeed.size(); ++detailsBuilt, modelsBuilt = 0) {
        while (modelsBuilt < models.size()) {
            const render::Model& model = *models[modelsBuilt++];
            // Scenery is warm from the first frame that shows it, and most of it is never needed.
            if (model.light) continue;
            for (const render::Model::Patch& patch : model.patches)
                batches.MeshOf(patch, kDetailsByNeed[detailsBuilt]);
            if (Clock::now() >= end) return true;
        }
    }
    return false;
}

void SceneRenderer::Warm(const std::vector<const render::Model*>& models, GLenum format) {
    BuildMeshes(models, std::numeric_limits<double>::infinity());

    static const render::Model::Patch kBlock{
        .bounds = {{-1, -1, -1}, {1, 1, 1}},
        .primitives = {{.size = {1, 1, 1}},
                       {.size = {2, 2, 2}, .finish = {.glow = render::Glow::Additive}}}};
    View view{.lens = {.position = {0, 0, -3}}};
    // Between them these reach every list: a scenery block with a fine shadow, a mover with a
    // ground shadow, and a half transparent block for fading. Having both a ground caster and
    // scenery keeps DrawGroundShadows from returning early.
    view.instances = {{.patch = &kBlock, .shadow = Shadow::Fine, .scenery = true},
                      {.patch = &kBlock, .shadow = Shadow::OnGround},
                      {.patch = &kBlock, .tint = Color{}.WithAlpha(0.5f)}};
    // DrawQuads skips empty quads, so each set needs at least one stamp.
    for (render::Quads* quads : {&view.among, &view.above})
        quads->Add(render::Stamp::Glow, {}, {1, 0, 0}, kUp, Color{});
    SceneTarget target(format, kWarmSize, kWarmSize);
    const Surface output(format, kWarmSize, kWarmSize);
    Draw(view, target, output.framebuffer);
    glFinish();
}

void SceneRenderer::SortInstances(const View& view, const SceneTarget& target) {
    const Detail usualDetail = target.isCrowded ? Detail::Crowd : Detail::Far;
    for (Items* items : {&scenery, &movers, &fading, &seeThrough, &groundCasters, &fineCasters})
        items->clear();
    for (const Instance& instance : view.instances) {
        const auto add = [&](Items& items, Detail detail) {
            const auto& mesh = batches.MeshOf(*instance.patch, detail);
            if ((&items == &seeThrough ? mesh.seeThroughCount : mesh.solidCount) > 0)
                items.push_back({&mesh, &instance});
        };
        // Casters are listed before the visibility test below, since something outside the picture
        // can still throw a shadow into it.
        if (instance.shadow == Shadow::Fine) add(fineCasters, Detail::Close);
        if (instance.shadow == Shadow::OnGround) add(groundCasters, Detail::Shadow);

        const Affine& placed = instance.placed;
        const float scale = std::max({placed.x.Length(), placed.y.Length(), placed.z.Length()});
        const Vector3 center = placed.Point(instance.patch->bounds.Center());
        if (!view.lens.Sees(instance.patch->bounds, placed)) continue;
        const float unitsInView = 2 * view.lens.spread.y * Distance(center, view.lens.position);
        // Compares pixels per unit with the limit, multiplied out so that a distance of 0 divides
        // nothing. With a height of 1080, a spread of 0.5 and a scale of 1, distance 10 gives 108
        // pixels and is close; distance 20 gives 54 and is not.
        const bool isClose = float(target.height) * scale > kClosePixelsPerUnit * unitsInView;
        const Detail detail = instance.scenery || isClose ? Detail::Close : usualDetail;
        // Transparency is asked first, so fading scenery is drawn by the mover program, without
        // received shadows. An instance can also be in seeThrough when its mesh has faces of both
        // kinds.
        add(instance.tint.a < 1 ? fading : (instance.scenery ? scenery : movers), detail);
        add(seeThrough, detail);
    }
}

SceneRenderer::SunView SceneRenderer::UpdateShadowMap(const View& view, SceneTarget& target) {
    if (!fineCasters.empty()) target.GrowShadowMap();
    const Vector3 direction = view.light.Direction();
    const Affine toSun = Affine::Turning(Rotation::Facing(direction).Inverse());
    Bounds seen;
    // Starting from the origin keeps the box valid when there are no casters.
    seen.Add({});
    for (const auto& [mesh, instance] : fineCasters)
        seen.Add(instance->patch->bounds, toSun * instance->placed);
    const float range = view.light.shadowRange;
    // Sideways the box is cut to the shadow range: casters from -5 to 80 with a range of 50 give
    // -5 to 50. In depth it is widened by the range instead, which leaves room for surfaces in
    // front of and behind the casters.
    const Vector3 low{std::max(seen.min.x, -range), std::max(seen.min.y, -range),
                      seen.min.z - range};
    const Vector3 high{std::min(seen.max.x, range), std::min(seen.max.y, range),
                       seen.max.z + range};
    // The factor is half the extent plus a 2% margin, and the constant keeps a flat box from
    // dividing by zero below. An extent from -10 to 10 gives 10.21.
    const Vector3 half = (high - low) * 0.51f + Vector3{0.01f, 0.01f, 0.01f};
    const SunView sun{ToMatrix(Affine::Scaling({1 / half.x, 1 / half.y, 1 / half.z}) *
                               Affine::Moving((low + high) / -2) * toSun),
                      2 * std::max(half.x, half.y) / float(target.shadowMap.width)};

    const auto identity = [](const MeshBatches::Item& item) {
        return std::pair(item.instance->patch, item.instance->placed);
    };
    // The map is kept while the same patches stand in the same places and order under the same
    // sun. The matrix is worked out before this test because DrawModels needs it either way.
    if (direction == target.sunDirection &&
        std::ranges::equal(fineCasters, target.casters, {}, identity))
        return sun;
    target.sunDirection = direction;
    target.casters.resize(fineCasters.size());
    std::ranges::transform(fineCasters, target.casters.begin(), identity);

    target.shadowMap.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    // An empty border leaves everything beyond the map in the sun.
    glScissor(1, 1, target.shadowMap.width - 2, target.shadowMap.height - 2);
    for (GLenum feature : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_CULL_FACE}) glEnable(feature);
    casterProgram.Use();
    Set(casterProgram, "toClip", sun.toClip);
    batches.Draw(fineCasters, Faces::Solid);
    // Left on, the scissor box would cut off the clears of the passes that follow.
    for (GLenum feature : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_CULL_FACE}) glDisable(feature);
    return sun;
}

void SceneRenderer::DrawGroundShadows(const View& view, const SceneTarget& target) {
    constexpr Color kClear{0, 0, 0, 0};
    // Only scenery receives these shadows. The soft texture is still cleared, because DrawModels
    // samples it and would otherwise show those of an earlier frame.
    if (groundCasters.empty() || scenery.empty()) {
        target.softGroundShadows.Bind();
        return ClearColor(kClear);
    }
    target.groundShadows.Bind();
    ClearColor(kClear);
    const Vector3 direction = view.light.Direction();
    // Slides each point along the light to height 0. With direction (1, -2, 0) the y axis becomes
    // (0.5, 0, 0), so a point 4 high lands 2 further along x. The light must point downward, since
    // a level one has no such landing place.
    const Affine ontoGround{.y = direction.WithY(0) / -direction.y};
    glEnable(GL_CULL_FACE);
    casterProgram.Use();
    Set(casterProgram, "toClip", WorldToClip(view.lens) * ToMatrix(ontoGround));
    batches.Draw(groundCasters, Faces::Solid);
    glDisable(GL_CULL_FACE);

    target.softGroundShadows.Bind();
    blurProgram.Use();
    Set(blurProgram, "reach",
        Vector2{0.5f / float(target.groundShadows.width),
                0.5f / float(target.groundShadows.height)});
    BindTexture(0, target.groundShadows.texture);
    glBindVertexArray(noLayout);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::DrawModels(const View& view, const SceneTarget& target, const SunView& sun) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // The backdrop quads leave blending on, and solid models must not blend.
    glDisable(GL_BLEND);
    UseLit(moverProgram, view);
    batches.Draw(movers, Faces::Solid);

    UseLit(sceneryProgram, view);
    Set(sceneryProgram, "toShadowMap", sun.toClip);
    Set(sceneryProgram, "shadowTexel", sun.texel);
    Set(sceneryProgram, "pixelSize", Vector2{1 / float(target.width), 1 / float(target.height)});
    BindTexture(1, target.shadowMap.texture);
    BindTexture(0, target.softGroundShadows.texture);
    batches.Draw(scenery, Faces::Solid);

    // Uniforms stay with their program, so those that UseLit set for the movers still hold here.
    moverProgram.Use();
    glEnable(GL_BLEND);
    batches.Draw(fading, Faces::Solid);
    // From here on surfaces are tested against depth but do not write it, so glowing or
    // transparent layers do not hide one another.
    glDepthMask(GL_FALSE);
    batches.Draw(seeThrough, Faces::SeeThrough);
    glDisable(GL_CULL_FACE);
    DrawQuads(view, view.among);
    // Clearing depth obeys this mask, so leaving it off would keep old depths in the next frame.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawQuads(const View& view, const render::Quads& quads) {
    if (quads.vertices.empty()) return;
    glEnable(GL_BLEND);
    stampProgram.Use();
    // The backdrop is already in clip space and is recognized by its address, so callers must pass
    // the view's own member, not a copy.
    Set(stampProgram, "toClip", &quads == &view.backdrop ? glm::mat4(1) : WorldToClip(view.lens));
    BindTexture(0, stampSheet);
    glBindVertexArray(quadLayout);
    gl::Upload(GL_ARRAY_BUFFER, quadVertices, quads.vertices, GL_STREAM_DRAW);
    // Indices exist for kMostQuads only, so quads beyond that are dropped: of 20000, the first
    // 16384 are drawn.
    const std::size_t count = std::min(quads.vertices.size() / 4, kMostQuads);
    glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
}

}  // namespace zq::desktop
