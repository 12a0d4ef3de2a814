/*
 * Lets a tester flip three switches and shows their present state on the buttons. Each click
 * inverts a value in the shared data model and then redraws all the buttons from that model. The
 * page keeps no copy of its own, so what it shows cannot drift from what the rest of the app
 * reads.
 */
#include "engine/scene/register.h"
#include "game/data/application_model.h"
#include "game/framework/switch_page.h"

namespace zq::debug {
namespace {

using data::ApplicationModel;
using data::UserInfoData;

/// The page on which a tester changes how this run of the app treats them. Nothing is stored or
/// sent, so the back-end's two flags are back as soon as the player's data is fetched again.
class TesterSettingManager final : public framework::SwitchPage {
public:
    static void Describe(Fields<TesterSettingManager>& fields) {
        using Self = TesterSettingManager;
        fields.Add("testerButton", &Self::testerButton).Required();
        fields.Add("priorityButton", &Self::priorityButton).Required();
        fields.Add("showRealPositionButton", &Self::showRealPositionButton).Required();
    }

private:
    // The values may have changed while the page was closed, so they are read afresh.
    void OnEnable() override { UpdateAllButtonState(); }

    void Start() override {
        using Self = TesterSettingManager;
        // Each handler must be subscribed only once: two calls for one click would flip the value
        // twice and leave it as it was.
        testerButton->clicked.Subscribe(*this, &Self::OnTestButtonClick);
        priorityButton->clicked.Subscribe(*this, &Self::OnPriorityButtonClick);
        showRealPositionButton->clicked.Subscribe(*this, &Self::OnShowRealPositionButtonClick);
    }

    void OnTestButtonClick() {
        // The accessor gives a reference, so this writes to the shared flag itself. Code that read
        // it earlier, such as DebugInfoManager::Start, keeps acting on the old value.
        UserInfoData::isTester() = !UserInfoData::isTester();
        UpdateAllButtonState();
    }

    void OnPriorityButtonClick() {
        UserInfoData::isPriorityTester() = !UserInfoData::isPriorityTester();
        UpdateAllButtonState();
    }

    void OnShowRealPositionButtonClick() {
        ApplicationModel& model = *ApplicationModel::Instance();
        model.SetShowRealPositionGameObject(!model.GetShowRealPositionGameObject());
        UpdateAllButtonState();
    }

    void UpdateAllButtonState() const {
        UpdateButtonState(*testerButton, UserInfoData::isTester());
        UpdateButtonState(*priorityButton, UserInfoData::isPriorityTester());
        UpdateButtonState(*showRealPositionButton,
                          ApplicationModel::Instance()->GetShowRealPositionGameObject());
    }

    Ref<ui::Button> testerButton, priorityButton, showRealPositionButton;
};

REGISTER_COMPONENT(TesterSettingManager, framework::SwitchPage)

}  // namespace
}  // namespace zq::debug
