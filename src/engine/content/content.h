#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_slot.h"

namespace zq {

/// A named piece of content: a template, a model, a sound. It is read once and never changes, so
/// every App of the process shares it and anything may keep a plain pointer to it.
struct Asset {
    virtual ~Asset() = default;

    std::string name;
};

/// A file given as text in place of one on disk.
struct ContentText {
    std::string path;  ///< As under a content folder: "units/dummy.yaml".
    std::string yaml;
};

/// All assets, by kind and name.
class Content {
public:
    /// Reads everything under `folders`. Loading goes on after a mistake so that `Errors` lists
    /// them all; content that has errors must not be run.
    static std::shared_ptr<const Content> Load(const std::vector<std::string>& folders,
                                               const std::vector<ContentText>& texts = {});
    /// Where the game's own content is: content/, and what the build makes from it.
    static std::vector<std::string> GameFolders();

    /// Each as "file:line: what is wrong".
    const std::vector<std::string>& Errors() const { return errors; }

    template <class T>
    const T* Find(std::string_view name) const {
        return static_cast<const T*>(Find(TypeSlot<T>(), name));
    }
    /// In the order of their names.
    template <class T>
    std::vector<const T*> All() const {
        std::vector<const T*> all;
        for (const auto& asset : All(TypeSlot<T>())) all.push_back(static_cast<T*>(asset.get()));
        return all;
    }

private:
    friend class ContentLoader;

    const Asset* Find(std::size_t kind, std::string_view name) const;
    std::span<const std::unique_ptr<Asset>> All(std::size_t kind) const;

    std::vector<std::vector<std::unique_ptr<Asset>>> assets;  ///< By type slot, then by name.
    std::vector<std::string> errors;
};

}  // namespace zq
