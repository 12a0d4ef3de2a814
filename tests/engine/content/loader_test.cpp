/*
 * Loads small YAML texts as content and checks both the errors reported and the objects spawned
 * from them. Cart and MotorCart supply one field of each kind the loader must fill: numbers, text,
 * links to other objects, templates and operations. Faulty texts are only read for their errors,
 * while sound ones are given to a TestApp, which spawns copies whose fields are then compared.
 */
#include <gmock/gmock.h>

#include "engine/scene/register.h"
#include "tests/support/test_app.h"

namespace zq {
namespace {

using test::ContentOf;
using test::TestApp;
using testing::ElementsAre;
using testing::HasSubstr;

class Cart : public Component {
public:
    static void Describe(Fields<Cart>& fields) {
        // Leaving out load is an error of its own, so the cases below that test something else on
        // a Cart still give it.
        fields.Add("load", &Cart::load).Required();
        fields.Add("label", &Cart::label);
        fields.Add("tows", &Cart::tows);
        fields.Add("trailer", &Cart::trailer);
        fields.Add("onFull", &Cart::onFull);
        fields.Action("Empty", &Cart::Empty);
    }
    void Empty() { load = 0; }

    int load = 0;
    std::string label;
    Ref<Cart> tows;
    const Template* trailer = nullptr;
    Action onFull;
};
REGISTER_COMPONENT(Cart)

class MotorCart final : public Cart {
public:
    // Only speed is listed; load, label and the rest come from Cart, which is named as the base
    // when this type is registered.
    static void Describe(Fields<MotorCart>& fields) { fields.Add("speed", &MotorCart::speed); }

    float speed = 0;
};
REGISTER_COMPONENT(MotorCart, Cart)

TEST(ContentLoader, EachMistakeIsReportedWithItsFileAndLine) {
    const struct {
        const char* secondLine;
        const char* error;
    } cases[] = {
        {"Cart: {load: 1, lod: 2}", "unknown field 'lod'"},
        {"Cart: {}", "the field 'load' is missing"},
        {"Cart: {load: 1.5}", "expected a whole number, not '1.5'"},
        {"Kart: {}", "unknown component 'Kart'"},
        {"Cart: {load: 1, trailer: Ghost}", "named 'Ghost'"},
        {"Cart: {load: 1, tows: Ghost}", "has no object 'Ghost'"},
        {"{Cart: {load: 1, tows: Bare}, children: {Bare: {}}}", "'Bare' lacks the component"},
        {"Cart: {load: 1, onFull: Tip}", "no operation to call as 'Tip'"},
        {"base: Ghost", "no base named 'Ghost'"},
        {"base: Broken", "'Broken' is made from itself"},
        {"position: [1, 2]", "a list of 3 numbers"},
    };
    for (const auto& [secondLine, error] : cases) {
        EXPECT_THAT(ContentOf(fmt::format("Broken:\n  {}\n", secondLine))->Errors(),
                    ElementsAre(AllOf(HasSubstr("objects/test.yaml:2: "), HasSubstr(error))));
    }
}

TEST(ContentLoader, AllMistakesAreListedAndNoAppRunsOnThem) {
    // The unclosed list makes the scene file unreadable, yet the mistakes in the objects file are
    // still listed, one for each template.
    const auto content = ContentOf("A: {Kart: {}}\nB: {Cart: {}}\n", "C: [unclosed\n");

    EXPECT_THAT(content->Errors(),
                ElementsAre(HasSubstr("objects/test.yaml:1"), HasSubstr("objects/test.yaml:2"),
                            HasSubstr("scenes/test.yaml:")));
    EXPECT_THROW(App(content, headless::MakeHeadlessPlatform()), std::runtime_error);
}

TEST(ContentLoader, AnHeirKeepsWhatItDoesNotChangeAndLinksStayInsideEachCopy) {
    TestApp phone(ContentOf(R"(
Train:
  abstract: true
  params: {cargo: air, weight: 1}
  Cart: {load: $weight, label: "full of ${cargo}", tows: Wagon, onFull: Wagon.Empty}
  children:
    Wagon: {position: [0, 0, -2], Cart: {load: 5}}
    Flag: {}
CoalTrain:
  base: Train
  with: {cargo: coal, weight: 30}
  MotorCart: {speed: 2.5}
  children: {Flag: ~, Wagon: {Cart: {label: spare}}}
)"));
    // An abstract template serves only as a base and can't be found by name.
    EXPECT_EQ(GetContent().Find<Template>("Train"), nullptr);
    const SceneObject& first = phone.Spawn("CoalTrain");
    const SceneObject& second = phone.Spawn("CoalTrain");

    // MotorCart takes the place of the inherited Cart instead of joining it, so there is one
    // component, which keeps load and label and adds speed. The params are filled in with the
    // heir's values: 30 and coal, not 1 and air.
    ASSERT_EQ(first.Components().size(), 1u);
    const MotorCart& engine = *first.GetComponent<MotorCart>();
    EXPECT_EQ(engine.load, 30);
    EXPECT_EQ(engine.label, "full of coal");
    EXPECT_EQ(engine.speed, 2.5f);
    // The tilde removes Flag, which leaves the Wagon alone. The Wagon changes its label but keeps
    // its offset of -2 and its load of 5.
    EXPECT_EQ(first.ChildCount(), 1);
    EXPECT_EQ(engine.tows->label, "spare");
    EXPECT_EQ(engine.tows->Position().z, -2);

    // The operation was written as Wagon.Empty in the template, but it must empty only the wagon
    // of this copy: the second train still carries 5.
    engine.onFull();
    EXPECT_EQ(engine.tows->load, 0);
    EXPECT_EQ(second.GetComponent<Cart>()->tows->load, 5);
}

TEST(ContentLoader, TuningChangesLaterCopiesOnOnePhoneOnly) {
    const auto content = ContentOf("Barrow: {Cart: {load: 1}}");
    TestApp tuned(content);
    // Tune is given no phone, and tuned is the only one that exists at this point. The content is
    // shared by both, so the 7 must be kept with the phone and not written into the template.
    Tune(*content->Find<Template>("Barrow"),
         [](SceneObject& copy) { copy.GetComponent<Cart>()->load = 7; });
    TestApp other(content);

    EXPECT_EQ(tuned.Spawn("Barrow").GetComponent<Cart>()->load, 7);
    EXPECT_EQ(other.Spawn("Barrow").GetComponent<Cart>()->load, 1);
}

}  // namespace
}  // namespace zq
