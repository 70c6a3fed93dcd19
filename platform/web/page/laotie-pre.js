// Page side of the web host, put in front of laotie.js by the linker: the
// data directory in IndexedDB, the Web Audio player, start-up marks and, in
// test mode, the script interface Module.laotie.

Module.laotieMarks = Module.laotieMarks || {};
Module.laotieMark = function (name) {
  if (!(name in Module.laotieMarks)) Module.laotieMarks[name] = performance.now();
  if (Module.onLaotieMark) Module.onLaotieMark(name);
};

// /data lives in IndexedDB. Read in once before the game starts; written out
// after every save. One write at a time; a save during a write is written
// right after it, so the last state always reaches the database.
Module.laotieStorage = (function () {
  var busy = false, again = false, waiters = [];
  function settle() {
    if (busy) return;
    var w = waiters;
    waiters = [];
    w.forEach(function (f) { f(); });
  }
  function write() {
    busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.log("laotie: cannot write the saved game: " + err);
      busy = false;
      if (again) {
        again = false;
        write();
      } else {
        settle();
      }
    });
  }
  return {
    load: function () {
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      FS.syncfs(true, function (err) {
        if (err) console.log("laotie: cannot read the saved game: " + err);
        var test = Module.laotieTestMode ? 1 : 0;
        var clock = typeof Module.laotieClock === "number" ? Module.laotieClock : -1;
        Module._laotie_ready(test, clock);
      });
    },
    save: function () {
      if (busy) again = true;
      else write();
    },
    // Resolves when everything saved so far is in IndexedDB.
    flushed: function () {
      return new Promise(function (resolve) {
        waiters.push(resolve);
        settle();
      });
    },
  };
})();

// Decoded sounds by file; music is one looping source, effects fire and forget.
Module.laotieAudio = (function () {
  var Ctx = window.AudioContext || window.webkitAudioContext;
  var ctx = null, musicGain = null, effectGain = null;
  var buffers = {};
  var music = { name: "", loop: true, source: null, startedAt: 0, offset: 0, paused: false };
  var volume = 1;

  function context() {
    if (!ctx && Ctx) {
      try {
        ctx = new Ctx();
        musicGain = ctx.createGain();
        musicGain.gain.value = volume;
        musicGain.connect(ctx.destination);
        effectGain = ctx.createGain();
        effectGain.connect(ctx.destination);
      } catch (e) {
        console.log("laotie: no Web Audio: " + e);
        ctx = null;
      }
    }
    return ctx;
  }
  function stopSource() {
    if (music.source) {
      try { music.source.stop(); } catch (e) {}
      music.source.disconnect();
      music.source = null;
    }
  }
  function startMusic(offset) {
    var c = context(), b = buffers[music.name];
    if (!c || !b) return;
    stopSource();
    var s = c.createBufferSource();
    s.buffer = b;
    s.loop = music.loop;
    s.connect(musicGain);
    s.start(0, offset % b.duration);
    music.source = s;
    music.startedAt = c.currentTime - offset;
  }
  // Browsers start sound only after the player touched the page.
  function unlock() {
    var c = context();
    if (c && c.state === "suspended" && !document.hidden) c.resume();
  }
  ["touchstart", "touchend", "mousedown", "keydown"].forEach(function (t) {
    window.addEventListener(t, unlock, { capture: true, passive: true });
  });
  document.addEventListener("visibilitychange", function () {
    if (!ctx) return;
    if (document.hidden) ctx.suspend();
    else unlock();
  });

  return {
    // What is sounding, for the tests: the context's state, the music and whether it plays.
    state: function () {
      return { context: ctx ? ctx.state : "none", music: music.name, playing: !!music.source && !music.paused,
               decoded: Object.keys(buffers).length };
    },
    store: function (name, planar, frames, channels, rate) {
      var c = context();
      if (!c) return;
      var b = c.createBuffer(channels, frames, rate);
      for (var ch = 0; ch < channels; ++ch) b.getChannelData(ch).set(planar.subarray(ch * frames, (ch + 1) * frames));
      buffers[name] = b;
    },
    playMusic: function (name, loop) {
      music.name = name;
      music.loop = loop;
      music.paused = false;
      startMusic(0);
    },
    stopMusic: function () {
      stopSource();
      music.paused = false;
    },
    pauseMusic: function () {
      if (!music.source || music.paused) return;
      music.offset = ctx.currentTime - music.startedAt;
      music.paused = true;
      stopSource();
    },
    resumeMusic: function () {
      if (!music.paused) return;
      music.paused = false;
      startMusic(music.offset);
    },
    setMusicVolume: function (v) {
      volume = v;
      if (musicGain) musicGain.gain.value = v;
    },
    playEffect: function (name, loop) {
      var c = context(), b = buffers[name];
      if (!c || !b) return;
      var s = c.createBufferSource();
      s.buffer = b;
      s.loop = loop;
      s.connect(effectGain);
      s.onended = function () { s.disconnect(); };
      s.start(0);
    },
  };
})();

Module.laotieStarted = function () {
  Module.laotieMark("started");
  if (Module.onLaotieStarted) Module.onLaotieStarted();
};
Module.laotieFailed = function (why) {
  console.log("laotie: " + why);
  if (Module.onLaotieFailed) Module.onLaotieFailed(why);
};
Module.laotieEnded = function () {
  if (Module.onLaotieEnded) Module.onLaotieEnded();
};

Module.laotieScene = function () {
  return UTF8ToString(Module._laotie_scene());
};

// Test mode: the headless script commands, answered as headless answers them.
Module.laotie = {
  exec: function (line) {
    return Module.ccall("laotie_exec", "string", ["string"], [line]);
  },
  run: function (script) {
    var out = "";
    script.split("\n").forEach(function (l) { out += Module.laotie.exec(l); });
    return out;
  },
  readFile: function (path) {
    return FS.readFile(path);
  },
  flushed: function () {
    return Module.laotieStorage.flushed();
  },
};
