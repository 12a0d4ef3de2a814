#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

struct SourceLocation {
    std::shared_ptr<const std::string> file;
    int line = 0;

    /// "units/infantry.yaml:12"
    std::string Text() const;
};

/// One value of a YAML file and where it was written. It never changes, and copies share it.
class DataNode {
public:
    enum class Kind { Null, Scalar, List, Map };
    struct Entry;

    DataNode() = default;
    static DataNode Null(SourceLocation where);
    static DataNode Scalar(std::string text, SourceLocation where);
    static DataNode List(std::vector<DataNode> items, SourceLocation where);
    static DataNode Map(std::vector<Entry> entries, SourceLocation where);

    /// Appends what is wrong with the text to `errors`, each with file and line.
    static DataNode Parse(const std::string& yaml, const std::string& file,
                          std::vector<std::string>& errors);

    Kind GetKind() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsScalar() const { return GetKind() == Kind::Scalar; }
    bool IsList() const { return GetKind() == Kind::List; }
    bool IsMap() const { return GetKind() == Kind::Map; }
    const SourceLocation& Where() const;

    /// Each of these is empty for a node of another kind.
    const std::string& Text() const;
    std::span<const DataNode> Items() const;
    std::span<const Entry> Entries() const;  ///< In the order written.
    const DataNode* Find(std::string_view key) const;

private:
    struct Body;
    explicit DataNode(Body body);
    const Body& Get() const;

    std::shared_ptr<const Body> body;
};

struct DataNode::Entry {
    std::string key;
    DataNode value;
};

}  // namespace zq
