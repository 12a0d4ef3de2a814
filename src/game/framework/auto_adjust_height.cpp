/*
 * Keeps setting an object's height to fit its active children, for as long as its routine runs.
 * The base class adds up the children's own heights, while the grid and column variants replace
 * that total with one that follows their layout. The fixed extra height is added afterwards,
 * whichever total was used.
 */
#include "game/framework/auto_adjust_height.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace zq::framework {

REGISTER_COMPONENT(AutoAdjustHeight)
REGISTER_COMPONENT(AutoAdjustHeightGridLayout, AutoAdjustHeight)
REGISTER_COMPONENT(AutoAdjustHeightVerticalLayout, AutoAdjustHeight)

void AutoAdjustHeight::Describe(Fields<AutoAdjustHeight>& fields) {
    fields.Needs<ui::Rect>();
    fields.Add("extendHeight", &AutoAdjustHeight::extendHeight);
    fields.Add("updateHeightDelay", &AutoAdjustHeight::updateHeightDelay);
}

void AutoAdjustHeight::OnEnable() { StartRoutine(KeepAdjusting()); }

Routine AutoAdjustHeight::KeepAdjusting() {
    co_await NextFrame();
    while (true) {
        UpdateHeightBaseOnChildrentContent();
        // A delay of zero or less means an adjustment in every frame.
        co_await (updateHeightDelay > 0 ? Seconds(updateHeightDelay) : NextFrame());
    }
}

void AutoAdjustHeight::UpdateHeightBaseOnChildrentContent() {
    GetComponent<ui::Rect>()->SetHeight(GetTotalHieghtOfChildrent() + extendHeight);
}

float AutoAdjustHeight::GetTotalHieghtOfChildrent() const {
    float total = 0;
    for (const auto& child : Object().Children()) {
        if (child->ActiveInHierarchy()) total += ui::Locate(*child).box.Height();
    }
    return total;
}

int AutoAdjustHeight::CountActiveChildren() const {
    return int(std::ranges::count_if(Object().Children(), &SceneObject::ActiveInHierarchy));
}

void AutoAdjustHeightGridLayout::Describe(Fields<AutoAdjustHeightGridLayout>& fields) {
    fields.Needs<ui::Grid>();
}

float AutoAdjustHeightGridLayout::GetTotalHieghtOfChildrent() const {
    const ui::Grid& grid = *GetComponent<ui::Grid>();
    // Rounds up, so 7 children in 3 columns take (7 + 2) / 3 = 3 rows and no children take none.
    // The grid must have at least one column.
    const int rows = (CountActiveChildren() + grid.columns - 1) / grid.columns;
    return (grid.cell.y + grid.spacing.y) * float(rows) + grid.padding.Total().y;
}

void AutoAdjustHeightVerticalLayout::Describe(Fields<AutoAdjustHeightVerticalLayout>& fields) {
    fields.Needs<ui::Column>();
}

float AutoAdjustHeightVerticalLayout::GetTotalHieghtOfChildrent() const {
    const ui::Column& column = *GetComponent<ui::Column>();
    // The base version is named outright, as a plain call would come back to this method. Three
    // children of 50 with a spacing of 10 give 150 + 30 = 180, plus padding.
    return AutoAdjustHeight::GetTotalHieghtOfChildrent() +
           column.spacing * float(CountActiveChildren()) + column.padding.Total().y;
}

}  // namespace zq::framework
