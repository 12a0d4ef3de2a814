#pragma once

#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"

namespace zq::menu {

/// The three tabs of the menu, which lie side by side in one paged view.
class TabManager final : public Component, public Single<TabManager> {
public:
    static constexpr int HOME_TAB_INDEX = 0;
    static constexpr int CARD_TAB_INDEX = 1;
    static constexpr int SHOP_TAB_INDEX = 2;

    static void Describe(Fields<TabManager>& fields);

    Ref<ui::SnapScrollView> scrollView;

private:
    void Start() override;

    Action onPageChanged;  ///< Puts the card page back on its deck tab.
};

/// One button of the tab bar, which stands out while its tab shows.
class TabButton final : public Component {
public:
    static void Describe(Fields<TabButton>& fields);

    void SetSelected(bool selected);

private:
    Ref<SceneObject> iconTransform;
    Ref<ui::Image> titleBackgroundImage;
    Ref<ui::Label> titleText;
    Color selectedTitleTextColor, disSelectedTitleTextColor;
    Color selectedtitleBackgroundColor, disSelectedtitleBackgroundColor;
};

/// Keeps the buttons among its children in step with the page that shows.
class TabButtonManager final : public Component, public Single<TabButtonManager> {
public:
    static void Describe(Fields<TabButtonManager>& fields);

    void LerpToPage(int index) { scrollView->LerpToPage(index); }

private:
    void Start() override;
    void Select(int index);

    Ref<ui::SnapScrollView> scrollView;
};

/// Decides which tab is drawn over which: the last one listed is on top.
class TabOrder final : public Component {
public:
    static void Describe(Fields<TabOrder>& fields);

private:
    void Start() override;

    std::vector<Ref<SceneObject>> tabs;
};

}  // namespace zq::menu
