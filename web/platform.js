// The game's platform code in the page, run before the game starts (linked with --pre-js, so
// `Module`, `FS` and `IDBFS` are the game's own). The data folder for save profiles, settings and
// the analytics queue lives in memory and is mirrored to IndexedDB: it is filled from there before
// main() runs and written back whenever the game asks (engine::SaveStorage::Persist, after every
// save) and when the page is hidden or closed.

var QT_DATA_DIR = '/data';

if (!Module['arguments'])
  Module['arguments'] = [];
Module['arguments'] = ['--data-dir', QT_DATA_DIR].concat(Module['arguments']);

// What the mirror has done, for the page and its tests: copies finished, failed, and whether one
// is running or asked for.
Module['persistState'] = {stored: 0, failed: 0, running: false, again: false, loaded: false};

Module['preRun'] = [].concat(Module['preRun'] || [], function loadSaves() {
  FS.mkdir(QT_DATA_DIR);
  FS.mount(IDBFS, {}, QT_DATA_DIR);
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    // Without IndexedDB (a private window of some browsers) the game still plays; it forgets.
    if (error)
      err('saves: cannot read the browser storage (' + error + '); playing without saving');
    Module['persistState'].loaded = !error;
    removeRunDependency('saves');
  });
});

Module['persistData'] = function () {
  var state = Module['persistState'];
  if (state.running) {
    state.again = true;
    return;
  }
  state.running = true;
  FS.syncfs(false, function (error) {
    state.running = false;
    if (error) {
      state.failed++;
      err('saves: cannot write the browser storage (' + error + ')');
    } else {
      state.stored++;
    }
    if (state.again) {
      state.again = false;
      Module['persistData']();
    }
  });
};

// A page going away may never come back: what the game wrote since the last save (the analytics
// queue) goes too.
if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && runtimeInitialized)
      Module['persistData']();
  });
  window.addEventListener('pagehide', function () {
    if (runtimeInitialized)
      Module['persistData']();
  });
}
