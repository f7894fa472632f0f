// The page's side of the motion sensor. Where the browser gates motion
// events behind a permission (Safari on iOS), it can only be asked for in a
// user gesture, so the first tap on the page asks; elsewhere the events flow
// without asking and this does nothing. A touch's press does not count as a
// gesture there, only its release, so the release is what asks.
mergeInto(LibraryManager.library, {
  zorvane_web_motion_ask_on_first_tap: function() {
    if (typeof DeviceMotionEvent === 'undefined' || typeof DeviceMotionEvent['requestPermission'] !== 'function') return 0;
    var events = ['touchend', 'pointerup', 'mousedown', 'keydown'];
    var ask = function() {
      events.forEach(function(type) { window.removeEventListener(type, ask, true); });
      DeviceMotionEvent['requestPermission']().then(function(answer) {
        if (answer !== 'granted') console.log('motion: the shake needs motion access, which was not given');
      }, function() {});
    };
    events.forEach(function(type) { window.addEventListener(type, ask, true); });
    return 1;
  },
});
