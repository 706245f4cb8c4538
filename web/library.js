// The page's side of page_bridge.h. The page (page.js) sets Module.page;
// without it (under Node) the show asks for nothing and never waits.
mergeInto(LibraryManager.library, {
  web_frame: function (frame, seconds, changed, esc) {
    var page = Module['page'];
    return page ? page.frame(frame, seconds, changed, esc) : 0;
  },
  web_sound: function (samples, count) {
    var page = Module['page'];
    if (page) page.sound(HEAP16.subarray(samples >> 1, (samples >> 1) + count));
  },
  web_scene: function (name) {
    var page = Module['page'];
    if (page) page.scene(UTF8ToString(name));
  },
  web_wait: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].wait(wakeUp);
    });
  },
});
