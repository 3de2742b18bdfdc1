// The regional settings of every test program, whatever the machine says:
// French (France) for Qt's locale, the Paris time zone, and the C library's
// neutral UTF-8 locale. Called by each test main before its application.
#pragma once

#include "foundation/base/locale_courante.h"

#include <QLocale>

#include <cstdlib>
#include <ctime>

namespace orvane::test {

inline void FixerReglagesRegionaux() {
  setenv("TZ", "Europe/Paris", 1);
  tzset();
  setenv("LC_ALL", "C.UTF-8", 1);
  DefinirLocaleCourante(QLocale(QLocale::French, QLocale::France));
}

}  // namespace orvane::test
