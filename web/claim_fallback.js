// The store's claim in a browser without Web Locks: the pages of the game
// settle among themselves who plays, on a BroadcastChannel or, without one,
// through storage events on one item. A new page asks who plays (w); a page
// that plays says so (h, with the number it drew, so that of two that started
// at once the one with the smaller keeps it); Play here says mine (m), and
// the page that played hears it and writes nothing from then on.
(function () {
  'use strict';
  var C = window.ZorvaneClaim, NAME = 'zorvane-store', id = Math.random(), send;
  function hear(m) {
    var t = m && m.t;
    if (t == 'w' && C.held) send({ t: 'h', i: id });
    if (t == 'h') C.decide(0);
    if (C.held && (t == 'm' || (t == 'h' && m.i < id))) C.tell(1);
  }
  if (typeof BroadcastChannel == 'function') {
    var channel = new BroadcastChannel(NAME);
    channel.onmessage = function (e) { hear(e.data); };
    send = function (m) { channel.postMessage(m); };
  } else {
    addEventListener('storage', function (e) {
      try {
        if (e.key == NAME) hear(JSON.parse(e.newValue));
      } catch (x) {}
    });
    send = function (m) {
      m.n = id + Math.random();
      try {
        localStorage.setItem(NAME, JSON.stringify(m));
      } catch (x) {}
    };
  }
  C.take = function () {
    C.tell(2);
    send({ t: 'm' });
  };
  C.letGo = function () { C.held = 0; };
  send({ t: 'w' });
  setTimeout(function () {
    C.decide(1);
    if (C.held) send({ t: 'h', i: id });
  }, 300);
})();
