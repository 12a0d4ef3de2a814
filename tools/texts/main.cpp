// Turns the side-by-side texts of content/texts into the one file per language that the game
// imports and that translators exchange. The build runs it.

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

constexpr const char* kLanguages[] = {"tw", "en", "fr"};
constexpr const char* kUsage = "usage: zentor-texts OUTPUT_FOLDER TEXTS.yaml...\n";

using ItemsByLanguage = std::map<std::string, nlohmann::json>;

void AddText(const YAML::Node& key, const YAML::Node& texts, ItemsByLanguage& items) {
    for (const char* language : kLanguages) {
        // A comma in an unquoted text shows up as one member too many.
        if (!texts.IsMap() || texts.size() != std::size(kLanguages) || !texts[language] ||
            !texts[language].IsScalar()) {
            throw YAML::Exception(key.Mark(),
                                  key.Scalar() + R"( needs {en: "...", fr: "...", tw: "..."})");
        }
        items[language].push_back({{"key", key.Scalar()}, {"value", texts[language].Scalar()}});
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << kUsage;
        return argc == 2 && std::string_view(argv[1]) == "--help" ? 0 : 2;
    }
    std::string file;
    try {
        ItemsByLanguage items;
        for (int i = 2; i < argc; ++i) {
            file = argv[i];
            for (const auto& entry : YAML::LoadFile(file))
                AddText(entry.first, entry.second, items);
        }
        for (const auto& [language, list] : items) {
            file = std::string(argv[1]) + "/localizedText_" + language + ".json";
            std::ofstream output(file);
            output.exceptions(std::ios::failbit | std::ios::badbit);
            output << nlohmann::json{{"items", list}}.dump(1) << std::endl;
        }
    } catch (const std::exception& error) {
        std::cerr << "[error] " << file << ": " << error.what() << '\n';
        return 1;
    }
}
