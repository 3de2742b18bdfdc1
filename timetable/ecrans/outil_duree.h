// The timetable's duration tool (TOutilDuree): durations as text and back in
// the forms of a timetable (hours and minutes, hours and hundredths, teaching
// sequences, grid places), and the arithmetic of those units. One instance
// per program, registered by the console under IOutilDuree and looked up
// there by the screens; the list control's cells reach it through
// IOutilDureeCP.
//
//   IPtr<IOutilDuree> outil = ...;           // the registry's IOutilDuree
//   outil->DureeEnChaine(95.0 / 1440);       // "1h35"
//   outil->SetDureeSequence(55);
//   outil->SetFormatDuree(fdcSequences);
//   outil->DureeEnChaine(110.0 / 1440);      // "2,00"
//
// The display form, the sequence length and the grid places are shared by
// every user of the tool: each sees the last values set. The sequences and
// places forms give an empty text, and fail every reading, while their
// lengths are 0. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/values/durees.h"
#include "serialisation/metadata/resultat.h"
#include "ui/lists/elements/outil_duree_cp.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

namespace orvane {

// The options of NombreDUnites, added together.
enum : int32_t {
  kUnitesArrondiInferieur = 1,  // rounded down, even with kUnitesArrondiSuperieur
  kUnitesArrondiSuperieur = 2,  // rounded up
  kUnitesAuMoinsUne = 8,        // a duration between 0 and one unit counts one unit
};

class IOutilDuree : public IOutilDureeCP {
 public:
  OV_INTERFACE(IOutilDuree, IOutilDureeCP, "{6D7E6506-4A2E-4FBD-B45D-52C1B85E3A90}")
  virtual TypeFormatDureeEnChaine GetFormatDuree() = 0;
  // Takes effect on the next call of the format-driven operations.
  virtual void SetFormatDuree(TypeFormatDureeEnChaine format) = 0;
  // The sequence length in minutes (0 until set).
  virtual int32_t GetDureeSequence() = 0;
  // A negative length is taken as 0.
  virtual void SetDureeSequence(int32_t minutes) = 0;
  virtual void SetDureePlace(int32_t minutes) = 0;
  // Keeps at least one place; returns the number kept.
  virtual int32_t SetNombrePlace(int32_t nombre) = 0;
  virtual QString DureeEnHeuresEtMinutes(TypeDuree duree) = 0;
  virtual IPtr<IErreur> TryHeuresEtMinutesEnDuree(const QString& chaine, TypeDuree& duree) = 0;
  virtual QString DureeEnHeuresMinutesEtSecondes(TypeDuree duree) = 0;
  virtual QString DureeEnHeuresEtCentiemes(TypeDuree duree) = 0;
  virtual IPtr<IErreur> TryHeuresEtCentiemesEnDuree(const QString& chaine, TypeDuree& duree) = 0;
  // "1,5" for 90 minutes, "2" for 2 hours: no trailing zeros.
  virtual QString DureeEnHeuresEtCentiemesMinimise(TypeDuree duree) = 0;
  // DureeEnChaine of duree × facteur.
  virtual QString DureeMultiplieeEnChaine(TypeDuree duree, double facteur) = 0;
  // DureeEnChaine of UnitesEnDuree.
  virtual QString UnitesEnChaine(double nombre, int32_t unitesParHeure) = 0;
  virtual QString MinutesEnChaine(int32_t minutes) = 0;
  // The minutes of a text of the current form; 0 when it cannot be read.
  virtual int32_t ChaineEnMinutes(const QString& chaine) = 0;
  // As ChaineEnMinutes; erreur tells whether the text could not be read.
  virtual int32_t ChaineEnMinutesAvecErreur(const QString& chaine, bool& erreur) = 0;
  // Hours and minutes whatever the current form.
  virtual QString MinutesEnHeuresEtMinutes(int32_t minutes) = 0;
  virtual QString DureePourDebogage(TypeDuree duree) = 0;
  virtual QString DureeEnSequences(TypeDuree duree) = 0;
  virtual IPtr<IErreur> TrySequencesEnDuree(const QString& chaine, TypeDuree& duree) = 0;
  virtual QString DureeEnPlaces(TypeDuree duree) = 0;
  virtual IPtr<IErreur> TryPlacesEnDuree(const QString& chaine, TypeDuree& duree) = 0;
  // The hours text of the current form: hours and minutes for hours and
  // minutes and for sequences, hundredths for hundredths, nothing for places.
  virtual QString DureeEnChaineHoraire(TypeDuree duree) = 0;
  // Reads by the same choice; for places, nil and the duration untouched.
  virtual IPtr<IErreur> TryChaineHoraireEnDuree(const QString& chaine, TypeDuree& duree) = 0;
  // The units in the duration: exact when the duration is a whole number of
  // units, else by the options (kUnites…): rounded down by default, up with
  // kUnitesArrondiSuperieur alone; clamped to ±2147483647. A unit of 0
  // gives 0 for a zero duration, else ±2147483647.
  virtual int32_t NombreDUnites(TypeDuree duree, TypeDuree unite, int32_t options) = 0;
  // NombreDUnites × unite.
  virtual TypeDuree ArrondirAUnite(TypeDuree duree, TypeDuree unite, int32_t options) = 0;
  // NombreDUnites of nombre × duree.
  virtual int32_t NombreDUnitesDeProduit(uint32_t nombre, TypeDuree duree, TypeDuree unite, int32_t options) = 0;
  virtual TypeDuree Multiplier(TypeDuree duree, double facteur) = 0;
  // The whole times diviseur fits in duree; 2147483647 for a zero divisor.
  virtual int32_t CombienDeFois(TypeDuree duree, TypeDuree diviseur) = 0;
  // nombre / (unitesParHeure × 24) days; NaN (no duration) for 0 units per
  // hour.
  virtual TypeDuree UnitesEnDuree(double nombre, int32_t unitesParHeure) = 0;
  // The duration in units, to the nearest (halves up).
  virtual int32_t DureeEnUnites(TypeDuree duree, int32_t unitesParHeure) = 0;
  // Twice the whole units in the hours (rounded down, at least one unit for
  // non-zero hours); at most 2147483647.
  virtual int32_t NombreDeDemiSequences(double heures, TypeDuree unite) = 0;
  virtual TypeDuree SommeDurees(std::span<const TypeDuree> durees) = 0;
  // A sorted copy, by the exact values; NaN sorts after +infinity (before
  // -infinity for a negative NaN), and among equal values the order is
  // unspecified.
  virtual TypeTableauDurees TrierDurees(std::span<const TypeDuree> durees, bool croissant) = 0;
};

// Creates each formatter the first time an operation needs it.
class TOutilDuree : public TObjetInterfacable, public IOutilDuree {
 public:
  TOutilDuree();
  ~TOutilDuree() override;

  QString DureeEnChaine(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) override;
  QString DureeEnChaineSelonFormat(TypeDuree duree, TypeFormatDureeEnChaine format) override;
  TypeFormatDureeEnChaine GetFormatDuree() override { return FFormat; }
  void SetFormatDuree(TypeFormatDureeEnChaine format) override { FFormat = format; }
  int32_t GetDureeSequence() override;
  void SetDureeSequence(int32_t minutes) override;
  void SetDureePlace(int32_t minutes) override;
  int32_t SetNombrePlace(int32_t nombre) override;
  QString DureeEnHeuresEtMinutes(TypeDuree duree) override;
  IPtr<IErreur> TryHeuresEtMinutesEnDuree(const QString& chaine, TypeDuree& duree) override;
  QString DureeEnHeuresMinutesEtSecondes(TypeDuree duree) override;
  QString DureeEnHeuresEtCentiemes(TypeDuree duree) override;
  IPtr<IErreur> TryHeuresEtCentiemesEnDuree(const QString& chaine, TypeDuree& duree) override;
  QString DureeEnHeuresEtCentiemesMinimise(TypeDuree duree) override;
  QString DureeMultiplieeEnChaine(TypeDuree duree, double facteur) override;
  QString UnitesEnChaine(double nombre, int32_t unitesParHeure) override;
  QString MinutesEnChaine(int32_t minutes) override;
  int32_t ChaineEnMinutes(const QString& chaine) override;
  int32_t ChaineEnMinutesAvecErreur(const QString& chaine, bool& erreur) override;
  QString MinutesEnHeuresEtMinutes(int32_t minutes) override;
  QString DureePourDebogage(TypeDuree duree) override;
  QString DureeEnSequences(TypeDuree duree) override;
  IPtr<IErreur> TrySequencesEnDuree(const QString& chaine, TypeDuree& duree) override;
  QString DureeEnPlaces(TypeDuree duree) override;
  IPtr<IErreur> TryPlacesEnDuree(const QString& chaine, TypeDuree& duree) override;
  QString DureeEnChaineHoraire(TypeDuree duree) override;
  IPtr<IErreur> TryChaineHoraireEnDuree(const QString& chaine, TypeDuree& duree) override;
  int32_t NombreDUnites(TypeDuree duree, TypeDuree unite, int32_t options) override;
  TypeDuree ArrondirAUnite(TypeDuree duree, TypeDuree unite, int32_t options) override;
  int32_t NombreDUnitesDeProduit(uint32_t nombre, TypeDuree duree, TypeDuree unite, int32_t options) override;
  TypeDuree Multiplier(TypeDuree duree, double facteur) override { return duree * facteur; }
  int32_t CombienDeFois(TypeDuree duree, TypeDuree diviseur) override;
  TypeDuree UnitesEnDuree(double nombre, int32_t unitesParHeure) override;
  int32_t DureeEnUnites(TypeDuree duree, int32_t unitesParHeure) override;
  int32_t NombreDeDemiSequences(double heures, TypeDuree unite) override;
  TypeDuree SommeDurees(std::span<const TypeDuree> durees) override;
  TypeTableauDurees TrierDurees(std::span<const TypeDuree> durees, bool croissant) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // The formatter of a form; nullptr for a value outside the four forms.
  const TCustomFormateurDuree* FormateurDe(TypeFormatDureeEnChaine format);
  // The formatter of the hours text of a form (DureeEnChaineHoraire).
  const TCustomFormateurDuree* FormateurHoraireDe(TypeFormatDureeEnChaine format);
  TFormateurDureeEnHeuresEtMinutes& HeuresMinutes();
  TFormateurDureeEnHeuresEtCentiemes& HeuresCentiemes();
  TFormateurDureePourDebogage& Debogage();
  TFormateurDureeEnHeuresEtCentiemesMinimise& HeuresCentiemesMinimise();
  TFormateurDureeEnHeuresEtMinutesEtSecondes& HeuresMinutesSecondes();
  TFormateurDureeEnSequences& Sequences();
  TFormateurDureeEnPlaces& Places();

  TypeFormatDureeEnChaine FFormat = fdcHeuresMinutes;
  std::unique_ptr<TFormateurDureeEnHeuresEtMinutes> FHeuresMinutes;
  std::unique_ptr<TFormateurDureeEnHeuresEtCentiemes> FHeuresCentiemes;
  std::unique_ptr<TFormateurDureePourDebogage> FDebogage;
  std::unique_ptr<TFormateurDureeEnHeuresEtCentiemesMinimise> FHeuresCentiemesMinimise;
  std::unique_ptr<TFormateurDureeEnHeuresEtMinutesEtSecondes> FHeuresMinutesSecondes;
  std::unique_ptr<TFormateurDureeEnSequences> FSequences;
  std::unique_ptr<TFormateurDureeEnPlaces> FPlaces;
};

}  // namespace orvane
