/*
 * Shows a canvas built from a snippet of YAML on a simulated phone, works it with a scripted
 * finger and keyboard, and checks where things lie, what they draw and what they report. Each test
 * hands its objects to Page, which spawns them and gives access by name. Boxes are compared in
 * canvas units, on a canvas of 1080 by 1920 with y pointing up. Label sizes and draw items are
 * read after DrawInterface() has run.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "engine/ui/tweens.h"
#include "tests/support/driver.h"

namespace zq::ui {
namespace {

/// A phone that shows one canvas with the given children.
struct Page {
    // The text is pasted between the braces of a YAML map, so tests pass only its entries,
    // separated by commas.
    explicit Page(const std::string& children)
        : phone(test::ContentOf("Page: {Canvas: {}, children: {" + children + "}}")) {}

    template <class T>
    T& Get(std::string_view name) {
        // Neither the object nor the component is checked for, so the name must exist and carry a
        // T.
        return *root.FindDescendant(name)->GetComponent<T>();
    }
    /// In canvas units.
    Box BoxOf(std::string_view name) {
        const Box pixels = Locate(*root.FindDescendant(name)).ScreenBox();
        return {pixels.min / PixelsPerUnit(), pixels.max / PixelsPerUnit()};
    }
    void CountClicks(std::string_view name) {
        // The callback keeps a pointer to this Page, so the page must stay where it is while it
        // can be clicked.
        Get<Button>(name).clicked.Subscribe(root, [this] { ++clicks; });
    }

    // The order of the members matters: the root is spawned on the phone, and the driver works on
    // it, so the phone comes first.
    test::TestApp phone;
    SceneObject& root = phone.Spawn("Page");
    test::Driver player{phone};
    int clicks = 0;
};

TEST(Interface, AnchorsAndLayoutsPlaceTheirObjects) {
    Page page(R"(
        Corner: {Rect: {anchor: topRight, at: [-10, -20], size: [100, 50]}},
        Band: {Rect: {anchor: bottom, size: [50%, 100], margin: [40, 10]}},
        Bar: {Rect: {anchor: top, size: [fill, 100]}, Row: {spacing: 20, padding: [30, 0]},
              children: {Fixed: {Rect: [200, fill]}, Hidden: {active: false}, Rest: {}}},
        List: {Rect: {anchor: bottomLeft, size: [400, fit]}, Column: {spacing: 10}, children: {
            Head: {Rect: [fill, 40]},
            Cells: {Rect: [fill, fit], Grid: {columns: 2, cell: 100, spacing: 10},
                    children: {A: {}, B: {}, C: {}}}}})");
    // Band is half of what its margins leave, (1080 - 80) / 2 = 500. Rest starts at 30 + 200 + 20
    // = 250, since the hidden object takes neither room nor spacing. List is 40 + 10 + two rows of
    // cells with their gap (210) = 260 high. The grid's two columns, 210 wide, are centred in 400,
    // so they start at 95.
    const std::pair<const char*, Box> expected[] = {
        {"Corner", {{970, 1850}, {1070, 1900}}},
        {"Band", {{290, 10}, {790, 110}}},
        {"Fixed", {{30, 1820}, {230, 1920}}},
        {"Rest", {{250, 1820}, {1050, 1920}}},
        {"List", {{0, 0}, {400, 260}}},
        {"B", {{205, 110}, {305, 210}}},
        {"C", {{95, 0}, {195, 100}}},
    };
    for (const auto& [name, box] : expected) EXPECT_EQ(page.BoxOf(name), box) << name;
}

TEST(Interface, AButtonActsOnlyWhenPressedAndReleasedOnIt) {
    Page page("Go: {Rect: 200, Button: {}}");
    page.CountClicks("Go");
    const Vector2 on = *page.player.Reach("Go"), off{5, 5};

    // Pressing on the button and letting go beside it is no click, nor is the reverse.
    page.player.Drag(on, off);
    page.player.Drag(off, on);
    EXPECT_EQ(page.clicks, 0);
    page.player.Tap("Go");
    EXPECT_EQ(page.clicks, 1);
    page.Get<Button>("Go").interactable = false;
    page.player.Tap("Go");
    EXPECT_EQ(page.clicks, 1);
}

TEST(Interface, EscapeClosesThePopupThatWasOpenedLast) {
    const std::string popup = R"({active: false, Canvas: 5, Popup: {}, Blocker: {},
        children: {X: {Rect: 100, Appear: {scale: 0.5}, Button: {onClick: Close, escape: true}}}})";
    Page page("Go: {Button: {}}, First: " + popup + ", Second: " + popup);
    // Opened against the order in which they stand on the canvas, so Escape has to go by the time
    // of opening.
    page.Get<Popup>("Second").Open();
    page.Get<Popup>("First").Open();
    EXPECT_FALSE(page.player.Reach("Go"));

    page.player.PressKey(Key::Escape);
    page.player.WaitUntilGone("First");
    // First is gone by now, so the button of Second can be reached, and only closing that too
    // uncovers Go.
    page.player.Tap("Second/X");
    page.player.WaitForControl("Go");
}

// Chinese, Japanese and Korean need more pixels than Latin letters to be read at all.
TEST(Interface, ALabelShrinksToFitButNotBelowWhatCanBeRead) {
    const std::string line = R"(text: "A line far too long for its box")";
    const std::string hanzi = R"(text: "攻擊間隔（秒）")";
    Page page("Large: {Rect: [120, 60], Label: {size: 42, " + line + "}}, " +
              "Small: {Rect: [120, 60], Label: {size: 24, " + line + "}}, " +
              "Chosen: {Rect: [120, 60], Label: {size: 42, minSize: 36, " + line + "}}, " +
              "Roomy: {Rect: [2000, 60], Label: {size: 42, " + line + "}}, " +
              "SmallHanzi: {Rect: [2000, 60], Label: {size: 24, " + hanzi + "}}, " +
              "LargeHanzi: {Rect: [2000, 80], Label: {size: 60, " + hanzi + "}}, " +
              "TightHanzi: {Rect: [120, 60], Label: {size: 60, minSize: 20, " + hanzi + "}}");
    DrawList drawn;
    DrawInterface(drawn);
    // Latin text stops shrinking at 30 and Chinese at 42. Small stays at 24, because the floor
    // does not enlarge Latin text, while SmallHanzi is raised from 24 to 42. A minSize above the
    // floor counts, as in Chosen; one below it does not, as in TightHanzi.
    const std::pair<const char*, float> expected[] = {
        {"Large", 30},      {"Small", 24},      {"Chosen", 36},    {"Roomy", 42},
        {"SmallHanzi", 42}, {"LargeHanzi", 60}, {"TightHanzi", 42}};
    for (const auto& [name, size] : expected) {
        EXPECT_EQ(page.Get<Label>(name).DrawnSize(), size) << name;
    }
}

TEST(Interface, AFittedLabelGivesWayInARowTooNarrowForIt) {
    Page page(R"(Bar: {Rect: [400, 100], Row: {spacing: 20, padding: [30, 0]}, children: {
        Icon: {Rect: [60, fill]},
        Text: {Rect: [fit, fill], Label: {size: 42, text: "A line far too long for this row"}}}})");
    DrawList drawn;
    DrawInterface(drawn);
    const Box bar = page.BoxOf("Bar"), text = page.BoxOf("Text");
    // Padding 30, icon 60 and spacing 20 put the text at 110. With 30 of padding on the right, 260
    // of the 400 are left for it.
    EXPECT_NEAR(text.min.x, bar.min.x + 110, 0.01);
    EXPECT_NEAR(text.max.x, bar.max.x - 30, 0.01);
    EXPECT_LT(page.Get<Label>("Text").DrawnSize(), 42);
}

TEST(Interface, AListGlidesClipsAndTakesTheDragFromItsButtons) {
    Page page(R"(List: {Rect: [fill, 600], ScrollView: {}, children: {
        Content: {Rect: {anchor: top, size: [fill, fit]}, Column: {}, children: {
            Top: {Rect: [fill, 500], Button: {}, Image: {}},
            Gap: {Rect: [fill, 2000]},
            Last: {Rect: [fill, 100], Button: {}, Image: {}}}}}})");
    page.CountClicks("Top");
    auto& list = page.Get<ScrollView>("List");
    DrawList drawn;
    DrawInterface(drawn);
    // The view is 600 high and Last begins at 2500, so it is clipped away; Gap has no image. Only
    // Top is drawn.
    EXPECT_EQ(drawn.items.size(), 1u);

    page.player.Swipe("Top", {0, 200});
    page.phone.RunFor(3);
    // More than the 200 that the finger moved, so the list has glided on. The swipe began on a
    // button, which must not count it as a click.
    EXPECT_GT(list.Offset(), 300);
    EXPECT_EQ(page.clicks, 0);

    page.player.WaitForControl("Last");
    page.player.Swipe("List", {0, 250});
    page.phone.RunFor(3);
    // The content is 500 + 2000 + 100 = 2600 high, and the view shows 600 of it.
    EXPECT_EQ(list.Offset(), 2000);
}

TEST(Interface, PagesSnapAndLeaveUprightDragsToTheirLists) {
    // The order of the pages comes from the list in SnapScrollView, not from the order of the
    // children.
    Page page(R"(Book: {SnapScrollView: {pages: [One, Two]},
                        children: {Two: {}, One: {ScrollView: {}}}})");
    std::vector<int> turns;
    page.Get<SnapScrollView>("Book").OnLerpToPage.Subscribe(page.root,
                                                            [&](int i) { turns.push_back(i); });
    for (const Vector2 way :
         {Vector2{0, 500}, Vector2{-60, 0}, Vector2{-400, 0}, Vector2{-400, 0}}) {
        page.player.Swipe("Book", way);
        page.phone.RunFor(1);
    }
    // The upright swipe turns nothing. The short one snaps back to page 0, the long one turns to
    // page 1, and the last finds no further page and stays at 1.
    EXPECT_EQ(turns, (std::vector{0, 1, 1}));
    EXPECT_EQ(page.BoxOf("Two").min.x, 0);
}

TEST(Interface, TypingGoesToTheTappedLineUpToItsLength) {
    Page page("Line: {Rect: 300, Label: {}, TextInput: {label: ., maxLength: 4}}");
    page.player.Type("lost");
    page.player.Tap("Line");
    // The line break is left out and the "!" is one too many. The limit counts characters, not
    // bytes, so é and the Chinese ones are one each; the backspace then removes 軍.
    page.player.Type("a\né將軍!");
    page.player.PressKey(Key::Backspace);
    // Tapping elsewhere takes the line out of typing, so the "x" is lost, as was the text typed
    // before the first tap.
    page.player.TapAt({1, 1});
    page.player.Type("x");
    EXPECT_EQ(page.player.TextOf("Line"), "aé將");
}

TEST(Interface, ASliderFollowsTheFingerWithinItsBounds) {
    Page page("Bar: {Rect: [400, 100], Image: {}, Slider: {max: 8, wholeNumbers: true, fill: .}}");
    page.player.Swipe("Bar", {110, 0});
    EXPECT_EQ(page.Get<Slider>("Bar").Value(), 6);
    // The fill follows the rounded value: 6 of 8.
    EXPECT_EQ(page.Get<Image>("Bar").fillAmount, 0.75f);
    // Farther than the bar is wide, so the value stops at its maximum.
    page.player.Swipe("Bar", {500, 0});
    EXPECT_EQ(page.Get<Slider>("Bar").Value(), 8);
}

}  // namespace
}  // namespace zq::ui
