// The C runtime's time zone, taken once when the process starts, as the MS C runtime takes it at its first use.
#include <stdlib.h>
#include <time.h>

namespace {

// While TZ is unset, glibc's localtime() looks at the zone file again on every call (a device's code asks for the
// time of each placement); naming the file it reads by default lets it keep what it read. A TZ of the user's own
// is left as it is.
struct ZoneReadOnce {
  ZoneReadOnce() {
    if (getenv("TZ") == nullptr) setenv("TZ", ":/etc/localtime", 0);
    tzset();
  }
} gZoneReadOnce;

}  // namespace
