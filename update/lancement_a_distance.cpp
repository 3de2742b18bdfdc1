/*
 * Separates what a launch from a network share added to the command line from the parameters of
 * the first launch, then rebuilds that first line. Both constructors fill the fields through Lire,
 * and LigneDeCommandeOriginale filters the kept parameters at each call. The static accessors
 * share one lazily made instance, which lives until Finaliser drops it.
 */
#include "update/lancement_a_distance.h"

#include "foundation/values/ligne_de_commande.h"

#include <memory>

namespace orvane {

namespace {

// A parameter is the switch when it is "-" or "/" followed by the name.
bool EstCommutateur(const QString& parametre, QStringView nom) {
  // The size test comes first: it guarantees at least one character, so front() is not reached on
  // an empty text. Letter case counts.
  return parametre.size() == nom.size() + 1 && (parametre.front() == u'-' || parametre.front() == u'/') &&
         QStringView(parametre).mid(1) == nom;
}

std::unique_ptr<TLancementADistance>& Instance() {
  static std::unique_ptr<TLancementADistance> instance;
  return instance;
}

}  // namespace

QString ParametreLigneDeCommande(const QString& parametre) {
  // An empty parameter is quoted too: written bare, it would vanish between two blanks.
  if (!parametre.contains(u' ') && !parametre.contains(u'"') && !parametre.isEmpty()) return parametre;
  // The splitting drops every double quote: one inside a parameter cannot be written.
  QString sans = parametre;
  sans.remove(u'"');
  return u'"' + sans + u'"';
}

TLancementADistance::TLancementADistance() {
  QStringList parametres;
  for (int32_t i = 0; i <= TLigneDeCommande::ParamCount(); ++i) parametres << TLigneDeCommande::ParamStr(i);
  Lire(parametres);
}

TLancementADistance::TLancementADistance(const QStringList& parametres) { Lire(parametres); }

void TLancementADistance::Lire(const QStringList& parametres) {
  FParametres = parametres.mid(1);
  for (qsizetype i = 0; i < FParametres.size(); ++i) {
    if (EstCommutateur(FParametres[i], kCommutateurCopieLocale)) FEstInitialementLanceSurDisqueDistant = true;
    // The first non-empty value wins; a switch in last place has no value and is ignored.
    if (EstCommutateur(FParametres[i], kCommutateurExeOriginal) && FExeOriginalDistant.isEmpty() &&
        i + 1 < FParametres.size())
      FExeOriginalDistant = FParametres[i + 1];
  }
}

QString TLancementADistance::LigneDeCommandeOriginale() const {
  QString ligne = ParametreLigneDeCommande(FExeOriginalDistant) + u' ';
  for (qsizetype i = 0; i < FParametres.size(); ++i) {
    const QString& p = FParametres[i];
    if (EstCommutateur(p, kCommutateurCopieLocale)) continue;
    if (EstCommutateur(p, kCommutateurExeOriginal) || EstCommutateur(p, kCommutateurContexte)) {
      // Skips the switch's value as well: "-ExeOriginal X a" leaves only "a".
      ++i;
      continue;
    }
    ligne += ParametreLigneDeCommande(p) + u' ';
  }
  return ligne;
}

const TLancementADistance& TSingletonLancementADistance::GetLancementADistance() {
  std::unique_ptr<TLancementADistance>& instance = Instance();
  if (!instance) {
    instance = std::make_unique<TLancementADistance>();
    Recenser<TSingletonLancementADistance>(cfFinalisationTardive);
  }
  return *instance;
}

void TSingletonLancementADistance::Finaliser() { Instance().reset(); }

}  // namespace orvane
