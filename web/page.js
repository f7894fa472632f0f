// The page around the game: checks for WebGL 2, fetches the game's files,
// starts it, registers the offline cache, and offers the hook for tests and
// tools (window.zorvane.state() and .layout(), as parsed JSON).
//
// The program comes in two parts (scripts/web_split.py): what the first frame
// runs, and the rest, fetched once that frame is up; the frames after the
// first wait for it (a few seconds at most), so it is fetched once. Until it
// has come, every function of the rest stands in the first part as a
// placeholder import; one called early all the same (by an event, or with the
// fetch failed or slow) loads the rest there and then, synchronously, and
// goes on into it. A synchronous request does not reach the offline cache,
// so a visit that the cache serves (nothing to download) reads the rest from
// it before the game starts. The hook answers only once the rest is in, so
// that tests and tools never pull it in.
(function () {
  'use strict';
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var canvas = document.getElementById('canvas');

  function showError(text) {
    status.classList.remove('gone');
    status.classList.add('failed');
    message.textContent = text;
  }

  var probe = document.createElement('canvas');
  if (!probe.getContext || !probe.getContext('webgl2')) {
    showError('This browser cannot show the game: it needs WebGL 2, which is missing or switched off.');
    return;
  }

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('zorvane: the page will not work offline: ' + e);
    });
  }

  // The game's files, fetched while the program downloads.
  var files = fetch('assets.json').then(function (r) {
    if (!r.ok) throw new Error('assets.json: ' + r.status);
    return r.json();
  }).then(function (list) {
    return Promise.all(list.map(function (path) {
      return fetch('assets/' + path).then(function (r) {
        if (!r.ok) throw new Error(path + ': ' + r.status);
        return r.arrayBuffer();
      }).then(function (data) { return { path: path, data: new Uint8Array(data) }; });
    }));
  });

  // The game's log lines say their level; the console shows them at it.
  function logLine(line) {
    if (line.indexOf('zorvane: error:') === 0) console.error(line);
    else if (line.indexOf('zorvane: warning:') === 0) console.warn(line);
    else console.log(line);
  }

  var REST = 'zorvane.deferred.wasm';
  // rest.state: 'none' (the program is whole), 'waiting', 'fetching', or how it came:
  // 'before first frame' (from the offline cache), 'after first frame', 'on demand'. Tests read it.
  var rest = { state: 'none', module: null, exports: null, holdsStart: false };
  var firstFrameDrawn = false;
  function restIn() { return rest.state !== 'waiting' && rest.state !== 'fetching'; }

  function lost() {
    showError('The game could not load its files. Check the connection and reload.');
    throw new Error('zorvane: ' + REST + ' could not be loaded');
  }

  function startRest(module, how) {
    if (restIn()) return;
    new WebAssembly.Instance(module, { primary: rest.exports });
    rest.state = how;
  }

  // A synchronous request cannot ask for bytes; text in a one-byte charset carries them.
  function fetchRestNow() {
    var request = new XMLHttpRequest();
    request.open('GET', REST, false);
    request.overrideMimeType('text/plain; charset=x-user-defined');
    request.send(null);
    if (request.status !== 200) lost();
    var text = request.responseText;
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 255;
    return new WebAssembly.Module(bytes);
  }

  // How long the frames after the first wait for the rest before the game goes on without it.
  var HOLD_MS = 5000;

  function fetchRest() {
    if (rest.state !== 'waiting') return;
    rest.state = 'fetching';
    rest.holdUntil = firstFrameDrawn ? performance.now() + HOLD_MS : 0;
    fetch(REST).then(function (r) {
      if (!r.ok) throw new Error(REST + ': ' + r.status);
      return r.arrayBuffer();
    }).then(function (data) {
      return WebAssembly.compile(data);
    }).then(function (module) {
      rest.module = module;
      startRest(module, firstFrameDrawn ? 'after first frame' : 'before first frame');
    }).catch(function (e) {
      // The game goes on; its first call into the rest tries again, and says so if it cannot.
      rest.state = 'waiting';
      console.warn('zorvane: ' + REST + ' did not come (' + e + '); it is fetched when first needed');
    }).then(function () {
      if (rest.holdsStart) {
        rest.holdsStart = false;
        Module.removeRunDependency('rest');
      }
    });
  }

  var placeholders = new Proxy({}, {
    get: function (_, index) {
      return function () {
        if (!restIn()) startRest(rest.module || fetchRestNow(), 'on demand');
        return Module.zvTable.get(Number(index)).apply(null, arguments);
      };
    }
  });

  var Module = window.Module = {
    canvas: canvas,
    print: logLine,
    printErr: logLine,
    showError: showError,
    onFirstFrame: function () {
      status.classList.add('gone');
      firstFrameDrawn = true;
      fetchRest();
    },
    zvRest: rest,
    zvHoldsFrames: function () { return rest.state === 'fetching' && performance.now() < rest.holdUntil; },
    instantiateWasm: function (imports, receive) {
      imports.placeholder = placeholders;
      var program = fetch('zorvane.wasm').then(function (r) {
        if (!r.ok) throw new Error('zorvane.wasm: ' + r.status);
        return typeof WebAssembly.instantiateStreaming === 'function' &&
            /^application\/wasm/.test(r.headers.get('Content-Type') || '')
          ? WebAssembly.instantiateStreaming(r, imports)
          : r.arrayBuffer().then(function (data) { return WebAssembly.instantiate(data, imports); });
      });
      program.then(function (result) {
        var exports = result.instance.exports;
        rest.exports = exports;
        for (var name in exports) {
          if (exports[name] instanceof WebAssembly.Table) Module.zvTable = exports[name];
        }
        if (WebAssembly.Module.imports(result.module).some(function (i) { return i.module === 'placeholder'; })) {
          rest.state = 'waiting';
          if (navigator.serviceWorker && navigator.serviceWorker.controller) {
            rest.holdsStart = true;
            Module.addRunDependency('rest');
            fetchRest();
          }
        }
        receive(result.instance, result.module);
      }).catch(function (e) {
        showError('The game could not be downloaded (' + e.message + '). Check the connection and reload.');
      });
      return {};
    },
    preRun: [function () {
      Module.addRunDependency('assets');
      files.then(function (list) {
        Module.zvFiles = list;
        Module.removeRunDependency('assets');
      }).catch(function (e) {
        showError('The game could not load its files (' + e.message + '). Check the connection and reload.');
      });
    }],
    // Before the game starts: its files, copied into its memory.
    onRuntimeInitialized: function () {
      Module.zvFiles.forEach(function (file) {
        var name = '/assets/' + file.path;
        var nameSize = Module.lengthBytesUTF8(name) + 1;
        var namePtr = Module._malloc(nameSize);
        Module.stringToUTF8(name, namePtr, nameSize);
        var dataPtr = Module._malloc(Math.max(1, file.data.length));
        Module.HEAPU8.set(file.data, dataPtr);
        Module._zorvane_provide_file(namePtr, dataPtr, file.data.length);
        Module._free(dataPtr);
        Module._free(namePtr);
      });
      delete Module.zvFiles;
    }
  };

  function ask(call) {
    if (!Module.calledRun || !Module[call] || !restIn()) return null;
    var text = Module.UTF8ToString(Module[call]());
    return text ? JSON.parse(text) : null;
  }
  window.zorvane = {
    state: function () { return ask('_zorvane_hook_state'); },
    layout: function () { return ask('_zorvane_hook_layout'); }
  };

  var program = document.createElement('script');
  program.src = 'zorvane.js';
  program.onerror = function () { showError('The game could not be downloaded. Check the connection and reload.'); };
  document.body.appendChild(program);
})();
