/*
 * Binds command-line flags directly to a SheetOptions and an output path, then passes the parser
 * and a drawing callback to RunTool, whose result becomes the exit code. The callback captures
 * those variables by reference, so it has to run after parsing has filled them.
 */
#include <CLI/CLI.hpp>

#include "contact_sheet.h"
#include "tools/run_tool.h"

int main(int argc, char** argv) {
    zq::viewer::SheetOptions options;
    std::string output = "sheet.png";
    CLI::App flags(
        "Draws models, templates and portraits side by side into a picture, without a display.");
    flags.add_option("names", options.patterns, "What to draw; * stands for any letters")
        ->required();
    flags.add_option("-o,--output", output, "The PNG file to write");
    flags.add_flag("--battle", options.battle, "As a battle shows them, once for each team");
    flags.add_flag("--pictures", options.portraits, "Portraits instead of models and templates");
    flags.add_flag("--arena", options.arena,
                   "Through the whole window of a battle, or their own camera");
    // Without allow_extra_args(false) the vector option would also swallow the names after it;
    // "--times 0.1,0.5 tank" gives two times and leaves tank as a name.
    flags.add_option("--times", options.times, "Seconds after its creation at which to draw each")
        ->delimiter(',')
        ->allow_extra_args(false);
    flags.add_option("--play", options.animation, "The animation state to play");
    // The range applies only to a given value, so the default 0 still means automatic.
    flags.add_option("--size", options.cellHeight, "The height of each picture")
        ->check(CLI::Range(32, 2048));
    flags.add_option("--columns", options.columns, "Pictures in a row")->check(CLI::Range(1, 64));
    flags.add_option("--yaw", options.yaw, "Turns each by this many degrees");
    return zq::RunTool(flags, argc, argv, [&] {
        zq::viewer::DrawContactSheet(options, output);
        return 0;
    });
}
