// Files and folders that appear whole or not at all.  A regular file is
// written under a temporary name of its own beside its target, created
// exclusively, synced, and moved into place only when complete; nothing
// else of the user's is touched.  A device, a FIFO or a socket is written
// into directly, never replaced; a symbolic link is followed to the file it
// names.  Opening one tells at once whether the target can be written.
//
// Every failure comes back as an Error naming what was written ("the
// trace"), its path and the system's reason, in the user's language.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "descriptor.h"
#include "result.h"
#include "temporaries.h"

namespace soridora {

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

// A new file's place: in `folder`, under a name given when it is finished;
// meanwhile messages name it by the name it is meant to take.
struct NewFileIn {
    std::filesystem::path folder;
    std::string meant_name;
};

// "cannot write WHAT PATH: WHY", in the user's language, a long path cut; `what` is translated already.
Error cannot_write(const std::string& what, const std::string& path, const std::string& why);
// The system's reason for errno `error`, in the user's language.
std::string reason(int error);

class PendingFile {
public:
    // A file to replace `path`, or to be written into it where it is a
    // device, a FIFO or a socket; `what` names it in messages ("the trace",
    // translated).
    static Result<std::unique_ptr<PendingFile>> create(std::string path, std::string what);
    // A file to be named by commit_new.
    static Result<std::unique_ptr<PendingFile>> create(const NewFileIn& place, std::string what);
    ~PendingFile();  // an uncommitted file leaves nothing behind
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    std::ostream& stream() { return stream_; }
    const std::string& path() const { return path_; }

    // Writes out what the stream holds; fails with the reason of the first
    // write that failed.
    Result<void> flush();
    // Finishes the file and moves it over its target.
    Result<void> commit();
    // Finishes a file made in a NewFileIn and gives it the name `name` in
    // its folder where no file has that name; false, the file still
    // pending, where one has.
    Result<bool> commit_new(const std::string& name);

    // The error "cannot write WHAT PATH: WHY".
    Error failure(const std::string& why) const { return cannot_write(what_, path_, why); }

private:
    PendingFile(std::string path, std::string what) : path_(std::move(path)), what_(std::move(what)) {}
    Result<void> open();
    Result<void> open_temporary(const std::filesystem::path& folder, const std::string& name, int mode);
    Result<void> finish();
    void discard() noexcept;

    std::string path_, what_;
    std::string target_;     // path_ with its links followed
    std::string temporary_;  // empty where the target is written into directly
    Descriptor descriptor_;
    DescriptorBuffer buffer_;
    std::ostream stream_{&buffer_};
    bool committed_ = false;
};

// Whether two paths name one file: the same file where it exists (through
// links too), else the same name in the same folder.
bool same_file(const std::string& a, const std::string& b);

}  // namespace soridora
