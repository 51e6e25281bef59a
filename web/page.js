// The page around the game: downloads the game with a loading bar, keeps the browser's own touch
// gestures off the canvas, starts sound on the first tap and stops it while the tab is hidden.
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');
  var files = JSON.parse(document.getElementById('files').textContent);

  // Scrolling, pinch zoom, double-tap zoom and the long-press menu belong to the game here.
  // SDL listens on the canvas itself; stopping the default leaves its events alone.
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    canvas.addEventListener(type, function (event) { event.preventDefault(); }, {passive: false});
  });
  ['contextmenu', 'gesturestart', 'dblclick', 'selectstart'].forEach(function (type) {
    document.addEventListener(type, function (event) { event.preventDefault(); }, {passive: false});
  });

  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }

  // Browsers start sound only from a gesture, and a touch counts only as it ends; the game's sound
  // library tries on touchstart, which is too early on phones.
  var wantSound = true;
  function startSound() {
    var context = audioContext();
    if (context && wantSound && context.state !== 'running' && !document.hidden)
      context.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, startSound, true);
  });

  // A hidden tab gets no frames, so the game stands still; its sound stops with it.
  document.addEventListener('visibilitychange', function () {
    var context = audioContext();
    if (!context)
      return;
    if (document.hidden) {
      wantSound = context.state === 'running';
      context.suspend();
    } else if (wantSound) {
      context.resume();
    }
  });

  // The browser's back (a button, or the edge swipe on a phone) is the game's back: it closes an
  // advert, pauses, steps out of a menu. The page keeps one history entry of its own ahead of the
  // one it was opened at, so back comes here first instead of leaving; only when the game itself
  // leaves (back on the level select) does the page go back too.
  var gameLeft = false;
  function holdHistory() {
    if (!gameLeft)
      history.pushState({quarterturn: true}, '');
  }
  function pressBack() {
    ['keydown', 'keyup'].forEach(function (type) {
      var event = new KeyboardEvent(type, {key: 'Escape', code: 'Escape', bubbles: true});
      // The game's input reads the legacy key code, which a constructed event leaves at 0.
      Object.defineProperty(event, 'keyCode', {get: function () { return 27; }});
      Object.defineProperty(event, 'which', {get: function () { return 27; }});
      window.dispatchEvent(event);
    });
  }
  var backFromBrowser = false;
  window.addEventListener('popstate', function () {
    if (gameLeft)
      return;
    backFromBrowser = true;
    pressBack();
    // The game answers on its next frame; if that was leaving, the page follows it.
    setTimeout(function () {
      backFromBrowser = false;
      holdHistory();
    }, 250);
  });
  function leave() {
    gameLeft = true;
    status.textContent = 'See you soon! Tap to play again.';
    progress.parentNode.style.display = 'none';
    loading.classList.remove('gone');
    loading.addEventListener('click', function () { location.reload(); });
    if (backFromBrowser)
      history.back();
  }

  function fail(message) {
    status.textContent = message;
    progress.style.background = '#e0705a';
  }

  // Downloads `name`, adding what arrives to the bar; the sizes are the files' own (what a
  // compressed download unpacks to), so the bar is right whatever the server compresses.
  var total = 0, received = 0;
  Object.keys(files).forEach(function (name) { total += files[name]; });
  function download(name) {
    return fetch(name).then(function (response) {
      if (!response.ok)
        throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      if (!response.body)
        return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [], length = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(length), at = 0;
            chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
            return bytes.buffer;
          }
          chunks.push(step.value);
          length += step.value.length;
          received += step.value.length;
          progress.style.width = Math.min(100, 100 * received / total).toFixed(1) + '%';
          return pump();
        });
      }
      return pump();
    });
  }

  var downloads = {};
  Object.keys(files).forEach(function (name) { downloads[name] = download(name); });

  Promise.all([downloads['quarterturn.wasm'], downloads['quarterturn.data']]).then(function (got) {
    var wasm = got[0], data = got[1];
    status.textContent = 'Starting…';
    window.Module = {
      canvas: canvas,
      instantiateWasm: function (imports, done) {
        WebAssembly.instantiate(wasm, imports).then(function (result) {
          done(result.instance);
        }, function (error) { fail('This browser cannot run the game (' + error + ')'); });
        return {};
      },
      getPreloadedPackage: function () { return data; },
      onRuntimeInitialized: function () {
        loading.classList.add('gone');
        canvas.focus();
        holdHistory();
      },
      onGameLeft: leave,
      onAbort: function (what) { fail('The game stopped: ' + what); loading.classList.remove('gone'); },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
    };
    var script = document.createElement('script');
    script.src = 'quarterturn.js';
    script.onerror = function () { fail('Cannot load quarterturn.js'); };
    document.body.appendChild(script);
  }, function (error) {
    fail('Cannot download the game: ' + error.message);
  });
})();
