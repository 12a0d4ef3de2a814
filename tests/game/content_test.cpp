/*
 * Reports each load error of the game content, and only if there are none starts an app and
 * validates the templates.
 */
#include <gtest/gtest.h>

#include "engine/scene/template.h"
#include "tests/support/test_app.h"

namespace zq::test {
namespace {

TEST(Content, LoadsWithoutAnyError) {
    for (const std::string& error : GameContent()->Errors()) ADD_FAILURE() << error;
    if (HasFailure()) return;

    const TestApp phone;
    for (const std::string& problem : ValidateTemplates()) ADD_FAILURE() << problem;
}

}  // namespace
}  // namespace zq::test
