// The game's JavaScript API for the page that hosts it (linked after the game's own .js). The page
// finds it as Module.stickdrive once the game runs:
//
//   Module.stickdrive.onHostMessage = function (text) { ... }
//       The game's requests to its host, one string each: "Click" + a UI event's name, "Reward" + an
//       advert kind (a rewarded advert is wanted), "Load" + a scene's name. Set it before or after
//       the game starts; with none set, requests are dropped, as with no host.
//   Module.stickdrive.sendToGame(text)
//       A message from the host, delivered at the start of the next frame. To grant a rewarded
//       advert, send its key back: sendToGame("RewardGetCoiiii").
//   Module.stickdrive.state()
//       The game's state now, as an object: scene, frame count, time scale, frame times, the store's
//       writes. Before the game's code has loaded: { running: false, frames: 0 }.
//   Module.stickdrive.query(command)
//       Runs one command of the game's automation language (print, pref, find, list, ...) and
//       returns its answers, one object each.
//   Module.stickdrive.playReplay(file)
//       Watches a recorded run saved in the game's file system (the win panel's replay); the result
//       shows in state().replay. Returns why it could not start, or ''.
//   Module.stickdrive.events()
//       What happened since the last call (scene loads, sounds, log lines, on-screen notices),
//       one object each.
//   Module.stickdrive.resetFrameTimes()
//       Starts a fresh window of frame times (state().frameMs), for a stretch of play to measure.
// Every call but state() throws while the game's code is still loading.
Module['stickdrive'] = Module['stickdrive'] || {};
(function (api) {
  function lines(text) {
    return text.split('\n').filter(function (l) { return l.length > 0; }).map(function (l) { return JSON.parse(l); });
  }
  function loaded() {
    if (!Module.calledRun) throw new Error('stickdrive: the game is still loading');
  }
  api.sendToGame = function (text) {
    loaded();
    Module.ccall('stickdrive_host_message', null, ['string'], [String(text)]);
  };
  api.state = function () {
    if (!Module.calledRun) return { running: false, frames: 0 };
    return JSON.parse(Module.ccall('stickdrive_state', 'string', [], []));
  };
  api.query = function (command) {
    loaded();
    return lines(Module.ccall('stickdrive_query', 'string', ['string'], [String(command)]));
  };
  api.playReplay = function (file) {
    loaded();
    return Module.ccall('stickdrive_play_replay', 'string', ['string'], [String(file)]);
  };
  api.resetFrameTimes = function () {
    loaded();
    Module.ccall('stickdrive_reset_frame_times', null, [], []);
  };
  api.events = function () {
    loaded();
    return lines(Module.ccall('stickdrive_events', 'string', [], []));
  };
})(Module['stickdrive']);
