// The page around the game: checks for WebGL 2, fetches the game's files,
// starts it, registers the offline cache, and offers the hook for tests and
// tools (window.zorvane.state() and .layout(), as parsed JSON).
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

  var Module = window.Module = {
    canvas: canvas,
    print: logLine,
    printErr: logLine,
    showError: showError,
    onFirstFrame: function () { status.classList.add('gone'); },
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
    if (!Module.calledRun || !Module[call]) return null;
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
