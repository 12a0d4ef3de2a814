/*
 * Moves content under a finger and settles it once the finger lifts. Scroller turns a drag into
 * `offset`, lets it stretch past either end, and leaves the release speed in `velocity` before it
 * hands over to the subclass's OnRelease. ScrollView then coasts on that speed or eases toward
 * `target`, while SnapScrollView eases toward one of its pages. Update advances `offset`, and
 * Arrange turns it into a shift of the children's rooms.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "engine/ui/tweens.h"

namespace zq::ui {
namespace {

constexpr float kEaseRate = 14;     // A second.
constexpr float kFrictionRate = 3;  // A second.
constexpr float kGiveBeyondEnd = 0.35f;
constexpr float kLongestOvershoot = 90;
constexpr float kSlowestGlide = 20;
constexpr float kUnitsPerNotch = 220;
constexpr Micros kFlickWindow = 120'000;
/// A swipe turns the page when it is this fast or has moved this share of a page.
constexpr float kPageFlickSpeed = 600, kPageTurnShare = 0.3f;

}  // namespace

REGISTER_COMPONENT(ScrollView)
REGISTER_COMPONENT(SnapScrollView)

bool Scroller::EaseTo(float target, float seconds) {
    // The distance left shrinks by e^(-14 * seconds): a sixtieth of a second keeps about 79% of
    // it, and two such steps equal one of a thirtieth.
    offset = Lerp(target, offset, std::exp(-kEaseRate * seconds));
    if (std::abs(target - offset) < 1) offset = target;
    return offset == target;
}

bool Scroller::TakesDrag(Vector2 way) const {
    return (std::abs(way.x) > std::abs(way.y)) == horizontal;
}

void Scroller::OnBeginDrag(const Pointer&) {
    isDragged = true;
    offsetAtPress = offset;
    recent.clear();
}

void Scroller::OnDrag(const Pointer& pointer) {
    const Vector2 way = (pointer.position - pointer.pressPosition) / PixelsPerUnit();
    const float wanted = offsetAtPress + (horizontal ? -way.x : way.y);
    // Within the range both ends of the Lerp agree; pulled 100 units past the top, the content
    // gives only 35.
    offset = Lerp(std::clamp(wanted, 0.0f, MaxOffset()), wanted, kGiveBeyondEnd);
    recent.push_back({InterfaceNow(), offset});
}

void Scroller::OnEndDrag(const Pointer&) {
    const Micros now = InterfaceNow();
    // A finger that rested longer than the window before lifting leaves no sample, and so no
    // speed.
    std::erase_if(recent, [&](const Sample& sample) { return now - sample.time > kFlickWindow; });
    const bool moved = !recent.empty() && now > recent.front().time;
    velocity = moved ? (offset - recent.front().offset) / ToSeconds(now - recent.front().time) : 0;
    isDragged = false;
    OnRelease();
}

void ScrollView::Describe(Fields<ScrollView>& fields) {
    fields.Add("horizontal", &ScrollView::horizontal);
}

void ScrollView::Arrange(const Box& box, std::span<Slot> slots) const {
    if (slots.empty()) return;
    // The content may have become shorter since it was last moved.
    const bool atRest = !isDragged && !target && velocity == 0;
    // Overshoot has to show during a drag, glide or coast, so only content at rest is held to the
    // end: an offset of 500 where 300 is the most shows as 300.
    const float shown = atRest && offset > 0 ? std::min(offset, MaxOffset()) : offset;
    const Vector2 shift = horizontal ? Vector2{-shown, 0} : Vector2{0, shown};
    slots.front().room = {box.min + shift, box.max + shift};
}

float ScrollView::MaxOffset() const {
    const std::vector<Slot> slots = Slots({});
    if (slots.empty()) return 0;
    const Vector2 window = Locate(Object()).box.Size();
    const Vector2 excess = OuterSize(*slots.front().child, window) - window;
    return std::max(0.0f, horizontal ? excess.x : excess.y);
}

void ScrollView::JumpTo(float newOffset) {
    offset = std::clamp(newOffset, 0.0f, MaxOffset());
    velocity = 0;
    target.reset();
}

void ScrollView::GlideTo(float newOffset) {
    target = std::clamp(newOffset, 0.0f, MaxOffset());
    velocity = 0;
}

void ScrollView::GlideTo(const SceneObject& item) {
    const Placement window = Locate(Object());
    const Box shown = Locate(item).ScreenBox();
    const Vector2 corner = window.toScreen.ToInner({shown.min.x, shown.max.y});
    // The item is measured where it now stands, already shifted, so its distance from the window's
    // start adds to the current offset: 200 plus 150 below the top gives 350.
    GlideTo(offset + (horizontal ? corner.x - window.box.min.x : window.box.max.y - corner.y));
}

void ScrollView::Update(float seconds) {
    if (isDragged) return;
    if (target && EaseTo(*target, seconds)) target.reset();
    if (velocity == 0) return;

    const float end = MaxOffset();
    offset = std::clamp(offset + velocity * seconds, -kLongestOvershoot, end + kLongestOvershoot);
    velocity *= std::exp(-kFrictionRate * seconds);
    // GlideTo clamps its goal and zeroes `velocity`, which springs an overshoot back and ends a
    // slow coast on the spot.
    if (offset < 0 || offset > end || std::abs(velocity) < kSlowestGlide) GlideTo(offset);
}

void ScrollView::OnRelease() {
    target.reset();
    if (offset < 0 || offset > MaxOffset()) GlideTo(offset);
}

bool ScrollView::OnWheel(Vector2 notches) {
    // Counts from a pending goal, so that quick notches add up.
    GlideTo(target.value_or(offset) - notches.y * kUnitsPerNotch);
    return true;
}

void SnapScrollView::Describe(Fields<SnapScrollView>& fields) {
    fields.Add("pages", &SnapScrollView::pages).Required();
    fields.Action("LerpToPage", &SnapScrollView::LerpToPage);
}

void SnapScrollView::Arrange(const Box& box, std::span<Slot> slots) const {
    for (Slot& slot : slots) {
        const auto listed = std::ranges::find(pages, slot.child, &Ref<SceneObject>::Get);
        if (listed == pages.end()) continue;
        const Vector2 shift{float(listed - pages.begin()) * box.Width() - offset, 0};
        slot.room = {box.min + shift, box.max + shift};
    }
}

float SnapScrollView::PageWidth() const { return Locate(Object()).box.Width(); }

float SnapScrollView::MaxOffset() const {
    return PageWidth() * float(std::max(int(pages.size()) - 1, 0));
}

void SnapScrollView::LerpToPage(int index) {
    // The lower bound is applied last, so that an empty list gives page 0 and not -1.
    page = std::max(0, std::min(index, int(pages.size()) - 1));
    isGliding = true;
    OnLerpToPage.Raise(page);
}

void SnapScrollView::OnRelease() {
    // Measured in pages from the last chosen one: width 400, page 1 and offset 540 give 0.35,
    // enough to turn to page 2.
    const float moved = offset / PageWidth() - float(page);
    const bool flicked = std::abs(velocity) > kPageFlickSpeed && (velocity > 0) == (moved > 0);
    const bool turns = flicked || std::abs(moved) > kPageTurnShare;
    LerpToPage(turns ? page + (moved > 0 ? 1 : -1) : page);
}

void SnapScrollView::Update(float seconds) {
    if (isGliding && !isDragged) isGliding = !EaseTo(float(page) * PageWidth(), seconds);
}

}  // namespace zq::ui
