/*
 * Turns durations, held as fractions of a day, into text and back, and counts them in units. Calls
 * that follow the current form choose a formatter from FFormat and pass it to Ecrire or Lire,
 * which accept a null one; calls that name a form go straight to its formatter. The sequence and
 * place lengths live in their formatters, so a length set once governs every later text of that
 * form. The rounding operations rest on NombreDUnites.
 */
#include "timetable/ecrans/outil_duree.h"

#include "foundation/values/methodes_mathematiques.h"
#include "foundation/values/reglages_regionaux.h"
#include "serialisation/typeinfo/durees_resultats.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <numeric>
#include <utility>

namespace orvane {

namespace {

// The largest int32_t; its negation fits as well, so counts can be bounded evenly on both sides.
constexpr int32_t kEntierMax = 2147483647;

// Creates the formatter at its first use.
template <class F, class... Arguments>
F& Paresseux(std::unique_ptr<F>& formateur, Arguments&&... arguments) {
  // The arguments are evaluated at each call but used only by the first, so a later change of the
  // unit names or of the thousands separator does not reach a formatter already made.
  if (!formateur) formateur = std::make_unique<F>(std::forward<Arguments>(arguments)...);
  return *formateur;
}

QString SeparateurMilliers() { return ReglagesRegionauxPartages().ThousandSeparator; }

// A null formatter, which stands for a form with no text, gives an empty string.
QString Ecrire(const TCustomFormateurDuree* formateur, TypeDuree duree) {
  return formateur ? formateur->DureeEnChaine(duree) : QString();
}

// No formatter: no error, the duration untouched.
IPtr<IErreur> Lire(const TCustomFormateurDuree* formateur, const QString& chaine, TypeDuree& duree) {
  // At namespace scope this name finds the free function; inside TOutilDuree the member of the
  // same name would hide it.
  return formateur ? TryChaineEnDuree(*formateur, chaine, duree) : IPtr<IErreur>();
}

}  // namespace

TOutilDuree::TOutilDuree() : TObjetInterfacable(true) {}

TOutilDuree::~TOutilDuree() = default;

TFormateurDureeEnHeuresEtMinutes& TOutilDuree::HeuresMinutes() {
  return Paresseux(FHeuresMinutes, ParametresDurees().UniteHeures, QString(), SeparateurMilliers());
}

TFormateurDureeEnHeuresEtCentiemes& TOutilDuree::HeuresCentiemes() {
  return Paresseux(FHeuresCentiemes, SeparateurMilliers());
}

TFormateurDureePourDebogage& TOutilDuree::Debogage() { return Paresseux(FDebogage); }

TFormateurDureeEnHeuresEtCentiemesMinimise& TOutilDuree::HeuresCentiemesMinimise() {
  return Paresseux(FHeuresCentiemesMinimise, SeparateurMilliers());
}

TFormateurDureeEnHeuresEtMinutesEtSecondes& TOutilDuree::HeuresMinutesSecondes() {
  const TypeParametresDurees& p = ParametresDurees();
  return Paresseux(FHeuresMinutesSecondes, p.UniteHeures, p.UniteMinutes, p.UniteSecondes, SeparateurMilliers());
}

// This formatter also stores the sequence length, so SetDureeSequence may create it before any
// text is asked for.
TFormateurDureeEnSequences& TOutilDuree::Sequences() { return Paresseux(FSequences); }

TFormateurDureeEnPlaces& TOutilDuree::Places() { return Paresseux(FPlaces); }

// The switch has no default, so a compiler that checks enum switches can point out a form added
// without a case; a value outside the four reaches the nullptr below.
const TCustomFormateurDuree* TOutilDuree::FormateurDe(TypeFormatDureeEnChaine format) {
  switch (format) {
    case fdcHeuresMinutes: return &HeuresMinutes();
    case fdcHeuresCentiemes: return &HeuresCentiemes();
    case fdcSequences: return &Sequences();
    case fdcPersonnalise: return &Places();
  }
  return nullptr;
}

// Sequences are shown as hours and minutes here: with 55-minute sequences, 110 minutes is 2
// sequences through FormateurDe but 1 hour 50 through this choice.
const TCustomFormateurDuree* TOutilDuree::FormateurHoraireDe(TypeFormatDureeEnChaine format) {
  switch (format) {
    case fdcHeuresMinutes:
    case fdcSequences: return &HeuresMinutes();
    case fdcHeuresCentiemes: return &HeuresCentiemes();
    case fdcPersonnalise: break;
  }
  return nullptr;
}

// --- Texts of the current form

QString TOutilDuree::DureeEnChaine(TypeDuree duree) { return Ecrire(FormateurDe(FFormat), duree); }

IPtr<IErreur> TOutilDuree::TryChaineEnDuree(const QString& chaine, TypeDuree& duree) {
  return Lire(FormateurDe(FFormat), chaine, duree);
}

QString TOutilDuree::DureeEnChaineSelonFormat(TypeDuree duree, TypeFormatDureeEnChaine format) {
  return Ecrire(FormateurDe(format), duree);
}

QString TOutilDuree::DureeMultiplieeEnChaine(TypeDuree duree, double facteur) {
  return DureeEnChaine(Multiplier(duree, facteur));
}

QString TOutilDuree::UnitesEnChaine(double nombre, int32_t unitesParHeure) {
  return DureeEnChaine(UnitesEnDuree(nombre, unitesParHeure));
}

// The divisor is a floating-point number because integer division would turn every time under a
// day into 0; 95 minutes gives about 0.066 day.
QString TOutilDuree::MinutesEnChaine(int32_t minutes) { return DureeEnChaine(minutes / 1440.0); }

// The error flag is dropped, so a 0 may be a real zero or an unreadable text;
// ChaineEnMinutesAvecErreur tells them apart.
int32_t TOutilDuree::ChaineEnMinutes(const QString& chaine) {
  bool erreur = false;
  return ChaineEnMinutesAvecErreur(chaine, erreur);
}

int32_t TOutilDuree::ChaineEnMinutesAvecErreur(const QString& chaine, bool& erreur) {
  erreur = false;
  TypeDuree duree = 0;
  // A non-null error means the reading failed. When the form has no formatter there is no error
  // either: duree keeps its initial 0 and erreur stays false.
  if (TryChaineEnDuree(chaine, duree)) {
    erreur = true;
    return 0;
  }
  return DureeEnUnites(duree, 60);
}

QString TOutilDuree::DureeEnChaineHoraire(TypeDuree duree) { return Ecrire(FormateurHoraireDe(FFormat), duree); }

IPtr<IErreur> TOutilDuree::TryChaineHoraireEnDuree(const QString& chaine, TypeDuree& duree) {
  return Lire(FormateurHoraireDe(FFormat), chaine, duree);
}

// --- Settings

int32_t TOutilDuree::GetDureeSequence() { return static_cast<int32_t>(Sequences().DureeSequence()); }

void TOutilDuree::SetDureeSequence(int32_t minutes) {
  // The bound comes before the cast, since -5 converted to uint32_t would become 4294967291
  // minutes.
  Sequences().SetDureeSequence(static_cast<uint32_t>(std::max(minutes, 0)));
}

void TOutilDuree::SetDureePlace(int32_t minutes) { Places().SetDureePlace(minutes); }

// The formatter holds the count, so the result is read back from it; a request for 0 is passed on
// as 1.
int32_t TOutilDuree::SetNombrePlace(int32_t nombre) {
  Places().SetNombrePlace(std::max(nombre, 1));
  return Places().NombrePlace();
}

// --- Texts of a named form

QString TOutilDuree::DureeEnHeuresEtMinutes(TypeDuree duree) { return HeuresMinutes().DureeEnChaine(duree); }

IPtr<IErreur> TOutilDuree::TryHeuresEtMinutesEnDuree(const QString& chaine, TypeDuree& duree) {
  return Lire(&HeuresMinutes(), chaine, duree);
}

QString TOutilDuree::DureeEnHeuresMinutesEtSecondes(TypeDuree duree) {
  return HeuresMinutesSecondes().DureeEnChaine(duree);
}

QString TOutilDuree::DureeEnHeuresEtCentiemes(TypeDuree duree) { return HeuresCentiemes().DureeEnChaine(duree); }

IPtr<IErreur> TOutilDuree::TryHeuresEtCentiemesEnDuree(const QString& chaine, TypeDuree& duree) {
  return Lire(&HeuresCentiemes(), chaine, duree);
}

QString TOutilDuree::DureeEnHeuresEtCentiemesMinimise(TypeDuree duree) {
  return HeuresCentiemesMinimise().DureeEnChaine(duree);
}

QString TOutilDuree::MinutesEnHeuresEtMinutes(int32_t minutes) { return DureeEnHeuresEtMinutes(minutes / 1440.0); }

QString TOutilDuree::DureePourDebogage(TypeDuree duree) { return Debogage().DureeEnChaine(duree); }

QString TOutilDuree::DureeEnSequences(TypeDuree duree) { return Sequences().DureeEnChaine(duree); }

IPtr<IErreur> TOutilDuree::TrySequencesEnDuree(const QString& chaine, TypeDuree& duree) {
  return Lire(&Sequences(), chaine, duree);
}

QString TOutilDuree::DureeEnPlaces(TypeDuree duree) { return Places().DureeEnChaine(duree); }

IPtr<IErreur> TOutilDuree::TryPlacesEnDuree(const QString& chaine, TypeDuree& duree) {
  return Lire(&Places(), chaine, duree);
}

// --- Arithmetic

int32_t TOutilDuree::NombreDUnites(TypeDuree duree, TypeDuree unite, int32_t options) {
  // What the quotient's infinities and NaN give, without dividing by zero.
  if (unite == 0) {
    // NaN and zero must leave first: both fail the test duree > 0 and would otherwise be counted
    // as -2147483647.
    if (std::isnan(duree) || duree == 0) return 0;
    return duree > 0 ? kEntierMax : -kEntierMax;
  }
  const double quotient = duree / unite;
  // To the nearest, halves to even.
  const double exact = std::nearbyint(quotient);
  // A whole number of units is recognised by multiplying back, with no tolerance. If 165 minutes
  // over 55 came out just under 3, this would still give 3 where rounding down would give 2.
  if (exact * unite == duree) return TMethodesMathematique::DoubleEnEntier(exact, rmNearest);
  // This comes before the choice of rounding: 20 minutes over 55 is about 0.36 and counts 1 even
  // when rounding down. Zero and negative durations are not raised.
  if ((options & kUnitesAuMoinsUne) != 0 && quotient > 0 && quotient < 1) return 1;
  // 130 minutes over 55 is about 2.36, so it counts 2 by default and 3 with
  // kUnitesArrondiSuperieur alone.
  const bool superieur = (options & kUnitesArrondiSuperieur) != 0 && (options & kUnitesArrondiInferieur) == 0;
  return TMethodesMathematique::DoubleEnEntier(quotient, superieur ? rmUp : rmDown);
}

TypeDuree TOutilDuree::ArrondirAUnite(TypeDuree duree, TypeDuree unite, int32_t options) {
  // 130 minutes in units of 55 gives 110 rounded down and 165 rounded up. A unit of 0 gives 0,
  // because the bounded count is multiplied by it.
  return NombreDUnites(duree, unite, options) * unite;
}

int32_t TOutilDuree::NombreDUnitesDeProduit(uint32_t nombre, TypeDuree duree, TypeDuree unite, int32_t options) {
  // The product is formed in floating point and rounded once: three times 50 minutes over 55
  // counts 2 rounded down, while rounding each 50 alone would count 0.
  return NombreDUnites(nombre * duree, unite, options);
}

int32_t TOutilDuree::CombienDeFois(TypeDuree duree, TypeDuree diviseur) {
  return NombreDeDureesDansDuree(duree, diviseur);
}

TypeDuree TOutilDuree::UnitesEnDuree(double nombre, int32_t unitesParHeure) {
  if (unitesParHeure == 0) return std::numeric_limits<double>::quiet_NaN();
  // The cast precedes the multiplication by 24, which therefore cannot overflow an int32_t. 95
  // units at 60 per hour give 95/1440 day.
  return nombre / (static_cast<double>(unitesParHeure) * 24);
}

int32_t TOutilDuree::DureeEnUnites(TypeDuree duree, int32_t unitesParHeure) {
  // Starting with duree keeps the whole product in floating point. Rounding to the nearest absorbs
  // the tiny error of a value such as 95/1440, which truncation could turn into 94 minutes.
  return TMethodesMathematique::DoubleEnEntier(duree * unitesParHeure * 24, rmNearest);
}

int32_t TOutilDuree::NombreDeDemiSequences(double heures, TypeDuree unite) {
  // The hours become days, then a whole number of units: 2.5 hours in units of 55 minutes keeps
  // 110 minutes, hence 4 halves; half an hour is raised to one unit, hence 2.
  const TypeDuree arrondie = ArrondirAUnite(heures / 24, unite, kUnitesArrondiInferieur | kUnitesAuMoinsUne);
  // The count can reach 2147483647, so it is doubled in 64 bits and then brought back into range.
  const int64_t demi = 2 * static_cast<int64_t>(CombienDeFois(arrondie, unite));
  return static_cast<int32_t>(std::clamp<int64_t>(demi, -kEntierMax, kEntierMax));
}

TypeDuree TOutilDuree::SommeDurees(std::span<const TypeDuree> durees) {
  // The start value has the type of a duration because an int 0 would make the sum drop its
  // fractions at each step. An empty span gives 0.
  return std::accumulate(durees.begin(), durees.end(), TypeDuree{0});
}

TypeTableauDurees TOutilDuree::TrierDurees(std::span<const TypeDuree> durees, bool croissant) {
  TypeTableauDurees triees(durees.begin(), durees.end());
  // A total order: a comparison with a tolerance, or plain < over NaN, is no
  // strict weak ordering, and a sort over it may read out of the array.
  if (croissant) {
    std::sort(triees.begin(), triees.end(), [](double a, double b) { return std::strong_order(a, b) < 0; });
  } else {
    // Swapping the arguments reverses the order and keeps it strict, so equal values still compare
    // false both ways. A positive NaN then comes first, ahead of +infinity.
    std::sort(triees.begin(), triees.end(), [](double a, double b) { return std::strong_order(b, a) < 0; });
  }
  return triees;
}

bool TOutilDuree::GetInterface(const TGUID& iid, void** objet) {
  // The two duration interfaces are answered here; any other identifier goes on to the base class.
  return RepondreInterfaces<IOutilDuree, IOutilDureeCP>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
