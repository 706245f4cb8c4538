#include "png_frames.h"

#include <fcntl.h>
#include <png.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "error.h"
#include "options.h"
#include "output_file.h"
#include "picture_scale.h"

namespace host {

namespace {

// zlib's level 2: the files are about a tenth larger than at libpng's
// default level, and deflate takes less than half the time.
constexpr int CompressionLevel = 2;
// Pictures that may wait for each encoding thread (64 KB each in mode 13h).
constexpr size_t QueuedPerThread = 16;

int64_t ParseFrame(std::string_view text, std::string_view list) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1)
        throw Error{UsageExitCode, "--png-frames: \"" + std::string(text) + "\" in \"" +
                                       std::string(list) + "\" is not a frame number"};
    return value;
}

void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void AppendBytes(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void NoFlush(png_structp) {}

// Encodes the picture through libpng into `out`, whose errors return here
// by longjmp; nothing of this function's own changes after setjmp.
bool EncodePng(const FramePicture& picture, std::vector<uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_compression_level(png, CompressionLevel);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (size_t i = 0; i < 256; ++i)
        palette[i] = {picture.palette[i * 3], picture.palette[i * 3 + 1],
                      picture.palette[i * 3 + 2]};
    png_set_PLTE(png, info, palette, 256);
    png_set_pHYs(png, info, PixelsPerUnitAcross, PixelsPerUnitDown, PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.pixels.data() + size_t(y) * size_t(picture.width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The RGB picture as a 24-bit PNG into `out`, as EncodePng does.
bool EncodeRgbPng(const pc::RgbImage& image, std::vector<uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_compression_level(png, CompressionLevel);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* pixel = &image.pixels[size_t(y) * size_t(image.width)];
        for (size_t x = 0; x < size_t(image.width); ++x) {
            row[x * 3] = uint8_t(pixel[x] >> 16);
            row[x * 3 + 1] = uint8_t(pixel[x] >> 8);
            row[x * 3 + 2] = uint8_t(pixel[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<uint8_t> Encode(const FramePicture& picture) {
    std::vector<uint8_t> png;
    png.reserve(picture.pixels.size() / 2);
    if (!EncodePng(picture, png))
        throw Error(OutputExitCode, "libpng could not encode the frame as PNG");
    return png;
}

// The frame's PNG and, with a scale, its enlarged copy.
struct Encoded {
    std::vector<uint8_t> exact, scaled;
};

Encoded EncodeBoth(const FramePicture& picture, int scale) {
    return {Encode(picture), scale > 0 ? ScaledPng(picture, scale) : std::vector<uint8_t>()};
}

// A hidden name beside `path`, this process's own, ending in `what`.
std::string TemporaryBeside(const std::string& path, const char* what) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return OutputFile::TemporaryStem(".", path) + what;
    return OutputFile::TemporaryStem(path.substr(0, std::max<size_t>(slash, 1)),
                                     path.substr(slash + 1)) +
           what;
}

// Puts the file `temporary` in place as `path`, or removes it.
void Rename(const std::string& temporary, const std::string& path) {
    if (std::rename(temporary.c_str(), path.c_str()) == 0) return;
    int error = errno;
    unlink(temporary.c_str());
    throw Error(OutputExitCode, "cannot put " + path + " in place: " + std::strerror(error));
}

// Writes the bytes as the file `path`: under a temporary name beside it,
// renamed over it when whole, so that a write that fails (a full disk)
// leaves what was there. The rename gives the name a file of its own: it
// may have been one of an earlier run's linked frames, whose other names
// keep their picture.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temporary = TemporaryBeside(path, "new");
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw Error(OutputExitCode, "cannot write " + path + ": " + std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    int error = done == bytes.size() ? 0 : errno ? errno : ENOSPC;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        throw Error(OutputExitCode, "writing " + path + " failed: " + std::strerror(error));
    }
    Rename(temporary, path);
}

// Makes `path` a second name of the file `first`; where the file system has
// no hard links, a copy of its bytes.
void LinkOrCopy(const std::string& first, const std::string& path,
                const std::vector<uint8_t>& bytes) {
    std::string temporary = TemporaryBeside(path, "link");
    unlink(temporary.c_str());
    if (link(first.c_str(), temporary.c_str()) != 0) return WriteFile(path, bytes);
    Rename(temporary, path);
}

// The frame whose PNG has the file name `name` (frame-NNNNNN.png, with as
// many digits as FramePngPath gives it), if it is one.
std::optional<int64_t> FrameOfName(std::string_view name) {
    constexpr std::string_view Start = "frame-", End = ".png";
    if (!name.starts_with(Start) || !name.ends_with(End)) return std::nullopt;
    std::string_view digits = name.substr(Start.size(), name.size() - Start.size() - End.size());
    int64_t frame = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
    if (error != std::errc() || end != digits.data() + digits.size() || frame < 1 ||
        FramePngPath("", frame) != "/" + std::string(name))
        return std::nullopt;
    return frame;
}

// The frame whose PNG or enlarged copy (frame-NNNNNN-WxH.png) has the file
// name `name`, if it is one.
std::optional<int64_t> FrameOfAnyName(std::string_view name) {
    if (std::optional<int64_t> frame = FrameOfName(name)) return frame;
    size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || !name.ends_with(".png")) return std::nullopt;
    std::string_view size = name.substr(dash + 1, name.size() - dash - 5);
    size_t x = size.find('x');
    auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (x == std::string_view::npos || !digits(size.substr(0, x)) || !digits(size.substr(x + 1)))
        return std::nullopt;
    return FrameOfName(std::string(name.substr(0, dash)) + ".png");
}

// The threads that encode: one per processor this program may run on, up
// to a few; with more the run itself is the limit.
size_t WorkerCount() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    return std::clamp<size_t>(size_t(cores), 1, 4);
}

} // namespace

FrameSelection::FrameSelection(std::string_view list) {
    if (list == "all") {
        all_ = true;
        return;
    }
    size_t pos = 0;
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view item = list.substr(pos, comma - pos);
        size_t dash = item.find('-');
        int64_t first = ParseFrame(item.substr(0, dash), list);
        int64_t last =
            dash == std::string_view::npos ? first : ParseFrame(item.substr(dash + 1), list);
        if (last < first)
            throw Error{UsageExitCode,
                        "--png-frames: the range \"" + std::string(item) + "\" runs backwards"};
        ranges_.emplace_back(first, last);
        pos = comma + 1;
    }
}

bool FrameSelection::contains(int64_t frame) const {
    if (all_) return true;
    for (const auto& [first, last] : ranges_)
        if (frame >= first && frame <= last) return true;
    return false;
}

std::string FramePngPath(const std::string& dir, int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(frame));
    return dir + name;
}

bool IsChosenFramePng(const std::string& dir, const FrameSelection& selection,
                      const std::string& path, int scale) {
    std::string_view name = path;
    if (size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    std::optional<int64_t> frame = FrameOfAnyName(name);
    if (!frame || !selection.contains(*frame)) return false;
    std::string identity = OutputFile::Identity(path), exact = FramePngPath(dir, *frame);
    return identity == OutputFile::Identity(exact) ||
           (scale > 0 && identity == OutputFile::Identity(ScaledPngPath(exact, scale)));
}

void WriteFramePng(const std::string& path, const pc::Machine& machine, int64_t frame, int scale) {
    Encoded png = EncodeBoth(TakeFramePicture(machine, frame), scale);
    WriteFile(path, png.exact);
    if (scale > 0) WriteFile(ScaledPngPath(path, scale), png.scaled);
}

std::vector<uint8_t> ScaledPng(const FramePicture& picture, int scale) {
    pc::RgbImage exact{picture.width, picture.height, {}};
    exact.pixels.reserve(picture.pixels.size());
    for (uint8_t entry : picture.pixels) {
        const uint8_t* rgb = &picture.palette[size_t(entry) * 3];
        exact.pixels.push_back(uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2]);
    }
    pc::RgbImage scaled{320 * scale, 240 * scale, {}};
    scaled.pixels.resize(size_t(scaled.width) * size_t(scaled.height));
    PictureScaler().scale(exact, scaled.width, scaled.height, scaled.pixels.data(), scaled.width);
    std::vector<uint8_t> png;
    if (!EncodeRgbPng(scaled, png))
        throw Error(OutputExitCode, "libpng could not encode the enlarged frame as PNG");
    return png;
}

std::string ScaledPngPath(const std::string& path, int scale) {
    std::string stem = path.ends_with(".png") ? path.substr(0, path.size() - 4) : path;
    return stem + "-" + std::to_string(320 * scale) + "x" + std::to_string(240 * scale) + ".png";
}

PngFrameWriter::PngFrameWriter(std::string dir, FrameSelection selection, int scale)
    : dir_(std::move(dir)), selection_(std::move(selection)), scale_(scale) {
    OutputFile::RemoveStaleTemporaries(
        dir_, [](std::string_view name) { return FrameOfAnyName(name).has_value(); });
    // The threads start with every signal blocked, so that a break (SIGINT,
    // SIGTERM) always reaches the run's own thread and ends any system call
    // it waits in, as it does without PNG frames.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    size_t count = WorkerCount();
    for (size_t i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

PngFrameWriter::~PngFrameWriter() {
    stop();
}

void PngFrameWriter::add(const pc::Machine& machine, int64_t frame) {
    // A failure on a thread reaches the run at its next frame, chosen or
    // not, even while the picture stays the same.
    throwIfFailed();
    if (!selection_.contains(frame)) return;
    ++taken_;
    std::string path = FramePngPath(dir_, frame);
    if (!open_.paths.empty() && ShowsPicture(machine, frame, open_.picture)) {
        open_.paths.push_back(std::move(path));
        return;
    }
    FramePicture picture = spare();
    TakeFramePicture(machine, frame, picture);
    if (!open_.paths.empty()) submit(std::move(open_));
    open_ = Job{std::move(picture), {std::move(path)}};
}

// A picture whose buffers an encoded frame has left, or a new one.
FramePicture PngFrameWriter::spare() {
    std::lock_guard lock(mutex_);
    if (spares_.empty()) return {};
    FramePicture picture = std::move(spares_.back());
    spares_.pop_back();
    return picture;
}

// Queues a job, first waiting while the queue holds QueuedPerThread per
// thread: a run far faster than the encoding keeps only that many frames in
// memory, and a stretch of the show where every frame changes is taken up
// without the run (and the sound made beside it) waiting.
void PngFrameWriter::submit(Job job) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
        return queue_.size() < QueuedPerThread * workers_.size() || !failure_.empty();
    });
    if (!failure_.empty()) throw Error(OutputExitCode, failure_);
    queue_.push_back(std::move(job));
    changed_.notify_all();
}

void PngFrameWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        changed_.notify_all();
        lock.unlock();
        std::string failure;
        try {
            Encoded png = EncodeBoth(job.picture, scale_);
            WriteFile(job.paths[0], png.exact);
            for (size_t i = 1; i < job.paths.size(); ++i)
                LinkOrCopy(job.paths[0], job.paths[i], png.exact);
            if (scale_ > 0) {
                std::string first = ScaledPngPath(job.paths[0], scale_);
                WriteFile(first, png.scaled);
                for (size_t i = 1; i < job.paths.size(); ++i)
                    LinkOrCopy(first, ScaledPngPath(job.paths[i], scale_), png.scaled);
            }
        } catch (const std::runtime_error& e) {
            failure = e.what();
        }
        lock.lock();
        // Enough buffers for the queue and the threads go round again.
        if (spares_.size() < (QueuedPerThread + 1) * workers_.size())
            spares_.push_back(std::move(job.picture));
        --busy_;
        if (!failure.empty() && failure_.empty()) {
            failure_ = failure;
            queue_.clear();
        }
        changed_.notify_all();
    }
}

void PngFrameWriter::finish() {
    if (!open_.paths.empty()) submit(std::move(open_));
    open_ = {};
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
    }
    stop();
    throwIfFailed();
}

void PngFrameWriter::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
        changed_.notify_all();
    }
    for (std::thread& worker : workers_)
        if (worker.joinable()) worker.join();
}

void PngFrameWriter::throwIfFailed() {
    std::lock_guard lock(mutex_);
    if (!failure_.empty()) throw Error(OutputExitCode, failure_);
}

} // namespace host
