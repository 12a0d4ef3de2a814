/*
 * Builds the full form of a node from the bases behind it. Expand keeps each result; it goes
 * through ExpandSource, which fills in parameters, and ExpandNode, which finds the base and has
 * MergeNode lay the node's own entries over it. MergeChildren leads back into ExpandNode, so a
 * base named deep in a tree takes the same path. The stack in chain spans all of this recursion.
 */
#include "engine/content/inheritance.h"

#include <fmt/core.h>

#include <algorithm>

namespace zq {
namespace {

using Entries = std::vector<DataNode::Entry>;

bool IsDirective(std::string_view key) {
    return key == "base" || key == "with" || key == "params" || key == "abstract";
}

Entries EntriesOf(const DataNode& node) { return {node.Entries().begin(), node.Entries().end()}; }

Entries::iterator FindEntry(Entries& entries, std::string_view key) {
    return std::ranges::find(entries, key, &DataNode::Entry::key);
}

// Own {a: ~, b: {y: 3}} over {a: 1, b: {x: 1, y: 2}} gives {b: {x: 1, y: 3}}. Inherited keys keep
// their place and new ones follow; a `~` for a key that was not inherited stays as a null entry.
DataNode MergeValues(const DataNode& inherited, const DataNode& own) {
    if (!inherited.IsMap() || !own.IsMap()) return own;
    Entries merged = EntriesOf(inherited);
    for (const auto& [key, value] : own.Entries()) {
        const auto earlier = FindEntry(merged, key);
        if (earlier == merged.end()) {
            merged.push_back({key, value});
        } else if (value.IsNull()) {
            merged.erase(earlier);
        } else {
            earlier->value = MergeValues(earlier->value, value);
        }
    }
    return DataNode::Map(std::move(merged), own.Where());
}

DataNode SubstituteText(const DataNode& node, const Entries& values) {
    if (node.Text().find('$') == std::string::npos) return node;
    std::string text = node.Text();
    for (const auto& [name, value] : values) {
        // A text that is just `$name` becomes the value's own node, which may be a list or a map.
        // Within a longer text `${name}` is replaced by text: with size 3, `a${size}b` becomes
        // a3b.
        if (node.Text() == "$" + name) return value;
        const std::string mark = "${" + name + "}";
        // The search goes on behind the inserted text, since a value containing its own mark would
        // otherwise be replaced forever.
        for (auto at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + value.Text().size())) {
            text.replace(at, mark.size(), value.Text());
        }
    }
    return DataNode::Scalar(std::move(text), node.Where());
}

DataNode Substitute(const DataNode& node, const Entries& values) {
    if (node.IsList()) {
        std::vector<DataNode> items;
        for (const DataNode& item : node.Items()) items.push_back(Substitute(item, values));
        return DataNode::List(std::move(items), node.Where());
    }
    if (node.IsMap()) {
        Entries entries = EntriesOf(node);
        for (auto& entry : entries) entry.value = Substitute(entry.value, values);
        return DataNode::Map(std::move(entries), node.Where());
    }
    return SubstituteText(node, values);
}

}  // namespace

const DataNode& Inheritance::Expand(const std::string& name) {
    if (const auto known = expanded.find(name); known != expanded.end()) return known->second;
    chain.push_back(name);
    // sources.at throws for an unknown name, so ExpandBase looks it up first. The returned
    // reference stays valid, because later insertions into a std::map do not move its elements.
    DataNode node = ExpandSource(sources.at(name), nullptr);
    chain.pop_back();
    return expanded[name] = std::move(node);
}

DataNode Inheritance::ExpandSource(const DataNode& source, const DataNode* with) {
    const DataNode* params = source.Find("params");
    Entries values = params ? EntriesOf(*params) : Entries();
    for (const auto& [name, value] : with ? with->Entries() : std::span<const DataNode::Entry>()) {
        if (const auto param = FindEntry(values, name); param != values.end()) {
            param->value = value;
        } else {
            reader.Error(value, fmt::format("the base has no parameter '{}'", name));
        }
    }
    // The whole source is substituted before its base is looked up, so its `with` can hand a
    // parameter on to the next base.
    return ExpandNode(values.empty() ? source : Substitute(source, values));
}

DataNode Inheritance::ExpandNode(const DataNode& node) {
    if (!node.IsMap()) return node;
    const DataNode* base = node.Find("base");
    return MergeNode(base ? ExpandBase(*base, node.Find("with")) : DataNode(), node);
}

DataNode Inheritance::ExpandBase(const DataNode& name, const DataNode* with) {
    const auto source = sources.find(name.Text());
    if (source == sources.end()) {
        reader.Error(name, fmt::format("there is no base named '{}'", name.Text()));
        return {};
    }
    // A finished base has been popped again, so two children may share one; a name still under way
    // is a circle.
    if (std::ranges::find(chain, name.Text()) != chain.end()) {
        reader.Error(name, fmt::format("'{}' is made from itself", name.Text()));
        return {};
    }
    // Without `with` the result is the default form, which Expand can keep. A result with
    // arguments fits this use alone and is built anew.
    if (!with) return Expand(name.Text());

    chain.push_back(name.Text());
    DataNode node = ExpandSource(source->second, with);
    chain.pop_back();
    return node;
}

DataNode Inheritance::MergeNode(const DataNode& inherited, const DataNode& own) {
    if (const DataNode* with = own.Find("with"); with && !own.Find("base")) {
        reader.Error(*with, "'with' needs a 'base' beside it");
    }
    Entries merged = EntriesOf(inherited);
    for (const auto& [key, written] : own.Entries()) {
        if (IsDirective(key)) continue;
        auto earlier = FindEntry(merged, key);
        // In a tree a key may take over an inherited entry of another name, unless own writes that
        // entry too. The entry keeps its place and gets the new key below.
        if (tree && earlier == merged.end()) {
            earlier = std::ranges::find_if(merged, [&, &key = key](const DataNode::Entry& entry) {
                return !own.Find(entry.key) && tree->replaces(key, entry.key);
            });
        }
        if (written.IsNull() && earlier != merged.end()) {
            merged.erase(earlier);
            continue;
        }
        if (earlier == merged.end()) earlier = merged.insert(earlier, {key, {}});
        earlier->key = key;
        earlier->value =
            tree && key == "children"
                ? MergeChildren(earlier->value, written)
                : MergeValues(earlier->value, tree ? tree->inFull(key, written) : written);
    }
    return DataNode::Map(std::move(merged), own.Where());
}

DataNode Inheritance::MergeChildren(const DataNode& inherited, const DataNode& own) {
    if (!own.IsMap()) return own;
    Entries merged = EntriesOf(inherited);
    for (const auto& [name, child] : own.Entries()) {
        const auto earlier = FindEntry(merged, name);
        if (earlier == merged.end()) {
            merged.push_back({name, ExpandNode(child)});
        } else if (child.IsNull()) {
            merged.erase(earlier);
        } else if (child.IsMap() && !child.Find("base")) {
            // A map without a base is merged into the inherited child. One that names a base, or a
            // value that is no map, replaces the child and keeps nothing of it.
            earlier->value = MergeNode(earlier->value, child);
        } else {
            earlier->value = ExpandNode(child);
        }
    }
    return DataNode::Map(std::move(merged), own.Where());
}

}  // namespace zq
