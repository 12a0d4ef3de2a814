#pragma once

#include "engine/content/fields.h"

/// Makes `Type` a kind of asset, read from the named folders of content/ and those below them,
/// or from single files.
///
/// Each top-level key of a YAML file there is one asset. It is read by the type's
/// `void Load(const DataNode&, ContentReader&)` or, without one, through its `Describe`. When the
/// type has a `kFileExtension`, each such file is an asset too, and its node is the file's path.
#define REGISTER_ASSET(Type, ...)                  \
    [[maybe_unused]] const bool kAssetKind##Type = \
        ::zq::RegisterAssetKind<Type>(#Type, {__VA_ARGS__});

namespace zq {

/// How the objects of a tree inherit; see `Inheritance`.
struct TreeRules {
    /// Whether the entry `key` takes the place of an inherited entry of another name.
    bool (*replaces)(std::string_view key, std::string_view inheritedKey);
    /// The map that a short value of the entry `key` stands for.
    DataNode (*inFull)(std::string_view key, const DataNode& value);
};

struct AssetKind {
    std::string_view name;
    std::size_t slot;
    std::vector<std::string_view> folders;
    std::unique_ptr<Asset> (*make)();
    void (*load)(Asset&, const DataNode&, ContentReader&);
    std::string_view fileExtension;
    const TreeRules* treeRules = nullptr;
};

/// Only before `main`; from then on the list is fixed.
void AddAssetKind(AssetKind kind);

template <class T>
bool RegisterAssetKind(std::string_view name, std::vector<std::string_view> folders) {
    AssetKind kind{name, TypeSlot<T>(), std::move(folders)};
    kind.make = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
    kind.load = [](Asset& asset, const DataNode& node, ContentReader& reader) {
        if constexpr (requires(T & typed) { typed.Load(node, reader); }) {
            static_cast<T&>(asset).Load(node, reader);
        } else {
            reader.Read(node, static_cast<T&>(asset));
        }
    };
    if constexpr (requires { T::kFileExtension; }) kind.fileExtension = T::kFileExtension;
    if constexpr (requires { T::kTreeRules; }) kind.treeRules = &T::kTreeRules;
    AddAssetKind(std::move(kind));
    return true;
}

}  // namespace zq
