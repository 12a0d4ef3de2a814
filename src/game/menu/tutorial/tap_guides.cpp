// The overlays of the tutorial: each points at one control, and passes the player's tap on to it.

#include <utility>

#include "engine/scene/register.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/tweens.h"
#include "game/data/application_model.h"
#include "game/framework/backend_request.h"
#include "game/menu/page_manager.h"
#include "game/menu/spawn_currency_manager.h"

namespace zq::menu {
namespace {

constexpr float kSecondsBetweenLooks = 0.1f;
/// How long the lock shows where a tap was turned away.
constexpr float kSecondsOfLock = 0.8f;
/// A control that has not come after this many looks never will.
constexpr int kMostLooks = 50;

/// Keeps its object, the hole in the dimmed screen, over a control wherever that is laid out.
class GuideSpotlight final : public Component {
public:
    static void Describe(Fields<GuideSpotlight>& fields) {
        fields.Add("target", &GuideSpotlight::target);
        fields.Add("border", &GuideSpotlight::border);
        fields.Needs<ui::Rect>();
    }

    Ref<SceneObject> target;  ///< Without one it stays where its `Rect` says.

private:
    void OnEnable() override { Follow(); }
    void Update(float /*seconds*/) override { Follow(); }

    void Follow() {
        if (!target) return;
        const ui::Box box = ui::Locate(*target).ScreenBox();
        const Vector2 size = box.Size() / ui::PixelsPerUnit() + border * 2;
        ui::Rect& hole = *GetComponent<ui::Rect>();
        hole.SetWidth(size.x);
        hole.SetHeight(size.y);
        hole.MoveToScreenPoint(box.Centre());
    }

    Vector2 border{18, 18};
};

/// The dimmed screen around a guide's hole: it keeps the pointer from what lies behind, and tells
/// of each tap that it has kept.
class GuideShield final : public Component, public ui::PointerListener {
public:
    static void Describe(Fields<GuideShield>& /*fields*/) {}

    Event<Vector2> tapped;  ///< Where, in pixels.

private:
    void OnPointerClick(const ui::Pointer& pointer) override { tapped.Raise(pointer.position); }
};

/// One link of a chain of guides. It keeps the player from everything but one button, and a tap
/// runs that button and shows the next link. A tap on anything else shows a lock there and draws
/// the eye back to the guide, but the cross of the popup below, or Escape, still closes it, and the
/// chain goes back a link. Where the button cannot be had, because a request has failed or the
/// player is short of something, the chain ends and the player is free.
class PlayerGuideClickControl : public Component, public ui::EscapeListener {
public:
    static void Describe(Fields<PlayerGuideClickControl>& fields) {
        using Self = PlayerGuideClickControl;
        fields.Add("clickButton", &Self::clickButton).Required();
        fields.Add("forwardButton", &Self::forwardButton);
        fields.Add("nextGuide", &Self::nextGuide);
        fields.Add("showGuideDelay", &Self::showGuideDelay);
        fields.Add("fromPlayerLevel", &Self::fromPlayerLevel);
        fields.Add("view", &Self::view).Required();
        fields.Add("spotlight", &Self::spotlight);
        fields.Add("backGuide", &Self::backGuide);
        fields.Add("letsThrough", &Self::letsThrough);
        fields.Add("lockMark", &Self::lockMark);
        fields.Add("attention", &Self::attention);
        fields.Add("waitingShade", &Self::waitingShade);
        fields.Action("HideThisGuide", &Self::HideThisGuide);
        fields.Needs<GuideShield>();
    }

    Event<> OnClickButtonClickDelegate;

protected:
    virtual void OnClickButtonClick() {
        OnClickButtonClickDelegate.Raise();
        InvokeForwardButton();
        ShowNextGuide();
        HideThisGuide();
    }

    virtual ui::Button* CoveredButton() const { return forwardButton.Get(); }

    void InvokeForwardButton() {
        if (ui::Button* covered = CoveredButton()) covered->Click();
    }

    void ShowNextGuide() {
        if (nextGuide) nextGuide->SetActive(true);
    }

    void HideThisGuide() { Object().SetActive(false); }

    void Update(float seconds) override {
        const PageManager* pages = PageManager::instance();
        if (pages && pages->serverErrorManager->ActiveSelf()) return HideThisGuide();
        sinceLook += seconds;
        if (!spotlight || !view->ActiveSelf() || sinceLook < kSecondsBetweenLooks) return;
        sinceLook = 0;
        // The popup of the button has been closed.
        if (!IsCoveredButtonInReach()) {
            StepBack();
            HideThisGuide();
        }
    }

    bool OnEscape() override {
        if (letsThrough) {
            HideThisGuide();
        } else if (ui::Button* closer = view->ActiveSelf() ? EscapeButtonBeneath() : nullptr) {
            closer == CoveredButton() ? OnClickButtonClick() : closer->Tap();
        }
        return true;
    }

private:
    void OnCreate() override {
        view->SetActive(false);
        clickButton->clicked.Subscribe(*this, &PlayerGuideClickControl::OnClickButtonClick);
        GetComponent<GuideShield>()->tapped.Subscribe(*this, &PlayerGuideClickControl::OnTapBeside);
        // A guide that lets the player through leaves when the finger lifts anywhere.
        ui::Input::Get().released.Subscribe(*this, [this](const ui::Pointer&) {
            if (letsThrough && IsActiveAndEnabled() && view->ActiveSelf()) HideThisGuide();
        });
    }

    void OnEnable() override {
        view->SetActive(false);  // Until the button can be had, also when shown once more.
        if (lockMark) lockMark->Object().SetActive(false);
        GetComponent<GuideShield>()->SetEnabled(!letsThrough);
        // A locked screen looks locked, also while the guide waits for its button.
        if (waitingShade) waitingShade->SetActive(!letsThrough);
        StartRoutine(WaitForCoveredButton());
    }

    /// The guide before this one comes back at once: what it waited for has happened.
    void StepBack() {
        if (!backGuide) return;
        if (auto* back = backGuide->GetComponent<PlayerGuideClickControl>()) back->isBack = true;
        backGuide->SetActive(true);
    }

    /// Only the cross of the popup below is let through; the rest is locked.
    void OnTapBeside(Vector2 pixels) {
        // While the guide waits for its button, the screen is already locked.
        if (view->ActiveSelf()) {
            ui::Button* closer = EscapeButtonBeneath();
            if (closer && ControlBeneath(pixels) == &closer->Object()) {
                closer == CoveredButton() ? OnClickButtonClick() : closer->Tap();
                return;
            }
            if (attention) attention->Play();
        }
        if (!lockMark) return;
        lockMark->Object().SetActive(false);
        lockMark->MoveToScreenPoint(pixels);
        lockMark->Object().SetActive(true);
        lockHiding.Stop();
        lockHiding = Invoke(kSecondsOfLock, [this] { lockMark->Object().SetActive(false); });
    }

    /// What a finger would get at these, if this guide were not in the way.
    template <class Look>
    auto Beneath(Look look) const {
        GuideShield& shield = *GetComponent<GuideShield>();
        const bool wasEnabled = shield.Enabled();
        shield.SetEnabled(false);
        clickButton->SetEnabled(false);
        const auto found = look();
        clickButton->SetEnabled(true);
        shield.SetEnabled(wasEnabled);
        return found;
    }

    ui::Button* EscapeButtonBeneath() const {
        return Beneath([] { return ui::FindEscapeButton(); });
    }

    SceneObject* ControlBeneath(Vector2 pixels) const {
        return Beneath([&] { return ui::ControlAt(pixels); });
    }

    Routine WaitForCoveredButton() {
        if (!std::exchange(isBack, false)) co_await Seconds(showGuideDelay);
        // A gain flies in over the guides; the bubble would come up under its icons.
        for (int look = 0; look < kMostLooks && IsGainLanding(); ++look) {
            co_await Seconds(kSecondsBetweenLooks);
        }
        // An order whose answer is late, such as the level-up that this guide follows, may still
        // bring what the guide waits for, so the looks are counted from its answer.
        for (int look = 0; !IsReady() && look < kMostLooks; ++look) {
            co_await Seconds(kSecondsBetweenLooks);
            if (framework::BackendRequest::IsAnyOrderLate()) look = 0;
        }
        const ui::Button* covered = CoveredButton();
        const bool canBeTapped = IsCoveredButtonInReach() && (!covered || covered->interactable);
        if (!canBeTapped || data::UserInfoData::level() < fromPlayerLevel) {
            HideThisGuide();
        } else {
            ShowGuide();
        }
    }

    static bool IsGainLanding() {
        const SpawnCurrencyManager* gains = SpawnCurrencyManager::instance();
        return gains && gains->IsLanding();
    }

    bool IsReady() const {
        return IsCoveredButtonInReach() && data::UserInfoData::level() >= fromPlayerLevel;
    }

    /// Whether a finger would get to it, if this guide were not in the way.
    bool IsCoveredButtonInReach() const {
        const ui::Button* covered = CoveredButton();
        if (!covered) return true;
        return Beneath([&] { return ui::FindTapPoint(covered->Object()).has_value(); });
    }

    void ShowGuide() {
        if (spotlight && CoveredButton()) spotlight->target = CoveredButton()->Object();
        if (waitingShade) waitingShade->SetActive(false);
        view->SetActive(true);
    }

    Ref<ui::Button> clickButton;
    Ref<ui::Button> forwardButton;
    Ref<SceneObject> nextGuide;
    float showGuideDelay = 0;
    int fromPlayerLevel = 0;  ///< Below it the guide would not be telling the truth.
    Ref<SceneObject> view;    ///< All that the player sees of it, with the `clickButton`.
    Ref<GuideSpotlight> spotlight;
    Ref<SceneObject> backGuide;  ///< Shown again when the player closes the popup of the button.
    bool letsThrough = false;    ///< Leaves on any tap, which also reaches what it covers.
    Ref<ui::Rect> lockMark;
    Ref<ui::Bump> attention;
    Ref<SceneObject> waitingShade;  ///< Dims the screen while the guide waits for its button.
    bool isBack = false;            ///< Shown again by the guide after it, so without a delay.
    float sinceLook = 0;
    Task lockHiding;
};

/// A guide that stays for as many taps as a page takes, such as the one that deals a chest's cards.
/// The chain goes on when that page closes, and ends if it never opened.
class RevealOneCardClickControl final : public PlayerGuideClickControl {
public:
    static void Describe(Fields<RevealOneCardClickControl>& fields) {
        fields.Add("page", &RevealOneCardClickControl::page).Required();
    }

private:
    void Start() override {
        if (!page->ActiveInHierarchy()) HideThisGuide();
    }

    // A page that waits for a late answer would let the player leave it, and the tutorial would
    // go on without what it was to show; here the page stays until the answer is in.
    void OnClickButtonClick() override {
        if (!framework::BackendRequest::IsAnyOrderLate()) InvokeForwardButton();
    }

    void Update(float seconds) override {
        if (!page->ActiveInHierarchy()) {
            Log::Info("Guide done:{}", Name());
            ShowNextGuide();
            return HideThisGuide();
        }
        PlayerGuideClickControl::Update(seconds);
    }

    Ref<SceneObject> page;
};

/// The guide to the first card of the collection, whose tile is only made when the list shows.
class FirstArmyCardClickControl final : public PlayerGuideClickControl {
public:
    static void Describe(Fields<FirstArmyCardClickControl>& fields) {
        fields.Add("fundCardsTransform", &FirstArmyCardClickControl::fundCardsTransform).Required();
    }

private:
    ui::Button* CoveredButton() const override {
        return fundCardsTransform->GetComponentInChildren<ui::Button>();
    }

    Ref<SceneObject> fundCardsTransform;
};

/// A button that passes each of its taps on to another.
class GuideButtonForward final : public Component {
public:
    static void Describe(Fields<GuideButtonForward>& fields) {
        fields.Add("forwardButton", &GuideButtonForward::forwardButton);
        fields.Needs<ui::Button>();
    }

private:
    void OnCreate() override {
        GetComponent<ui::Button>()->clicked.Subscribe(*this, [this] {
            if (forwardButton) forwardButton->Click();
        });
    }

    Ref<ui::Button> forwardButton;
};

REGISTER_COMPONENT(GuideSpotlight)
REGISTER_COMPONENT(GuideShield)
REGISTER_COMPONENT(PlayerGuideClickControl)
REGISTER_COMPONENT(RevealOneCardClickControl, PlayerGuideClickControl)
REGISTER_COMPONENT(FirstArmyCardClickControl, PlayerGuideClickControl)
REGISTER_COMPONENT(GuideButtonForward)

}  // namespace
}  // namespace zq::menu
