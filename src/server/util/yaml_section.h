#pragma once

#include <yaml-cpp/yaml.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zq::server {

/// One node of a YAML file that is read strictly: a wrong type, a number out of range, a missing
/// key or a key that nobody asked for throws one line that names the file and the place.
class YamlSection {
public:
    using Reader = std::function<void(YamlSection&)>;

    /// Hands the file's top mapping to `read`. An empty file is an empty mapping.
    static void ReadFile(const std::string& path, const Reader& read);

    bool Has(const std::string& key) const;
    void Section(const std::string& key, const Reader& read);
    void OptionalSection(const std::string& key, const Reader& read);
    /// Reads each element of the list under `key`, if there is one.
    void List(const std::string& key, const Reader& read);
    /// Reads each entry of this mapping, in file order.
    void Entries(const std::function<void(const std::string& key, YamlSection&)>& read);

    template <typename T>
    T As() const {
        T value{};
        if (!YAML::convert<T>::decode(node, value)) Fail("this is not the right kind of value");
        return value;
    }

    template <typename T>
    T Between(T least, T most) const {
        const T value = As<T>();
        if (!(value >= least && value <= most)) {
            Fail("this must be from " + std::to_string(least) + " to " + std::to_string(most));
        }
        return value;
    }

    int Int(const std::string& key, int least = 0, int most = kLargest);
    std::string Text(const std::string& key);

    /// Leaves `value` alone when the key is missing.
    template <typename T>
    void Optional(const std::string& key, T& value) {
        OptionalSection(key, [&](YamlSection& entry) { value = entry.As<T>(); });
    }
    template <typename T>
    void Optional(const std::string& key, T& value, int least, int most = kLargest) {
        OptionalSection(key, [&](YamlSection& entry) { value = entry.Between<T>(least, most); });
    }

    [[noreturn]] void Fail(const std::string& problem) const;

    static constexpr int kLargest = 100'000'000;

private:
    YamlSection(const std::string& path, const YAML::Node& node) : path(path), node(node) {}

    void Visit(const YAML::Node& child, const Reader& read) const;
    void RequireMapping() const;

    const std::string& path;
    const YAML::Node node;
    std::set<std::string> readKeys;
};

}  // namespace zq::server
