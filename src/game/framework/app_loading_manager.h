#pragma once

#include "engine/ui/label.h"
#include "engine/ui/slider.h"

namespace zq::framework {

/// A page that shows how far loading has come, as a bar and a percentage.
class ProgressPage : public Component {
public:
    static void Describe(Fields<ProgressPage>& fields);

protected:
    void UpdateProgressTMP(int percent);

private:
    Ref<ui::Label> progressText;
    Ref<ui::Slider> progressSlider;
};

/// The page of the first scene. It sets the phone up, and counts to 80 while the main scene loads.
class AppLoadingManager final : public ProgressPage {
private:
    void Start() override;
    Routine LoadMainScene();
};

}  // namespace zq::framework
