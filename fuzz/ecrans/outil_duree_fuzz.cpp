// The duration tool's readings over any text, in every form: the first byte
// chooses the current form, the second the sequence and place lengths in
// minutes (0 included), the rest is the text in UTF-8. A text read gives a
// finite duration that the form writes again and reads back to the same
// minutes; a text refused gives an error; nothing divides by a length of 0.
#include "foundation/base/locale_courante.h"
#include "timetable/ecrans/outil_duree.h"

#include <QLocale>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  static const bool locale = [] {
    DefinirLocaleCourante(QLocale(QLocale::French, QLocale::France));
    return true;
  }();
  (void)locale;
  if (size < 2) return 0;
  const IPtr<IOutilDuree> outil(Creer<TOutilDuree>());
  const auto format = static_cast<TypeFormatDureeEnChaine>(data[0] % 5);
  outil->SetFormatDuree(format);
  outil->SetDureeSequence(data[1]);
  outil->SetDureePlace(data[1] / 2);
  outil->SetNombrePlace(data[1] % 3);
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));

  using Lecture = IPtr<IErreur> (IOutilDuree::*)(const QString&, TypeDuree&);
  for (const Lecture lire :
       std::initializer_list<Lecture>{&IOutilDuree::TryChaineEnDuree, &IOutilDuree::TryHeuresEtMinutesEnDuree,
                                      &IOutilDuree::TryHeuresEtCentiemesEnDuree, &IOutilDuree::TrySequencesEnDuree,
                                      &IOutilDuree::TryPlacesEnDuree, &IOutilDuree::TryChaineHoraireEnDuree}) {
    TypeDuree duree = 0;
    const IPtr<IErreur> erreur = (outil.get()->*lire)(texte, duree);
    if (erreur) {
      Verifier(std::isnan(duree));
      (void)erreur->GetTexte();
      continue;
    }
    Verifier(std::isfinite(duree));
  }
  // The current form writes what it reads, to the minute.
  TypeDuree duree = 0;
  if (!outil->TryChaineEnDuree(texte, duree) && format <= fdcPersonnalise && std::fabs(duree) < 1e6) {
    const QString ecrit = outil->DureeEnChaine(duree);
    Verifier(!ecrit.isEmpty());
    TypeDuree relue = 0;
    Verifier(!outil->TryChaineEnDuree(ecrit, relue));
    // sequences and places are written with two decimals
    const double tolerance = format >= fdcSequences ? 0.01 * data[1] + 1 : 1;
    Verifier(std::fabs(relue - duree) * 1440 <= tolerance);
  }
  bool echec = false;
  (void)outil->ChaineEnMinutesAvecErreur(texte, echec);
  return 0;
}
