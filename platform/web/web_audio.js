// The page's side of the game's sound. The game mixes on the main thread
// once a frame, as on the desktop, and hands the frames here; each batch
// becomes an audio buffer scheduled to start where the one before it ends,
// so the browser's own audio thread plays them back to back and no script
// of ours runs there.
//
// Browsers start an AudioContext suspended until the player does something:
// every tap, click or key tries to resume it until it runs, and again after
// the system took it away (a call on a phone). While it is not running the
// frames are dropped at the pace they would have played, so the game's
// sounds go on advancing and a first tap does not bring back stale ones.
mergeInto(LibraryManager.library, {
  $ZorvaneAudio: {
    ctx: null,
    nextTime: 0,  // where the next batch starts, in the context's seconds
    idle: 0,      // frames "queued" while nothing plays
    idleWall: 0,
    pausedByPage: false,
    gaps: 0,

    running: function() {
      return ZorvaneAudio.ctx.state === 'running';
    },

    resume: function() {
      var A = ZorvaneAudio;
      if (A.ctx.state !== 'running' && !document.hidden) A.ctx.resume().catch(function() {});
    },
  },

  zorvane_web_audio_open__deps: ['$ZorvaneAudio'],
  zorvane_web_audio_open: function() {
    var A = ZorvaneAudio;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      A.ctx = new Context({'latencyHint': 'interactive'});
    } catch (e) {
      console.log('audio: no audio context (' + e + ')');
      return 0;
    }
    // For the page's tests and tools: whether the first tap unlocked the sound.
    Module['audioContext'] = A.ctx;
    A.idleWall = performance.now();
    ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function(type) {
      window.addEventListener(type, A.resume, true);
    });
    // Nothing plays while the page is hidden; it picks up again when it shows.
    document.addEventListener('visibilitychange', function() {
      if (document.hidden && A.ctx.state === 'running') {
        A.pausedByPage = true;
        A.ctx.suspend();
      } else if (!document.hidden && A.pausedByPage) {
        A.pausedByPage = false;
        A.ctx.resume().catch(function() {});
      }
    });
    return A.ctx.sampleRate | 0;
  },

  zorvane_web_audio_queued__deps: ['$ZorvaneAudio'],
  zorvane_web_audio_queued: function() {
    var A = ZorvaneAudio;
    if (!A.ctx) return 0;
    if (!A.running()) {
      var now = performance.now();
      A.idle = Math.max(0, A.idle - (now - A.idleWall) * A.ctx.sampleRate / 1000);
      A.idleWall = now;
      return Math.floor(A.idle);
    }
    return Math.max(0, Math.floor((A.nextTime - A.ctx.currentTime) * A.ctx.sampleRate));
  },

  zorvane_web_audio_push__deps: ['$ZorvaneAudio'],
  zorvane_web_audio_push: function(samples, frames) {
    var A = ZorvaneAudio, ctx = A.ctx;
    if (!ctx || frames <= 0) return;
    if (!A.running()) {
      A.idle += frames;
      return;
    }
    var from = samples >> 2;
    var buffer = ctx.createBuffer(2, frames, ctx.sampleRate);
    var l = buffer.getChannelData(0), r = buffer.getChannelData(1);
    for (var i = 0; i < frames; ++i) {
      l[i] = HEAPF32[from + 2 * i];
      r[i] = HEAPF32[from + 2 * i + 1];
    }
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    // One render quantum ahead at least, so a batch that starts afresh is not cut at its front.
    var soonest = ctx.currentTime + 128 / ctx.sampleRate;
    if (A.nextTime < soonest) {
      if (A.nextTime > 0) ++A.gaps;
      A.nextTime = soonest;
    }
    source.start(A.nextTime);
    A.nextTime += frames / ctx.sampleRate;
  },

  zorvane_web_audio_running__deps: ['$ZorvaneAudio'],
  zorvane_web_audio_running: function() {
    return ZorvaneAudio.ctx && ZorvaneAudio.running() ? 1 : 0;
  },

  // Times the queue ran dry while playing: each a gap the player may hear.
  zorvane_web_audio_gaps__deps: ['$ZorvaneAudio'],
  zorvane_web_audio_gaps: function() {
    return ZorvaneAudio.gaps;
  },
});
