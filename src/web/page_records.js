// The page's side of the records: the text in local storage, the table under the picture and
// the notes below it, and the Export and Import buttons. Linked into the module with
// --js-library; page_records.cpp holds what the records mean.
mergeInto(LibraryManager.library, {
  $RRRecords: {
    key: 'roadrumbler.records',
    bound: 0, // characters of stored text read at most
    waiting: '', // text for the game to copy in with rr_records_copy
    notes: ['', '', ''], // under the table: about reading, saving, importing
    element: function (id) {
      return document.getElementById(id);
    },
    // Lone UTF-16 surrogates become U+FFFD: the conversion to UTF-8 would pair one with the
    // unit after it, and swallow a line break.
    wellFormed: function (text) {
      return text.replace(/[\uD800-\uDBFF][\uDC00-\uDFFF]|[\uD800-\uDFFF]/g, function (c) {
        return c.length === 2 ? c : '\uFFFD';
      });
    },
    // Races kept ask the browser to keep the page's storage when it runs short of room,
    // once a visit.
    persist: function () {
      if (RRRecords.persisting || !navigator.storage || !navigator.storage.persist) return;
      RRRecords.persisting = true;
      navigator.storage.persist().catch(function () {});
    },
    persisting: false,
    note: function (about, line) {
      RRRecords.notes[about] = line;
      var note = RRRecords.element('records-note');
      if (!note) return;
      note.textContent = RRRecords.notes.filter(Boolean).join('\n');
      note.hidden = note.textContent === '';
      // Each new note is shown afresh for its while.
      note.style.animation = 'none';
      void note.offsetWidth;
      note.style.animation = '';
    },
    // A value too long to read is moved under a key of its own, never deleted. The move
    // frees its room first (the storage may hold no second copy) and puts it back where it
    // was when the new key takes no value that long.
    setAside: function (text) {
      var key = RRRecords.key + '.aside';
      for (var n = 2; localStorage.getItem(key) !== null; ++n) key = RRRecords.key + '.aside.' + n;
      var size = (text.length / 1048576).toFixed(1) + ' MB';
      localStorage.removeItem(RRRecords.key);
      try {
        localStorage.setItem(key, text);
      } catch (e) {
        localStorage.setItem(RRRecords.key, text);
        console.warn('roadrumbler: local storage: records of ' + size + ' not read: ' + e);
        RRRecords.note(
          0,
          'The stored records are too large to read (' +
            size +
            '): they are left as they are, and the table shows none of them.'
        );
        return;
      }
      console.warn('roadrumbler: local storage: records of ' + size + ' moved to ' + key);
      RRRecords.note(
        0,
        'The stored records were too large to read (' +
          size +
          '): they are kept' +
          " aside in the page's storage as " +
          key +
          ', and races won now are kept afresh.'
      );
    },
  },

  rr_records_init__deps: ['$RRRecords'],
  rr_records_init: function (bound) {
    RRRecords.bound = bound;
    var file = RRRecords.element('import-file');
    if (!file) return;
    RRRecords.element('export').addEventListener('click', function (event) {
      event.currentTarget.blur(); // keys go to the game, not to the button
      _rr_page_export();
    });
    RRRecords.element('import').addEventListener('click', function (event) {
      event.currentTarget.blur();
      file.click();
    });
    file.addEventListener('change', function () {
      var chosen = file.files[0];
      file.value = '';
      if (!chosen) return;
      var tooLarge = function () {
        RRRecords.note(2, chosen.name + ' is too large to be a records file: nothing imported.');
      };
      // UTF-8 takes at most three bytes for each character of the text.
      if (chosen.size > 3 * bound) return tooLarge();
      chosen.text().then(
        function (text) {
          if (text.length > bound) return tooLarge();
          RRRecords.waiting = RRRecords.wellFormed(text);
          _rr_page_import(lengthBytesUTF8(RRRecords.waiting));
        },
        function (e) {
          RRRecords.note(2, chosen.name + ' could not be read: nothing imported.');
          console.warn('roadrumbler: import: ' + e);
        }
      );
    });
  },

  // The UTF-8 size of the stored records, put ready for rr_records_copy; -1 when the page
  // keeps nothing.
  rr_records_read__deps: ['$RRRecords'],
  rr_records_read: function () {
    var text;
    try {
      text = localStorage.getItem(RRRecords.key) || '';
      if (text.length > RRRecords.bound) {
        RRRecords.setAside(text);
        text = '';
      }
    } catch (e) {
      console.warn('roadrumbler: local storage: ' + e);
      return -1;
    }
    if (text !== '') RRRecords.persist();
    RRRecords.waiting = RRRecords.wellFormed(text);
    return lengthBytesUTF8(RRRecords.waiting);
  },

  rr_records_copy__deps: ['$RRRecords'],
  rr_records_copy: function (out, size) {
    stringToUTF8(RRRecords.waiting, out, size);
    RRRecords.waiting = '';
  },

  // What the stored records end with: 0 nothing, 1 a line break, 2 anything else; -1 when
  // the page keeps nothing.
  rr_records_tail__deps: ['$RRRecords'],
  rr_records_tail: function () {
    try {
      var text = localStorage.getItem(RRRecords.key) || '';
      return text === '' ? 0 : text.endsWith('\n') ? 1 : 2;
    } catch (e) {
      return -1;
    }
  },

  // Adds text after the stored records, which stay as they are: 0 when kept, 1 when the
  // storage is full, 2 when the page keeps nothing.
  rr_records_append__deps: ['$RRRecords'],
  rr_records_append: function (text) {
    try {
      localStorage.setItem(
        RRRecords.key,
        (localStorage.getItem(RRRecords.key) || '') + UTF8ToString(text)
      );
      RRRecords.persist();
      return 0;
    } catch (e) {
      console.warn('roadrumbler: local storage: ' + e);
      return e.name === 'QuotaExceededError' || e.code === 22 ? 1 : 2;
    }
  },

  rr_records_show__deps: ['$RRRecords'],
  rr_records_show: function (table) {
    var records = RRRecords.element('records');
    records.textContent = UTF8ToString(table);
    records.hidden = false;
    var tools = RRRecords.element('records-tools');
    if (tools) tools.hidden = false;
  },

  rr_records_note__deps: ['$RRRecords'],
  rr_records_note: function (about, line) {
    RRRecords.note(about, UTF8ToString(line));
  },

  rr_records_download: function (text) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(
      new Blob([UTF8ToString(text)], { type: 'text/tab-separated-values' })
    );
    link.download = 'records.tsv';
    link.click();
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 1000);
  },
});
