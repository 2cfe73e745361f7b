// Runs before the game's main: the command line from the page's address, the persistent save
// folder, the audio unlock and the page's progress bar.
(function () {
  var params = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  // ?args=-zolvashots%20/shots passes switches as the desktop's command line would.
  var args = (params.get('args') || '').split(' ').filter(function (a) { return a.length > 0; });
  Module['arguments'] = (Module['arguments'] || []).concat(args);

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    // ICU reads its (cut-down) data file from the content pack.
    ENV['ICU_DATA'] = '/icu';
    // save.json, its backup and settings.json live in IndexedDB, loaded before main reads them.
    var folder = '/zolva-data';
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('zolva-saves');
    var load = function () {
      FS.syncfs(true, function (err) {
        if (err) console.warn('saves: cannot read the browser storage: ' + err);
        removeRunDependency('zolva-saves');
      });
    };
    // One tab at a time owns the saves. Each tab works on its own copy of the folder and a sync
    // writes the whole copy back, so a second tab's older copy would undo the first one's saves:
    // the second reads them but never writes them.
    if (typeof navigator !== 'undefined' && navigator.locks) {
      navigator.locks.request('zolva-saves', { ifAvailable: true }, function (lock) {
        Module['zolvaOwner'] = !!lock;
        if (!lock) console.warn('saves: the game is open in another tab; this one will not save');
        load();
        // Held while the page lives.
        return lock ? new Promise(function () {}) : undefined;
      });
    } else {
      Module['zolvaOwner'] = true;
      load();
    }
  });

  // Each finished write is copied out to IndexedDB. Syncs never overlap: one asked for while
  // another runs starts when it ends, and covers every write made meanwhile.
  var syncing = false, again = false;
  Module['zolvaSyncs'] = 0;
  Module['zolvaPersist'] = function () {
    if (!Module['zolvaOwner']) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('save failed: cannot write the browser storage: ' + err);
      else Module['zolvaSyncs']++;
      if (again) { again = false; Module['zolvaPersist'](); }
    });
  };

  // Browsers start sound only after a gesture: the boot notice's click resumes every context.
  if (typeof document !== 'undefined') {
    var resume = function () {
      if (typeof AL !== 'undefined' && AL.contexts) {
        for (var id in AL.contexts) {
          var c = AL.contexts[id];
          if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
        }
      }
    };
    ['pointerdown', 'touchstart', 'keydown'].forEach(function (e) {
      document.addEventListener(e, resume, true);
    });
  }
})();
