// Versions arrive as bytes on the update service's pipe and as text in
// settings; durations are typed by users. Any input either reads back as a
// value that writes the same form, or is refused (False, an exception of the
// system, or a reading failure), never anything else.
#include "foundation/base/exceptions.h"
#include "foundation/base/locale_courante.h"
#include "foundation/values/durees.h"
#include "foundation/values/versions.h"

#include <QLocale>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  static const bool locale = [] {
    DefinirLocaleCourante(QLocale(QLocale::French, QLocale::France));
    return true;
  }();
  (void)locale;
  const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    const TypeVersion v = TypeVersion::DepuisOctets(octets);
    if (TypeVersion::DepuisOctets(v.EnOctets()) != v) __builtin_trap();
  } catch (const Exception&) {
  }
  const QString texte = QString::fromUtf8(octets);
  TypeVersion v;
  if (TypeVersion::TryDepuisChaine(texte, v)) {
    TypeVersion relue;
    if (!TypeVersion::TryDepuisChaine(v.EnChaine(u"."_qs), relue) || relue != v) __builtin_trap();
  }
  const TFormateurDureeEnHeuresEtMinutes heures(u"h"_qs, QString(), u" "_qs);
  const TFormateurDureeEnHeuresEtMinutesEtSecondes secondes(u"h"_qs, u"mn"_qs, u"s"_qs, QString());
  const TFormateurDureeEnNombreDecimalDHeures decimales(u" "_qs);
  const TFormateurDureePourDebogage debogage;
  for (const TCustomFormateurDuree* f :
       std::initializer_list<const TCustomFormateurDuree*>{&heures, &secondes, &decimales, &debogage}) {
    TypeDuree d = 0;
    const TResultatLectureDuree echec = f->TryChaineEnDuree(texte, d);
    // a failure gives NaN; only the debug text reads NaN ("NAN") as a success
    if (echec && !std::isnan(d)) __builtin_trap();
    if (!echec && std::isnan(d) && f != &debogage) __builtin_trap();
    if (!echec && f == &heures) {
      TypeDuree relue = 0;
      if (heures.TryChaineEnDuree(heures.DureeEnChaine(d), relue) || std::fabs(relue - d) * 1440 > 1e-6)
        __builtin_trap();
    }
    if (echec) (void)echec->Message();
    (void)f->DureeEnChaine(d);
  }
  return 0;
}
