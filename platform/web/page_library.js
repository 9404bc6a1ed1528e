// The page's side of the engine's browser back end, linked into the game's .js (--js-library).
// The data folder in IndexedDB and the host's messages out; page_api.js is the part the page calls.
mergeInto(LibraryManager.library, {
  stickdrive_storage_mount: function (folder, saveGapMs, ready) {
    var path = UTF8ToString(folder);
    var storage = {
      folder: path, dirty: false, saving: false, again: false, timer: null, last: 0, saves: 0,
      failures: 0,
    };
    function schedule() {
      if (storage.timer !== null || storage.saving) {
        if (storage.saving) storage.again = true;
        return;
      }
      var wait = Math.max(0, storage.last + saveGapMs - Date.now());
      storage.timer = setTimeout(save, wait, false);
    }
    // `always`: the page is going away; files the store does not know of (saved runs) go too.
    function save(always) {
      if (storage.timer !== null) {
        clearTimeout(storage.timer);
        storage.timer = null;
      }
      if (!storage.dirty && always !== true) return;
      if (storage.saving) {
        storage.again = true;
        return;
      }
      storage.dirty = false;
      storage.saving = true;
      FS.syncfs(false, function (err) {
        storage.saving = false;
        storage.last = Date.now();
        if (err) {
          storage.failures++;
          storage.dirty = true;
          console.warn('stickdrive: the game could not be saved in this browser\'s storage (' + err + ')');
        } else {
          storage.saves++;
        }
        if (storage.again || storage.dirty) {
          storage.again = false;
          storage.dirty = true;
          schedule();
        }
      });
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
      if (err) console.warn('stickdrive: the saved game could not be read from this browser\'s storage (' + err + ')');
      start();
    });
  },
  // SDL's own JavaScript calls autoResumeAudioContext and dynCall, which the toolchain (3.1.6) leaves
  // out unless something asks for them: opening audio would throw and the canvas stay black.
  stickdrive_storage_mount__deps: ['$FS', '$IDBFS', '$autoResumeAudioContext', '$dynCall'],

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
