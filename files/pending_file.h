// Files that appear whole or not at all.  A regular file is written under a
// temporary name of its own beside its target, created exclusively, synced,
// and moved into place only when complete; nothing else of the user's is
// touched.  A device, a FIFO or a socket is written into directly, never
// replaced; a symbolic link is followed to the file it names.  Opening one
// tells at once whether the target can be written.
#pragma once

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace soridora {

// A file that cannot be written, named with the reason.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes into a file descriptor, keeping the reason of the first failure.
class DescriptorBuffer final : public std::streambuf {
public:
    DescriptorBuffer() : buffer_(1 << 16) { reset_area(); }
    void attach(int descriptor) { descriptor_ = descriptor; }
    int error() const { return error_; }  // errno of the first failed write, 0 while none failed

protected:
    int overflow(int c) override;
    int sync() override;

private:
    bool drain();
    void reset_area() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

    int descriptor_ = -1;
    std::vector<char> buffer_;
    int error_ = 0;
};

// A new file's place: in `folder`, under a name given when it is finished.
struct NewFileIn {
    std::filesystem::path folder;
};

class PendingFile {
public:
    // A file to replace `path`, or to be written into it where it is a
    // device, a FIFO or a socket.  Throws FileError naming `what` ("the
    // trace"), the path and the reason when it cannot be made.
    PendingFile(std::string path, std::string what);
    // A file to be named by commit_new.  Throws FileError.
    PendingFile(const NewFileIn& place, std::string what);
    ~PendingFile();  // an uncommitted file leaves nothing behind
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    std::ostream& stream() { return stream_; }
    const std::string& path() const { return path_; }

    // Finishes the file and moves it over its target.  Throws FileError.
    void commit();
    // Finishes a file made in a NewFileIn and gives it the name `name` in
    // its folder where no file has that name; returns false, the file still
    // pending, where one has.  Throws FileError for anything else.
    bool commit_new(const std::string& name);

    // Throws FileError "cannot write WHAT PATH: WHY".
    [[noreturn]] void fail(const std::string& why) const;

private:
    void open_temporary(const std::filesystem::path& folder, const std::string& name, int mode);
    void finish();
    void discard() noexcept;

    std::string path_, what_;
    std::string target_;     // path_ with its links followed
    std::string temporary_;  // empty where the target is written into directly
    int descriptor_ = -1;
    DescriptorBuffer buffer_;
    std::ostream stream_{&buffer_};
    bool committed_ = false;
};

// Whether two paths name one file: the same file where it exists (through
// links too), else the same name in the same folder.
bool same_file(const std::string& a, const std::string& b);

// Removes the temporary files of this process that are not yet committed;
// safe in a signal handler.
void remove_pending_files() noexcept;

// Hang-up, interrupt, quit and terminate signals remove the temporary files
// and then end the process as they would have; a signal ignored when the
// program started (nohup) stays ignored.
void remove_pending_files_on_termination_signals();

}  // namespace soridora
