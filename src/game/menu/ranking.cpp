/*
 * Fills the medal ranking page with one row for each player that the back-end returns. Opening the
 * page and both of its buttons lead to GetMedalRanking, which clears the list, shows the loading
 * indicator and sends a numbered request. OnAnswer then makes a RankingItem from the row template
 * for each entry and fills it in. The counter awaitedRequest ties the page to its latest request:
 * a newer one, or closing the page, raises it, and answers with an older number are ignored.
 */
#include "engine/scene/register.h"
#include "engine/ui/scroll_view.h"
#include "game/data/records.h"
#include "game/framework/backend_request.h"
#include "game/menu/page_manager.h"

namespace zq::menu {
namespace {

constexpr int kRankingTimeoutMs = 5000;
constexpr Color kOwnNameColor = Color::Rgb(0xff0000);
constexpr Color kOtherNameColor = Color::Rgb(0x000000);

/// One player's row of a ranking.
class RankingItem final : public Component {
public:
    static void Describe(Fields<RankingItem>& fields) {
        fields.Add("rankText", &RankingItem::rankText).Required();
        fields.Add("userNameText", &RankingItem::userNameText).Required();
        fields.Add("levelText", &RankingItem::levelText).Required();
        fields.Add("medalText", &RankingItem::medalText).Required();
        fields.Add("rankPlate", &RankingItem::rankPlate).Required();
        fields.Add("podiumColors", &RankingItem::podiumColors);
        fields.Add("highlight", &RankingItem::highlight).Required();
    }

    // Meant for a newly made row: a rank without a podium colour leaves the plate as it is, so a
    // row used again could keep the colour of its former rank.
    void UpdateRankingData(const data::RankingData& row) {
        rankText->SetNumber(row.rank);
        userNameText->SetText(row.userName);
        userNameText->color = row.isMe ? kOwnNameColor : kOtherNameColor;
        levelText->SetNumber(row.level);
        medalText->SetNumber(row.score);
        highlight->SetActive(row.isMe);
        // Ranks count from 1 and the colours from 0. With three colours, rank 3 takes index 2,
        // while rank 4 keeps the template's plate. A rank of 0 or an empty list changes nothing
        // either.
        if (row.rank >= 1 && row.rank <= std::ssize(podiumColors)) {
            rankPlate->color = podiumColors[std::size_t(row.rank - 1)];
        }
    }

private:
    Ref<ui::Label> rankText, userNameText, levelText, medalText;
    Ref<ui::Image> rankPlate;
    std::vector<Color> podiumColors;  ///< The plate's, from the first rank down.
    Ref<SceneObject> highlight;       ///< Marks the player's own row.
};

/// The page that lists players by their medals, those of the world or of the player's country.
/// Each switch asks the back-end anew.
class RankingManager final : public Component {
public:
    static void Describe(Fields<RankingManager>& fields) {
        fields.Add("rowTemplate", &RankingManager::rowTemplate).Required();
        fields.Add("rowHolder", &RankingManager::rowHolder).Required();
        fields.Add("scrollView", &RankingManager::scrollView).Required();
        fields.Add("loadingIndicator", &RankingManager::loadingIndicator).Required();
        fields.Add("globalButton", &RankingManager::globalButton).Required();
        fields.Add("localButton", &RankingManager::localButton).Required();
        fields.Add("selectColor1", &RankingManager::selectColor1);
        fields.Add("selectColor2", &RankingManager::selectColor2);
        fields.Add("unSelectColor1", &RankingManager::unSelectColor1);
        fields.Add("unSelectColor2", &RankingManager::unSelectColor2);
        fields.Action("LoadGlobalRanking", &RankingManager::LoadGlobalRanking);
        fields.Action("LoadLocalRanking", &RankingManager::LoadLocalRanking);
    }

private:
    // The page does not remember the last choice and opens with the world's list each time.
    void OnEnable() override { LoadGlobalRanking(); }
    // Raises the number without sending anything, so no request matches it while the page is
    // closed. If request 1 is under way, closing makes the number 2 and opening again sends
    // request 3, so a late answer to 1 can neither add rows nor bring up the error page.
    void OnDisable() override { ++awaitedRequest; }

    void LoadGlobalRanking() { GetMedalRanking(false); }
    void LoadLocalRanking() { GetMedalRanking(true); }

    void GetMedalRanking(bool isLocal) {
        // Both buttons are painted right away, without waiting for the answer, so exactly one of
        // them looks selected.
        Paint(*globalButton, !isLocal);
        Paint(*localButton, isLocal);
        scrollView->JumpTo(0);
        // OnAnswer only adds rows, so the old ones have to go first. Clearing them before the
        // request also keeps one list from showing under the other's button while it loads.
        DestroyChildren(*rowHolder);
        loadingIndicator->SetActive(true);
        // The page itself is the receiver here, not the application model as for a level purchase,
        // because this answer changes nothing beyond the page.
        framework::BackendRequest::Event("GetMedalRanking")
            .Set("isLocal", isLocal ? 1 : 0)
            .Timeout(kRankingTimeoutMs)
            .Send(*this,
                  [this, request = ++awaitedRequest](const framework::BackendAnswer& answer) {
                      // The request's number was copied when it was sent. After two quick taps
                      // with numbers 4 and 5, the member holds 5 and the answer to 4 is dropped,
                      // in whichever order the two arrive.
                      if (request == awaitedRequest) OnAnswer(answer);
                  });
    }

    void Paint(ui::Gradient& button, bool isSelected) const {
        button.top = isSelected ? selectColor1 : unSelectColor1;
        button.bottom = isSelected ? selectColor2 : unSelectColor2;
    }

    void OnAnswer(const framework::BackendAnswer& answer) {
        Log::Info("response:{}", answer.Text());
        // Returns with the loading indicator still on, which does no harm: the page is hidden, and
        // the next opening turns the indicator on anyway.
        if (answer.HasErrors()) return GetRankingDataFail("Network Error");
        loadingIndicator->SetActive(false);
        const auto result = answer.scriptData.As<data::RankingResult>();
        // The rows keep the back-end's order and show the rank it gave them, as nothing is sorted
        // or counted here. An empty result leaves an empty list.
        for (const data::RankingData& row : result.rankingDatas) {
            SceneObject& item = Instantiate(*rowTemplate, rowHolder.Get());
            item.GetComponent<RankingItem>()->UpdateRankingData(row);
        }
    }

    // There is no second try from here. The page hides itself behind the error page, and opening
    // it again sends a new request.
    void GetRankingDataFail(std::string_view message) {
        Log::Error("GetRankingDataFail:{}", message);
        PageManager::instance()->ShowServerErrorPage();
        Object().SetActive(false);
    }

    const Template* rowTemplate = nullptr;
    Ref<SceneObject> rowHolder;  ///< Its layout makes it as high as its rows.
    Ref<ui::ScrollView> scrollView;
    Ref<SceneObject> loadingIndicator;
    Ref<ui::Gradient> globalButton, localButton;
    Color selectColor1, selectColor2, unSelectColor1, unSelectColor2;
    /// The answer to any other is for a list that the player has left, and is dropped.
    int awaitedRequest = 0;
};

REGISTER_COMPONENT(RankingItem)
REGISTER_COMPONENT(RankingManager)

}  // namespace
}  // namespace zq::menu
