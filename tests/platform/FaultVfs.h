#pragma once
// An SQLite VFS for tests that wraps the default one and lets a test fail or
// damage chosen file operations (a full disk, an I/O error, a bad read).
// While a FaultVfs object lives it is the default VFS of the process, so the
// code under test needs no change:
//
//   FaultVfs vfs;
//   vfs.hook = [](FaultVfs::Call& c) { return c.op == FaultVfs::Op::Write ? SQLITE_FULL : SQLITE_OK; };
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <string>

class FaultVfs {
 public:
  enum class Op { Open, Read, Write, Truncate, Sync, ShmMap };
  struct Call {
    // What offset holds depends on the operation: the byte position for Read and Write, the new
    // size for Truncate, the region number for ShmMap, and 0 for Open and Sync.
    Op op;
    std::string path;  // the file's name ("...-wal", "...-shm" for those)
    int fileId;        // order in which files were opened, from 1
    sqlite3_int64 offset;
  };
  // Returns SQLITE_OK to let the call through, or the code to fail it with.
  // For Read, returning SQLITE_CORRUPT lets the read through and then zeroes
  // what was read (a damaged page). For Open, returning kReadOnly opens the
  // file read-only, as the system's VFS falls back to when opening it for
  // writing fails.
  static constexpr int kReadOnly = -1;
  // Returns SQLITE_OK to let the call through, or the code to fail it with.
  // For Read, returning SQLITE_CORRUPT lets the read through and then zeroes
  // what was read (a damaged page).
  std::function<int(const Call&)> hook;
  // Counts attempts: the number goes up before the hook is asked, so an open that fails still uses
  // up an id.
  int opened = 0;  // files opened so far

  FaultVfs() {
    _real = sqlite3_vfs_find(nullptr);
    // Starts from a copy so that fields not set below, such as the longest path name, keep the
    // real VFS's values.
    _vfs = *_real;
    _vfs.zName = "tazu-fault";
    // SQLite allocates szOsFile bytes per file and leaves the layout to the VFS. The sum makes
    // room for File and for the real object that real() finds behind it.
    _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
    _vfs.pAppData = this;
    // Version 2 is the one that adds xCurrentTimeInt64. The system-call hooks belong to version 3,
    // so they are cleared below.
    _vfs.iVersion = 2;
    _vfs.xOpen = &XOpen;
    // The forwarders hand over Real(v) and not v, because the real VFS may read its own pAppData,
    // and in v that field holds the FaultVfs.
    _vfs.xDelete = [](sqlite3_vfs* v, const char* n, int s) { return Real(v)->xDelete(Real(v), n, s); };
    _vfs.xAccess = [](sqlite3_vfs* v, const char* n, int f, int* o) { return Real(v)->xAccess(Real(v), n, f, o); };
    _vfs.xFullPathname = [](sqlite3_vfs* v, const char* n, int sz, char* o) {
      return Real(v)->xFullPathname(Real(v), n, sz, o);
    };
    _vfs.xDlOpen = [](sqlite3_vfs* v, const char* n) { return Real(v)->xDlOpen(Real(v), n); };
    _vfs.xDlError = [](sqlite3_vfs* v, int n, char* m) { Real(v)->xDlError(Real(v), n, m); };
    _vfs.xDlSym = [](sqlite3_vfs* v, void* h, const char* s) { return Real(v)->xDlSym(Real(v), h, s); };
    _vfs.xDlClose = [](sqlite3_vfs* v, void* h) { Real(v)->xDlClose(Real(v), h); };
    _vfs.xRandomness = [](sqlite3_vfs* v, int n, char* o) { return Real(v)->xRandomness(Real(v), n, o); };
    _vfs.xSleep = [](sqlite3_vfs* v, int us) { return Real(v)->xSleep(Real(v), us); };
    _vfs.xCurrentTime = [](sqlite3_vfs* v, double* t) { return Real(v)->xCurrentTime(Real(v), t); };
    _vfs.xGetLastError = [](sqlite3_vfs* v, int n, char* m) { return Real(v)->xGetLastError(Real(v), n, m); };
    _vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
      return Real(v)->xCurrentTimeInt64(Real(v), t);
    };
    _vfs.xSetSystemCall = nullptr;
    _vfs.xGetSystemCall = nullptr;
    _vfs.xNextSystemCall = nullptr;
    sqlite3_vfs_register(&_vfs, 1);
  }
  ~FaultVfs() {
    // Unregister first, as SQLite keeps a pointer to _vfs in its list. Registering the real VFS
    // again with 1 makes it the default once more.
    sqlite3_vfs_unregister(&_vfs);
    sqlite3_vfs_register(_real, 1);
  }
  // A copy would carry a pAppData pointing at the other object, and SQLite knows _vfs by its
  // address.
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

 private:
  struct File {
    // Must stay the first member: SQLite sees the block as a sqlite3_file and reads pMethods from
    // its start.
    sqlite3_file base;
    FaultVfs* owner;
    // A raw pointer because SQLite supplies plain memory and runs no constructor or destructor on
    // it. XOpen allocates the string; XClose or a failed XOpen frees it.
    std::string* path;
    int id;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static FaultVfs* Self(sqlite3_vfs* v) { return static_cast<FaultVfs*>(v->pAppData); }
  static sqlite3_vfs* Real(sqlite3_vfs* v) { return Self(v)->_real; }
  static File* F(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

  // With no hook set the answer is SQLITE_OK, so the wrapper is then a plain pass-through.
  static int Ask(File* f, Op op, sqlite3_int64 offset) {
    FaultVfs* o = f->owner;
    return o->hook ? o->hook(Call{op, *f->path, f->id, offset}) : SQLITE_OK;
  }

  static int XOpen(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FaultVfs* self = Self(v);
    File* f = F(file);
    f->base.pMethods = nullptr;
    f->owner = self;
    f->id = ++self->opened;
    f->path = new std::string(name ? name : "");
    int ask = Ask(f, Op::Open, 0);
    if (ask == kReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    } else if (ask != SQLITE_OK) {
      delete f->path;
      return ask;
    }
    int rc = self->_real->xOpen(self->_real, name, f->real(), flags, outFlags);
    if (rc != SQLITE_OK || !f->real()->pMethods) {
      delete f->path;
      return rc;
    }
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
  }

  static int XClose(sqlite3_file* file) {
    File* f = F(file);
    // The real file is closed first, and path is freed whatever that returns, as SQLite does not
    // close the same handle again.
    int rc = f->real()->pMethods->xClose(f->real());
    delete f->path;
    return rc;
  }
  static int XRead(sqlite3_file* file, void* buf, int n, sqlite3_int64 off) {
    File* f = F(file);
    int ask = Ask(f, Op::Read, off);
    if (ask != SQLITE_OK && ask != SQLITE_CORRUPT) return ask;
    int rc = f->real()->pMethods->xRead(f->real(), buf, n, off);
    // Fills the whole buffer with 0x5a and still reports success, so SQLite has to notice the
    // damage from the content. A short read returns its own code, not SQLITE_OK, and is left as it
    // is.
    if (ask == SQLITE_CORRUPT && rc == SQLITE_OK) std::memset(buf, 0x5a, static_cast<size_t>(n));
    return rc;
  }
  static int XWrite(sqlite3_file* file, const void* buf, int n, sqlite3_int64 off) {
    File* f = F(file);
    if (int rc = Ask(f, Op::Write, off); rc != SQLITE_OK) return rc;
    return f->real()->pMethods->xWrite(f->real(), buf, n, off);
  }
  static int XTruncate(sqlite3_file* file, sqlite3_int64 size) {
    File* f = F(file);
    if (int rc = Ask(f, Op::Truncate, size); rc != SQLITE_OK) return rc;
    return f->real()->pMethods->xTruncate(f->real(), size);
  }
  static int XSync(sqlite3_file* file, int flags) {
    File* f = F(file);
    if (int rc = Ask(f, Op::Sync, 0); rc != SQLITE_OK) return rc;
    return f->real()->pMethods->xSync(f->real(), flags);
  }
  // SQLite maps the WAL index through the database file's handle, so the hook sees that file's
  // path and id here.
  static int XShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    File* f = F(file);
    if (int rc = Ask(f, Op::ShmMap, region); rc != SQLITE_OK) return rc;
    return f->real()->pMethods->xShmMap(f->real(), region, size, extend, out);
  }

  static sqlite3_file* R(sqlite3_file* file) { return F(file)->real(); }

  // Filled by position, so the order must match sqlite3_io_methods. Version 3 includes xFetch and
  // xUnfetch; pages read through a memory map take that way and do not reach the hook's Read.
  static inline const sqlite3_io_methods kMethods = {
      3,
      &XClose,
      &XRead,
      &XWrite,
      &XTruncate,
      &XSync,
      [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); },
      [](sqlite3_file* f, int lock) { return R(f)->pMethods->xLock(R(f), lock); },
      [](sqlite3_file* f, int lock) { return R(f)->pMethods->xUnlock(R(f), lock); },
      [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); },
      [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
      [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
      &XShmMap,
      [](sqlite3_file* f, int off, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), off, n, flags); },
      [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
      [](sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); },
      [](sqlite3_file* f, sqlite3_int64 off, int n, void** p) { return R(f)->pMethods->xFetch(R(f), off, n, p); },
      [](sqlite3_file* f, sqlite3_int64 off, void* p) { return R(f)->pMethods->xUnfetch(R(f), off, p); },
  };

  sqlite3_vfs* _real;
  sqlite3_vfs _vfs;
};
