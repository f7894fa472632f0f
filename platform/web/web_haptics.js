// The page's side of haptics: one vibration of the given length, where the
// browser can vibrate at all (most phones' browsers but Safari).
mergeInto(LibraryManager.library, {
  zorvane_web_can_vibrate: function() {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
  },
  zorvane_web_vibrate: function(milliseconds) {
    // Before the first tap the browser refuses, with a complaint on the console; ask only once it would listen.
    var activation = navigator['userActivation'];
    if (activation && !activation['hasBeenActive']) return;
    try {
      // A browser that refuses (no gesture yet, vibration turned off) returns false; nothing more to do.
      navigator.vibrate(milliseconds);
    } catch (e) {
    }
  },
});
