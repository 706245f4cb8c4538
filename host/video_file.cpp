#include "video_file.h"

#include <cctype>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "error.h"
#include "output_file.h"
#include "session.h"
#include "sound.h"

namespace host {

namespace {

constexpr int SoundRate = SoundPath::OutputRate;

// What ffmpeg is given per frame: for the .mp4 640 x 400 (mode 13h pixels
// doubled), which it enlarges to 1440 x 1080; for the .mkv the frames' own
// 320 x 200.
constexpr int Mp4InputWidth = pc::TextPixelWidth, Mp4InputHeight = pc::TextPixelHeight;
constexpr int MkvWidth = pc::Vga::GraphicsWidth, MkvHeight = pc::Vga::GraphicsHeight;
// The .mp4 plays at the rate most players and displays keep to.
constexpr int Mp4FrameRate = 60;

// H.264 settings, measured on the show (level 3, seed 1): the picture is
// flat colour with hard edges, and much of it changes little from frame to
// frame; its quality held, the bit rate capped where the picture changes
// most (the spinning balls), so that the whole show stays well under the
// 100 MB that messengers take: 67 MB. Against the exact enlargement of the
// same frames (as below, uncompressed), every 100th frame comes out at 26
// to 53 dB PSNR (median 40), decoded by the tagged matrix; the lowest are
// the balls' fine checkers, where 4:2:0 chroma alone, uncompressed, gives
// 34 dB. The preset is the fastest that keeps those figures at this size.
constexpr const char* X264Preset = "veryfast";
constexpr const char* X264Quality = "18";
constexpr const char* X264MaxRate = "3000k";
constexpr const char* X264Buffer = "6000k";
// Each frame the encoder and its input queue hold is one that a break waits
// for: with its own count of threads (each a frame in flight) and a short
// queue, a break ends the video in a fifth of a second even on a busy
// machine, where as many threads as the machine has cores held it for
// more than the 700 ms it may take. A busy machine also encodes faster so.
constexpr const char* X264Threads = "6";
constexpr const char* Mp4FrameQueue = "8";
// The .mp4's picture as the window shows it at that size: each pixel
// enlarged by nearest neighbour to a block of whole numbers (mode 13h 4 x 5,
// text mode 2 x 2.5), the small rest to 1440 x 1080 by linear filtering,
// then turned into limited-range YUV by the BT.709 matrix, which the stream
// is tagged with, so that players do not guess (an untagged HD stream is
// read as BT.709 by some players and as BT.601 by others).
constexpr const char* Mp4Filters =
    "scale=1280:1000:flags=neighbor,scale=1440:1080:flags=bilinear:out_color_matrix=bt709:"
    "out_range=tv,format=yuv420p,setsar=1";
// FFV1 codes a frame in slices, one thread each.
constexpr const char* Ffv1Slices = "4";

// How many .mp4 frames (at Mp4FrameRate, the first with the first emulated
// frame) begin before emulated frame `frames` of the video does: frame k
// begins at k / Mp4FrameRate seconds, emulated frame i at i frame periods.
int64_t OutputFramesBegunBy(int64_t frames) {
    __int128 end = __int128(frames) * pc::FramePeriod * Mp4FrameRate;
    return int64_t((end + pc::TimeUnitsPerSecond - 1) / pc::TimeUnitsPerSecond);
}

// The first sample of the run's sound that begins at or after time t.
int64_t FirstSampleFrom(pc::Time t) {
    return t == 0 ? 0 : pc::CyclesAt(t - 1, SoundRate) + 1;
}

// A path as ffmpeg must read it: always a file, whatever a folder's name
// looks like (ffmpeg would take "name:" as a protocol).
std::string FileUrl(const std::string& path) {
    return "file:" + path;
}

std::string Lowercase(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Text for an FFMETADATA value: its special characters escaped.
std::string MetadataText(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '=' || c == ';' || c == '#' || c == '\\' || c == '\n') out += '\\';
        out += c;
    }
    return out;
}

// Makes an empty file from a mkstemps pattern ending in `suffix`, with the
// permissions of an ordinary new file (it becomes the output); returns its
// name, or empty with errno set.
std::string MakeTemporary(const std::string& pattern, int suffix) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemps(name.data(), suffix);
    if (fd < 0) return {};
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return name.data();
}

} // namespace

std::string VideoFile::FrameRate() {
    return std::to_string(pc::FrameRateNumerator) + "/" + std::to_string(pc::FrameRateDenominator);
}

VideoFile::VideoFile(const std::string& path, const std::string& title)
    : path_(path), title_(title) {
    size_t dot = path.rfind('.'), slash = path.rfind('/');
    std::string extension = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                ? ""
                                : Lowercase(path.substr(dot));
    if (extension != ".mp4" && extension != ".mkv")
        throw Error{UsageExitCode,
                    "--video " + path +
                        ": the name must end in .mp4 (H.264 and AAC, for sharing) or .mkv "
                        "(lossless FFV1 and FLAC)"};
    mp4_ = extension == ".mp4";
    ffmpeg_ = FfmpegProcess::Find();
    if (ffmpeg_.empty())
        throw Error{UsageExitCode,
                    "--video needs the ffmpeg program, which is not on PATH (on Debian: "
                    "apt-get install ffmpeg)"};

    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string folder =
        slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1));
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw Error{UsageExitCode,
                    "--video " + path + ": the folder " + folder + " does not exist"};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw Error{UsageExitCode, "--video " + path + " is a folder"};
    OutputFile::RemoveStaleTemporaries(folder, name);
    temporaryStem_ = OutputFile::TemporaryStem(folder, name);
    encoded_ = MakeTemporary(temporaryStem_ + "encoding-XXXXXX" + extension, int(extension.size()));
    if (encoded_.empty())
        throw Error{UsageExitCode, "--video " + path + ": the folder " + folder +
                                       " cannot be written (" + std::strerror(errno) + ")"};
    try {
        encoder_ = std::make_unique<FfmpegProcess>(ffmpeg_, encodeArguments(), 2, temporaryStem_,
                                                   [this] { return breaking(); });
    } catch (const Error& e) {
        removeTemporaries();
        throw Error{UsageExitCode, e.what()};
    }
}

VideoFile::~VideoFile() {
    encoder_.reset();
    removeTemporaries();
}

void VideoFile::removeTemporaries() {
    if (!encoded_.empty()) unlink(encoded_.c_str());
    if (!withChapters_.empty()) unlink(withChapters_.c_str());
    encoded_.clear();
    withChapters_.clear();
}

std::vector<std::string> VideoFile::encodeArguments() const {
    int width = mp4_ ? Mp4InputWidth : MkvWidth, height = mp4_ ? Mp4InputHeight : MkvHeight;
    // The streams are fully described here, so ffmpeg need not study them.
    // It opens its inputs one after the other and would otherwise read the
    // sound far ahead of the frames before it reads any frame.
    const std::vector<std::string> noStudy = {"-probesize", "32", "-analyzeduration", "0"};
    std::vector<std::string> args = {"-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
    // The .mp4 takes rgb24; the .mkv the images' own 32-bit pixels
    // (0xRRGGBB, so in memory B, G, R, 0 on a little-endian machine).
    const char* pixelFormat = mp4_                                         ? "rgb24"
                              : std::endian::native == std::endian::little ? "bgr0"
                                                                           : "0rgb";
    std::vector<std::string> frames = {
        "-f",          "rawvideo",
        "-pix_fmt",    pixelFormat,
        "-video_size", std::to_string(width) + "x" + std::to_string(height),
        "-framerate",  mp4_ ? std::to_string(Mp4FrameRate) : FrameRate()};
    std::vector<std::string> sound = {"-f", "s16le", "-ar", std::to_string(SoundRate), "-ac", "1"};
    for (auto [input, pipe] : {std::pair{&frames, "pipe:3"}, std::pair{&sound, "pipe:4"}}) {
        args.insert(args.end(), input->begin(), input->end());
        args.insert(args.end(), noStudy.begin(), noStudy.end());
        bool mp4Frames = mp4_ && input == &frames;
        args.insert(args.end(),
                    {"-thread_queue_size", mp4Frames ? Mp4FrameQueue : "64", "-i", pipe});
    }
    args.insert(args.end(), {"-map", "0:v", "-map", "1:a"});
    std::vector<std::string> codecs;
    if (mp4_)
        codecs = {"-vf",          Mp4Filters,   "-c:v",
                  "libx264",      "-preset",    X264Preset,
                  "-threads",     X264Threads,  "-tune",
                  "animation",    "-crf",       X264Quality,
                  "-maxrate",     X264MaxRate,  "-bufsize",
                  X264Buffer,     "-pix_fmt",   "yuv420p",
                  "-colorspace",  "bt709",      "-color_primaries",
                  "bt709",        "-color_trc", "bt709",
                  "-color_range", "tv",         "-c:a",
                  "aac",          "-b:a",       "128k",
                  "-f",           "mp4"};
    else
        codecs = {"-vf",      "setsar=5/6", "-c:v", "ffv1", "-level", "3",  "-slices",
                  Ffv1Slices, "-pix_fmt",   "bgr0", "-c:a", "flac",   "-f", "matroska"};
    args.insert(args.end(), codecs.begin(), codecs.end());
    args.push_back(FileUrl(encoded_));
    return args;
}

void VideoFile::addFrame(const pc::Machine& machine, int64_t frame) {
    if (mp4_) {
        // The .mp4's frames come at their own rate: each shows the emulated
        // frame shown at its time, the latest one begun by then.
        int64_t due = OutputFramesBegunBy(frames_ + 1);
        if (mp4Frames_ < due) {
            pc::RenderScreen(machine.vga(), frame, image_);
            doubleToRgb24(image_);
        }
        for (; mp4Frames_ < due; ++mp4Frames_) encoder_->write(0, rgb24_.data(), rgb24_.size());
        ++frames_;
        return;
    }
    pc::RenderScreen(machine.vga(), frame, image_);
    if (image_.width == MkvWidth) {
        encoder_->write(0, image_.pixels.data(), image_.pixels.size() * sizeof(uint32_t));
    } else {
        halve(image_);
        encoder_->write(0, halved_.data(), halved_.size() * sizeof(uint32_t));
    }
    ++frames_;
}

// The frame as rgb24 at 640 x 400: mode 13h pixels doubled each way.
void VideoFile::doubleToRgb24(const pc::RgbImage& image) {
    size_t rowBytes = size_t(Mp4InputWidth) * 3;
    rgb24_.resize(rowBytes * Mp4InputHeight);
    uint8_t* out = rgb24_.data();
    int repeat = Mp4InputWidth / image.width;
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = out;
        for (const uint32_t *p = &image.pixels[size_t(y) * size_t(image.width)],
                            *end = p + image.width;
             p < end; ++p)
            for (int i = 0; i < repeat; ++i) {
                *out++ = uint8_t(*p >> 16);
                *out++ = uint8_t(*p >> 8);
                *out++ = uint8_t(*p);
            }
        for (int i = 1; i < repeat; ++i, out += rowBytes) std::memcpy(out, row, rowBytes);
    }
}

// A text-mode frame (640 x 400) at the .mkv's 320 x 200, each pixel the
// rounded mean of 2 x 2.
void VideoFile::halve(const pc::RgbImage& image) {
    halved_.resize(size_t(MkvWidth) * MkvHeight);
    uint32_t* out = halved_.data();
    for (int y = 0; y < MkvHeight; ++y)
        for (int x = 0; x < MkvWidth; ++x) {
            const uint32_t* p = &image.pixels[size_t(y) * 2 * size_t(image.width) + size_t(x) * 2];
            const uint32_t block[4] = {p[0], p[1], p[image.width], p[image.width + 1]};
            uint32_t pixel = 0;
            for (int shift : {16, 8, 0}) {
                uint32_t sum = 2; // rounds to nearest
                for (uint32_t value : block) sum += value >> shift & 0xFF;
                pixel |= sum / 4 << shift;
            }
            *out++ = pixel;
        }
}

void VideoFile::addSound(const int16_t* samples, size_t count) {
    int64_t skip =
        std::clamp(FirstSampleFrom(pc::FramePeriod) - samplesSeen_, int64_t(0), int64_t(count));
    samplesSeen_ += int64_t(count);
    count -= size_t(skip);
    encoder_->write(1, samples + skip, count * sizeof(int16_t));
    samplesWritten_ += int64_t(count);
}

void VideoFile::addChapter(std::string_view scene) {
    chapters_.push_back({std::string(scene), frames_});
}

void VideoFile::finish() {
    // The sound is made exactly as long as the frames: silence makes up
    // what the run did not give (the last frame's time, or all of it when
    // the run had no sound).
    int64_t wanted =
        FirstSampleFrom(pc::Time(frames_ + 1) * pc::FramePeriod) - FirstSampleFrom(pc::FramePeriod);
    if (samplesWritten_ < wanted) {
        std::vector<int16_t> silence(size_t(wanted - samplesWritten_), 0);
        encoder_->write(1, silence.data(), silence.size() * sizeof(int16_t));
    }
    encoder_->finish(); // stopped by a break, it ends with the frames it has
    encoder_.reset();
    // Adding the chapters copies the whole file, which a break does not
    // wait for: a run broken off keeps its streams without chapters, and so
    // does one whose break comes while they are added.
    std::string& whole = !breaking() && addChapters() ? withChapters_ : encoded_;
    if (std::rename(whole.c_str(), path_.c_str()) != 0)
        throw Error(OutputExitCode,
                    "cannot put the video in place as " + path_ + ": " + std::strerror(errno));
    whole.clear();
    removeTemporaries();
}

bool VideoFile::breaking() const {
    return breakRequested_ && breakRequested_();
}

// The chapters and the title as ffmpeg's metadata text.
std::string VideoFile::metadata() const {
    std::string text = ";FFMETADATA1\ntitle=" + MetadataText(title_) + "\n";
    std::string frame = FrameRate();
    std::string timeBase =
        frame.substr(frame.find('/') + 1) + "/" + frame.substr(0, frame.find('/'));
    for (size_t i = 0; i < chapters_.size(); ++i) {
        int64_t end = i + 1 < chapters_.size() ? chapters_[i + 1].start : frames_;
        text += "[CHAPTER]\nTIMEBASE=" + timeBase +
                "\nSTART=" + std::to_string(chapters_[i].start) + "\nEND=" + std::to_string(end) +
                "\ntitle=" + MetadataText(chapters_[i].scene) + "\n";
    }
    return text;
}

// Copies the encoded streams with the chapters and the title (given through
// a pipe) into a second file beside the output. False when a break ended
// the copy.
bool VideoFile::addChapters() {
    std::string extension = path_.substr(path_.rfind('.'));
    withChapters_ =
        MakeTemporary(temporaryStem_ + "chapters-XXXXXX" + extension, int(extension.size()));
    if (withChapters_.empty())
        throw Error(OutputExitCode,
                    "cannot write the chapters of " + path_ + ": " + std::strerror(errno));
    std::vector<std::string> args = {"-hide_banner",
                                     "-nostdin",
                                     "-loglevel",
                                     "error",
                                     "-y",
                                     "-i",
                                     FileUrl(encoded_),
                                     "-f",
                                     "ffmetadata",
                                     "-i",
                                     "pipe:3",
                                     "-map",
                                     "0",
                                     "-map_metadata",
                                     "1",
                                     "-map_chapters",
                                     "1",
                                     "-c",
                                     "copy"};
    std::vector<std::string> format =
        mp4_ ? std::vector<std::string>{"-movflags", "+faststart", "-f", "mp4"}
             : std::vector<std::string>{"-f", "matroska"};
    args.insert(args.end(), format.begin(), format.end());
    args.push_back(FileUrl(withChapters_));
    try {
        FfmpegProcess copy(ffmpeg_, args, 1, temporaryStem_, [this] { return breaking(); });
        std::string text = metadata();
        copy.write(0, text.data(), text.size());
        return copy.finish(); // a copy stopped by a break is not whole
    } catch (const Error&) {
        if (!breaking()) throw;
        return false;
    }
}

} // namespace host
