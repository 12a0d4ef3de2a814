/*
 * Runs small scenes on a simulated phone and checks in which order the engine creates, starts,
 * steps, wakes, hides and destroys things, and when it swaps scenes. Components write short lines
 * into the one Diary of the running app, and a test compares the lines it takes out with an
 * expected sequence. Taking empties the diary, so set-up lines have to be dropped before the part
 * under test. Several lines carry the engine time in milliseconds, which lets runs at different
 * frame rates be compared word for word.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/test_app.h"

namespace zq {
namespace {

using test::ContentOf;
using test::TestApp;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Outlives scenes and keeps what the other components have to say.
class Diary final : public Component, public Persistent<Diary> {
public:
    static void Write(std::string line) {
        // Drops the line when the running app has no diary, whereas Take() dereferences instance()
        // and needs one.
        if (instance()) instance()->lines.push_back(std::move(line));
    }
    // Leaves an empty list behind, so an expectation sees only what was written since the last
    // Take(). Peek() is for looking without using the lines up.
    static std::vector<std::string> Take() { return std::exchange(instance()->lines, {}); }
    const std::vector<std::string>& Peek() const { return lines; }

    Event<int> pageTurned;

private:
    std::vector<std::string> lines;
};
REGISTER_COMPONENT(Diary)

/// Notes the stages of its life, and may bring another object along.
class Witness final : public Component {
public:
    static void Describe(Fields<Witness>& fields) { fields.Add("brings", &Witness::brings); }

    // Puts the object's name first, so lines of several witnesses can be told apart. A spawned
    // template shows up as "Guest#", while the children of Party keep their plain names.
    void Note(std::string_view what) { Diary::Write(fmt::format("{} {}", Name(), what)); }
    Routine NoteAfter(float seconds) {
        co_await Seconds(seconds);
        Note("waited");
    }

private:
    void OnCreate() override { Note("created"); }
    void Start() override {
        // Runs before the own "started" line, so the new object's "created" comes ahead of it. The
        // new object's Start() waits behind those already in the queue.
        if (brings) Instantiate(*brings);
        Note("started");
    }
    void OnDestroy() override { Note("gone"); }

    const Template* brings = nullptr;
};
REGISTER_COMPONENT(Witness)

/// Hides its first child whenever it is hidden itself.
class Tidier final : public Component {
    void OnDisable() override {
        Diary::Write(Name() + " hidden");
        // Hides the child from within the parent's own hiding. The check is needed because Chest
        // carries a Tidier too and has no children.
        if (!Object().Children().empty()) Object().Child(0).SetActive(false);
    }
};
REGISTER_COMPONENT(Tidier)

/// Mixes fixed steps with waits, delayed calls and, if it has an animator, animation events. Some
/// of each fall on a step's very instant.
class Juggler final : public Component {
public:
    static void Describe(Fields<Juggler>& fields) { fields.Action("Cue", &Juggler::Cue); }

private:
    void Cue(std::string what) { Note(what); }
    void Start() override {
        // Falls due at 80, 180 and 280 ms and so on. The first shares its instant with the second
        // 40 ms step, the second lies between two steps.
        InvokeRepeating(0.08f, 0.1f, [] { Note("repeat"); });
    }
    void FixedUpdate() override {
        Note("step");
        Object().SetPosition(Position() + Vector3{1, 0, 0});
        // Only each fifth step goes on from here, the first at 5 * 40 = 200 ms. What it sets off
        // then falls due at 240 (wait, call and throw, together with a step), 253 (second wait)
        // and 265 (catch).
        if (++steps % 5 != 0) return;
        StartRoutine(WaitTwice());
        Invoke(0.04f, [] { Note("call"); });
        if (auto* animator = GetComponent<animation::Animator>()) animator->SetTrigger("Throw");
    }
    Routine WaitTwice() {
        co_await Seconds(0.04f);
        Note("wait");
        co_await Seconds(0.013f);
        Note("second wait");
    }
    static void Note(std::string_view what) {
        // Engine time is in microseconds, so the integer division gives whole milliseconds:
        // 253,000 becomes "253".
        Diary::Write(fmt::format("{} {}", Time::Now() / 1000, what));
    }

    int steps = 0;
};
REGISTER_COMPONENT(Juggler)

/// Steps, and asks for the garden a little after it starts.
class Leaver final : public Component {
    void Start() override {
        // Due at 50 ms, which is after the step at 40 and before the one at 80.
        Invoke(0.05f, [] { SceneLoader::Get().Load("Garden"); });
    }
    void FixedUpdate() override { Diary::Write("Leaver step"); }
};
REGISTER_COMPONENT(Leaver)

std::shared_ptr<const Content> Stage() {
    // Built on the first call and shared by every later Phone.
    static const auto content = ContentOf(R"(
Diary: {Diary: {}}
Juggler: {Juggler: {}}
Guest: {Witness: {}}
Page: {Tidier: {}, children: {Chest: {Tidier: {}}}}
Party:
  children:
    Host: {Witness: {brings: Guest}}
    Cook: {Witness: {}}
    Sleeper: {active: false, Witness: {}}
)",
                                          R"(
Hall: {buildIndex: 0, children: {Diary: {base: Diary}, Porter: {base: Guest}}}
Garden: {buildIndex: 1, children: {Diary: {base: Diary}, Gardener: {base: Guest}}}
Gate: {buildIndex: 2, children: {Diary: {base: Diary}, Leaver: {Leaver: {}}}}
)");
    return content;
}

struct Phone : TestApp {
    // The diary has to exist before the objects that write into it.
    Phone() : TestApp(Stage()) { Spawn("Diary"); }

    Witness& SpawnGuest() {
        Witness& guest = *Spawn("Guest").GetComponent<Witness>();
        // Throws away the lines of the spawning, so a test begins with an empty diary.
        Diary::Take();
        return guest;
    }
};

/// What may happen in the middle second.
enum class Break { None, Stall, Hold };

// Gives all lines of a Juggler that runs for a second, then through the given break, then on. With
// None or Stall that makes three seconds in all. With Hold the phone runs on until the held time
// is made up, so the list is longer and the caller has to cut it.
std::vector<std::string> JuggleForThreeSeconds(int framesPerSecond, Break pause = Break::None) {
    static const auto content =
        Content::Load({}, {{"animations/test.yaml", R"(
Juggling:
  when: {Throw: Throwing}
  states:
    Resting: {}
    Throwing: {seconds: 0.1, next: Resting, events: {0.04: Cue(throw), 0.065: Cue(catch)}}
)"},
                           {"objects/test.yaml",
                            "{Diary: {Diary: {}}, Juggler: {Juggler: {}, Animator: Juggling}}"}});
    TestApp phone(content);
    // Integer division: 7 frames a second give 142,857 microseconds, 144 give 6,944.
    phone.framePeriod = kMicrosPerSecond / framesPerSecond;
    phone.Spawn("Diary");
    phone.Spawn("Juggler");
    phone.RunFor(1);
    // One frame as long as the whole middle second, so its 25 steps and everything between them
    // are worked off in one go.
    if (pause == Break::Stall) phone.RunFrame(kMicrosPerSecond);
    if (pause == Break::Hold) {
        int asked = 0;
        // Counts the questions and answers yes to each, so time is held from the first one on.
        phone.app.holdsTime = [&] { return ++asked > 0; };
        const std::size_t before = Diary::instance()->Peek().size();
        phone.RunFor(1);
        phone.app.holdsTime = {};
        // Only what fell due before the held step has run, and frames went on asking.
        const std::vector<std::string> lines = Diary::instance()->Peek();
        EXPECT_LE(lines.size(), before + 1);
        EXPECT_THAT(std::vector(lines.begin() + long(before), lines.end()),
                    testing::Each(testing::Not(HasSubstr("step"))));
        // Shows that frames did not stop along with the time: more than 3 questions at 7 frames a
        // second, more than 72 at 144.
        EXPECT_GT(asked, framesPerSecond / 2);
        // Counts the steps of one frame by the lines it adds. It peeks rather than takes, because
        // the whole list is still to be returned.
        const auto stepsOfFrame = [&](Micros frame) {
            const std::size_t lines = Diary::instance()->Peek().size();
            phone.RunFrame(frame);
            const std::vector<std::string>& after = Diary::instance()->Peek();
            return std::count_if(after.begin() + long(lines), after.end(),
                                 [](const std::string& line) { return line.ends_with(" step"); });
        };
        // A slow frame right after the hold makes up at most a tenth of a second besides its own.
        EXPECT_LE(stepsOfFrame(kMicrosPerSecond),
                  (kMicrosPerSecond + 100'000) / Time::kFixedStep + 1);
        // The rest of the second that was held is made up over the next ones, at most as fast
        // again.
        for (const Micros end =
                 phone.app.GetPlatform().Get<Clock>().Monotonic() + 2 * kMicrosPerSecond;
             phone.app.GetPlatform().Get<Clock>().Monotonic() < end;) {
            // The bound is twice the frame's own steps, with 2 for rounding. At 7 frames a second
            // that is 285,714 / 40,000 = 7, plus 2, so 9; at 144 it is 0 + 2.
            EXPECT_LE(stepsOfFrame(phone.framePeriod),
                      2 * (kMicrosPerSecond / framesPerSecond) / Time::kFixedStep + 2);
        }
        // Nothing may still be owed after two seconds of catching up.
        EXPECT_EQ(phone.app.HeldBack(), 0);
        return Diary::Take();
    }
    // A stall has already used up the middle second, so one is left instead of two.
    phone.RunFor(pause == Break::None ? 2 : 1);
    return Diary::Take();
}

TEST(App, ThingsFallDueInOneOrderAtAnyFrameRate) {
    const auto expected = JuggleForThreeSeconds(25);
    // At 240 ms four things fall together, and they come as step, wait, call, animation event. At
    // 25 frames a second a frame is exactly one step of 40 ms, while the frames of the rates below
    // end between steps.
    EXPECT_THAT(std::vector(expected.begin(), expected.begin() + 15),
                ElementsAre("40 step", "80 step", "80 repeat", "120 step", "160 step", "180 repeat",
                            "200 step", "240 step", "240 wait", "240 call", "240 throw",
                            "253 second wait", "265 catch", "280 step", "280 repeat"));

    for (const int rate : {7, 30, 144}) {
        EXPECT_EQ(JuggleForThreeSeconds(rate), expected) << rate;
        EXPECT_EQ(JuggleForThreeSeconds(rate, Break::Stall), expected) << rate << " with a stall";
    }
}

TEST(App, TimeThatIsHeldIsNotLostButRunsInTheSameOrderOnceLetGo) {
    const auto expected = JuggleForThreeSeconds(25);
    for (const int rate : {7, 30, 144}) {
        std::vector<std::string> lines = JuggleForThreeSeconds(rate, Break::Hold);
        ASSERT_GE(lines.size(), expected.size()) << rate;
        // The run with a hold goes past three seconds, so only its beginning can be compared.
        lines.resize(expected.size());
        EXPECT_EQ(lines, expected) << rate;
    }
}

// Engine time stands still at the held step, so what a held frame schedules falls due as far after
// that step at any frame rate and however long the hold: at the same step on either phone.
TEST(App, WhatAHeldFrameSchedulesCountsFromTheHeldStep) {
    for (const int rate : {7, 30, 144}) {
        Phone phone;
        phone.framePeriod = kMicrosPerSecond / rate;
        Witness& guest = phone.SpawnGuest();
        phone.RunFor(1);
        Micros held = 0;
        // Rounds down to the last step and adds one, which gives the step that will be held: from
        // 1,010,000 microseconds, 25 + 1 steps make 1,040,000.
        phone.app.Run([&] { held = (Time::Now() / Time::kFixedStep + 1) * Time::kFixedStep; });
        phone.app.holdsTime = [] { return true; };
        phone.RunFor(0.5f);

        Micros due = 0;
        // Half a second of held frames has passed by now. Had engine time crept on in them, the
        // call would fall due later than 100,000 microseconds after the held step.
        phone.app.Run([&] { guest.Invoke(0.1f, [&] { due = Time::Now(); }); });
        phone.RunFor(0.5f);
        phone.app.holdsTime = {};
        phone.RunFor(0.5f);

        EXPECT_EQ(due, held + 100'000) << rate;
    }
}

TEST(App, TwoInOneProcessDoNotTouchEachOther) {
    Phone first;
    Diary* const firstDiary = Diary::instance();
    first.Spawn("Juggler");
    // Applies to the first app, which is the running one until the second is made.
    Time::SetScale(2);

    Phone second;
    EXPECT_NE(Diary::instance(), firstDiary);
    // Runs the first app while the second stays current, so the time, the scale and the diary read
    // next are the second's and must be untouched.
    first.RunFor(0.04f);
    EXPECT_EQ(Time::Now(), 0);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_THAT(Diary::Take(), IsEmpty());

    // Makes the first app current again, so Take() now reads its diary. At double speed its 0.04
    // seconds came to 80 ms: two steps and the first repeat.
    const App::Scope running(first.app);
    EXPECT_THAT(Diary::Take(), ElementsAre("40 step", "80 step", "80 repeat"));
}

TEST(App, ObjectsStartInCreationOrderAfterTheCallbackAndThenTheDestroyedGo) {
    Phone phone;
    Witness& old = phone.SpawnGuest();
    // The guest that Host brings is called "Guest#" as well, so the old one needs another name to
    // be told apart.
    old.Object().SetName("Old");

    phone.app.Run([&] {
        // Takes effect only after the callback and all the starts, though it is asked for first:
        // "Old gone" is the last line. Instantiate() creates its objects at once, and the inactive
        // Sleeper writes nothing.
        Destroy(old.Object());
        Instantiate(*GetContent().Find<Template>("Party"));
        Diary::Write("callback ends");
    });

    EXPECT_THAT(Diary::Take(),
                ElementsAre("Host created", "Cook created", "callback ends", "Guest# created",
                            "Host started", "Cook started", "Guest# started", "Old gone"));
}

TEST(App, WhatAnObjectWaitsForEndsWithIt) {
    Phone phone;
    const Ref<Witness> guest = phone.SpawnGuest();
    // The callbacks hold the bare pointer and ask nothing themselves, so it is the engine alone
    // that keeps them from running once the guest is gone.
    Witness* const raw = guest.Get();
    guest->Invoke(1, [raw] { raw->Note("called"); });
    guest->StartRoutine(guest->NoteAfter(1));
    Diary::instance()->pageTurned.Subscribe(*guest, [raw](int) { raw->Note("told"); });
    auto answer = WhileAlive(*guest, [raw] { raw->Note("answered"); });

    phone.app.Run([&] { Destroy(guest->Object()); });
    EXPECT_THAT(Diary::Take(), ElementsAre("Guest# gone"));
    phone.SpawnGuest();  // Takes over the freed slots.
    Diary::instance()->pageTurned.Raise(1);
    // The wrapped callback is called after its owner's end and must do nothing.
    answer();
    phone.RunFor(2);

    // The handle stays empty even though a new guest has been spawned since.
    EXPECT_FALSE(guest);
    EXPECT_THAT(Diary::Take(), IsEmpty());
}

TEST(App, HidingAnObjectEndsItsRoutinesButNotItsDelayedCalls) {
    Phone phone;
    Witness& guest = phone.SpawnGuest();
    guest.Invoke(1, [&] { guest.Note("called"); });
    guest.StartRoutine(guest.NoteAfter(1));

    // Ends NoteAfter() in the middle of its wait, so "waited" never comes, while the call after a
    // second still does.
    guest.Object().SetActive(false);
    phone.RunFor(2);

    EXPECT_THAT(Diary::Take(), ElementsAre("Guest# called"));
}

TEST(App, CancellingEndsOnlyTheTasksThatAComponentHadBegun) {
    Phone phone;
    Witness& guest = phone.SpawnGuest();
    Witness& neighbour = phone.SpawnGuest();
    const Task early = guest.Invoke(1, [] { Diary::Write("early call"); });
    guest.StartRoutine(guest.NoteAfter(1));
    neighbour.Invoke(1, [] { Diary::Write("neighbour's call"); });

    // Ends the guest's early call but not its routine, which ends with the hiding on the next
    // line. The neighbour's call stays, and so does whatever the guest begins after it is shown
    // again.
    guest.CancelInvokes();
    guest.Object().SetActive(false);
    guest.Object().SetActive(true);
    const Task late = guest.Invoke(1, [] { Diary::Write("late call"); });
    guest.StartRoutine(guest.NoteAfter(1));
    EXPECT_FALSE(early.IsPending());
    EXPECT_TRUE(late.IsPending());
    phone.RunFor(2);

    // All three fall due at the same instant, as no time passes while they are set up, and they
    // come in the order in which they were begun.
    EXPECT_THAT(Diary::Take(), ElementsAre("neighbour's call", "late call", "Guest# waited"));
}

TEST(App, AChildThatIsHiddenWhileItsParentHidesStillHearsOfIt) {
    Phone phone;
    // The page's Tidier hides Chest while the page itself is being hidden, and Chest must still be
    // told, exactly once.
    phone.Spawn("Page").SetActive(false);
    EXPECT_THAT(Diary::Take(), ElementsAre("Page# hidden", "Chest hidden"));
}

TEST(App, AnEmptyHandleEndsOnlyItsOwnCallback) {
    Phone phone;
    Witness& guest = phone.SpawnGuest();
    // Using the empty handle fails inside the callback. The failure is logged, and the second
    // call, due at the same instant, still runs.
    guest.Invoke(0.01f, [] { Ref<Witness>()->Note("never"); });
    guest.Invoke(0.01f, [&] { guest.Note("called"); });

    phone.RunFrame();

    EXPECT_THAT(phone.TakeErrors(), ElementsAre(HasSubstr("A callback failed")));
    EXPECT_THAT(Diary::Take(), ElementsAre("Guest# called"));
}

TEST(App, WhatAStepMovedIsDrawnBetweenItsLastTwoPlaces) {
    Phone phone;
    const SceneObject& juggler = phone.Spawn("Juggler");

    // A frame of 2.25 steps: the steps move x to 1 and then 2, and the quarter left over draws it
    // at 1 + 0.25 * (2 - 1) = 1.25.
    phone.RunFrame(2 * Time::kFixedStep + Time::kFixedStep / 4);

    EXPECT_FLOAT_EQ(juggler.DrawnPose().position.x, 1.25f);
    EXPECT_EQ(juggler.Position().x, 2);
}

TEST(SceneLoader, AHeldSceneWaitsAndPersistentObjectsStay) {
    Phone phone;
    const Diary* const diary = Diary::instance();
    phone.LoadScene("Hall");
    Diary::Take();

    const auto load = phone.app.Scenes().LoadAsync(1);
    // Has to be set before the next frame, or the scene could take over as soon as it is loaded.
    load->allowSceneActivation = false;
    phone.RunFor(1);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(phone.app.Scenes().ActiveName(), "Hall");
    EXPECT_THAT(Diary::Take(), IsEmpty());

    load->allowSceneActivation = true;
    phone.RunFrame();
    EXPECT_TRUE(load->IsDone());
    // The old scene's object goes before the new one's is created.
    EXPECT_THAT(Diary::Take(), ElementsAre("Porter gone", "Gardener created", "Gardener started"));
    // Garden brings a Diary of its own, yet only the one from before the load is left.
    EXPECT_THAT(SceneRoot().GetComponentsInChildren<Diary>(true), ElementsAre(diary));
}

// A restart empties the player's data and then asks for the first scene: the scene that it leaves
// must not step once more on what is gone.
TEST(SceneLoader, ASceneAskedForAtOnceComesBeforeTheNextStep) {
    Phone phone;
    phone.LoadScene("Gate");
    Diary::Take();

    // One frame covers five steps, up to 200 ms. The load asked for at 50 ms comes before the step
    // at 80, so the Leaver steps just once.
    phone.RunFrame(5 * Time::kFixedStep);

    EXPECT_THAT(Diary::Take(), ElementsAre("Leaver step", "Gardener created", "Gardener started"));
    EXPECT_EQ(phone.app.Scenes().ActiveName(), "Garden");
}

}  // namespace
}  // namespace zq
