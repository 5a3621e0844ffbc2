// The page cannot start programs. The engine's desktop link opener is never
// reached in the browser (the web main opens links in a new tab), but it is
// linked, so the missing C library call is answered with "not supported".
#include <errno.h>
#include <spawn.h>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
  return ENOSYS;
}
