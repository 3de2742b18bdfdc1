#include "foundation/containers/comparateurs.h"

#include "foundation/base/intercepteur_compare_string.h"
#include "foundation/base/locale_courante.h"

#include <QCollator>
#include <QLocale>

namespace orvane {

namespace {

// A collator is not thread-safe: each thread keeps one, rebuilt when the
// default locale has changed since it was made.
struct CollateurDuThread {
  // The count first: a change after it is seen at the next use.
  uint64_t generation = GenerationLocaleCourante();
  QLocale locale;
  QCollator collateur{locale};
};

class TComparateurChainesLocale final : public IComparer<QString> {
 public:
  int Compare(const QString& a, const QString& b) const override { return ComparerChainesLocale(a, b); }
};

}  // namespace

int ComparerChainesLocale(const QString& a, const QString& b) {
  if (int32_t r; ComparaisonInterceptee(a, b, 0, r)) return r;
  thread_local CollateurDuThread cache;
  if (const uint64_t generation = GenerationLocaleCourante(); generation != cache.generation) [[unlikely]] {
    cache.generation = generation;
    cache.locale = QLocale();
    cache.collateur = QCollator(cache.locale);
  }
  VerifierLocaleSuivie(cache.locale);
  const int r = cache.collateur.compare(a, b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::shared_ptr<const IComparer<QString>> TComparateurInitial<QString>::Creer() {
  return std::make_shared<TComparateurChainesLocale>();
}

}  // namespace orvane
