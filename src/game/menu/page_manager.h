#pragma once

#include "engine/ui/input.h"
#include "engine/ui/label.h"
#include "engine/ui/tweens.h"

namespace zq::menu {

/// Shows a page, also one that is just closing. Nothing happens for an empty handle.
void ShowPage(const Ref<SceneObject>& page);

/// Knows the popups that are opened from more than one place.
class PageManager final : public Component, public Single<PageManager> {
public:
    static void Describe(Fields<PageManager>& fields);

    /// What a page shows when its request has failed, before it hides itself.
    void ShowServerErrorPage() { ShowPage(serverErrorManager); }

    Ref<SceneObject> settingManager;
    Ref<SceneObject> changeLanguageManager;
    Ref<SceneObject> changeNameManager;
    Ref<SceneObject> changeDeckCardManager;
    Ref<SceneObject> userUpgradeManager;
    Ref<SceneObject> rankingManager;
    Ref<SceneObject> serverErrorManager;
};

/// Closes a page that has no manager of its own.
class PageControl final : public Component {
public:
    static void Describe(Fields<PageControl>& fields);

    void ClosePage() { animator->Close(); }
    void DisableGameObject() { Object().SetActive(false); }

private:
    Ref<ui::Popup> animator;
};

/// A page's background, which closes the page when it is tapped.
class PageBackgroundControl final : public Component, public ui::PointerListener {
public:
    static void Describe(Fields<PageBackgroundControl>& fields);

private:
    void OnPointerClick(const ui::Pointer&) override { pageControl->ClosePage(); }

    Ref<PageControl> pageControl;
};

/// The menu's short messages, which show for two seconds.
class MainMessageManager final : public Component, public Single<MainMessageManager> {
public:
    static void Describe(Fields<MainMessageManager>& fields);

    /// A message that replaces another goes when that one would have.
    void ShowMessage(std::string text);
    void ShowGemNotEnoughMessage();
    void ShowCoinNotEnoughMessage();
    void HideMessage() { toast->SetActive(false); }
    void ShowServerErrorMessage() { ShowPage(serverErrorPage); }

private:
    /// While an order's answer is late, the message says so, and not that the order failed.
    void Update(float seconds) override;

    Ref<SceneObject> toast;
    Ref<ui::Label> messageText;
    Ref<SceneObject> serverErrorPage;
    bool showsLateOrder = false;
};

}  // namespace zq::menu
