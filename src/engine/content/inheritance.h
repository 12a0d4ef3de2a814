#pragma once

#include <map>

#include "engine/content/asset_kind.h"

namespace zq {

/// Resolves `base`, `params` and `with` among the assets of one kind.
///
/// A node starts as a copy of its base with the parameters filled in. Its own maps are then merged
/// in key by key, its lists and scalars replace, and `~` removes. In a tree the entries of
/// `children` are nodes of their own, each of which may name a base.
class Inheritance {
public:
    using Sources = std::map<std::string, DataNode, std::less<>>;

    Inheritance(const Sources& sources, const TreeRules* tree, ContentReader& reader)
        : sources(sources), tree(tree), reader(reader) {}

    /// The named source as it stands alone, with its parameters at their defaults.
    const DataNode& Expand(const std::string& name);

private:
    DataNode ExpandSource(const DataNode& source, const DataNode* with);
    DataNode ExpandNode(const DataNode& node);
    DataNode ExpandBase(const DataNode& name, const DataNode* with);
    DataNode MergeNode(const DataNode& inherited, const DataNode& own);
    DataNode MergeChildren(const DataNode& inherited, const DataNode& own);

    const Sources& sources;
    const TreeRules* tree;
    ContentReader& reader;
    Sources expanded;
    std::vector<std::string> chain;  ///< The bases being expanded, to notice a circle.
};

}  // namespace zq
