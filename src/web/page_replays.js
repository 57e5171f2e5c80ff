// The page's side of the replays: the link in the page's fragment, the replays in local
// storage, the Watch and Share buttons beside the records, and the lines that tell of them.
// Linked into the module with --js-library; page_replays.cpp holds what the replays mean.
mergeInto(LibraryManager.library, {
  $RRReplays__deps: ['$RRRecords'],
  $RRReplays: {
    prefix: 'roadrumbler.replay.',
    link: null, // the bytes of the page's link, for the game to copy in
    encode: function (bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
      return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    },
    // The bytes of base64url text, or null when it is not that.
    decode: function (text) {
      if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
      var binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
      var bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      return bytes;
    },
    linkOf: function (text) {
      return location.origin + location.pathname + '#replay=' + text;
    },
    // The line beside the picture: the verified time, or why a link does not verify.
    say: function (text, trouble) {
      var line = document.getElementById('replay-line');
      if (!line) {
        line = document.createElement('p');
        line.id = 'replay-line'; // placed by the page's style, below the dashboard
        document.body.appendChild(line);
      }
      line.textContent = text;
      line.style.color = trouble ? '#f88' : '#5f5';
      line.setAttribute('role', trouble ? 'alert' : 'status');
      line.hidden = text === '';
      // Why a link does not verify stays until the player goes on with the game.
      if (trouble)
        addEventListener(
          'keydown',
          function () {
            line.hidden = true;
          },
          { once: true }
        );
    },
    // A link to copy by hand, where the clipboard cannot be written.
    offer: function (link) {
      RRReplays.say('Copy this link to share the race:', 0);
      var field = document.createElement('input');
      field.readOnly = true;
      field.value = link;
      field.style.cssText = 'display: block; width: 32em; max-width: 100%; margin: 4px 0 2px;';
      document.getElementById('replay-line').appendChild(field);
      field.focus();
      field.select();
      field.addEventListener('blur', function () {
        RRReplays.say('', 0);
      });
    },
    button: function (label, action) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.addEventListener('click', function (event) {
        event.currentTarget.blur(); // keys go to the game, not to the button
        action();
      });
      return button;
    },
    stored: function (name) {
      try {
        return name ? localStorage.getItem(RRReplays.prefix + name) : null;
      } catch (e) {
        return null;
      }
    },
  },

  // The size of the replay in the page's fragment, put ready for rr_replays_link_copy; -1
  // when there is none, -2 when it is not base64url.
  rr_replays_link__deps: ['$RRReplays'],
  rr_replays_link: function () {
    var found = /^#replay=(.*)$/.exec(location.hash);
    if (!found) return -1;
    RRReplays.link = RRReplays.decode(found[1]);
    return RRReplays.link ? RRReplays.link.length : -2;
  },

  rr_replays_link_copy__deps: ['$RRReplays'],
  rr_replays_link_copy: function (out, size) {
    HEAPU8.set(RRReplays.link.subarray(0, size), out);
    RRReplays.link = null;
  },

  // The link played or refused: a reload is the game.
  rr_replays_link_done: function () {
    history.replaceState(null, '', location.pathname + location.search);
  },

  // 0 the verified line, 1 a link that does not verify, 2 a replay not kept.
  rr_replays_say__deps: ['$RRReplays'],
  rr_replays_say: function (text, about) {
    if (about === 2) RRRecords.note(3, UTF8ToString(text));
    else RRReplays.say(UTF8ToString(text), about);
  },

  // Keeps a replay under its name: 0 when kept, 1 when the storage is full, 2 when the page
  // keeps nothing. To stay within `bound` characters, and when the storage is full, the
  // oldest replays go first, never those named in `best`.
  rr_replays_keep__deps: ['$RRReplays'],
  rr_replays_keep: function (name, bytes, size, best, bound) {
    var text = RRReplays.encode(HEAPU8.subarray(bytes, bytes + size));
    var keep = UTF8ToString(best).split('\n');
    var key = RRReplays.prefix + UTF8ToString(name);
    try {
      var kept = [],
        total = text.length;
      for (var i = 0; i < localStorage.length; ++i) {
        var k = localStorage.key(i);
        if (k.startsWith(RRReplays.prefix) && k !== key) {
          total += localStorage.getItem(k).length;
          if (keep.indexOf(k.slice(RRReplays.prefix.length)) < 0) kept.push(k);
        }
      }
      kept.sort(); // by the date in their names
      while (total > bound && kept.length > 0) {
        var dropped = kept.shift();
        total -= localStorage.getItem(dropped).length;
        localStorage.removeItem(dropped);
      }
      for (;;) {
        try {
          localStorage.setItem(key, text);
          return 0;
        } catch (e) {
          if (!(e.name === 'QuotaExceededError' || e.code === 22)) throw e;
          if (kept.length === 0) return 1;
          localStorage.removeItem(kept.shift());
        }
      }
    } catch (e) {
      console.warn('roadrumbler: local storage: ' + e);
      return 2;
    }
  },

  // Takes back a replay kept, whose record could not be kept.
  rr_replays_drop__deps: ['$RRReplays'],
  rr_replays_drop: function (name) {
    try {
      localStorage.removeItem(RRReplays.prefix + UTF8ToString(name));
    } catch (e) {
      console.warn('roadrumbler: local storage: ' + e);
    }
  },

  // Watch and Share after each row of the records table that has its replay kept; `names`
  // holds a line for each row, empty for none.
  rr_replays_buttons__deps: ['$RRReplays', '$RRBoard'],
  rr_replays_buttons: function (names) {
    var rows = UTF8ToString(names).split('\n');
    var table = document.getElementById('records');
    table.querySelectorAll('button').forEach(function (button) {
      button.remove();
    });
    var lines = table.textContent.split('\n');
    if (lines.length < 2) return;
    table.textContent = '';
    lines.forEach(function (line, i) {
      if (i > 0) table.appendChild(document.createTextNode('\n'));
      table.appendChild(document.createTextNode(line));
      var text = i > 0 ? RRReplays.stored(rows[i - 1]) : null;
      if (!text) return;
      var link = RRReplays.linkOf(text);
      var watch = RRReplays.button('Watch', function () {
        history.replaceState(null, '', link);
        location.reload();
      });
      watch.className = 'after-row';
      table.appendChild(watch);
      table.appendChild(
        RRReplays.button('Share', function () {
          var copied = navigator.clipboard && navigator.clipboard.writeText(link);
          if (!copied) return RRReplays.offer(link);
          copied.then(
            function () {
              RRRecords.note(3, 'The link to the race is copied: paste it to share the race.');
            },
            function () {
              RRReplays.offer(link);
            }
          );
        })
      );
      RRBoard.beside(table.lastChild, text);
    });
  },
});
