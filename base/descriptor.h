// Open file descriptors and directory listings with an owner: closed when
// their owner ends.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace soridora {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            descriptor_ = std::exchange(other.descriptor_, -1);
        }
        return *this;
    }
    ~Descriptor() { reset(); }

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    void reset() {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = -1;
    }
    // Closes it now, for a caller that needs to know whether what was
    // written reached the file (after EINTR it is closed all the same).
    bool close() {
        const int closed = ::close(std::exchange(descriptor_, -1));
        return closed == 0 || errno == EINTR;
    }
    // Gives the descriptor up to a new owner.
    int release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_ = -1;
};

struct ListingCloser {
    void operator()(DIR* listing) const { ::closedir(listing); }
};
// An open directory listing (opendir, fdopendir).
using Listing = std::unique_ptr<DIR, ListingCloser>;

}  // namespace soridora
