// The bench page's side: the lead it was asked for, and where its figures go.
mergeInto(LibraryManager.library, {
  bench_lead_ms: function() {
    var m = /lead=([0-9]+)/.exec(location.search);
    return m ? parseInt(m[1], 10) : 50;
  },
  bench_every: function() {
    var m = /every=([0-9]+)/.exec(location.search);
    return m ? parseInt(m[1], 10) : 1;
  },
  bench_report: function(frames, pumpMs, meanQueuedMs, underruns, rate, mixedFrames) {
    window.audioBench = {
      frames: frames, pumpMs: pumpMs, meanQueuedMs: meanQueuedMs, underruns: underruns, rate: rate,
      mixedFrames: mixedFrames,
    };
  },
});
