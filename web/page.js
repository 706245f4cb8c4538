// The page around the compiled show: the picture on a canvas, the sound
// through an AudioWorklet, the keys, the address's parameters, and the
// hooks the checks read (window.frostnight). Appended to the loader that
// emscripten writes, so the page is one .js file beside its .wasm.
(function () {
  'use strict';

  var ChipRate = 49716;
  // The show runs this far ahead of what is heard, so that a busy machine
  // does not starve the sound; the picture waits for its sound instead.
  var SoundLead = 0.1;
  // Without sound, the wall clock paces the show, a little ahead.
  var WallLead = 0.02;
  // A fast run hands the page a picture and yields this often (ms).
  var FastYield = 50;
  var Prompt = 'Type the level and Enter, ';
  var Skipping = function () { return 'On to the ' + skipTo + '\u2026'; };
  var Keys = 'Esc as on the PC \u00b7 P pause \u00b7 F11 or double-click: full screen \u00b7 ' +
    'F12: the frame as PNG';
  // The notices over the picture, as the window shows them (fn_notice).
  var PauseNotice = 0, EscNotice = 1;
  // What the show waits for (the EscState bits of page_bridge.h).
  var WaitingForEsc = 1, ShowsEscNotice = 2;
  var FromFile = 'This page plays only when its folder is served over http, not opened as a ' +
    'file: in the folder, run  python3 -m http.server  and open http://localhost:8000/ ' +
    '(./play --web builds and serves it).';

  // The chip's output at its own rate, freed of its DC offset and set to
  // the show's level, as the native sound path does before it resamples.
  var WorkletSource = [
    'var Pole = 1 - 2 * Math.PI * 5 / ' + ChipRate + ';',
    'var Gain = 6.5 / 32768;',
    'var Prebuffer = ' + Math.round(ChipRate * SoundLead / 2) + ';',
    'class ChipPlayer extends AudioWorkletProcessor {',
    '  constructor() {',
    '    super();',
    '    this.blocks = []; this.offset = 0; this.played = 0; this.short = 0;',
    '    this.dcIn = 0; this.dcOut = 0; this.quanta = 0; this.ended = false; this.queued = 0;',
    '    this.port.onmessage = (e) => {',
    '      if (e.data === "end") { this.ended = true; return; }',
    '      this.blocks.push(e.data); this.queued += e.data.length;',
    '    };',
    '  }',
    '  process(inputs, outputs) {',
    '    var out = outputs[0][0], i = 0;',
    // The sound begins once a little of it is queued, so that its start
    // does not stutter while the show takes up its lead.
    '    var waiting = this.played === 0 && this.queued < Prebuffer && !this.ended;',
    '    while (!waiting && i < out.length && this.blocks.length) {',
    '      var block = this.blocks[0];',
    '      for (; i < out.length && this.offset < block.length; ++i, ++this.offset) {',
    '        var x = block[this.offset];',
    '        this.dcOut = x - this.dcIn + Pole * this.dcOut;',
    '        this.dcIn = x;',
    '        out[i] = this.dcOut * Gain;',
    '      }',
    '      if (this.offset === block.length) { this.blocks.shift(); this.offset = 0; }',
    '    }',
    '    this.played += i;',
    '    if (i < out.length) {',
    '      out.fill(0, i);',
    '      if (this.played > 0 && !this.ended) ++this.short;',
    '    }',
    '    if (++this.quanta % 8 === 0) this.port.postMessage({ played: this.played, short: this.short });',
    '    return true;',
    '  }',
    '}',
    'registerProcessor("chip-player", ChipPlayer);'
  ].join('\n');

  var $ = function (id) { return document.getElementById(id); };
  var stage = $('stage'), screen = $('screen'), message = $('message');
  var notice = $('notice'), noticeContext = notice.getContext('2d');
  // The canvas has the picture's own size; the browser enlarges it with
  // sharp pixels (image-rendering: pixelated in index.html).
  var screenContext = screen.getContext('2d', { alpha: false });

  // The address's parameters. A + stays a + (key scripts use it), rather
  // than standing for a blank as in a form's fields.
  var params = new Map();
  location.search.slice(1).split('&').forEach(function (part) {
    if (!part) return;
    var equals = part.indexOf('=');
    var decode = function (text) {
      try { return decodeURIComponent(text); } catch (e) { return text; }
    };
    var name = decode(equals < 0 ? part : part.slice(0, equals));
    if (!params.has(name)) params.set(name, decode(equals < 0 ? '' : part.slice(equals + 1)));
  });
  var fast = false;
  var skipTo = ''; // the scene a run goes flat out to, then plays from (?at=SCENE)
  var running = false, ended = false, exitCode = null;
  var lastYield = 0; // when a fast run last yielded (ms)
  var paused = false, hiddenPause = false;
  var scene = '';
  var pending = null; // the show's wake-up while it waits
  // The frames made, waiting for their time to be shown; those whose picture
  // changed have the show keep it until it is drawn or passed over.
  var queue = [];
  var fastFrame = null; // the frame a fast run shows next
  var shown = { frame: 0, seconds: 0, width: 0, height: 0, esc: 0 };
  var noticeDrawn = { kind: -1, pictureWidth: 0, zoom: 1 };
  var firstEscNotice = null; // the first frame shown with the scroller's notice
  var latest = { frame: 0, seconds: 0 }; // the show's own position
  var stats = { startedAt: 0, endedAt: 0, firstPictureAt: 0, shortQuanta: 0, syncMax: 0, frames: 0 };

  // The clock of what the viewer sees and hears, in seconds of virtual time.
  var wall = { origin: 0, virtual: 0, pausedAt: 0 };
  var audio = null; // { context, node, startVirtual, played, reportedAt }

  function wallNow() {
    var now = paused ? wall.pausedAt : performance.now();
    return wall.virtual + (now - wall.origin) / 1000;
  }

  function soundClock() { return audio && audio.startVirtual !== null; }

  // What the sound device has taken so far (the show keeps its lead over it).
  function playedNow() {
    return soundClock() ? audio.startVirtual + audio.played / ChipRate : wallNow();
  }

  // What the viewer hears now (the picture keeps step with it).
  function heardNow() {
    if (!soundClock()) return wallNow();
    return playedNow() - (audio.context.outputLatency || audio.context.baseLatency || 0);
  }

  function ahead() { return latest.seconds - playedNow(); }
  function lead() { return soundClock() ? SoundLead : WallLead; }

  function showMessage(text) {
    message.textContent = text;
    message.hidden = false;
  }

  function setTitle() {
    document.title = 'Frostnight' + (scene ? ' \u2014 ' + scene : '') + (paused ? ' (paused)' : '');
  }

  // The largest 4:3 box that fits the stage. Every pixel of the picture is
  // sharp: at whole-number sizes each is the same whole number of pixels of
  // the display; at others the browser's nearest neighbour makes some a
  // display pixel wider or taller than the rest, which keeps every edge
  // hard and every colour one of the picture's, rather than smoothing a
  // rest that would blur each edge.
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var width = stage.clientWidth * ratio, height = stage.clientHeight * ratio;
    var w = width, h = width * 3 / 4;
    if (h > height) { h = height; w = height * 4 / 3; }
    screen.style.width = Math.floor(w / ratio) + 'px';
    screen.style.height = Math.floor(h / ratio) + 'px';
    updateNotice();
  }

  // The notice due over the picture (the pause's before the scroller's
  // wait's), drawn by the program as the window draws it, at its top left.
  function updateNotice() {
    var kind = paused ? PauseNotice : (shown.esc & ShowsEscNotice) ? EscNotice : -1;
    $('goon').hidden = !(shown.esc & WaitingForEsc) || ended;
    if (kind < 0 || !shown.width) {
      notice.hidden = true;
      return;
    }
    var ratio = window.devicePixelRatio || 1;
    var box = screen.getBoundingClientRect(), around = stage.getBoundingClientRect();
    var pictureWidth = Math.round(box.width * ratio);
    if (kind !== noticeDrawn.kind || pictureWidth !== noticeDrawn.pictureWidth) {
      var at = Module._fn_notice(kind, pictureWidth);
      var size = Module._fn_notice_size() >> 2;
      var w = HEAP32[size], h = HEAP32[size + 1];
      notice.width = w;
      notice.height = h;
      noticeContext.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.subarray(at, at + w * h * 4)), w, h), 0, 0);
      noticeDrawn = { kind: kind, pictureWidth: pictureWidth, zoom: HEAP32[size + 2] };
      notice.style.width = w * noticeDrawn.zoom / ratio + 'px';
      notice.style.height = h * noticeDrawn.zoom / ratio + 'px';
    }
    var offset = 8 * noticeDrawn.zoom / ratio;
    notice.style.left = box.left - around.left + offset + 'px';
    notice.style.top = box.top - around.top + offset + 'px';
    notice.hidden = false;
  }

  // The frame's picture is fetched from the show as it is drawn. The
  // ImageData over the show's memory is made anew only when that memory or
  // the picture's place or size changes.
  var view = { data: null, image: null };
  function draw(frame) {
    shown.frame = frame.frame;
    shown.seconds = frame.seconds;
    if (frame.esc !== shown.esc) {
      shown.esc = frame.esc;
      if ((frame.esc & ShowsEscNotice) && firstEscNotice === null) firstEscNotice = frame.frame;
      updateNotice();
    }
    if (!frame.picture) return;
    var at = Module._fn_picture(frame.frame);
    if (!at) return;
    var size = Module._fn_picture_size() >> 2, width = HEAP32[size], height = HEAP32[size + 1];
    if (!view.data || view.data.buffer !== HEAPU8.buffer || view.data.byteOffset !== at ||
        view.image.width !== width || view.image.height !== height) {
      view.data = new Uint8ClampedArray(HEAPU8.buffer, at, width * height * 4);
      view.image = new ImageData(view.data, width, height);
    }
    if (screen.width !== width || screen.height !== height) {
      screen.width = width;
      screen.height = height;
    }
    screenContext.putImageData(view.image, 0, 0);
    shown.width = width;
    shown.height = height;
    if (!stats.firstPictureAt) stats.firstPictureAt = performance.now();
    ++stats.frames;
  }

  // Shows the newest picture that is due, and lets the show go on when it
  // has fallen behind what is heard by less than its lead.
  function pump() {
    if (paused) return;
    if (fastFrame) {
      draw(fastFrame);
      fastFrame = null;
    }
    var now = heardNow();
    // The newest picture due is drawn; a frame like it after it only moves
    // the frame number on.
    var due = null, last = null;
    while (queue.length && queue[0].seconds <= now) {
      last = queue.shift();
      if (last.picture) due = last;
    }
    if (due) draw(due);
    if (last && last !== due) draw(last);
    if (last) {
      if (soundClock()) stats.syncMax = Math.max(stats.syncMax, now - last.seconds);
    }
    if (pending && (fast || ahead() < lead())) {
      var wake = pending;
      pending = null;
      wake();
    }
  }

  function tick() {
    pump();
    if (!ended || queue.length) requestAnimationFrame(tick);
  }

  // A fast run yields to the page between bursts without waiting for a
  // frame of the display.
  var yielder = new MessageChannel();
  yielder.port1.onmessage = pump;

  Module['page'] = {
    frame: function (frame, seconds, changed, esc) {
      latest.frame = frame;
      var previous = latest.seconds;
      latest.seconds = seconds;
      if (fast) {
        var now = performance.now();
        if (now - lastYield < FastYield) return 0;
        lastYield = now;
        fastFrame = { frame: frame, seconds: seconds, picture: true, esc: esc };
        return 1 | 4;
      }
      // A frame like the one before is shown by keeping the picture.
      var wants = changed ? 1 : 0;
      queue.push({ frame: frame, seconds: seconds, picture: changed, esc: esc });
      if (audio && audio.ready) {
        if (audio.startVirtual === null) audio.startVirtual = previous;
        wants |= 2;
      }
      if (ahead() >= lead()) wants |= 4;
      return wants;
    },
    sound: function (samples) {
      if (audio && audio.ready) {
        var copy = new Int16Array(samples);
        audio.node.port.postMessage(copy, [copy.buffer]);
      }
    },
    scene: function (name) {
      scene = name;
      if (name === skipTo) playFromHere();
      $('levels').hidden = true;
      $('keys').textContent = skipTo ? Skipping() : Keys;
      setTitle();
    },
    wait: function (wakeUp) {
      pending = wakeUp;
      if (fast) yielder.port2.postMessage(0);
    }
  };

  // A run that went flat out to its scene plays on from there in real time.
  function playFromHere() {
    skipTo = '';
    fast = false;
    wall.virtual = latest.seconds;
    wall.origin = performance.now();
    if (fastFrame) draw(fastFrame);
    fastFrame = null;
  }

  // Sound starts with the first key press or click, as browsers require.
  function startSound() {
    if (audio || fast || !window.AudioWorkletNode) return;
    var context;
    try {
      context = new AudioContext({ sampleRate: ChipRate, latencyHint: 'interactive' });
    } catch (e) {
      return;
    }
    audio = { context: context, node: null, ready: false, startVirtual: null, played: 0 };
    var url = URL.createObjectURL(new Blob([WorkletSource], { type: 'application/javascript' }));
    context.audioWorklet.addModule(url).then(function () {
      var node = new AudioWorkletNode(context, 'chip-player', { outputChannelCount: [1] });
      // The show follows the sound's clock from its first report on: then
      // the context is surely running.
      node.port.onmessage = function (e) {
        audio.ready = !ended;
        audio.played = e.data.played;
        stats.shortQuanta = e.data.short;
        // Between the display's frames, only when the sound runs low.
        if (pending && ahead() < lead() / 2) pump();
      };
      node.connect(context.destination);
      audio.node = node;
      if (paused) context.suspend();
      return context.resume();
    }).catch(function () { audio = null; });
  }

  function setPaused(on) {
    if (on === paused || ended) return;
    if (on) {
      wall.virtual = wallNow();
      wall.pausedAt = performance.now();
      paused = true;
    } else {
      paused = false;
      wall.origin = performance.now();
    }
    if (audio) on ? audio.context.suspend() : audio.context.resume();
    setTitle();
    updateNotice();
    pump();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
  }

  function pad(n, width) { return String(n).padStart(width, '0'); }

  // The frame shown as an indexed PNG, as the window writes its
  // screenshots (its palette the DAC, pixels 5 wide to 6 high, so that
  // viewers show it 4:3): the program makes it. Nothing when the show has
  // let that picture go.
  function framePng() {
    var at = Module._fn_frame_png(shown.frame), size = Module._fn_frame_png_size();
    return size ? new Blob([HEAPU8.slice(at, at + size)], { type: 'image/png' }) : null;
  }

  function download(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }

  // The screenshot's copy for sharing, 1280 x 960 (4:3, square pixels), as
  // the window's F12 makes it: each pixel enlarged to the whole block that
  // fits, the rest mixed by the browser's linear filter.
  var SharedWidth = 1280, SharedHeight = 960;
  function scaledPng(blob, done) {
    createImageBitmap(blob).then(function (bitmap) {
      var blocks = document.createElement('canvas');
      blocks.width = bitmap.width * Math.max(1, Math.floor(SharedWidth / bitmap.width));
      blocks.height = bitmap.height * Math.max(1, Math.floor(SharedHeight / bitmap.height));
      var b = blocks.getContext('2d');
      b.imageSmoothingEnabled = false;
      b.drawImage(bitmap, 0, 0, blocks.width, blocks.height);
      var out = document.createElement('canvas');
      out.width = SharedWidth;
      out.height = SharedHeight;
      var o = out.getContext('2d');
      o.imageSmoothingEnabled = true;
      o.drawImage(blocks, 0, 0, SharedWidth, SharedHeight);
      out.toBlob(done, 'image/png');
    });
  }

  // The frame shown, as a PNG named as the window names its screenshots,
  // and its copy for sharing beside it.
  function screenshot() {
    if (!shown.width) return;
    var d = new Date();
    var name = 'frostnight-' + d.getFullYear() + pad(d.getMonth() + 1, 2) + pad(d.getDate(), 2) + '-' +
      pad(d.getHours(), 2) + pad(d.getMinutes(), 2) + pad(d.getSeconds(), 2) +
      '-frame-' + pad(shown.frame, 6);
    var blob = framePng();
    if (!blob) return;
    download(blob, name + '.png');
    window.frostnight.lastScreenshot = name + '.png';
    scaledPng(blob, function (scaled) {
      var scaledName = name + '-' + SharedWidth + 'x' + SharedHeight + '.png';
      download(scaled, scaledName);
      window.frostnight.lastSharedScreenshot = { name: scaledName, exact: blob, scaled: scaled };
    });
  }

  var KeyCodes = { Escape: 27, Enter: 13, Backspace: 8 };

  function onKey(e) {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    // What is typed into the card's form is the form's.
    if (e.target.closest && e.target.closest('#card')) return;
    startSound();
    if (e.key === 'F11') toggleFullscreen();
    else if (e.key === 'F12') screenshot();
    else if (e.key === 'p' || e.key === 'P') setPaused(!paused);
    else if (!running) return;
    else if (KeyCodes[e.key]) Module._fn_key(KeyCodes[e.key]);
    else if (e.key.length === 1 && e.key >= ' ' && e.key <= '~') Module._fn_key(e.key.charCodeAt(0));
    else return;
    e.preventDefault();
  }

  document.addEventListener('keydown', onKey);
  document.addEventListener('pointerdown', startSound);
  stage.addEventListener('dblclick', toggleFullscreen);
  $('fullscreen').addEventListener('click', toggleFullscreen);
  $('again').addEventListener('click', function () { location.reload(); });
  // Where no keyboard is at hand, a button or a tap on the picture does
  // what Esc does while the scroller waits for it.
  function goOn() {
    if (running && (shown.esc & WaitingForEsc)) Module._fn_key(KeyCodes.Escape);
  }
  $('goon').addEventListener('click', function () { goOn(); $('goon').blur(); });
  stage.addEventListener('pointerup', function (e) { if (e.pointerType !== 'mouse') goOn(); });
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  document.addEventListener('visibilitychange', function () {
    if (document.hidden && !paused) {
      hiddenPause = true;
      setPaused(true);
    } else if (!document.hidden && hiddenPause) {
      hiddenPause = false;
      setPaused(false);
    }
  });

  function finish(code) {
    ended = true;
    running = false;
    exitCode = code;
    // The page keeps the last picture up (the show kept it).
    if (fast) draw({ frame: latest.frame, seconds: latest.seconds, picture: true });
    stats.endedAt = performance.now();
    if (audio && audio.node) {
      audio.node.port.postMessage('end');
      // The device rests once the last of the sound has been heard.
      setTimeout(function () { audio.context.suspend(); }, 1000 * SoundLead + 500);
    }
    // An answer at the prompt that is no number ends the show there; the
    // page says so as the text screen does, and the level buttons go.
    var error = code === 106 ? Module.UTF8ToString(Module._fn_input_error()) : '';
    $('keys').textContent = code === 0 ? 'The show has ended.'
      : error || 'The show ended with exit code ' + code + '.';
    $('levels').hidden = true;
    updateNotice();
    $('again').hidden = false;
    $('again').focus();
  }

  // Takes the address's parameters; shows what is wrong with the first bad one.
  function configure() {
    var known = ['level', 'seed', 'keys', 'fast', 'greeting', 'to', 'from', 'at'];
    for (var i = 0; i < known.length; ++i) {
      var name = known[i];
      if (!params.has(name)) continue;
      var error = Module.ccall('fn_parameter', 'string', ['string', 'string'], [name, params.get(name)]);
      if (error) return error;
    }
    fast = params.get('fast') === '1';
    skipTo = params.get('at') || '';
    if (skipTo) fast = true;
    return '';
  }

  function start() {
    message.hidden = true; // a page from a file that loaded after all
    setUpCard();
    var error = configure();
    if (error) {
      showMessage('This address cannot be played: ' + error + '.');
      $('keys').textContent = 'Parameters: ?level=1..5, ?seed=N, ?keys=KEY@WHEN,..., ?fast=1, ' +
        '?greeting=TEXT, ?to=NAME, ?from=NAME, ?at=SCENE';
      return;
    }
    $('keys').textContent = skipTo ? Skipping() : params.has('level') ? Keys : Prompt;
    // Where no keyboard is at hand (a phone, say), the answer is picked
    // here and typed into the prompt for the viewer.
    $('levels').hidden = params.has('level');
    Array.prototype.forEach.call($('levels').querySelectorAll('button'), function (button) {
      button.addEventListener('click', function () {
        if (scene || !running) return;
        Module._fn_key(button.textContent.charCodeAt(0));
        Module._fn_key(KeyCodes.Enter);
        button.blur();
      });
    });
    running = true;
    layout();
    wall.origin = performance.now();
    stats.startedAt = wall.origin;
    requestAnimationFrame(tick);
    Module.ccall('fn_run', 'number', [], [], { async: true }).then(finish, function (e) {
      showMessage('The show stopped: ' + e);
      finish(-1);
    });
  }

  // The card: a greeting for the scroller and the names for the credits,
  // checked as they are typed by the program's own check, into an address
  // that plays the show with them (the prompt still asks for the level).
  var CardFields = ['greeting', 'to', 'from'];

  // What the program says is wrong with a field's text, or ''.
  function cardFieldError(field, text) {
    var bytes = new TextEncoder().encode(field + '=' + text);
    var at = Module._fn_card_text(bytes.length);
    HEAPU8.set(bytes, at);
    return Module.UTF8ToString(Module._fn_card_check());
  }

  // The card's address, or '' while a field is wrong or all are empty. A
  // field left empty is not part of the card.
  function cardLink() {
    var query = [], good = true;
    CardFields.forEach(function (field) {
      var input = $('card-' + field), text = input.value;
      var error = text ? cardFieldError(field, text) : '';
      $('card-' + field + '-check').textContent = error;
      input.setAttribute('aria-invalid', error ? 'true' : 'false');
      good = good && !error;
      if (text) query.push(field + '=' + encodeURIComponent(text));
    });
    var link = good && query.length ? location.origin + location.pathname + '?' + query.join('&') : '';
    $('card-link').value = link;
    $('card-preview').disabled = $('card-copy').disabled = !link;
    return link;
  }

  function copyCardLink() {
    var link = cardLink(), status = $('card-status');
    if (!link) return;
    var copied = function () {
      window.frostnight.copiedLink = link;
      status.textContent = 'Copied: send it to whom the card is for.';
    };
    var byHand = function () {
      $('card-link').select();
      var done = false;
      try { done = document.execCommand('copy'); } catch (e) { done = false; }
      if (done) copied(); else status.textContent = 'Copy the address beside the button.';
    };
    if (navigator.clipboard && window.isSecureContext) navigator.clipboard.writeText(link).then(copied, byHand);
    else byHand();
  }

  // The preview plays the card from the scroller on, at this page's level
  // (or 3) and with its seed.
  function previewCard() {
    var link = cardLink();
    if (!link) return;
    var keep = ['seed'].filter(function (name) { return params.has(name); }).map(function (name) {
      return '&' + name + '=' + encodeURIComponent(params.get(name));
    }).join('');
    location.href = link + '&level=' + encodeURIComponent(params.get('level') || '3') + keep + '&at=scroller';
  }

  function setUpCard() {
    var form = $('card');
    CardFields.forEach(function (field) {
      if (params.has(field)) $('card-' + field).value = params.get(field);
      $('card-' + field).addEventListener('input', function () {
        $('card-status').textContent = '';
        cardLink();
      });
    });
    $('card-open').addEventListener('click', function () {
      form.hidden = !form.hidden;
      document.body.classList.toggle('card', !form.hidden);
      $('card-open').setAttribute('aria-expanded', String(!form.hidden));
      layout();
      if (!form.hidden) $('card-greeting').focus();
    });
    $('card-copy').addEventListener('click', copyCardLink);
    $('card-preview').addEventListener('click', previewCard);
    form.addEventListener('submit', function (e) { e.preventDefault(); });
    cardLink();
  }

  window.frostnight = {
    frameLog: function () { return Module.UTF8ToString(Module._fn_frame_log()); },
    chipSamplesHash: function () { return Module.UTF8ToString(Module._fn_chip_digest()).split(' ')[0]; },
    chipWritesHash: function () { return Module.UTF8ToString(Module._fn_chip_digest()).split(' ')[1]; },
    state: function () {
      return {
        running: running, ended: ended, exitCode: exitCode, paused: paused, scene: scene,
        frame: latest.frame, seconds: latest.seconds, shownFrame: shown.frame,
        sound: !!(audio && audio.ready), stats: stats, esc: shown.esc,
        notice: notice.hidden ? '' : ['pause', 'esc'][noticeDrawn.kind], firstEscNotice: firstEscNotice
      };
    },
    // The frame shown and its PNG, as F12 saves it.
    framePng: function () {
      var frame = shown.frame, blob = framePng();
      return blob ? blob.arrayBuffer().then(function (data) {
        return { frame: frame, bytes: Array.from(new Uint8Array(data)) };
      }) : Promise.resolve(null);
    },
    lastScreenshot: '',
    lastSharedScreenshot: null,
    copiedLink: ''
  };

  Module['onAbort'] = function (what) {
    showMessage(location.protocol === 'file:' ? FromFile : 'The show stopped: ' + what);
  };
  // A browser loads no WebAssembly from a file, and may not even say so.
  if (location.protocol === 'file:') {
    showMessage(FromFile);
    $('keys').textContent = 'Serve this folder over http to play the show.';
  }
  Module['onRuntimeInitialized'] = start;
})();
