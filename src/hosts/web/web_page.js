// The page's side of the web host: the canvas, the tones, the clocks and the last line.
// Linked into the module with --js-library.
mergeInto(LibraryManager.library, {
  $RRPage: {
    audio: null,      // the AudioContext, made on the first key or click
    soundEnd: 0,      // when the last queued tone or rest ends, in the context's time
    voices: [],       // oscillators queued or playing, each with its gain
    canvas: null,
    context2d: null,
    init: function () {
      // Browsers start audio only after a gesture; tones asked for before then are dropped.
      var start = function () {
        if (!RRPage.audio) RRPage.audio = new AudioContext();
        if (RRPage.audio.state === 'suspended' && !document.hidden) RRPage.audio.resume();
      };
      window.addEventListener('keydown', start, true);
      window.addEventListener('pointerdown', start, true);
    },
    screen: function () {
      if (!RRPage.context2d) {
        RRPage.canvas = document.getElementById('screen');
        RRPage.context2d = RRPage.canvas.getContext('2d', {alpha: false});
      }
      return RRPage.context2d;
    },
  },
  $RRPage__postset: 'RRPage.init();',

  rr_page_start_time_of_day: function () {
    // ?time=SECONDS fixes the time of day at start-up; otherwise the local time.
    var fixed = new URLSearchParams(location.search).get('time');
    if (fixed !== null && isFinite(Number(fixed)) && fixed.trim() !== '')
      return ((Number(fixed) % 86400) + 86400) % 86400;
    var now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
        now.getMilliseconds() / 1000;
  },

  rr_page_present__deps: ['$RRPage'],
  rr_page_present: function (rgba) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
    RRPage.screen().putImageData(new ImageData(pixels, 640, 480), 0, 0);
    if (Module['onFirstFrame']) Module['onFirstFrame'](), (Module['onFirstFrame'] = null);
  },

  rr_page_tone__deps: ['$RRPage'],
  rr_page_tone: function (hz, seconds, peak, ramp) {
    var audio = RRPage.audio;
    if (!audio) return;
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
    oscillator.connect(gain).connect(audio.destination);
    var voice = {oscillator: oscillator, gain: gain};
    RRPage.voices.push(voice);
    oscillator.onended = function () {
      RRPage.voices.splice(RRPage.voices.indexOf(voice), 1);
      gain.disconnect();
    };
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

  rr_page_hidden: function () {
    return document.hidden ? 1 : 0;
  },

  rr_page_pause_sound__deps: ['$RRPage'],
  rr_page_pause_sound: function (paused) {
    var audio = RRPage.audio;
    if (!audio) return;
    if (paused) audio.suspend();
    else audio.resume();
  },

  rr_page_toggle_fullscreen: function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(function () {});
  },

  rr_page_show_end: function (text, error) {
    var line = UTF8ToString(text);
    if (error) console.error(line);
    var end = document.getElementById('end');
    end.textContent = line;
    end.className = error ? 'error' : '';
    document.getElementById('controls').hidden = true;
    end.hidden = false;
  },
});
