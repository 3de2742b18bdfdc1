#include "platform/systeme/handle_systeme.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace orvane::plateforme {

bool FermerHandle(int handle) {
  // Linux releases the descriptor even when close reports EINTR: never retry.
  if (close(handle) == 0) return true;
  return errno == EINTR;
}

bool HandleOuvert(int handle) { return handle >= 0 && fcntl(handle, F_GETFD) != -1; }

}  // namespace orvane::plateforme
