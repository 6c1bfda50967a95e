// Recordings into files written whole, apart from the encoder, which the
// page's build shares without the files.
#include "gif_file.h"
#include "pending_file.h"

namespace soridora {
namespace {

class FileOutput final : public GifOutput {
public:
    explicit FileOutput(PendingFile& file) : file_(file) {}
    bool write(const std::uint8_t* data, std::size_t size) override {
        file_.stream().write(reinterpret_cast<const char*>(data), std::streamsize(size));
        return bool(file_.stream());
    }
    Result<void> flush() override { return file_.flush(); }
    Error failure(const std::string& why) const override { return file_.failure(why); }

private:
    PendingFile& file_;
};

}  // namespace

GifRecording::GifRecording(PendingFile& file, Look look, std::chrono::nanoseconds hold, int zoom)
    : GifRecording(std::make_unique<FileOutput>(file), look, hold, zoom) {}

}  // namespace soridora
