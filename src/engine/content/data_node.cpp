/*
 * Parses YAML text into a tree of nodes that do not change and that know their place in the file.
 * The parser sends events in document order, and NodeBuilder keeps a stack of unfinished
 * collections, adding each finished node to the top one until the outermost becomes the root. A
 * node is a shared pointer to a constant body, so copies are cheap and an alias shares the body of
 * its anchor.
 */
#include "engine/content/data_node.h"

#include <fmt/core.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace zq {

// The kind decides what is filled: text for a scalar, items for a list, entries for a map. The
// others stay empty, so asking a node for the wrong one gives nothing rather than an error. Null
// and Scalar fill the first fields by position, so their order matters.
struct DataNode::Body {
    Kind kind = Kind::Null;
    SourceLocation where;
    std::string text;
    std::vector<DataNode> items;
    std::vector<Entry> entries;
};

namespace {

/// Builds nodes straight from the parser's events, without the library's own heavy tree.
class NodeBuilder final : public YAML::EventHandler {
public:
    NodeBuilder(const std::string& file, std::vector<std::string>& errors)
        : file(std::make_shared<const std::string>(file)), errors(errors) {}

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // An empty value is marked where the next token starts; its key is the better place.
        const bool hasKey = !open.empty() && open.back().key;
        Add(DataNode::Null(hasKey ? open.back().key->Where() : At(mark)), anchor);
    }
    void OnAlias(const YAML::Mark&, YAML::anchor_t anchor) override {
        // Passed on without an anchor, as it is recorded already. The node keeps the location of
        // the anchored original, not that of the alias.
        Add(anchors[anchor], YAML::NullAnchor);
    }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  const std::string& value) override {
        Add(DataNode::Scalar(value, At(mark)), anchor);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open.push_back({false, At(mark), anchor});
    }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        open.push_back({true, At(mark), anchor});
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapEnd() override { Close(); }

    DataNode root;

private:
    // A collection whose end has not come yet. In a map, key is the one still waiting for its
    // value; while it is empty, the next node is a key.
    struct Collection {
        bool isMap;
        SourceLocation where;
        YAML::anchor_t anchor;
        std::vector<DataNode> items;
        std::vector<DataNode::Entry> entries;
        std::optional<DataNode> key;
    };

    // The parser counts lines from 0, and messages count from 1.
    SourceLocation At(const YAML::Mark& mark) const { return {file, mark.line + 1}; }

    void Close() {
        // Taken off the stack before Add, so that the finished node goes into its parent and not
        // into itself.
        Collection done = std::move(open.back());
        open.pop_back();
        Add(done.isMap ? DataNode::Map(std::move(done.entries), done.where)
                       : DataNode::List(std::move(done.items), done.where),
            done.anchor);
    }

    // For "a: 1" in a map, the first call stores the key a, and the second finds it waiting and
    // makes the entry.
    void Add(DataNode node, YAML::anchor_t anchor) {
        // Has to come first, because the node is moved away below.
        if (anchor != YAML::NullAnchor) anchors[anchor] = node;
        if (open.empty()) {
            root = std::move(node);
        } else if (Collection& parent = open.back(); !parent.isMap) {
            parent.items.push_back(std::move(node));
        } else if (!parent.key) {
            parent.key = std::move(node);
        } else {
            AddEntry(parent, std::move(node));
        }
    }

    void AddEntry(Collection& map, DataNode value) {
        // The key is cleared even when it turns out to be a repeat, or the next key would be taken
        // for a value. The first value given stays.
        const DataNode key = *std::exchange(map.key, std::nullopt);
        if (std::ranges::find(map.entries, key.Text(), &DataNode::Entry::key) !=
            map.entries.end()) {
            errors.push_back(
                fmt::format("{}: '{}' is given twice", key.Where().Text(), key.Text()));
        } else {
            map.entries.push_back({key.Text(), std::move(value)});
        }
    }

    // One string shared by the locations of the whole file, which keep it alive after the builder
    // is gone.
    std::shared_ptr<const std::string> file;
    std::vector<std::string>& errors;
    std::vector<Collection> open;
    std::map<YAML::anchor_t, DataNode> anchors;
};

}  // namespace

std::string SourceLocation::Text() const { return fmt::format("{}:{}", file ? *file : "?", line); }

DataNode::DataNode(Body body) : body(std::make_shared<const Body>(std::move(body))) {}

DataNode DataNode::Null(SourceLocation where) { return DataNode({Kind::Null, std::move(where)}); }

DataNode DataNode::Scalar(std::string text, SourceLocation where) {
    return DataNode({Kind::Scalar, std::move(where), std::move(text)});
}

DataNode DataNode::List(std::vector<DataNode> items, SourceLocation where) {
    return DataNode({.kind = Kind::List, .where = std::move(where), .items = std::move(items)});
}

DataNode DataNode::Map(std::vector<Entry> entries, SourceLocation where) {
    return DataNode({.kind = Kind::Map, .where = std::move(where), .entries = std::move(entries)});
}

DataNode DataNode::Parse(const std::string& yaml, const std::string& file,
                         std::vector<std::string>& errors) {
    std::istringstream stream(yaml);
    NodeBuilder builder(file, errors);
    try {
        // Reads the first document only. Text without one sends no events, and the root stays a
        // null node.
        YAML::Parser(stream).HandleNextDocument(builder);
    } catch (const YAML::Exception& error) {
        // A syntax error discards what was built so far, so the file yields a null node, but
        // errors already reported for it remain.
        errors.push_back(fmt::format("{}:{}: {}", file, error.mark.line + 1, error.msg));
        return {};
    }
    return builder.root;
}

const DataNode::Body& DataNode::Get() const {
    // Static because the accessors return references into it. A node made by default, without a
    // body, thus reads as null with empty contents.
    static const Body kNothing;
    return body ? *body : kNothing;
}

DataNode::Kind DataNode::GetKind() const { return Get().kind; }
const SourceLocation& DataNode::Where() const { return Get().where; }
const std::string& DataNode::Text() const { return Get().text; }
std::span<const DataNode> DataNode::Items() const { return Get().items; }
std::span<const DataNode::Entry> DataNode::Entries() const { return Get().entries; }

// Null means that the key is absent or the node is not a map; a key without a value gives a
// pointer to a null node instead. The pointer leads into the shared body and lasts as long as some
// copy of this node does.
const DataNode* DataNode::Find(std::string_view key) const {
    for (const Entry& entry : Entries()) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

}  // namespace zq
