// The page's side of the engine's browser back end, linked into the game's .js (--js-library).
// The data folder in IndexedDB and the host's messages out; page_api.js is the part the page calls.
mergeInto(LibraryManager.library, {
  stickdrive_storage_mount: function (folder, saveGapMs, ready) {
    var path = UTF8ToString(folder);
    var storage = {
      folder: path, dirty: false, timer: null, last: 0, saves: 0, failures: 0,
      // What IndexedDB holds, as far as this page knows: each path's modification time.
      stored: {},
    };
    function schedule() {
      if (storage.timer !== null) return;
      var wait = Math.max(0, storage.last + saveGapMs - Date.now());
      storage.timer = setTimeout(save, wait, false);
    }
    // Every file and folder under the data folder with its modification time, read at once.
    function localEntries() {
      var entries = {};
      var check = [path];
      while (check.length) {
        var dir = check.pop();
        FS.readdir(dir).forEach(function (name) {
          if (name === '.' || name === '..') return;
          var full = PATH.join2(dir, name);
          var stat = FS.stat(full);
          entries[full] = stat;
          if (FS.isDir(stat.mode)) check.push(full);
        });
      }
      return entries;
    }
    // One IndexedDB transaction, made whole before this returns: what changed goes in, what is gone
    // comes out. Nothing waits between reading the folder and handing the writes over, so no change
    // of the game falls between the two, and a page that is being closed (pagehide) has sent
    // everything before it goes. The layout of the entries is IDBFS's, which reads them back in.
    // `always`: the page is going away, so the write goes now even when no change was noted.
    function save(always) {
      if (storage.timer !== null) {
        clearTimeout(storage.timer);
        storage.timer = null;
      }
      if (!storage.dirty && always !== true) return;
      var db = IDBFS.dbs[path];
      if (!db) return;  // the saved game could not be read: nothing is written over it
      storage.dirty = false;
      storage.last = Date.now();
      var written = {};
      var transaction;
      try {
        var local = localEntries();
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
        Object.keys(local).forEach(function (file) {
          var stat = local[file];
          written[file] = stat.mtime.getTime();
          // A time is to the millisecond: a file changed within the last second goes again, in case
          // it changed twice in the millisecond it was last written in.
          if (storage.stored[file] === written[file] && storage.last - written[file] > 1000) return;
          var entry = { timestamp: stat.mtime, mode: stat.mode };
          if (FS.isFile(stat.mode)) entry.contents = MEMFS.getFileDataAsTypedArray(FS.lookupPath(file).node);
          files.put(entry, file);
        });
        Object.keys(storage.stored).forEach(function (file) {
          if (!(file in written)) files.delete(file);
        });
        if (transaction.commit) transaction.commit();
      } catch (e) {
        failed(e);
        return;
      }
      transaction.oncomplete = function () {
        storage.stored = written;
        storage.saves++;
      };
      transaction.onerror = function (e) {
        e.preventDefault();
        failed(transaction.error);
      };
    }
    function failed(why) {
      storage.failures++;
      storage.dirty = true;
      console.warn('stickdrive: the game could not be saved in this browser\'s storage (' + why + ')');
      schedule();
    }
    storage.changed = function () {
      storage.dirty = true;
      schedule();
    };
    storage.saveNow = function () {
      save(true);
    };
    Module['stickdriveStorage'] = storage;
    // Hidden is the last moment a phone's browser promises: it may be killed without another word.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') storage.saveNow();
    });
    window.addEventListener('pagehide', storage.saveNow);

    try {
      FS.mkdir(path);
    } catch (e) {
      // already there
    }
    var started = false;
    function start() {
      if (started) return;
      started = true;
      dynCall('v', ready, []);
    }
    try {
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      console.warn('stickdrive: this browser keeps no storage for the game; progress lasts until the page closes (' + e + ')');
      start();
      return;
    }
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn('stickdrive: the saved game could not be read from this browser\'s storage (' + err + ')');
        // Nothing is written back over a saved game the page could not read.
        delete IDBFS.dbs[path];
      } else {
        // The folder now holds what IndexedDB does, with its times.
        var entries = localEntries();
        Object.keys(entries).forEach(function (file) {
          storage.stored[file] = entries[file].mtime.getTime();
        });
      }
      start();
    });
  },
  // SDL's own JavaScript calls autoResumeAudioContext and dynCall, which the toolchain (3.1.6) leaves
  // out unless something asks for them: opening audio would throw and the canvas stay black.
  stickdrive_storage_mount__deps: ['$FS', '$IDBFS', '$MEMFS', '$PATH', '$autoResumeAudioContext', '$dynCall'],

  stickdrive_storage_changed: function () {
    if (Module['stickdriveStorage']) Module['stickdriveStorage'].changed();
  },

  stickdrive_storage_save: function () {
    if (Module['stickdriveStorage']) Module['stickdriveStorage'].saveNow();
  },

  stickdrive_page_host_send: function (text, length) {
    var message = UTF8ToString(text, length);
    var api = Module['stickdrive'];
    if (!api || typeof api.onHostMessage !== 'function') return;  // no host: dropped
    try {
      api.onHostMessage(message);
    } catch (e) {
      console.error('stickdrive: the page\'s host handler failed on "' + message + '": ' + e);
    }
  },
});
