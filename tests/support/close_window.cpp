// close_window NAME: sends WM_DELETE_WINDOW to the top-level windows whose
// name begins with NAME, as a window manager's close button does. Exits 1 when no
// such window exists.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

// The window's name as the window manager shows it: _NET_WM_NAME (UTF-8),
// else WM_NAME when that is plain STRING text. Free it with XFree.
char* WindowName(Display* display, Window window) {
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &items,
                           &after, &value) == Success &&
        value && type == utf8)
        return reinterpret_cast<char*>(value);
    if (value) XFree(value);
    char* name = nullptr;
    return XFetchName(display, window, &name) ? name : nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_window NAME\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display, root, &root, &parent, &children, &count);
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    int sent = 0;
    for (unsigned i = 0; i < count; ++i) {
        char* name = WindowName(display, children[i]);
        if (name && std::strncmp(name, argv[1], std::strlen(argv[1])) == 0) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[i];
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(deleteWindow);
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, children[i], False, NoEventMask, &event);
            ++sent;
        }
        if (name) XFree(name);
    }
    if (children) XFree(children);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
