// The page's side of the game's sound: the game mixes on the main thread
// once a frame, as on the desktop, and hands the frames here; they play
// through an AudioWorklet that drains a ring of them (a ScriptProcessorNode
// where the browser has no worklets).
//
// Browsers start an AudioContext suspended until the player does something:
// every tap, click or key tries to resume it until it runs, and again after
// the system took it away (a call on a phone). While it is not running the
// frames are dropped at the pace they would have played, so the game's
// sounds go on advancing and a first tap does not bring back stale ones.
mergeInto(LibraryManager.library, {
  $ZorvaneAudio: {
    ctx: null,
    port: null,       // the worklet's, once it is loaded
    processor: null,  // the fallback, on the main thread
    ring: null,       // the fallback's: interleaved stereo
    read: 0,
    count: 0,
    sent: 0,          // frames posted to the worklet
    consumed: 0,      // frames the worklet reported played, at its last report
    reportFrame: 0,   // the context's frame at that report
    idle: 0,          // frames "queued" while nothing plays
    idleWall: 0,
    pausedByPage: false,
    underruns: 0,

    running: function() {
      var A = ZorvaneAudio;
      return A.ctx.state === 'running' && (A.port !== null || A.processor !== null);
    },

    // The worklet, as source text, so the page needs no file of its own for it.
    workletSource: function() {
      return "class ZorvaneFeed extends AudioWorkletProcessor {\n" +
          "  constructor(options) {\n" +
          "    super();\n" +
          "    this.ring = new Float32Array(options.processorOptions.capacity * 2);\n" +
          "    this.read = 0; this.count = 0; this.consumed = 0; this.quanta = 0; this.underruns = 0; this.fed = false;\n" +
          "    this.port.onmessage = (e) => this.take(e.data);\n" +
          "  }\n" +
          "  take(chunk) {\n" +
          "    const cap = this.ring.length >> 1;\n" +
          "    let frames = chunk.length >> 1;\n" +
          "    if (frames > cap) { chunk = chunk.subarray((frames - cap) * 2); frames = cap; }\n" +
          "    const over = this.count + frames - cap;\n" +
          "    if (over > 0) { this.read = (this.read + over) % cap; this.count -= over; this.consumed += over; }\n" +
          "    let w = (this.read + this.count) % cap;\n" +
          "    for (let i = 0; i < frames; ++i) {\n" +
          "      this.ring[2 * w] = chunk[2 * i]; this.ring[2 * w + 1] = chunk[2 * i + 1];\n" +
          "      if (++w === cap) w = 0;\n" +
          "    }\n" +
          "    this.count += frames; this.fed = true;\n" +
          "  }\n" +
          "  process(inputs, outputs) {\n" +
          "    const out = outputs[0], l = out[0], r = out[1] || out[0], n = l.length, cap = this.ring.length >> 1;\n" +
          "    const m = Math.min(n, this.count);\n" +
          "    let at = this.read;\n" +
          "    for (let i = 0; i < m; ++i) {\n" +
          "      l[i] = this.ring[2 * at]; r[i] = this.ring[2 * at + 1];\n" +
          "      if (++at === cap) at = 0;\n" +
          "    }\n" +
          "    l.fill(0, m); if (r !== l) r.fill(0, m);\n" +
          "    if (m < n && this.fed) { ++this.underruns; this.fed = false; }\n" +
          "    this.read = at; this.count -= m; this.consumed += m;\n" +
          "    if (++this.quanta % 4 === 0) this.port.postMessage([this.consumed, currentFrame, this.underruns]);\n" +
          "    return true;\n" +
          "  }\n" +
          "}\n" +
          "registerProcessor('zorvane-feed', ZorvaneFeed);\n";
    },

    startWorklet: function(capacity) {
      var A = ZorvaneAudio;
      var url = URL.createObjectURL(new Blob([A.workletSource()], {type: 'application/javascript'}));
      A.ctx.audioWorklet.addModule(url).then(function() {
        URL.revokeObjectURL(url);
        var node = new AudioWorkletNode(A.ctx, 'zorvane-feed', {
          numberOfInputs: 0,
          outputChannelCount: [2],
          processorOptions: {capacity: capacity},
        });
        node.port.onmessage = function(e) {
          A.consumed = e.data[0];
          A.reportFrame = e.data[1];
          A.underruns = e.data[2];
        };
        node.connect(A.ctx.destination);
        A.port = node.port;
      }, function(error) {
        URL.revokeObjectURL(url);
        console.log('audio: no worklet (' + error + '); playing through a script processor');
        A.startProcessor(capacity);
      });
    },

    startProcessor: function(capacity) {
      var A = ZorvaneAudio;
      A.ring = new Float32Array(capacity * 2);
      var node = A.ctx.createScriptProcessor(1024, 0, 2);
      node.onaudioprocess = function(e) {
        var l = e.outputBuffer.getChannelData(0), r = e.outputBuffer.getChannelData(1);
        var cap = A.ring.length >> 1, n = l.length, m = Math.min(n, A.count), at = A.read;
        for (var i = 0; i < m; ++i) {
          l[i] = A.ring[2 * at];
          r[i] = A.ring[2 * at + 1];
          if (++at === cap) at = 0;
        }
        l.fill(0, m);
        r.fill(0, m);
        if (m < n && m > 0) ++A.underruns;
        A.read = at;
        A.count -= m;
      };
      node.connect(A.ctx.destination);
      A.processor = node;
    },

    resume: function() {
      var A = ZorvaneAudio;
      if (A.ctx.state !== 'running' && !document.hidden) A.ctx.resume().catch(function() {});
    },
  },

  zorvane_web_audio_open__deps: ['$ZorvaneAudio'],
  zorvane_web_audio_open: function(capacity) {
    var A = ZorvaneAudio;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      A.ctx = new Context({latencyHint: 'interactive'});
    } catch (e) {
      console.log('audio: no audio context (' + e + ')');
      return 0;
    }
    A.idleWall = performance.now();
    // For the page's tests and tools: whether the first tap unlocked the sound.
    Module['audioContext'] = A.ctx;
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
    if (A.ctx.audioWorklet && typeof AudioWorkletNode === 'function') A.startWorklet(capacity);
    else A.startProcessor(capacity);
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
    if (A.processor) return A.count;
    // The worklet's last report, carried forward by the frames played since.
    var played = A.consumed + Math.max(0, Math.round(A.ctx.currentTime * A.ctx.sampleRate) - A.reportFrame);
    return Math.max(0, A.sent - played);
  },

  zorvane_web_audio_push__deps: ['$ZorvaneAudio'],
  zorvane_web_audio_push: function(samples, frames) {
    var A = ZorvaneAudio;
    if (!A.ctx) return;
    if (!A.running()) {
      A.idle += frames;
      return;
    }
    var from = HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * 2);
    if (A.port) {
      var chunk = new Float32Array(from);
      A.port.postMessage(chunk, [chunk.buffer]);
      A.sent += frames;
      return;
    }
    var cap = A.ring.length >> 1;
    for (var i = 0; i < frames; ++i) {
      if (A.count === cap) {  // full: the oldest frame gives way
        A.read = (A.read + 1) % cap;
        --A.count;
      }
      var w = ((A.read + A.count) % cap) * 2;
      A.ring[w] = from[2 * i];
      A.ring[w + 1] = from[2 * i + 1];
      ++A.count;
    }
  },

  zorvane_web_audio_running__deps: ['$ZorvaneAudio'],
  zorvane_web_audio_running: function() {
    return ZorvaneAudio.ctx && ZorvaneAudio.running() ? 1 : 0;
  },

  zorvane_web_audio_underruns__deps: ['$ZorvaneAudio'],
  zorvane_web_audio_underruns: function() {
    return ZorvaneAudio.underruns;
  },
});
