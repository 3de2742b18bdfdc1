// What the program knows of a launch from a network share: started there,
// it runs from a local copy with the switch CopieLocale, the share's
// executable given by ExeOriginal (and the switch Contexte with a value).
// The update client reports the share's executable and the command line of
// that first launch, so that the update service updates and restarts the
// program on the share.
//
//   if (TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant())
//     ligne = TSingletonLancementADistance::LigneDeCommandeOriginale();
//
// The command line is read once, at first use; main thread only.
#pragma once

#include "foundation/base/classe_finalisable.h"

#include <QString>
#include <QStringList>

namespace orvane {

// The switches of a launch from a local copy.
inline constexpr char16_t kCommutateurCopieLocale[] = u"CopieLocale";
inline constexpr char16_t kCommutateurExeOriginal[] = u"ExeOriginal";
inline constexpr char16_t kCommutateurContexte[] = u"Contexte";

// The facts of one launch, read from a command line.
class TLancementADistance {
 public:
  // From the program's command line (TLigneDeCommande).
  TLancementADistance();
  // From these parameters, the program's path first.
  explicit TLancementADistance(const QStringList& parametres);

  bool EstInitialementLanceSurDisqueDistant() const { return FEstInitialementLanceSurDisqueDistant; }
  const QString& ExeOriginalDistant() const { return FExeOriginalDistant; }
  // The share's executable, a space, then every parameter but CopieLocale,
  // ExeOriginal and Contexte with their values, each followed by a space.
  // A parameter holding a blank or a double quote is written between double
  // quotes, so that the command-line splitting of the service table
  // (TServiceControlManager::DecouperParametres) gives it back whole.
  QString LigneDeCommandeOriginale() const;

 private:
  void Lire(const QStringList& parametres);

  bool FEstInitialementLanceSurDisqueDistant = false;
  QString FExeOriginalDistant;
  QStringList FParametres;
};

// One parameter as a command line writes it (quoted when it holds a blank or a double quote).
QString ParametreLigneDeCommande(const QString& parametre);

class TSingletonLancementADistance : public TClasseFinalisable {
 public:
  // Made on first use from the program's command line.
  static const TLancementADistance& GetLancementADistance();
  static bool EstInitialementLanceSurDisqueDistant() {
    return GetLancementADistance().EstInitialementLanceSurDisqueDistant();
  }
  static QString ExeOriginalDistant() { return GetLancementADistance().ExeOriginalDistant(); }
  static QString LigneDeCommandeOriginale() { return GetLancementADistance().LigneDeCommandeOriginale(); }
  // Forgets the launch; the next use reads the command line again.
  static void Finaliser();
};

}  // namespace orvane
