/*
 * Ties the menu's tab bar to the paged view through one event, OnLerpToPage. TabManager and
 * TabButtonManager each subscribe to it in Start: the first runs the action set for a page change,
 * the second restyles the buttons. TabOrder works apart from them and sorts the listed tabs once.
 */
#include "game/menu/tab_manager.h"

#include "engine/scene/register.h"

namespace zq::menu {
namespace {
constexpr float kSelectedIconScale = 1.5f;
}

REGISTER_COMPONENT(TabManager)
REGISTER_COMPONENT(TabButton)
REGISTER_COMPONENT(TabButtonManager)
REGISTER_COMPONENT(TabOrder)

void TabManager::Describe(Fields<TabManager>& fields) {
    fields.Add("scrollView", &TabManager::scrollView).Required();
    fields.Add("onPageChanged", &TabManager::onPageChanged);
}

void TabManager::Start() {
    scrollView->OnLerpToPage.Subscribe(*this, [this](int) { onPageChanged(); });
}

void TabButton::Describe(Fields<TabButton>& fields) {
    fields.Add("iconTransform", &TabButton::iconTransform).Required();
    fields.Add("titleBackgroundImage", &TabButton::titleBackgroundImage).Required();
    fields.Add("titleText", &TabButton::titleText).Required();
    fields.Add("selectedTitleTextColor", &TabButton::selectedTitleTextColor);
    fields.Add("disSelectedTitleTextColor", &TabButton::disSelectedTitleTextColor);
    fields.Add("selectedtitleBackgroundColor", &TabButton::selectedtitleBackgroundColor);
    fields.Add("disSelectedtitleBackgroundColor", &TabButton::disSelectedtitleBackgroundColor);
}

void TabButton::SetSelected(bool selected) {
    // Sets an absolute scale, so selecting the same button twice does not enlarge it further.
    iconTransform->SetLocalScale(Vector3{1, 1, 1} * (selected ? kSelectedIconScale : 1));
    titleText->color = selected ? selectedTitleTextColor : disSelectedTitleTextColor;
    titleBackgroundImage->color =
        selected ? selectedtitleBackgroundColor : disSelectedtitleBackgroundColor;
}

void TabButtonManager::Describe(Fields<TabButtonManager>& fields) {
    fields.Add("scrollView", &TabButtonManager::scrollView).Required();
    fields.Action("LerpToPage", &TabButtonManager::LerpToPage);
}

void TabButtonManager::Start() {
    scrollView->OnLerpToPage.Subscribe(*this, &TabButtonManager::Select);
    // Marks the home button at the start, without waiting for the view to report a page.
    Select(TabManager::HOME_TAB_INDEX);
}

void TabButtonManager::Select(int index) {
    // A button's place among the found children is its page index, so their order must match that
    // of the pages. Index 1 selects the second button and deselects the others; an index with no
    // button deselects all.
    int position = 0;
    for (TabButton* button : Object().GetComponentsInChildren<TabButton>()) {
        button->SetSelected(position++ == index);
    }
}

void TabOrder::Describe(Fields<TabOrder>& fields) { fields.Add("tabs", &TabOrder::tabs); }

void TabOrder::Start() {
    // Each call moves its tab behind the ones moved before, so A, B, C end in that order, after
    // any unlisted siblings.
    for (const Ref<SceneObject>& tab : tabs) tab->SetAsLastSibling();
}

}  // namespace zq::menu
