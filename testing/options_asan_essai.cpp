// AddressSanitizer's settings for every test program; ASAN_OPTIONS given
// at the run adds to them and wins flag by flag.
//
// Freed blocks are filled (their first 64 KiB, a TLS record and an SMTP
// reply included) with a byte that no ASCII or UTF-8 text holds. ASan
// checks no read made inside a library built without it (Qt's decoding and
// copies), and its quarantine otherwise leaves a freed block as it was: a
// view kept on a freed array would still decode to the right text there,
// while an ordinary build hands the block to the next allocation at once.
extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options() { return "max_free_fill_size=65536:free_fill_byte=253"; }
