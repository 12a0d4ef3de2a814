/*
 * Keeps a profile's files in one folder, held under a lock from construction to destruction. File
 * operations go through File, whose destructor closes the descriptor even when an error is thrown.
 * Failed opens, reads, writes and renames throw std::system_error, which is also a
 * std::runtime_error, while Size answers 0. Replace writes a draft beside the old file and renames
 * it over, so the old contents stand until the new ones are complete.
 */
#include "platform/desktop/profile_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace zq::desktop {
namespace {

[[noreturn]] void ThrowSystemError(const std::string& path) {
    throw std::system_error(errno, std::generic_category(), path);
}

/// An open file. One that is made can be read by its owner only.
class File {
public:
    // The member path is declared before descriptor, so it is set by the time open reads it.
    // O_CLOEXEC keeps programs started by the game from inheriting the lock's descriptor and
    // holding the lock after the game has closed it.
    File(std::string filePath, int flags)
        : path(std::move(filePath)), descriptor(open(path.c_str(), flags | O_CLOEXEC, 0600)) {
        if (descriptor < 0) ThrowSystemError(path);
    }
    File(const File&) = delete;
    ~File() {
        if (descriptor >= 0) close(descriptor);
    }

    std::string ReadAll() const {
        std::string text;
        char block[4096];
        // A count of 0 is the end of the file; -1 counts as true, so an error reaches the check
        // inside.
        while (const ssize_t count = read(descriptor, block, sizeof block)) {
            if (count < 0) ThrowSystemError(path);
            text.append(block, std::size_t(count));
        }
        return text;
    }
    void Write(std::string_view text) const {
        // The system may take only part of the text: if it accepts 4 of 10 bytes, the next pass
        // sends the other 6.
        while (!text.empty()) {
            const ssize_t count = write(descriptor, text.data(), text.size());
            if (count < 0) ThrowSystemError(path);
            text.remove_prefix(std::size_t(count));
        }
    }
    void Sync() const {
        if (fdatasync(descriptor) != 0) ThrowSystemError(path);
    }
    bool TryLock() const { return flock(descriptor, LOCK_EX | LOCK_NB) == 0; }
    // Leaves -1 behind so that the destructor does not close the descriptor; the caller must close
    // it.
    int Release() { return std::exchange(descriptor, -1); }

private:
    std::string path;
    int descriptor;
};

}  // namespace

std::string ProfileFolder::DefaultPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return std::string(data) + "/zentor-quell";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw std::runtime_error("there is no home folder; use --profile");
    return std::string(home) + "/.local/share/zentor-quell";
}

ProfileFolder::ProfileFolder(std::string path) : folder(std::move(path)) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::system_error(error, "the profile " + folder + " cannot be made");
    // The lock belongs to the open file, so a lock file left by an earlier run does not bar this
    // one.
    File file(PathOf("lock"), O_RDWR | O_CREAT);
    if (!file.TryLock()) {
        throw std::runtime_error("another game is using the profile " + folder +
                                 "; close it, or start this one with --profile and another folder");
    }
    lock = file.Release();
}

ProfileFolder::~ProfileFolder() { close(lock); }

std::optional<std::string> ProfileFolder::Read(std::string_view name) const {
    const std::string path = PathOf(name);
    // Only a missing file gives nullopt. Other trouble falls through to File, which throws if it
    // cannot open; an empty file gives an empty string.
    if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) return std::nullopt;
    return File(path, O_RDONLY).ReadAll();
}

std::size_t ProfileFolder::Size(std::string_view name) const {
    struct stat status {};
    return stat(PathOf(name).c_str(), &status) == 0 ? std::size_t(status.st_size) : 0;
}

void ProfileFolder::Replace(std::string_view name, std::string_view contents) {
    const std::string draft = std::string(name) + ".new";
    const File file(PathOf(draft), O_WRONLY | O_CREAT | O_TRUNC);
    file.Write(contents);
    // Without this, a power cut could leave the new name on an empty file.
    file.Sync();
    Rename(draft, name);
}

void ProfileFolder::Append(std::string_view name, std::string_view text) {
    File(PathOf(name), O_WRONLY | O_CREAT | O_APPEND).Write(text);
}

void ProfileFolder::Rename(std::string_view name, std::string_view newName) {
    if (rename(PathOf(name).c_str(), PathOf(newName).c_str()) != 0) ThrowSystemError(PathOf(name));
}

}  // namespace zq::desktop
