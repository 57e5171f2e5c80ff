// The page's side of the web host: the picture, the buttons, the tones, the clocks and the
// last line. Linked into the module with --js-library.
mergeInto(LibraryManager.library, {
  $RRPage: {
    started: false, // the host is made and takes the page's calls
    audio: null, // the AudioContext, made on the first key or touch
    master: null, // the gain every tone goes through: 0 when muted
    muted: false,
    soundEnd: 0, // when the last queued tone or rest ends, in the context's time
    resting: false, // the context suspended while no tone sounds
    restTimer: 0,
    voices: [], // oscillators queued or playing, each with its gain
    canvas: null, // canvas#screen: the game's 640x480 picture, never shown
    context2d: null,
    directShown: null, // canvas#direct: the same picture, enlarged by the page at a whole factor
    picture: null, // canvas#picture: what the page shows, in device pixels, drawn one to one
    shown: null,
    direct: false, // canvas#direct shows the picture, at a whole factor
    paused: false,
    whole: false, // whole device-pixel factors only, the player's choice
    wake: null, // the screen wake lock held, or the promise of one
    sleeper: null, // ends the game's sleep early, while it sleeps in rr_page_sleep
    ticker: null, // the game waiting for its next tick in rr_page_tick: when, and its wake
    fingers: null, // the fingers on the page, by pointer
    touchedUntil: 0, // the browser may hold its timers back until then, after a touch
    frameGap: 1000 / 60, // the time between the browser's frames, as last seen
    lastFrame: 0,
    pads: false, // the browser told of a gamepad: the host reads them once a pass
    padsHeard: false, // the page had a key, a click or a tap: a pad may be listened for
    padsListened: false,
    idleAt: 0, // when the game last slept between its passes, as it does but in a race
    channel: null, // a message to the page itself: a yield the browser never holds back
    posted: null,
    wakeRefused: false,
    store: function (key, value) {
      try {
        localStorage.setItem(key, value);
      } catch (e) {
        // Without storage the choice lasts as long as the page.
      }
    },
    stored: function (key) {
      try {
        return localStorage.getItem(key);
      } catch (e) {
        return null;
      }
    },
    init: function () {
      RRPage.canvas = document.getElementById('screen');
      // A canvas never shown costs only the copying of its rows. The shown ones are
      // desynchronized: their frames go straight to the screen, not through the page's
      // compositing, which costs the race about a quarter of its browser time; but such a
      // canvas sends the screen every frame that changes it, shown or not.
      RRPage.context2d = RRPage.canvas.getContext('2d', { alpha: false });
      RRPage.directShown = document
        .getElementById('direct')
        .getContext('2d', { alpha: false, desynchronized: true });
      RRPage.picture = document.getElementById('picture');
      RRPage.shown = RRPage.picture.getContext('2d', { alpha: false, desynchronized: true });
      RRPage.channel = new MessageChannel();
      RRPage.channel.port1.onmessage = function () {
        var posted = RRPage.posted;
        RRPage.posted = null;
        if (posted) posted();
      };
      // Older pages kept the whole-pixels choice under a name of its own.
      var older = RRPage.stored('roadrumbler.whole-pixels');
      if (older !== null && RRPage.stored('roadrumbler.integer-scale') === null)
        RRPage.store('roadrumbler.integer-scale', older);

      // Browsers start audio only after a gesture; tones asked for before then are dropped.
      // A touch counts as one when the finger lifts.
      var start = function () {
        if (!RRPage.audio) {
          RRPage.audio = new AudioContext();
          RRPage.master = RRPage.audio.createGain();
          RRPage.master.gain.value = RRPage.muted ? 0 : 1;
          RRPage.master.connect(RRPage.audio.destination);
          RRPage.rest();
        }
        if (
          RRPage.audio.state === 'suspended' &&
          !document.hidden &&
          !RRPage.paused &&
          !RRPage.resting
        )
          RRPage.audio.resume();
      };
      ['keydown', 'pointerdown', 'pointerup'].forEach(function (type) {
        window.addEventListener(type, start, true);
      });

      if (matchMedia('(pointer: coarse)').matches) document.body.classList.add('touch');
      // A click or a tap outside the page's controls goes on from a pause; the first touch
      // brings the touch buttons.
      RRPage.fingers = new Set();
      var touching = function (event) {
        if (event.pointerType !== 'touch') return;
        if (event.type === 'pointerdown') RRPage.fingers.add(event.pointerId);
        else RRPage.fingers.delete(event.pointerId);
        RRPage.touchedUntil = performance.now() + 500;
        // The timer the game waits on now may be held back: it waits by the frames instead. The
        // browser gives a touch just after a frame: a tick within half a frame runs its pass
        // now, once the touch is handled, rather than a frame later.
        var ticker = RRPage.ticker;
        if (!ticker || document.hidden || event.type !== 'pointerdown') return;
        if (ticker.due - performance.now() > RRPage.frameGap / 2)
          return void RRPage.byFrames(ticker);
        RRPage.posted = ticker.go;
        RRPage.channel.port2.postMessage(0);
      };
      ['pointerdown', 'pointerup', 'pointercancel'].forEach(function (type) {
        window.addEventListener(type, touching, true);
      });
      document.addEventListener('pointerdown', function (event) {
        if (event.pointerType === 'touch' && !document.body.classList.contains('touch')) {
          document.body.classList.add('touch');
          RRPage.layout();
        }
        if (RRPage.started && !event.target.closest('button, input, label, details'))
          _rr_web_click();
      });
      RRPage.initPad();
      // Gamepads are read only once the browser tells of one, at its first button pressed.
      // Listening keeps the browser polling its devices, half a per cent of a core: the page
      // listens once it has had a key, a click or a tap, and not while the game runs a pass
      // every frame without sleeping between (a race), unless a pad is known already.
      var heard = function () {
        ['keydown', 'pointerdown'].forEach(function (type) {
          removeEventListener(type, heard, true);
        });
        RRPage.padsHeard = true;
        RRPage.watchPads();
      };
      ['keydown', 'pointerdown'].forEach(function (type) {
        addEventListener(type, heard, true);
      });
      // Enter and the space bar press a focused control, as on any page; the game never sees
      // them. Before the host's own listeners, which come later. A control clicked or tapped
      // gives the focus back, so that the keys go to the game again.
      document.addEventListener('click', function (event) {
        var control =
          event.detail && event.target.closest && event.target.closest('summary, label');
        if (control && document.activeElement) document.activeElement.blur();
      });
      ['keydown', 'keyup'].forEach(function (type) {
        addEventListener(
          type,
          function (event) {
            var target = event.target;
            if (
              (event.key === 'Enter' || event.key === ' ') &&
              target.closest &&
              target.closest('button, input, select, textarea, summary, a[href]')
            )
              event.stopImmediatePropagation();
          },
          true
        );
      });
      var pageButton = function (id, button) {
        document.getElementById(id).addEventListener('click', function (event) {
          event.currentTarget.blur(); // keys go to the game, not to the button
          if (RRPage.started) _rr_web_page_button(button);
        });
      };
      pageButton('pause', 0);
      pageButton('mute', 1);
      pageButton('fullscreen', 2);
      document.getElementById('whole').addEventListener('change', function (event) {
        RRPage.whole = event.currentTarget.checked;
        RRPage.store('roadrumbler.integer-scale', RRPage.whole ? 'true' : 'false');
        event.currentTarget.blur();
        RRPage.layout();
      });
      document.getElementById('again').addEventListener('click', function () {
        location.reload();
      });

      document.addEventListener('visibilitychange', function () {
        RRPage.wakeRefused = false;
        // A hidden page has no frames: a tick waited for by them comes by a timer instead.
        var ticker = RRPage.ticker;
        if (document.hidden && ticker)
          setTimeout(ticker.go, Math.max(0, ticker.due - performance.now()));
      });
      addEventListener('resize', RRPage.layout);
      document.addEventListener('fullscreenchange', RRPage.layout);
      // The room changes with the page, and with what shares it: the controls wrapping onto a
      // second line, the touch buttons coming.
      new ResizeObserver(RRPage.layout).observe(document.getElementById('stage'));
      new ResizeObserver(RRPage.resized).observe(RRPage.picture, {
        box: 'device-pixel-content-box',
      });
    },

    padConnected: function () {
      RRPage.pads = true;
      if (RRPage.sleeper) RRPage.sleeper();
    },
    padDisconnected: function () {
      RRPage.pads = Array.from(navigator.getGamepads()).some(Boolean);
      RRPage.watchPads();
    },
    // Listens for pads, or stops, as padsHeard, idleAt and pads say.
    watchPads: function () {
      var racing = performance.now() - RRPage.idleAt > 1000;
      var listen = RRPage.padsHeard && (!racing || RRPage.pads);
      if (listen === RRPage.padsListened) return;
      RRPage.padsListened = listen;
      var change = listen ? addEventListener : removeEventListener;
      change('gamepadconnected', RRPage.padConnected);
      change('gamepaddisconnected', RRPage.padDisconnected);
    },

    // The touch buttons: each press and release once, however many fingers are on it;
    // several buttons at once.
    initPad: function () {
      document.querySelectorAll('#pad button').forEach(function (button, index) {
        var fingers = new Set();
        var release = function (event) {
          if (!fingers.delete(event.pointerId) || fingers.size) return;
          button.classList.remove('held');
          if (RRPage.started) _rr_web_touch(index, 0);
        };
        button.addEventListener('pointerdown', function (event) {
          event.preventDefault(); // no focus, no mouse events after
          button.setPointerCapture(event.pointerId);
          fingers.add(event.pointerId);
          if (fingers.size > 1) return;
          button.classList.add('held');
          if (RRPage.started) _rr_web_touch(index, 1);
        });
        button.addEventListener('pointerup', release);
        button.addEventListener('pointercancel', release);
        button.addEventListener('lostpointercapture', release);
        // A screen reader's or a keyboard's click: a press and a release.
        button.addEventListener('click', function (event) {
          if (event.detail !== 0 || !RRPage.started) return;
          _rr_web_touch(index, 1);
          _rr_web_touch(index, 0);
        });
        button.addEventListener('contextmenu', function (event) {
          event.preventDefault();
        });
      });
    },

    // The game's wait for its tick, by the browser's frames: the pass runs in the frame nearest
    // its tick.
    byFrames: function (ticker) {
      if (ticker.frames) return;
      ticker.frames = true;
      var frame = function (now) {
        if (RRPage.ticker !== ticker) return;
        var gap = now - RRPage.lastFrame;
        if (gap > 0 && gap < 100) RRPage.frameGap = gap;
        RRPage.lastFrame = now;
        if (ticker.due - performance.now() <= RRPage.frameGap / 2) ticker.go();
        else requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    },

    // The largest 4:3 rectangle the stage holds, in device pixels, as the host's fit says.
    layout: function () {
      if (!RRPage.started) return;
      var room = document.getElementById('stage').getBoundingClientRect();
      var ratio = devicePixelRatio || 1;
      var fit =
        _rr_web_fit(
          Math.floor(room.width * ratio + 0.001),
          Math.floor(room.height * ratio + 0.001),
          RRPage.whole ? 1 : 0
        ) >> 2;
      [RRPage.picture.style, RRPage.directShown.canvas.style].forEach(function (style) {
        style.left = HEAP32[fit] / ratio + 'px';
        style.top = HEAP32[fit + 1] / ratio + 'px';
        style.width = HEAP32[fit + 2] / ratio + 'px';
        style.height = HEAP32[fit + 3] / ratio + 'px';
      });
      // The dashboard is the picture's top 64 rows: what goes over the picture goes below it.
      document.documentElement.style.setProperty(
        '--below-dashboard',
        room.top + (HEAP32[fit + 1] + (HEAP32[fit + 3] * 64) / 480) / ratio + 'px'
      );
    },

    // canvas#picture took its size in device pixels: as many pixels behind it.
    resized: function (entries) {
      var entry = entries[entries.length - 1];
      var ratio = devicePixelRatio || 1;
      // The device pixels the browser gives the canvas, where it says; an emulated pixel
      // ratio leaves them in CSS pixels, so a size far from the CSS one times the ratio yields.
      var w = Math.round(entry.contentRect.width * ratio);
      var h = Math.round(entry.contentRect.height * ratio);
      var size = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      if (size && Math.abs(size.inlineSize - w) <= 1 && Math.abs(size.blockSize - h) <= 1) {
        w = size.inlineSize;
        h = size.blockSize;
      }
      if (!w || !h || !RRPage.started) return;
      if (RRPage.picture.width !== w || RRPage.picture.height !== h) {
        RRPage.picture.width = w;
        RRPage.picture.height = h;
      }
      _rr_web_shown(w, h, RRPage.whole ? 1 : 0);
    },

    // A second after the last tone the context stops rendering silence, which costs a few
    // per cent of a core; the next tone starts it again.
    rest: function () {
      clearTimeout(RRPage.restTimer);
      RRPage.restTimer = setTimeout(function () {
        var audio = RRPage.audio;
        if (
          RRPage.voices.length ||
          audio.currentTime < RRPage.soundEnd ||
          audio.state !== 'running'
        )
          return;
        RRPage.resting = true;
        audio.suspend();
      }, 1000);
    },

    showMuted: function () {
      document.querySelectorAll('.mute').forEach(function (button) {
        button.setAttribute('aria-pressed', RRPage.muted ? 'true' : 'false');
      });
    },
  },
  $RRPage__postset: 'RRPage.init();',

  rr_page_start__deps: ['$RRPage'],
  // The game starts with the choices the page remembered, as the settings table read them.
  rr_page_start: function (muted, whole) {
    RRPage.muted = muted !== 0;
    RRPage.whole = whole !== 0;
    document.getElementById('whole').checked = RRPage.whole;
    RRPage.showMuted();
    RRPage.started = true;
    RRPage.layout();
  },

  // The text the page keeps under `key`, copied into `out` (`size` bytes with its end);
  // gives its length in bytes, or -1 when nothing is kept there.
  rr_page_stored__deps: ['$RRPage'],
  rr_page_stored: function (key, out, size) {
    var text = RRPage.stored(UTF8ToString(key));
    if (text === null) return -1;
    if (size > 0) stringToUTF8(text, out, size);
    return lengthBytesUTF8(text);
  },

  rr_page_start_time_of_day: function () {
    // ?time=SECONDS fixes the time of day at start-up; otherwise the local time.
    var fixed = new URLSearchParams(location.search).get('time');
    if (fixed !== null && isFinite(Number(fixed)) && fixed.trim() !== '')
      return ((Number(fixed) % 86400) + 86400) % 86400;
    var now = new Date();
    return (
      now.getHours() * 3600 +
      now.getMinutes() * 60 +
      now.getSeconds() +
      now.getMilliseconds() / 1000
    );
  },

  rr_page_present__deps: ['$RRPage', 'rr_page_keep_awake'],
  rr_page_present: function (rgba, bands, count) {
    var b = bands >> 2;
    for (var i = 0; i < count; ++i) {
      var x = HEAP32[b + 4 * i],
        y = HEAP32[b + 4 * i + 1];
      var w = HEAP32[b + 4 * i + 2],
        h = HEAP32[b + 4 * i + 3];
      // The band's rows alone: a dirty rectangle of the whole picture's ImageData costs as
      // much as the whole picture.
      var band = new ImageData(
        new Uint8ClampedArray(HEAPU8.buffer, rgba + y * 640 * 4, h * 640 * 4),
        640,
        h
      );
      RRPage.context2d.putImageData(band, 0, y, x, 0, w, h);
      if (RRPage.direct) RRPage.directShown.putImageData(band, 0, y, x, 0, w, h);
    }
    _rr_page_keep_awake(1);
    if (Module['onFirstFrame']) (Module['onFirstFrame'](), (Module['onFirstFrame'] = null));
  },

  // Rows y..y+h-1 of the shown picture, as wide as canvas#picture, drawn by the host.
  rr_page_picture__deps: ['$RRPage'],
  rr_page_picture: function (rgba, y, h) {
    var w = RRPage.picture.width;
    RRPage.shown.putImageData(
      new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h),
      0,
      y
    );
  },

  // At a whole factor filling canvas#picture canvas#direct shows, enlarged by the page, which
  // costs least; canvas#picture only for the paused picture.
  rr_page_direct__deps: ['$RRPage'],
  rr_page_direct: function (shows) {
    var direct = shows !== 0;
    if (direct && !RRPage.direct) RRPage.directShown.drawImage(RRPage.canvas, 0, 0);
    RRPage.direct = direct;
    document.body.classList.toggle('direct', RRPage.direct);
  },

  // The PAUSED label's boxes over the dimmed picture the host drew.
  rr_page_show_paused__deps: ['$RRPage'],
  rr_page_show_paused: function (boxes, count) {
    var shown = RRPage.shown;
    shown.fillStyle = '#fff';
    for (var i = 0; i < count; ++i) {
      var b = (boxes >> 2) + 4 * i;
      shown.fillRect(HEAP32[b], HEAP32[b + 1], HEAP32[b + 2], HEAP32[b + 3]);
    }
  },

  rr_page_paused__deps: ['$RRPage'],
  rr_page_paused: function (paused) {
    RRPage.paused = paused !== 0;
    document.body.classList.toggle('paused', RRPage.paused);
    document.querySelectorAll('.pause').forEach(function (button) {
      button.setAttribute('aria-pressed', RRPage.paused ? 'true' : 'false');
    });
  },

  // The screen stays on while the picture moves (a race); a still picture lets it sleep.
  // The browser lets the lock go when the page is hidden; the next moving frame takes it again.
  rr_page_keep_awake__deps: ['$RRPage'],
  rr_page_keep_awake: function (awake) {
    if (!navigator.wakeLock) return;
    if (!awake) {
      RRPage.wakeRefused = false;
      var held = RRPage.wake;
      RRPage.wake = null;
      if (held)
        Promise.resolve(held).then(function (lock) {
          if (lock) lock.release();
        });
      return;
    }
    if (RRPage.wake || RRPage.wakeRefused || document.hidden) return;
    RRPage.wake = navigator.wakeLock.request('screen').then(
      function (lock) {
        if (RRPage.wake === null) {
          lock.release();
          return null;
        }
        RRPage.wake = lock;
        lock.addEventListener('release', function () {
          if (RRPage.wake === lock) RRPage.wake = null;
        });
        return lock;
      },
      function () {
        // Asked again only once the picture has stood still or the page was hidden.
        RRPage.wake = null;
        RRPage.wakeRefused = true;
        return null;
      }
    );
  },

  // The game sleeps for `ms`, or until the page tells the host something (rr_page_wake).
  rr_page_sleep__deps: ['$RRPage', '$callUserCallback'],
  rr_page_sleep: function (ms) {
    RRPage.idleAt = performance.now();
    RRPage.watchPads();
    Asyncify.handleSleep(function (wakeUp) {
      var timer = setTimeout(function () {
        RRPage.sleeper();
      }, ms);
      RRPage.sleeper = function () {
        clearTimeout(timer);
        RRPage.sleeper = null;
        callUserCallback(wakeUp);
      };
    });
  },

  // The game waits `ms` for its next tick: by a timer, or, while a finger touches the page and
  // for a while after, by the browser's frames, as the browser then holds its timers back (by
  // up to a tenth of a second after each touch) but never its frames. Frames cost the browser
  // more, so timers pace whenever they can. A tick already due comes at once, by a message.
  rr_page_tick__deps: ['$RRPage', '$callUserCallback'],
  rr_page_tick: function (ms) {
    RRPage.watchPads();
    Asyncify.handleSleep(function (wakeUp) {
      var ticker = { due: performance.now() + ms };
      ticker.go = function () {
        if (RRPage.ticker !== ticker) return;
        RRPage.ticker = null;
        callUserCallback(wakeUp);
      };
      RRPage.ticker = ticker;
      var touched = RRPage.fingers.size > 0 || performance.now() < RRPage.touchedUntil;
      if (document.hidden || !touched)
        return void setTimeout(ticker.go, Math.max(0, Math.round(ms)));
      if (ms <= 0) {
        RRPage.posted = ticker.go;
        RRPage.channel.port2.postMessage(0);
        return;
      }
      RRPage.byFrames(ticker);
    });
  },

  // The gamepads' buttons held, bit i for the standard layout's button i on any pad; -1 while
  // the browser has told of none.
  rr_page_pads__deps: ['$RRPage'],
  rr_page_pads: function () {
    if (!RRPage.pads) return -1;
    var held = 0;
    Array.from(navigator.getGamepads()).forEach(function (pad) {
      if (pad)
        pad.buttons.forEach(function (button, i) {
          if (button.pressed && i < 31) held |= 1 << i;
        });
    });
    return held;
  },

  // Called from within the module: the game goes on once the call has returned.
  rr_page_wake__deps: ['$RRPage'],
  rr_page_wake: function () {
    var sleeper = RRPage.sleeper;
    if (sleeper)
      queueMicrotask(function () {
        if (RRPage.sleeper === sleeper) sleeper();
      });
  },

  rr_page_tone__deps: ['$RRPage'],
  rr_page_tone: function (hz, seconds, peak, ramp) {
    var audio = RRPage.audio;
    // Muted, no tone is made, so that the sound rests: running, it costs a few per cent of a core.
    if (!audio || RRPage.muted) return;
    var start = Math.max(RRPage.soundEnd, audio.currentTime);
    RRPage.soundEnd = start + seconds;
    if (hz <= 0) return;
    // The square oscillator is band-limited; the gain ramps up and down over `ramp` seconds.
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    var end = start + seconds;
    var edge = Math.min(ramp, seconds / 2);
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(peak, start + edge);
    gain.gain.setValueAtTime(peak, end - edge);
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain).connect(RRPage.master);
    var voice = { oscillator: oscillator, gain: gain };
    RRPage.voices.push(voice);
    oscillator.onended = function () {
      RRPage.voices.splice(RRPage.voices.indexOf(voice), 1);
      gain.disconnect();
      RRPage.rest();
    };
    if (RRPage.resting) {
      RRPage.resting = false;
      if (!RRPage.paused && !document.hidden) audio.resume();
    }
    oscillator.start(start);
    oscillator.stop(end);
  },

  rr_page_stop_sound__deps: ['$RRPage'],
  rr_page_stop_sound: function (ramp) {
    var audio = RRPage.audio;
    if (!audio) return;
    var now = audio.currentTime;
    RRPage.voices.forEach(function (voice) {
      var gain = voice.gain.gain;
      gain.cancelScheduledValues(now);
      gain.setValueAtTime(gain.value, now);
      gain.linearRampToValueAtTime(0, now + ramp);
      voice.oscillator.stop(now + ramp); // one not begun yet never sounds
    });
    RRPage.soundEnd = now;
  },

  rr_page_pause_sound__deps: ['$RRPage'],
  rr_page_pause_sound: function (paused) {
    var audio = RRPage.audio;
    if (!audio) return;
    if (paused) audio.suspend();
    else if (!document.hidden && !RRPage.resting) audio.resume();
  },

  rr_page_toggle_fullscreen: function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(function () {});
  },

  rr_page_toggle_mute__deps: ['$RRPage'],
  rr_page_toggle_mute: function () {
    RRPage.muted = !RRPage.muted;
    RRPage.store('roadrumbler.mute', RRPage.muted ? 'true' : 'false');
    if (RRPage.master) RRPage.master.gain.value = RRPage.muted ? 0 : 1;
    // The tones already begun end unheard, then the sound rests until a tone after unmuting.
    if (RRPage.muted && RRPage.audio) RRPage.rest();
    RRPage.showMuted();
  },

  rr_page_show_end__deps: ['$RRPage', 'rr_page_keep_awake'],
  rr_page_show_end: function (text, error) {
    var line = UTF8ToString(text);
    if (error) console.error(line);
    var end = document.getElementById('end');
    end.textContent = line;
    end.className = error ? 'error' : '';
    document.body.classList.add('ended');
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
    _rr_page_keep_awake(0);
  },
});
