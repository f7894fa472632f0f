// The page's side of the wish for less motion: the prefers-reduced-motion
// media query, read once and then followed as the player changes the
// system's setting.
mergeInto(LibraryManager.library, {
  $ZorvaneMotionPreference: {
    query: null,
    changed: null,
  },
  zorvane_web_reduced_motion_watch__deps: ['$ZorvaneMotionPreference'],
  zorvane_web_reduced_motion_watch: function(callback, userData) {
    var M = ZorvaneMotionPreference;
    if (!window.matchMedia) return -1;
    M.query = window.matchMedia('(prefers-reduced-motion: reduce)');
    M.changed = function(e) {
      {{{ makeDynCall('vii', 'callback') }}}(userData, e.matches ? 1 : 0);
    };
    if (M.query.addEventListener) {
      M.query.addEventListener('change', M.changed);
    } else if (M.query.addListener) {
      M.query.addListener(M.changed);
    }
    return M.query.matches ? 1 : 0;
  },
  zorvane_web_reduced_motion_unwatch__deps: ['$ZorvaneMotionPreference'],
  zorvane_web_reduced_motion_unwatch: function() {
    var M = ZorvaneMotionPreference;
    if (!M.query || !M.changed) return;
    if (M.query.removeEventListener) {
      M.query.removeEventListener('change', M.changed);
    } else if (M.query.removeListener) {
      M.query.removeListener(M.changed);
    }
    M.query = null;
    M.changed = null;
  },
});
