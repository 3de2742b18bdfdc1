// The program's regional settings (the default QLocale) change only through
// DefinirLocaleCourante, which counts the changes: what is built for one
// locale (collators, sort keys) keeps the count it was built at and notices
// a change by comparing one number, instead of building a QLocale at every
// use.
//
//   DefinirLocaleCourante(QLocale(QLocale::French, QLocale::France));
//   if (cache.generation != GenerationLocaleCourante()) cache = Construire(QLocale());
//
// Set the locale before other threads use it, as QLocale::setDefault asks.
// Debug builds check, where a cache is used, that the default locale was not
// set another way.
#pragma once

#include <QLocale>

#include <cstdint>

namespace orvane {

// QLocale::setDefault, then one more change counted.
void DefinirLocaleCourante(const QLocale& locale);

// The number of changes made by DefinirLocaleCourante so far.
uint64_t GenerationLocaleCourante();

// Stops the program when the default locale differs from the one a cache
// was built for while no change was counted: it was set without
// DefinirLocaleCourante.
void VerifierLocaleSuivieEnDebogage(const QLocale& vue);

// VerifierLocaleSuivieEnDebogage in debug builds; nothing in others.
inline void VerifierLocaleSuivie([[maybe_unused]] const QLocale& vue) {
#ifndef NDEBUG
  VerifierLocaleSuivieEnDebogage(vue);
#endif
}

}  // namespace orvane
