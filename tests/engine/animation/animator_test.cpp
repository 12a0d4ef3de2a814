/*
 * Runs a small animation controller on a spawned object and checks when its events fire, which
 * pose it shows and what survives hiding. Each Stage loads the YAML with one controller, and the
 * tests steer the animator by bools, triggers and speed. Events come back as notes stamped with
 * game time, while poses are read from the leg and from the log's own animated field.
 */
#include "engine/animation/animator.h"

#include <gmock/gmock.h>

#include "engine/scene/register.h"
#include "tests/support/test_app.h"

namespace zq::animation {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class CueLog final : public Component {
public:
    // The names given here are what the YAML refers to: the track "level" drives the field, and an
    // event such as Note(step) calls the operation.
    static void Describe(Fields<CueLog>& fields) {
        fields.Add("level", &CueLog::level);
        fields.Action("Note", &CueLog::Note);
    }
    // The clock counts microseconds, so the stamp is in milliseconds: 1'430'000 gives "bang@1430".
    void Note(std::string what) { notes.push_back(fmt::format("{}@{}", what, Time::Now() / 1000)); }

    std::vector<std::string> notes;
    float level = 1;
};
REGISTER_COMPONENT(CueLog)

constexpr char kControllers[] = R"(
Gunner:
  when: {Shoot: Shoot}
  states:
    Idle: {when: {Run: Walk}}
    Walk:
      {seconds: 1, loop: true, ease: linear, when: {not Run: Idle}, tracks: {Leg.x: [0, 4]}}
    Shoot: {seconds: 0.5, next: Idle, tracks: {Leg.scale: 2, level: [0, 1]}}
LoudGunner:
  base: Gunner
  states:
    Walk: {events: {0.25: Note(step)}}
    Shoot: {events: {0: Note(aim), 0.13: Note(bang)}, hide: {0.5: Leg}}
Clumsy:
  states: {Idle: {seconds: 1, tracks: {Arm.x: 1}, events: {1: Missing}}}
)";

// The leg rests at x = 1 rather than 0, so a track that replaced the rest position instead of
// adding to it would be noticed.
std::shared_ptr<const Content> GunnerContent(const std::string& controller) {
    const std::string gunner = "Gunner: {CueLog: {}, Animator: " + controller +
                               ", children: {Leg: {position: [1, 0, 0]}}}";
    return Content::Load({},
                         {{"animations/test.yaml", kControllers}, {"objects/test.yaml", gunner}});
}

// Members are initialised in this order after the base has loaded the content, so gunner must stay
// above the references taken from it.
struct Stage : test::TestApp {
    explicit Stage(const std::string& controller) : TestApp(GunnerContent(controller)) {}

    SceneObject& gunner = Spawn("Gunner");
    SceneObject& leg = gunner.Child(0);
    Animator& animator = *gunner.GetComponent<Animator>();
    CueLog& log = *gunner.GetComponent<CueLog>();
};

TEST(Animator, EventsFireAtTheirInstantAtAnyFrameRate) {
    for (const Micros frame : {6'944, 33'333, 142'857, 1'000'000}) {
        Stage stage("LoudGunner");
        stage.framePeriod = frame;
        stage.animator.SetBool("Run", true);
        // Shoot lasts from 1.3 to 1.8 s, then Idle leads straight back to Walk as Run is still
        // set. Walk is 0.1 s old when the speed drops to 0 at 1.9 s. From 2.4 s the remaining 0.15
        // s pass at triple speed, which puts the last step at 2.45 s.
        stage.log.Invoke(1.3f, [&] { stage.animator.SetTrigger("Shoot"); });
        stage.log.Invoke(1.9f, [&] { stage.animator.SetSpeed(0); });
        stage.log.Invoke(2.4f, [&] { stage.animator.SetSpeed(3); });
        stage.log.Invoke(2.5f, [&] { stage.animator.SetBool("Run", false); });
        stage.RunFor(4);

        EXPECT_THAT(stage.log.notes,
                    ElementsAre("step@250", "step@1250", "aim@1300", "bang@1430", "step@2450"));
        // The leg is hidden at 0.5 s, the very end of Shoot, and stays hidden in the states that
        // follow.
        EXPECT_FALSE(stage.leg.ActiveSelf());
    }
}

TEST(Animator, PosesOnlyWhenAskedAndRestsWhenStopped) {
    Stage stage("Gunner");
    stage.animator.SetBool("Run", true);
    // Walk loops each second, so 1.25 s is a quarter of the way through: 4 * 0.25 = 1 on top of
    // the resting 1 makes 2.
    stage.RunFrame(1'250'000);
    EXPECT_EQ(stage.leg.LocalPosition().x, 1);
    ShowPoses();
    EXPECT_FLOAT_EQ(stage.leg.LocalPosition().x, 2);

    stage.animator.SetTrigger("Shoot");
    stage.RunFrame(250'000);
    ShowPoses();
    EXPECT_EQ(stage.leg.LocalScale().y, 2);
    EXPECT_FLOAT_EQ(stage.log.level, 0.5f);

    // Shoot uses up the first 0.25 s, and Walk gets the other 0.5 s, an offset of 2. The position
    // set by hand becomes the new rest, hence 12 when posed and 10 once disabled.
    stage.RunFrame(750'000);
    EXPECT_TRUE(stage.animator.IsInState("Walk"));
    stage.leg.SetLocalPosition({10, 0, 0});
    ShowPoses();
    EXPECT_FLOAT_EQ(stage.leg.LocalPosition().x, 12);

    stage.animator.SetEnabled(false);
    EXPECT_EQ(stage.leg.LocalPosition().x, 10);
    EXPECT_EQ(stage.log.level, 1);
}

TEST(Animator, BeginsAfreshWhenShownButKeepsWhatWasSetWhileHidden) {
    Stage stage("LoudGunner");
    stage.animator.SetBool("Run", true);
    stage.gunner.SetActive(false);
    stage.RunFor(1);
    stage.gunner.SetActive(true);
    EXPECT_TRUE(stage.animator.IsInState("Idle"));
    EXPECT_TRUE(stage.log.notes.empty());

    stage.gunner.SetActive(false);
    stage.animator.SetTrigger("Shoot");
    stage.gunner.SetActive(true);
    EXPECT_TRUE(stage.animator.IsInState("Shoot"));
}

TEST(Animator, MissingTargetsAndOperationsAreContentErrors) {
    test::TestApp phone(GunnerContent("Clumsy"));
    EXPECT_THAT(ValidateTemplates(),
                testing::UnorderedElementsAre(HasSubstr("Arm.x"), HasSubstr("Missing")));
}

}  // namespace
}  // namespace zq::animation
