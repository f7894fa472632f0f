// The page's side of the store's claim: one page of the game plays on the
// browser's storage at a time. The page that holds the Web Lock
// 'zorvane-store' plays; a page that finds it held only looks. Play here
// steals the lock: the page that held it hears so at once (its request
// fails), and it writes nothing from then on. The game's storage is written
// as it changes, so that page has nothing left to save.
//
// Where Web Locks are missing, the pages settle it among themselves
// (web/claim_fallback.js, which only such a browser fetches).
//
// It starts as the program loads and holds the game's start until it knows.
mergeInto(LibraryManager.library, {
  $ZorvaneClaim: {
    // Whether this page holds the store; whether that is settled.
    held: 0,
    decided: 0,
    // Tells the game: 1, the store was taken from this page; 2, it came to this page.
    heard: 0,
    decide: function(held) {
      var C = ZorvaneClaim;
      if (C.decided) return;
      C.decided = 1;
      C.held = held;
      removeRunDependency('claim');
    },
    tell: function(what) {
      var C = ZorvaneClaim;
      C.held = what - 1;
      if (C.heard) C.heard(what);
    },
    begin: function() {
      var C = ZorvaneClaim, locks = navigator.locks, release;
      addRunDependency('claim');
      if (!(locks && locks.request)) {
        var fallback = document.createElement('script');
        fallback.src = 'claim_fallback.js';
        // Without it, this page plays as though alone.
        fallback.onerror = function() { C.decide(1); };
        return document.body.appendChild(fallback);
      }
      // A request refused outright leaves this page playing alone; one that
      // fails once granted was stolen.
      function request(steal) {
        var granted;
        locks.request('zorvane-store', steal ? {steal: true} : {ifAvailable: true}, function(lock) {
          C.decide(lock ? 1 : 0);
          if (!lock) return;
          granted = 1;
          if (steal) C.tell(2);
          return new Promise(function(resolve) { release = resolve; });
        }).catch(function() {
          C.decide(1);
          if (granted && C.held) C.tell(1);
        });
      }
      C.take = function() { request(1); };
      C.letGo = function() {
        C.held = 0;
        if (release) release();
      };
      request(0);
    },
  },
  $ZorvaneClaim__postset: 'ZorvaneClaim.begin();',

  // 1: take the store from the page that holds it; 2: let it go; then, or
  // with 0 alone, whether this page holds it.
  zorvane_web_claim__deps: ['$ZorvaneClaim'],
  zorvane_web_claim: function(what) {
    var C = ZorvaneClaim;
    if (what == 1) C.take();
    if (what == 2) C.letGo();
    return C.held;
  },
  zorvane_web_claim_watch__deps: ['$ZorvaneClaim'],
  zorvane_web_claim_watch: function(callback, userData) {
    ZorvaneClaim.heard = callback && function(what) { {{{ makeDynCall('vii', 'callback') }}}(userData, what); };
  },
});
