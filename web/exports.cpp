// The functions the page calls: the parameters of its address, the run,
// the keys typed, and what the checks read back afterwards.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/notice_picture.h"
#include "show.h"

namespace {

web::Settings settings;
std::unique_ptr<web::Show> show;
std::string answer;       // the text handed back by the latest call
std::string cardText;     // the field and text that the page checks next
int pictureSize[2];       // of the latest picture handed out
std::vector<uint8_t> png; // the PNG handed back by the latest call
std::vector<uint32_t> notice;
int noticeSize[3]; // width, height and zoom of the latest notice

} // namespace

extern "C" {

// Takes one parameter; returns what is wrong with it, or "".
EMSCRIPTEN_KEEPALIVE const char* fn_parameter(const char* name, const char* value) {
    answer = web::SetParameter(settings, name, value).value_or("");
    return answer.c_str();
}

// Room for `size` bytes that the page fills with NAME=TEXT (UTF-8), a field
// of the card (greeting, to, from) and its text, before fn_card_check.
// The page checks as one types, while the show runs, so the text comes
// through memory rather than as a call's string.
EMSCRIPTEN_KEEPALIVE char* fn_card_text(int size) {
    cardText.assign(size_t(size), '\0');
    return cardText.data();
}

// What is wrong with that text, or "": the program's own check.
EMSCRIPTEN_KEEPALIVE const char* fn_card_check() {
    size_t equals = cardText.find('=');
    answer = web::CardFieldError(cardText.substr(0, equals),
                                 equals == std::string::npos ? "" : cardText.substr(equals + 1))
                 .value_or("");
    return answer.c_str();
}

// Runs the whole show with the parameters taken so far; returns its exit code.
EMSCRIPTEN_KEEPALIVE int fn_run() {
    show = std::make_unique<web::Show>(settings);
    return show->run();
}

EMSCRIPTEN_KEEPALIVE void fn_key(int code) {
    if (show) show->press(uint8_t(code));
}

// The picture of a frame the show kept, RGBA, or null; its width and
// height follow from fn_picture_size.
EMSCRIPTEN_KEEPALIVE const uint8_t* fn_picture(int frame) {
    return show ? show->picture(frame, pictureSize[0], pictureSize[1]) : nullptr;
}

EMSCRIPTEN_KEEPALIVE const int* fn_picture_size() {
    return pictureSize;
}

// A notice over the picture as the window draws it (0: the pause's, 1: the
// scroller's wait's), RGBA, and the zoom it takes over a picture
// pictureWidth display pixels wide; its width, height and zoom follow from
// fn_notice_size.
EMSCRIPTEN_KEEPALIVE const uint32_t* fn_notice(int kind, int pictureWidth) {
    host::DrawNotice(kind == 0 ? host::PauseNotice : host::ShowRun::EscNotice, noticeSize[0],
                     noticeSize[1], notice);
    // 0xAARRGGBB as the canvas takes it, bytes R, G, B, A.
    for (uint32_t& p : notice) p = (p & 0xFF00FF00u) | (p >> 16 & 0xFF) | (p & 0xFF) << 16;
    noticeSize[2] = host::NoticeZoom(noticeSize[0], pictureWidth);
    return notice.data();
}

EMSCRIPTEN_KEEPALIVE const int* fn_notice_size() {
    return noticeSize;
}

// The prompt's error report, or "" when the program did not end with it.
EMSCRIPTEN_KEEPALIVE const char* fn_input_error() {
    return show ? show->inputError().c_str() : "";
}

// One line per shown frame, as --frame-log writes them.
EMSCRIPTEN_KEEPALIVE const char* fn_frame_log() {
    return show ? show->frameLog().c_str() : "";
}

// The PNG of the picture shown at `frame`, as F12 saves it; its size
// follows from fn_frame_png_size (0: that picture is no longer kept).
EMSCRIPTEN_KEEPALIVE const uint8_t* fn_frame_png(int frame) {
    png = show ? show->framePng(frame) : std::vector<uint8_t>();
    return png.data();
}

EMSCRIPTEN_KEEPALIVE int fn_frame_png_size() {
    return int(png.size());
}

// The digests of the chip's samples and of its register writes.
EMSCRIPTEN_KEEPALIVE const char* fn_chip_digest() {
    answer = show ? show->sampleDigest().text() + " " + show->writeDigest().text() : "";
    return answer.c_str();
}
}
