// A file that appears whole or not at all: it is written under a temporary
// name beside its target and moved into place only when complete.  Opening
// one tells at once whether the target's folder can be written.
#pragma once

#include <fstream>
#include <stdexcept>
#include <string>

namespace soridora {

// A file that cannot be written, named with the reason.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PendingFile {
public:
    // Throws FileError naming `what` ("the trace") and the path when the
    // temporary file cannot be made.
    PendingFile(std::string path, std::string what);
    ~PendingFile();  // an uncommitted file leaves nothing behind
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    std::ostream& stream() { return stream_; }
    const std::string& path() const { return path_; }

    // Moves the finished file into place, replacing what was there, or, with
    // `replace` false, only where no file of that name exists.  Throws
    // FileError when it cannot.
    void commit(bool replace = true);

private:
    std::string failure(const std::string& reason) const;

    std::string path_, what_, temporary_;
    std::ofstream stream_;
    bool committed_ = false;
};

}  // namespace soridora
