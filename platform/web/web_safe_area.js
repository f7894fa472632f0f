// The page's side of the safe area: the insets the browser gives the page
// through env(safe-area-inset-*), read off a probe element padded by them.
// They are read again after every resize and rotation, and once more a
// frame later, since some browsers update them late.
mergeInto(LibraryManager.library, {
  $ZorvaneSafeArea: {
    probe: null,
    changed: null,
  },
  // Writes top, right, bottom, left in CSS pixels, then devicePixelRatio.
  zorvane_web_safe_area_read__deps: ['$ZorvaneSafeArea'],
  zorvane_web_safe_area_read: function(out) {
    var S = ZorvaneSafeArea;
    if (!S.probe) {
      S.probe = document.createElement('div');
      S.probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
          'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) ' +
          'env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
      document.body.appendChild(S.probe);
    }
    var style = getComputedStyle(S.probe);
    var values = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft];
    for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = parseFloat(values[i]);
    HEAPF64[(out >> 3) + 4] = window.devicePixelRatio || 1;
  },
  zorvane_web_safe_area_watch__deps: ['$ZorvaneSafeArea'],
  zorvane_web_safe_area_watch: function(callback, userData) {
    var S = ZorvaneSafeArea;
    S.changed = function() {
      {{{ makeDynCall('vi', 'callback') }}}(userData);
      requestAnimationFrame(function() {
        if (S.changed) {{{ makeDynCall('vi', 'callback') }}}(userData);
      });
    };
    window.addEventListener('resize', S.changed);
    window.addEventListener('orientationchange', S.changed);
  },
  zorvane_web_safe_area_unwatch__deps: ['$ZorvaneSafeArea'],
  zorvane_web_safe_area_unwatch: function() {
    var S = ZorvaneSafeArea;
    if (!S.changed) return;
    window.removeEventListener('resize', S.changed);
    window.removeEventListener('orientationchange', S.changed);
    S.changed = null;
  },
});
