#include "ui/controls/saisie_duree.h"

#include "foundation/base/format.h"
#include "foundation/values/custom_time.h"
#include "ui/controls/controles_skin.h"

#include <cmath>

namespace orvane {

namespace {

constexpr int64_t kLimiteNombre = 35204649;

bool EstBlanc(QChar c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

// Reads a run of digits from i; false when it passes the limit.
bool LireNombre(const QString& texte, qsizetype& i, int64_t& nombre) {
  nombre = 0;
  while (i < texte.size() && texte.at(i).isDigit()) {
    nombre = nombre * 10 + texte.at(i).digitValue();
    if (nombre > kLimiteNombre) return false;
    ++i;
  }
  return true;
}

}  // namespace

TSaisieHoraire::TypeErreurSaisieHoraire TSaisieHoraire::ValiderSaisie(const QString& texte, TypeDuree dureeMin,
                                                                     TypeDuree dureeMax, TypeDuree& duree) {
  duree = 0;
  qsizetype i = 0;
  while (i < texte.size() && EstBlanc(texte.at(i))) ++i;
  if (i >= texte.size()) return esFormatInvalide;
  bool negatif = false;
  if (texte.at(i) == u'+' || texte.at(i) == u'-') {
    negatif = texte.at(i) == u'-';
    ++i;
    while (i < texte.size() && EstBlanc(texte.at(i))) ++i;
    if (i >= texte.size()) return esFormatInvalide;
  }
  if (!texte.at(i).isDigit()) return esFormatInvalide;
  const bool commenceParZero = texte.at(i) == u'0';
  int64_t heures = 0;
  if (!LireNombre(texte, i, heures)) return esDureeHorsLimite;
  while (i < texte.size() && !texte.at(i).isDigit()) ++i;
  int64_t minutes = 0;
  if (i >= texte.size()) {
    const int64_t maxHeures = DureeEnNombreDUnites(dureeMax, 24);
    if (commenceParZero || (heures >= maxHeures && heures >= 100)) {
      minutes = heures % 100;
      heures /= 100;
    }
  } else {
    if (!LireNombre(texte, i, minutes)) return esDureeHorsLimite;
    while (i < texte.size() && !texte.at(i).isDigit()) ++i;
    if (i < texte.size()) return esFormatInvalide;
  }
  if (minutes >= 60) return esFormatInvalide;
  duree = static_cast<TypeDuree>(heures * 60 + minutes) / 1440.0;
  if (negatif) duree = -duree;
  if (duree >= dureeMax || duree < dureeMin) return esDureeHorsLimite;
  return esAucune;
}

QString ControlerHeure(const QString& texte) {
  TypeDuree duree = 0;
  switch (TSaisieHoraire::ValiderSaisie(texte, 0, 1, duree)) {
    case TSaisieHoraire::esAucune:
      return {};
    case TSaisieHoraire::esFormatInvalide:
      return SFormatSaisieDureeInvalide.Charger();
    case TSaisieHoraire::esDureeHorsLimite:
      break;
  }
  return Format(SHeureHorsLimite, {TCustomTime::MinuteToString(0, false), TCustomTime::MinuteToString(1440, false)});
}

bool SaisirDureeSurControle(QWidget* controle, bool /*ignore*/, TypeValidateurTouche /*validateur*/,
                            TypeToucheDeValidation& touche, TypeDuree& heure, QString& texteHeure) {
  touche = tvAucune;
  texteHeure.clear();
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false) || !controle) return false;
  auto* facade = dynamic_cast<IControleFacadeEdition*>(controle);
  const QRect rectangle = facade ? facade->RectangleTexte(IControleFacadeEdition::kGenreHeure) : controle->rect();
  TypeParametresSaisieEnPlace parametres;
  parametres.MaxLength = 12;
  parametres.AutoSelect = true;
  parametres.Validateur = &ValidationParRetourOuTabulation;
  parametres.Controle = &ControlerHeure;
  QString texte = TCustomTime::FormatHeure(heure);
  const bool valide = SaisieTexteEnPlace(controle, rectangle, parametres, touche, texte);
  TypeDuree lue = 0;
  if (valide) TSaisieHoraire::ValiderSaisie(texte, 0, 1, lue);
  heure = lue;
  texteHeure = TCustomTime::FormatHeure(heure);
  return valide;
}

}  // namespace orvane
