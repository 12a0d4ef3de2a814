#pragma once

#include "engine/scene/component.h"

namespace zq::framework {

/// Keeps a list's container as high as its content, looking again every few seconds.
class AutoAdjustHeight : public Component {
public:
    static void Describe(Fields<AutoAdjustHeight>& fields);

    void UpdateHeightBaseOnChildrentContent();
    virtual float GetTotalHieghtOfChildrent() const;

protected:
    int CountActiveChildren() const;

private:
    void OnEnable() override;
    void OnDisable() override { StopRoutines(); }
    Routine KeepAdjusting();

    float extendHeight = 0;
    float updateHeightDelay = 3;
};

/// For a container with a grid. Every row counts with the spacing below it.
class AutoAdjustHeightGridLayout final : public AutoAdjustHeight {
public:
    static void Describe(Fields<AutoAdjustHeightGridLayout>& fields);

    float GetTotalHieghtOfChildrent() const override;
};

/// For a container with a column. Every child counts with the spacing below it.
class AutoAdjustHeightVerticalLayout final : public AutoAdjustHeight {
public:
    static void Describe(Fields<AutoAdjustHeightVerticalLayout>& fields);

    float GetTotalHieghtOfChildrent() const override;
};

}  // namespace zq::framework
