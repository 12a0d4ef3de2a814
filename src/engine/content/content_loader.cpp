/*
 * Turns content folders and texts from memory into the assets of a Content. The files are listed,
 * parsed on several threads, and merged on one thread into a shelf for each kind of asset. The
 * shelves first yield named but unread assets; then each asset is read, and the references between
 * them are resolved by name. Mistakes in the content are gathered along the way and handed over at
 * the end.
 */
#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/content/inheritance.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Made on first use, because kinds are registered while globals are being initialised, when a
// global list in this file might not exist yet. Source files and shelves point into the vector, so
// it must not grow during a load.
std::vector<AssetKind>& AssetKinds() {
    static std::vector<AssetKind> kinds;
    return kinds;
}

// During parsing each file belongs to one thread, so it collects its own errors and needs no lock.
struct SourceFile {
    // Null when no kind reads the path, which Parse reports.
    const AssetKind* kind;
    std::string path;  ///< Below the content folder.
    fs::path onDisk;   ///< Empty for a file given as text.
    std::string yaml;
    DataNode assets;  ///< A map from names to nodes.
    std::vector<std::string> errors;
};

// The first registered kind that fits wins. The slash keeps folder "units" from claiming
// "units2/a.yaml", and an exact match lets a kind name a single file.
const AssetKind* KindOf(const fs::path& path) {
    for (const AssetKind& kind : AssetKinds()) {
        const bool isRead = path.extension() == ".yaml" ||
                            (!kind.fileExtension.empty() && path.extension() == kind.fileExtension);
        const auto holds = [&](std::string_view folder) {
            return path == folder || path.generic_string().starts_with(std::string(folder) + "/");
        };
        if (isRead && std::ranges::any_of(kind.folders, holds)) return &kind;
    }
    return nullptr;
}

std::vector<SourceFile> ListFiles(const std::vector<std::string>& folders,
                                  const std::vector<ContentText>& texts) {
    std::vector<SourceFile> files;
    for (const std::string& folder : folders) {
        // With an error code, a folder that does not exist counts as empty instead of throwing.
        std::error_code absent;
        for (const auto& entry : fs::recursive_directory_iterator(folder, absent)) {
            const fs::path path = entry.path().lexically_relative(folder);
            // A file on disk that belongs to no kind is skipped silently, while a text with such a
            // path is kept and becomes an error.
            if (const AssetKind* kind = KindOf(path)) {
                files.push_back({kind, path.generic_string(), entry.path()});
            }
        }
    }
    // Directories are walked in no fixed order. Sorting by path settles which of two files is
    // collected first, and so which of two assets with the same name is kept. Texts come after, so
    // a file on disk wins over a text.
    std::ranges::sort(files, {}, &SourceFile::path);
    for (const ContentText& text : texts)
        files.push_back({KindOf(text.path), text.path, {}, text.yaml});
    return files;
}

void Parse(SourceFile& file) {
    const SourceLocation start{std::make_shared<const std::string>(file.path), 1};
    if (!file.kind) return file.errors.push_back(start.Text() + ": no kind of asset lives there");
    // Such a file is one asset: "sounds/hit.wav" gives an asset named "hit", whose node holds the
    // path on disk for the type's Load to open.
    if (!file.path.ends_with(".yaml")) {
        file.assets = DataNode::Map(
            {{file.onDisk.stem().string(), DataNode::Scalar(file.onDisk.string(), start)}}, start);
        return;
    }
    if (!file.onDisk.empty()) {
        const std::ifstream stream(file.onDisk);
        if (!stream) return file.errors.push_back(start.Text() + ": cannot be read");
        std::ostringstream text;
        text << stream.rdbuf();
        file.yaml = std::move(text).str();
    }
    file.assets = DataNode::Parse(file.yaml, file.path, file.errors);
    // An empty file gives a null node, which is allowed and adds no assets.
    if (!file.assets.IsMap() && !file.assets.IsNull()) {
        file.errors.push_back(start.Text() + ": expected a map from names to assets");
    }
}

// Parsing is most of the start-up time, and the files do not depend on each other.
void ParseAll(std::vector<SourceFile>& files) {
    constexpr unsigned kMostThreads = 4;
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        // The atomic counter gives each index to exactly one thread, so no two threads touch the
        // same file.
        for (std::size_t i = next++; i < files.size(); i = next++) Parse(files[i]);
    };
    // Declared after next and work, so the threads are joined before those two go, and the
    // function returns only when all files are parsed.
    std::vector<std::jthread> threads;
    // Counting starts at 1 because the calling thread works too. At most three threads are added,
    // and none when the number of cores is unknown and given as 0.
    for (unsigned i = 1; i < std::min(std::thread::hardware_concurrency(), kMostThreads); ++i) {
        threads.emplace_back(work);
    }
    work();
}

}  // namespace

void AddAssetKind(AssetKind kind) { AssetKinds().push_back(std::move(kind)); }

/// Makes every asset first, so that they can point to each other, and then reads each one.
class ContentLoader final : public ContentReader {
public:
    explicit ContentLoader(Content& content) : content(content) {
        // Each registered kind gets a shelf, even without files, so that shelves.at finds the slot
        // of any of them.
        for (const AssetKind& kind : AssetKinds()) shelves.try_emplace(kind.slot, kind, *this);
    }

    void Load(std::vector<SourceFile> files) {
        ParseAll(files);
        for (const SourceFile& file : files) Collect(file);
        for (auto& [slot, shelf] : shelves) MakeAssets(shelf);
        // Starts only when all shelves have their assets: from here on the lists no longer grow,
        // and any asset can be pointed to.
        for (auto& [slot, shelf] : shelves) {
            for (const auto& asset : content.All(slot)) ReadAsset(shelf, *asset);
        }
        content.errors.assign(errors.begin(), errors.end());
    }

    void Error(const DataNode& at, std::string_view message) override {
        errors.insert(fmt::format("{}: {}", at.Where().Text(), message));
    }

private:
    enum class Progress { Unread, Reading, Read };

    struct Shelf {
        Shelf(const AssetKind& kind, ContentReader& reader)
            : kind(kind), inheritance(sources, kind.treeRules, reader) {}

        const AssetKind& kind;
        // Still empty when inheritance is built from it, and filled by Collect. It must stay
        // declared before inheritance.
        Inheritance::Sources sources;
        Inheritance inheritance;
    };

    void Collect(const SourceFile& file) {
        errors.insert(file.errors.begin(), file.errors.end());
        // A file without a kind has no entries, so its null kind is not followed below.
        for (const auto& [name, node] : file.assets.Entries()) {
            // The first entry of a name stays; a later one is reported and dropped.
            const auto [first, isNew] = shelves.at(file.kind->slot).sources.try_emplace(name, node);
            if (!isNew) {
                Error(node,
                      fmt::format("'{}' is already at {}", name, first->second.Where().Text()));
            }
        }
    }

    void MakeAssets(const Shelf& shelf) {
        if (content.assets.size() <= shelf.kind.slot) content.assets.resize(shelf.kind.slot + 1);
        // Content::Find searches by halves, so the names have to come out of sources in order.
        for (const auto& [name, node] : shelf.sources) {
            const DataNode* isAbstract = node.Find("abstract");
            // An abstract entry gets no asset of its own but stays in sources for others to
            // inherit from.
            if (isAbstract && Read<bool>(*isAbstract)) continue;
            content.assets[shelf.kind.slot].emplace_back(shelf.kind.make())->name = name;
        }
    }

    void ReadAsset(Shelf& shelf, Asset& asset) {
        // An asset not seen before starts as Unread, the enum's zero value.
        Progress& state = progress[&asset];
        if (state != Progress::Unread) return;
        state = Progress::Reading;
        // This call may come from the middle of another asset's load, through Resolve, so that
        // asset's link scope is set aside and put back afterwards.
        LinkScope* const outer = std::exchange(linkScope, nullptr);
        shelf.kind.load(asset, shelf.inheritance.Expand(asset.name), *this);
        linkScope = outer;
        state = Progress::Read;
    }

    // Without readNow the asset may still be unread, so two assets can point to each other. With
    // readNow it has to be complete: if A needs B now and B needs A now, the second request finds
    // A at Reading, reports it and gives null instead of recursing forever.
    const Asset* Resolve(std::size_t kind, const DataNode& name, bool readNow) override {
        Shelf& shelf = shelves.at(kind);
        const Asset* asset = content.Find(kind, name.Text());
        if (!asset) {
            Error(name, fmt::format("there is no {} named '{}'", shelf.kind.name, name.Text()));
        } else if (readNow && progress[asset] == Progress::Reading) {
            Error(name, fmt::format("'{}' is made from itself", name.Text()));
            return nullptr;
        } else if (readNow) {
            ReadAsset(shelf, const_cast<Asset&>(*asset));
        }
        return asset;
    }

    Content& content;
    std::map<std::size_t, Shelf> shelves;
    std::map<const Asset*, Progress> progress;
    std::set<std::string> errors;  ///< A mistake in a base is met once for each heir.
};

std::shared_ptr<const Content> Content::Load(const std::vector<std::string>& folders,
                                             const std::vector<ContentText>& texts) {
    auto content = std::make_shared<Content>();
    ContentLoader(*content).Load(ListFiles(folders, texts));
    return content;
}

}  // namespace zq
