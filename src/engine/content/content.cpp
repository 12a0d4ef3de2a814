/*
 * Looks assets up by type slot and then by binary search, which needs the list of each slot to be
 * in order of name.
 */
#include "engine/content/content.h"

#include <algorithm>

namespace zq {

std::vector<std::string> Content::GameFolders() { return {ZQ_CONTENT_DIR, ZQ_BUILT_CONTENT_DIR}; }

const Asset* Content::Find(std::size_t kind, std::string_view name) const {
    const auto all = All(kind);
    const auto found = std::ranges::lower_bound(
        all, name, {}, [](const auto& asset) { return std::string_view(asset->name); });
    // The search gives the first name that is not less than the wanted one, so equality is still
    // to be checked.
    return found != all.end() && (*found)->name == name ? found->get() : nullptr;
}

std::span<const std::unique_ptr<Asset>> Content::All(std::size_t kind) const {
    if (kind >= assets.size()) return {};
    return assets[kind];
}

}  // namespace zq
