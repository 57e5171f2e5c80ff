// The page's side of the records board: finding it, "Send to the board" beside the races won,
// the name asked once, the verdict under the records, and the Board view with Watch. Linked
// into the module with --js-library; page_board.cpp checks the settings with the desktop's
// table. Nothing here sends a request until a board is known.
mergeInto(LibraryManager.library, {
  $RRBoard__deps: ['$RRPage', '$RRReplays'],
  $RRBoard: {
    address: null, // the board's address, ending in '/'; null while there is none
    waiting: '', // text for the game to copy in with rr_board_copy
    settingKeys: ['roadrumbler.board', 'roadrumbler.name'],
    // Whether the settings table takes `text` for the board (0) or the name (1).
    takes: function (which, text) {
      RRBoard.waiting = text;
      return _rr_page_board_takes(which, lengthBytesUTF8(text)) === 1;
    },
    setting: function (which) {
      var text = RRPage.stored(RRBoard.settingKeys[which]);
      return text && RRBoard.takes(which, text) ? text : null;
    },
    api: function (path) {
      return RRBoard.address + 'api/' + path;
    },
    // The answer's status and its JSON object, or an empty one.
    ask: function (path, options) {
      return fetch(RRBoard.api(path), options).then(function (answer) {
        return answer
          .json()
          .catch(function () {
            return {};
          })
          .then(function (json) {
            return { status: answer.status, json: json && typeof json === 'object' ? json : {} };
          });
      });
    },
    // The element `id`, made the first time as a `tag` styled by `css`, before `next` in
    // `parent`.
    placed: function (id, tag, css, parent, next) {
      var element = document.getElementById(id);
      if (element) return element;
      element = document.createElement(tag);
      element.id = id;
      element.style.cssText = css;
      parent.insertBefore(element, next);
      return element;
    },
    // The line under the records: what became of the race sent last.
    say: function (text, trouble) {
      var records = document.getElementById('records');
      var line = RRBoard.placed(
        'board-line',
        'p',
        'margin: 8px 0 0; font: 12px/16px sans-serif; max-width: 32em;',
        records.parentNode,
        records.nextSibling
      );
      line.textContent = text;
      line.style.color = trouble ? '#f88' : '#5f5';
      line.setAttribute('role', trouble ? 'alert' : 'status');
    },
    ordinal: function (n) {
      var tens = n % 100,
        units = n % 10;
      var suffix =
        tens >= 11 && tens <= 13
          ? 'th'
          : units === 1
            ? 'st'
            : units === 2
              ? 'nd'
              : units === 3
                ? 'rd'
                : 'th';
      return n + suffix;
    },
    // The name: the one remembered, or asked for until the table takes it; null when the
    // player declines.
    name: function () {
      var name = RRBoard.setting(1);
      var asked = '';
      while (!name) {
        asked = prompt("Your name on the board: 1 to 20 letters, digits, spaces and -_.'", asked);
        if (asked === null) return null;
        if (RRBoard.takes(1, asked)) name = asked;
      }
      RRPage.store(RRBoard.settingKeys[1], name);
      return name;
    },
    send: function (bytes) {
      var name = RRBoard.name();
      if (!name) return;
      RRBoard.say('Sending the race to the board\u2026', false);
      RRBoard.ask('races?name=' + encodeURIComponent(name), {
        method: 'POST',
        headers: { 'Content-Type': 'application/octet-stream' },
        body: bytes,
      }).then(
        function (answer) {
          var why =
            typeof answer.json.error === 'string'
              ? answer.json.error
              : 'the board answered ' + answer.status;
          if (answer.status === 200 || answer.status === 202)
            RRBoard.await(String(answer.json.id), Date.now() + 60000);
          else if (answer.status === 400 || answer.status === 413 || answer.status === 422)
            RRBoard.say('The board refused the race: ' + why, true);
          else
            RRBoard.say('The board did not take the race: ' + why + '. Send it again later.', true);
        },
        function () {
          RRBoard.say('The board does not answer: send the race again later.', true);
        }
      );
    },
    // Asks for the race's verdict until it comes, or for a minute.
    await: function (id, until) {
      var again = function () {
        if (Date.now() < until)
          return setTimeout(function () {
            RRBoard.await(id, until);
          }, 500);
        RRBoard.say('The board has the race: its verdict is still to come.', false);
      };
      RRBoard.ask('races/' + encodeURIComponent(id)).then(function (answer) {
        var race = answer.json;
        if (answer.status !== 200 || race.state === 'queued') return again();
        if (race.state === 'refused')
          return RRBoard.say(
            'The board refused the race: ' + (race.reason || 'no reason given'),
            true
          );
        if (typeof race.rank !== 'number')
          return RRBoard.say(
            'The board ran the race again: ' +
              race.outcome +
              (race.outcome === 'won' ? ", not this name's best." : ', not ranked.'),
            false
          );
        // Of how many names the board ranks, where the board says so.
        var of = typeof race.of === 'number' && race.of >= race.rank ? ' of ' + race.of : '';
        RRBoard.say('On the board: ' + RRBoard.ordinal(race.rank) + of, false);
        if (document.getElementById('board-table')) RRBoard.show();
      }, again);
    },
    watch: function (id) {
      fetch(RRBoard.api('races/' + encodeURIComponent(id) + '/replay'))
        .then(function (answer) {
          if (!answer.ok) throw new Error('the board answered ' + answer.status);
          return answer.arrayBuffer();
        })
        .then(
          function (bytes) {
            history.replaceState(
              null,
              '',
              RRReplays.linkOf(RRReplays.encode(new Uint8Array(bytes)))
            );
            location.reload();
          },
          function (e) {
            RRBoard.say('The board did not give the race: ' + e.message, true);
          }
        );
    },
    time: function (time) {
      if (typeof time !== 'number') return String(time);
      var hundredths = Number.isInteger(time) ? time : Math.round(time * 100);
      var seconds = Math.floor(hundredths / 100) % 60,
        cents = hundredths % 100;
      return (
        Math.floor(hundredths / 6000) +
        ':' +
        (seconds < 10 ? '0' : '') +
        seconds +
        '.' +
        (cents < 10 ? '0' : '') +
        cents
      );
    },
    pad: function (text, width, right) {
      text = String(text);
      while (text.length < width) text = right ? ' ' + text : text + ' ';
      return text;
    },
    // The Board view: the board's best ten as text, each row with Watch.
    show: function () {
      var tools = document.getElementById('records-tools');
      var table = RRBoard.placed(
        'board-table',
        'pre',
        'margin: 8px 0 0; font: 12px/16px monospace; color: #999;',
        tools.parentNode,
        tools
      );
      table.textContent = 'The board\u2026';
      RRBoard.ask('board?period=all&limit=10').then(
        function (answer) {
          var races = answer.json.races;
          if (answer.status !== 200 || !Array.isArray(races))
            return (table.textContent = 'The board does not answer.');
          table.textContent =
            races.length === 0
              ? 'No races on the board yet.'
              : 'rank       time  name                  speed  hits';
          races.forEach(function (race) {
            table.appendChild(
              document.createTextNode(
                '\n' +
                  RRBoard.pad(race.rank, 4, true) +
                  '  ' +
                  RRBoard.pad(RRBoard.time(race.time), 9, true) +
                  '  ' +
                  RRBoard.pad(race.name, 20) +
                  '  ' +
                  RRBoard.pad(race.speed, 5, true) +
                  '  ' +
                  RRBoard.pad(race.hits, 4, true)
              )
            );
            var watch = RRReplays.button('Watch', function () {
              RRBoard.watch(race.id);
            });
            watch.className = 'after-row';
            table.appendChild(watch);
          });
        },
        function () {
          table.textContent = 'The board does not answer.';
        }
      );
    },
    found: function (address) {
      RRBoard.address = address.endsWith('/') ? address : address + '/';
      var tools = document.getElementById('records-tools');
      if (tools) {
        var view = RRReplays.button('Board', function () {
          var table = document.getElementById('board-table');
          if (table) table.remove();
          else RRBoard.show();
        });
        view.id = 'board-view';
        tools.insertBefore(view, tools.firstChild);
      }
      var rows = RRBoard.waitingRows;
      RRBoard.waitingRows = [];
      rows.forEach(function (row) {
        if (row[0].isConnected) RRBoard.beside(row[0], row[1]);
      });
    },
    // Races won with their replay kept, as base64url text, each after the node it follows
    // in the records, waiting for a board to be found.
    waitingRows: [],
    // "Send to the board" after `node`, once a board is known.
    beside: function (node, text) {
      if (!RRBoard.address) {
        RRBoard.waitingRows = RRBoard.waitingRows.filter(function (row) {
          return row[0].isConnected;
        });
        RRBoard.waitingRows.push([node, text]);
        return;
      }
      var button = RRReplays.button('Send to the board', function () {
        RRBoard.send(RRReplays.decode(text));
      });
      button.className = 'board-send';
      node.parentNode.insertBefore(button, node.nextSibling);
    },
  },

  // The board the page's settings name; or, for the page a board serves at /play/, that
  // board, when ../api/board answers as one. Otherwise nothing, and no request.
  rr_board_start__deps: ['$RRBoard'],
  rr_board_start: function () {
    var told = RRBoard.setting(0);
    if (told) return RRBoard.found(told);
    if (!/\/play\/(index\.html)?$/.test(location.pathname)) return;
    var board = new URL('../', location.href).href;
    fetch(board + 'api/board?limit=1')
      .then(function (answer) {
        return answer.ok ? answer.json() : null;
      })
      .then(
        function (json) {
          if (json && Array.isArray(json.races)) RRBoard.found(board);
        },
        function () {}
      );
  },

  rr_board_copy__deps: ['$RRBoard'],
  rr_board_copy: function (out, size) {
    stringToUTF8(RRBoard.waiting, out, size);
    RRBoard.waiting = '';
  },
});
