/*
 * Plays one phone with random gestures, a little in each call of Act. Act first works off the
 * queued moves, then lets a fighter play if there is one, and only then, once the rest is over,
 * looks around and picks something new. Gestures note themselves at once but mostly queue their
 * touches, so that press and release fall into different frames. The touch counts in the coverage
 * steer the choice towards controls that were seldom touched. A change of mood does not cut short
 * queued moves or a fight.
 */
#include "tools/monkey/monkey.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/text_input.h"
#include "game/match/game_over_manager.h"
#include "tools/monkey/chance.h"

namespace zq::monkey {
namespace {

constexpr std::string_view kBattleButton = "HomeTab/BattleButton";
/// The controls that a player who wants to leave would try, the likeliest first.
constexpr std::string_view kWaysOut[] = {"Hole", "Anywhere", "Ok", "CancelSearch", "HomeButton"};
constexpr int kLongestField = 70;
/// To find a control that nothing covers.
constexpr int kMostTries = 8;

struct Phrase {
    std::string_view text;
    int times = 1;
    float weight = 1;
};
// The first phrase weighs 20 against 16 others at 1 each, so it comes up 20 times in 36.
constexpr Phrase kPhrases[] = {
    {"Ada Lovelace", 1, 20},  // So that both monkeys often sign in to one account.
    {"open sesame"},
    {"   "},
    {"f"},
    {"Éloïse d'Œuf"},
    {"坦克大戰 전차 せんしゃ"},
    {"ผู้เล่น игрок"},
    {"\u202eمرحبا שלום\u202c"},
    {"🙂👩‍👩‍👧🇫🇷"},
    {"<color=red><b>bold"},
    {"</color><size=9999><"},
    {"{} {0} %s%n \\ \""},
    {"'; DROP TABLE players;--"},
    {"tab\tline\nbell\a"},
    {"\xff\xc3(\xed\xa0\x80\xf0\x9f"},
    {"e\u0301\u0302\u0303", 40},
    {"W", 5000},
};

bool IsInBattle() {
    const auto* battle = match::GameOverManager::instance();
    return battle && !battle->IsGameOver();
}

Micros RealTime() { return GetDevice<Clock>().Monotonic(); }

}  // namespace

Monkey::Monkey(App& app, std::uint64_t seed, Coverage& coverage, Diary diary)
    : app(app), finger(app), random(seed), coverage(coverage), diary(std::move(diary)) {}

void Monkey::Act() {
    const App::Scope scope(app);
    if (!moves.empty()) {
        // An empty entry is an idle frame: it does nothing but use up this call.
        if (moves.front()) moves.front()();
        return moves.pop_front();
    }
    // During a fight, restsUntil is the time at which the fight ends, not a pause.
    if (fighter && IsInBattle() && RealTime() < restsUntil) return fighter->Act();
    if (fighter) {
        fighter.reset();
        // If the battle ended early, the rest of the fight's time must not become a pause. The
        // finger is lifted because the fighter may have stopped in mid-drag.
        restsUntil = 0;
        return finger.Release();
    }
    if (mood == Mood::Still || RealTime() < restsUntil) return;

    LookAround();
    if (Happens(random, 0.2f)) {
        // Text is laid out only when it is drawn, which a headless phone never does.
        ui::DrawList picture;
        ui::DrawInterface(picture);
    }
    if (IsInBattle() && Happens(random, 0.08f)) {
        fighter.emplace(app, random.Next());
        Rest(10, 60);
    } else if (mood == Mood::Wild) {
        Romp();
    } else {
        HeadHome();
    }
}

void Monkey::SetMood(Mood newMood) { mood = newMood; }

void Monkey::SeekBattle() {
    const App::Scope scope(app);
    if (const auto point = finger.Reach(kBattleButton)) Tap({std::string(kBattleButton), *point});
    Rest(0, 12);
}

std::string Monkey::DescribeView() const {
    std::string view = "in " + app.Scenes().ActiveName() + " with";
    for (const auto& page : pagesInView) {
        if (page) view += " " + page->Name();
    }
    view += "; a finger can reach:";
    for (const SceneObject* control : finger.Controls()) view += " " + headless::PathOf(*control);
    return view;
}

void Monkey::LookAround() {
    // Surveys only when the scene's name has changed since the last look.
    if (std::exchange(scene, app.Scenes().ActiveName()) != scene) coverage.Survey();
    const std::vector<Ref<SceneObject>> pagesBefore = std::exchange(pagesInView, {});
    // Shrunk by one on each side, so a box that falls just short of the edge still counts as
    // covering the canvas.
    const ui::Box canvas =
        ui::Box::Around(ui::ScreenSize() / 2, ui::kCanvasSize * ui::PixelsPerUnit()).Grown(-1);
    controlsInView.clear();
    ui::VisitInterface([&](SceneObject& object, const ui::Placement& placed) {
        if (object.GetComponent<ui::Canvas>()) pagesInView.emplace_back(object);
        if (!placed.takesPointer || !object.GetComponent<ui::PointerListener>()) return;
        const ui::Box box = placed.ScreenBox().Overlap(placed.clip);
        // Whatever covers the whole canvas hides all controls visited before it, so they are
        // dropped. This comes before the test for a Blocker, which thus hides others without
        // becoming a target itself.
        if (box.Overlap(canvas) == canvas) controlsInView.clear();
        if (box.IsEmpty() || object.GetComponent<ui::Blocker>()) return;
        const int touches = coverage.controls[Coverage::NameOf(object)];
        // An untouched control weighs 1/3 and one touched 7 times 1/10, so the weight falls but
        // never reaches zero.
        controlsInView.push_back({&object, box, 1 / float(3 + touches)});
    });
    for (const auto& page : pagesInView) {
        // A page that stays in view from one look to the next is not counted again.
        if (std::ranges::count(pagesBefore, page) == 0) ++coverage.pages[Coverage::NameOf(*page)];
    }
}

void Monkey::Romp() {
    struct Gesture {
        float weight;
        void (Monkey::*make)(const Target&);
    };
    static constexpr Gesture kGestures[] = {
        {50, &Monkey::Tap},        {8, &Monkey::TapRepeatedly}, {6, &Monkey::TapTwoAtOnce},
        {4, &Monkey::TapAnywhere}, {3, &Monkey::Hold},          {10, &Monkey::Drag},
        {12, &Monkey::Scroll},     {2, &Monkey::Type},          {4, &Monkey::PressEscape},
    };
    const bool seesVideo = !finger.FindAll("RewardedAdSheet/Playing").empty();
    if (seesVideo && Happens(random, 0.6f)) return Rest(5, 6);

    // With no control to aim at, the gesture goes to a random point and carries an empty name.
    const Target target = ChooseTarget().value_or(Target{"", Anywhere()});
    (this->*PickByWeight(random, kGestures).make)(target);

    // Haste finds the races, and patience the ends of animations.
    if (Happens(random, 0.05f)) return Rest(2, 8);
    if (IsInBattle() || Happens(random, 0.7f)) Rest(0.1f, 0.9f);
}

// One attempt per call, with a rest after each. It is done once a finger can reach the battle
// button, and during a battle it just waits. Otherwise it tries Escape half the time, then the
// first way out within reach, then any point.
void Monkey::HeadHome() {
    Rest(0.5f, 1);
    if (finger.Reach(kBattleButton)) return SetMood(Mood::Still);
    if (IsInBattle()) return;

    if (Happens(random, 0.5f)) return PressEscape({});
    for (const std::string_view name : kWaysOut) {
        const auto point = finger.Reach(name);
        if (point) return Tap({std::string(name), *point});
    }
    TapAnywhere({});
}

std::optional<Monkey::Target> Monkey::ChooseTarget() {
    for (int tries = 0; tries < kMostTries && !controlsInView.empty(); ++tries) {
        const Control& control = PickByWeight(random, controlsInView);
        const Vector2 point = control.box.At({random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f)});
        // Another control may lie over the chosen point, so the point counts only if a touch there
        // would hit this very control.
        if (ui::ControlAt(point) == control.object)
            return Target{Coverage::NameOf(*control.object), point};
    }
    return {};
}

Vector2 Monkey::Anywhere() {
    const Vector2 screen = ui::ScreenSize();
    // Goes a twentieth past each edge: on a screen 1000 wide, x runs from -50 to 1050.
    return {screen.x * random.Range(-0.05f, 1.05f), screen.y * random.Range(-0.05f, 1.05f)};
}

void Monkey::Rest(float shortest, float longest) {
    restsUntil = RealTime() + ToMicros(random.Range(shortest, longest));
}

void Monkey::Tap(const Target& target) {
    Touch("taps", target);
    // Captures a copy of the target, because the move runs in a later frame, when the caller's
    // target is gone.
    Then([=, this] { finger.Press(target.point); });
    Then([this] { finger.Release(); });
    const SceneObject* control = ui::ControlAt(target.point);
    // The text is queued behind the tap, so the field has been tapped before the first key
    // arrives.
    if (control && control->GetComponent<ui::TextInput>()) FillIn(target);
}

void Monkey::TapRepeatedly(const Target& target) {
    Touch("taps repeatedly", target);
    for (int taps = random.Range(2, 6); taps > 0; --taps) {
        Then([=, this] { finger.TapAt(target.point); }, random.Range(0, 5));
    }
}

void Monkey::TapTwoAtOnce(const Target& target) {
    const Target second = ChooseTarget().value_or(target);
    Touch("taps", target);
    Touch("and in the same frame", second);
    // Skips the queue, since queued moves would fall into separate frames.
    finger.TapAt(target.point);
    finger.TapAt(second.point);
}

void Monkey::TapAnywhere(const Target&) { Tap({"", Anywhere()}); }

void Monkey::Hold(const Target& target) {
    Touch("holds", target);
    // The idle frames keep the finger down, and an Escape queued next still comes before the
    // release.
    Then([=, this] { finger.Press(target.point); }, random.Range(3, 60));
    if (Happens(random, 0.3f)) PressEscape(target);
    Then([this] { finger.Release(); });
}

void Monkey::Drag(const Target& target) {
    Touch("drags", target);
    const Vector2 end = Anywhere();
    const int steps = random.Range(1, 12);
    Then([=, this] { finger.Press(target.point); });
    for (int step = 1; step <= steps; ++step) {
        // With 4 steps the finger stops at 0.25, 0.5, 0.75 and 1, so the last move lands exactly
        // on the end.
        Then([=, this] { finger.MoveTo(Lerp(target.point, end, float(step) / float(steps))); });
    }
    Then([this] { finger.Release(); });
}

void Monkey::Scroll(const Target& target) {
    diary("scrolls over " + target.name);
    finger.TurnWheel(target.point, random.Range(-12.0f, 10.0f));
}

void Monkey::Type(const Target&) {
    const Phrase& phrase = PickByWeight(random, kPhrases);
    std::string text;
    for (int i = 0; i < phrase.times; ++i) text += phrase.text;
    // Notes the phrase by its index, since the text may be very long or not valid UTF-8.
    diary(fmt::format("types phrase {}", &phrase - kPhrases));
    Then([=, this] {
        // Takes the first byte, so no phrase may be empty.
        finger.PressKey(ui::Key(text.front()));
        finger.Type(text);
    });
    if (Happens(random, 0.3f)) Then([this] { finger.PressKey(ui::Key::Enter); });
}

void Monkey::PressEscape(const Target&) {
    diary("presses Escape");
    Then([this] { finger.PressKey(ui::Key::Escape); });
}

void Monkey::FillIn(const Target& field) {
    // Mostly erases enough to empty a field of up to 70 characters; otherwise the new text joins
    // what is left there.
    const int erased = Happens(random, 0.7f) ? kLongestField : random.Range(0, 4);
    Then([=, this] {
        for (int i = 0; i < erased; ++i) finger.PressKey(ui::Key::Backspace);
    });
    Type(field);
}

// Only keeps the records and moves no finger. It counts the control that lies at the point now,
// which may differ from the target's name, and leaves out Blockers.
void Monkey::Touch(std::string_view gesture, const Target& target) {
    diary(fmt::format("{} {} at {:.0f},{:.0f}", gesture, target.name, target.point.x,
                      target.point.y));
    if (const SceneObject* control = ui::ControlAt(target.point)) {
        if (!control->GetComponent<ui::Blocker>()) ++coverage.controls[Coverage::NameOf(*control)];
    }
}

void Monkey::Then(std::function<void()> move, int idleFrames) {
    moves.push_back(std::move(move));
    // Growing the queue adds empty functions, the idle frames: 3 of them make the move take 4
    // calls of Act.
    moves.resize(moves.size() + std::size_t(idleFrames));
}

}  // namespace zq::monkey
