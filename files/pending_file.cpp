#include "pending_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace soridora {

PendingFile::PendingFile(std::string path, std::string what)
    : path_(std::move(path)), what_(std::move(what)), temporary_(path_ + ".part") {
    if (std::filesystem::is_directory(path_)) throw FileError{failure("it is a folder")};
    errno = 0;
    stream_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!stream_) throw FileError{failure(errno ? std::strerror(errno) : "cannot create it")};
}

PendingFile::~PendingFile() {
    if (committed_) return;
    stream_.close();
    std::remove(temporary_.c_str());
}

std::string PendingFile::failure(const std::string& reason) const {
    return "cannot write " + what_ + " " + path_ + ": " + reason;
}

void PendingFile::commit(bool replace) {
    stream_.close();
    if (!stream_) throw FileError{failure("writing failed")};
    // A hard link is made only where no file has the name: no overwriting.
    const int moved = replace ? std::rename(temporary_.c_str(), path_.c_str()) : ::link(temporary_.c_str(), path_.c_str());
    if (moved != 0) throw FileError{failure(std::strerror(errno))};
    if (!replace) ::unlink(temporary_.c_str());
    committed_ = true;
}

}  // namespace soridora
