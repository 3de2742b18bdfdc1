// The clocks of the machine and the conversions between file times and
// calendar fields. The tick counter counts milliseconds since the machine
// started, suspend included, and never goes back; the system clock gives
// file times: hundreds of nanoseconds since 1601-01-01 00:00 UTC.
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno for the caller's error report.
#pragma once

#include <cstdint>

namespace orvane::plateforme {

// Calendar fields of an instant in UTC (year 1601 to 30827), each 16-bit.
// The day of week counts from 0 (Sunday); it is ignored on input.
struct TypeSystemTime {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

// Milliseconds since the machine started, suspend included.
bool CompteurMillisecondes(int64_t& millisecondes);
// The same for the deadlines of waits, 0 when the counter cannot be read.
int64_t CompteurMillisecondesOuZero();

// The current time of the system clock as a file time.
bool FileTimeCourant(uint64_t& fileTime);

// The calendar fields of a file time; false (EINVAL) from 2^63 on.
bool FileTimeEnSystemTime(uint64_t fileTime, TypeSystemTime& systemTime);

// The file time of calendar fields; false (EINVAL) when a field is out of
// range (year 1601 to 30827, month, day of that month, hour, minute, second,
// millisecond).
bool SystemTimeEnFileTime(const TypeSystemTime& systemTime, uint64_t& fileTime);

}  // namespace orvane::plateforme
