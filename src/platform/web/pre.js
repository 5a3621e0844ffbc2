// Runs before the game: mounts the save folder on IndexedDB and loads it back,
// so the game starts with the saves of the last visit.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tazu-saves');
  FS.syncfs(true, function(err) {
    if (err) console.warn('tazu: saves could not be loaded from IndexedDB: ' + err);
    removeRunDependency('tazu-saves');
  });
});
