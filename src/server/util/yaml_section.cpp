/*
 * Reads a YAML tree through callbacks and turns faults into exceptions that name file and line.
 * `Section`, `List` and `Entries` all hand a child node to `Visit`, which runs the callback on a
 * new `YamlSection` and then checks the child's keys against those the callback has read. A
 * callback must therefore ask for all its keys before it returns.
 */
#include "server/util/yaml_section.h"

#include <fmt/core.h>

#include <stdexcept>

namespace zq::server {

void YamlSection::ReadFile(const std::string& path, const Reader& read) {
    YAML::Node top;
    try {
        top = YAML::LoadFile(path);
    } catch (const YAML::ParserException& error) {
        // The parser counts lines from zero.
        throw std::runtime_error(fmt::format("{}:{}: {}", path, error.mark.line + 1, error.msg));
    } catch (const std::exception&) {
        throw std::runtime_error(fmt::format("{}: cannot read the file", path));
    }
    // This temporary only lends its `path`, which sections hold by reference; `Visit` makes the
    // section that `read` receives.
    YamlSection(path, top).Visit(top, read);
}

// Asking does not mark the key as read; only `Section` and `Entries` do. An empty node counts as a
// mapping without keys.
bool YamlSection::Has(const std::string& key) const {
    RequireMapping();
    return node.IsMap() && node[key].IsDefined();
}

void YamlSection::Section(const std::string& key, const Reader& read) {
    if (!Has(key)) Fail(fmt::format("'{}' is missing", key));
    readKeys.insert(key);
    Visit(node[key], read);
}

void YamlSection::OptionalSection(const std::string& key, const Reader& read) {
    if (Has(key)) Section(key, read);
}

void YamlSection::List(const std::string& key, const Reader& read) {
    OptionalSection(key, [&](YamlSection& list) {
        // A key with nothing after it fails here; an empty list is written `[]`.
        if (!list.node.IsSequence()) list.Fail(fmt::format("'{}' must be a list", key));
        for (const YAML::Node& element : list.node) Visit(element, read);
    });
}

void YamlSection::Entries(const std::function<void(const std::string&, YamlSection&)>& read) {
    RequireMapping();
    for (const auto& entry : node) {
        const std::string& key = entry.first.Scalar();
        Visit(entry.second, [&](YamlSection& value) {
            // A key that `Section` has already read on this mapping counts as a repeat too.
            if (!readKeys.insert(key).second) value.Fail(fmt::format("'{}' comes twice", key));
            read(key, value);
        });
    }
}

int YamlSection::Int(const std::string& key, int least, int most) {
    int value = 0;
    Section(key, [&](YamlSection& entry) { value = entry.Between(least, most); });
    return value;
}

std::string YamlSection::Text(const std::string& key) {
    std::string value;
    Section(key, [&](YamlSection& entry) { value = entry.As<std::string>(); });
    return value;
}

void YamlSection::Fail(const std::string& problem) const {
    throw std::runtime_error(fmt::format("{}:{}: {}", path, node.Mark().line + 1, problem));
}

void YamlSection::Visit(const YAML::Node& child, const Reader& read) const {
    YamlSection section(path, child);
    read(section);
    // Scalars and lists have no keys to check; `List` visits its elements one by one, so mappings
    // among them are checked there.
    if (!child.IsMap()) return;
    for (const auto& entry : child) {
        if (!section.readKeys.contains(entry.first.Scalar())) {
            // Built on the key's own node, so that the message gives the line of the unknown key
            // and not the start of the mapping.
            YamlSection(path, entry.first)
                .Fail(fmt::format("unknown key '{}'", entry.first.Scalar()));
        }
    }
}

void YamlSection::RequireMapping() const {
    if (!node.IsMap() && !node.IsNull()) Fail("expected keys with values here");
}

}  // namespace zq::server
