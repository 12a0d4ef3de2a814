#pragma once

#include <deque>
#include <optional>

#include "engine/ui/geometry.h"
#include "tools/duel/scripted_player.h"
#include "tools/monkey/coverage.h"

namespace zq::monkey {

/// Plays one run of the app with a finger and a keyboard, and with no idea of what it is doing. It
/// prefers the controls that it has touched least, which takes it to the far ends of the menu.
class Monkey {
public:
    enum class Mood {
        Wild,
        /// Closes what is open and does what it is told, until it sees the home tab.
        Homesick,
        Still,
    };
    using Diary = std::function<void(const std::string&)>;

    Monkey(App& app, std::uint64_t seed, Coverage& coverage, Diary diary);

    /// Call after each frame of the phone.
    void Act();
    void SetMood(Mood newMood);
    /// It was homesick, and now sits still before the battle button.
    bool IsHome() const { return mood == Mood::Still; }
    /// From the home tab. It then keeps its hands off for long enough to be found.
    void SeekBattle();
    /// What a finger can reach now, for the report of a page without a way out.
    std::string DescribeView() const;

private:
    struct Target {
        std::string name;
        Vector2 point;
    };

    struct Control {
        const SceneObject* object;
        ui::Box box;
        float weight;
    };

    void LookAround();
    void Romp();
    void HeadHome();
    std::optional<Target> ChooseTarget();
    Vector2 Anywhere();
    void Rest(float shortest, float longest);

    void Tap(const Target& target);
    void TapRepeatedly(const Target& target);
    void TapTwoAtOnce(const Target& target);
    void TapAnywhere(const Target& target);
    void Hold(const Target& target);
    void Drag(const Target& target);
    void Scroll(const Target& target);
    void Type(const Target& target);
    void PressEscape(const Target& target);
    void FillIn(const Target& field);
    void Touch(std::string_view gesture, const Target& target);
    /// Adds a move to the gesture under way, and after it some frames without one.
    void Then(std::function<void()> move, int idleFrames = 0);

    App& app;
    headless::Finger finger;
    Random random;
    Coverage& coverage;
    Diary diary;
    Mood mood = Mood::Wild;
    Micros restsUntil = 0;
    std::deque<std::function<void()>> moves;  ///< One a frame.
    std::vector<Ref<SceneObject>> pagesInView;
    std::vector<Control> controlsInView;  ///< Holds for the frame of the last look.
    std::string scene;
    /// For spells of a battle it plays in earnest, as it would hardly win a chest otherwise.
    std::optional<duel::ScriptedPlayer> fighter;
};

}  // namespace zq::monkey
