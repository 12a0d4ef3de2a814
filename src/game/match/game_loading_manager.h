#pragma once

#include "engine/scene/component.h"

namespace zq::ui {
class Image;
class Label;
}  // namespace zq::ui

namespace zq::match {

/// The battle's loading page. It waits for the instant that the two phones agreed on, starts the
/// match clock and gives way to the intro. It must start after everything else in the scene.
class GameLoadingManager final : public Component, public Single<GameLoadingManager> {
public:
    static void Describe(Fields<GameLoadingManager>& fields);

    void UpdateProgress(int percent);
    void ShowGameInitPage();

    Event<> OnGameInit;

private:
    void Start() override;
    Routine WaitForStartInstant();

    Ref<SceneObject> initPage;
    Ref<ui::Label> progressText;
    Ref<ui::Image> progressBar;
};

}  // namespace zq::match
