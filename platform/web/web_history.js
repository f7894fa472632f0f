// The page's side of the way back. A phone's back gesture (and a desktop
// browser's back key or button) walks the page's history; left alone it
// would leave the game. So the game keeps one entry of its own on top of
// the page's: going back pops it, and the game hears Escape, which on a
// board leads back to the menu and elsewhere does nothing.
//
// Browsers skip entries that a page pushed without the player doing
// anything, so the entry goes back on top at the player's next tap, click
// or key, never from the back gesture's own event.
mergeInto(LibraryManager.library, {
  zorvane_web_history_listen: function(app) {
    var guarded = false;
    // A reload keeps the entry the page stood on; whatever it was, it is
    // now the page's own, and the game's entry goes on top of it anew.
    try {
      history.replaceState({zorvane: 'page'}, '');
    } catch (e) {
      // A page in a sandbox with no history: the back gesture is the browser's.
      return;
    }
    function guard() {
      if (guarded) return;
      try {
        history.pushState({zorvane: 'game'}, '');
        guarded = true;
      } catch (e) {}
    }
    ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function(type) {
      window.addEventListener(type, guard, true);
    });
    window.addEventListener('popstate', function() {
      // Forward again onto the game's entry is no way back.
      guarded = !!(history.state && history.state.zorvane === 'game');
      if (!guarded) Module._zorvane_page_back(app);
    });
  },
});
