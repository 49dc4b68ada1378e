// A file's fsync in the page: the data folder is saved to the browser's
// storage once the program next hands control back (the file then has its
// final name, after the rename that follows the sync), without the program
// waiting for it. A save that fails is reported by the page.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ["$FS"],
  fd_sync__sig: "ii",
  fd_sync: function (fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine("EBADF") }}};
    if (stream.node.mount.type.syncfs && Module.ptableSaveData) Module.ptableSaveData();
    return 0;
  }
});
