/*
 * Builds message boxes from numbered buttons and, on top of them, the dialog that asks what to do
 * with a failed assertion. BoiteMessageBoutonsNommes does the work: it creates the buttons,
 * remembers the number of each, and turns the clicked one back into its number.
 * DemanderArretDebogueur calls it in a loop until an answer can be acted on.
 */
#include "diagnostics/ecrans/demande_arret_debogueur.h"

#include "application/services/gestionnaire_assertion.h"
#include "foundation/base/format.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>

#include <utility>
#include <vector>

namespace orvane {

namespace {

// NoButton tells the caller to create the button from a caption and a role instead.
QMessageBox::StandardButton BoutonStandard(TypeBoutonBoiteMessage bouton) {
  switch (bouton) {
    case cBoutonOk: return QMessageBox::Ok;
    case cBoutonAnnuler: return QMessageBox::Cancel;
    case cBoutonAbandonner: return QMessageBox::Abort;
    case cBoutonRecommencer: return QMessageBox::Retry;
    case cBoutonIgnorer: return QMessageBox::Ignore;
    case cBoutonOui: return QMessageBox::Yes;
    case cBoutonNon: return QMessageBox::No;
    case cBoutonFermer: return QMessageBox::Close;
    case cBoutonAide: return QMessageBox::Help;
    case cBoutonReessayer:
    case cBoutonContinuer: break;
  }
  return QMessageBox::NoButton;
}

// An empty answer leaves the button with the text Qt gave it.
QString LibelleFrancais(TypeBoutonBoiteMessage bouton) {
  switch (bouton) {
    case cBoutonAnnuler: return SBoutonAnnuler.Charger();
    case cBoutonOui: return SBoutonOui.Charger();
    case cBoutonNon: return SBoutonNon.Charger();
    case cBoutonFermer: return SBoutonFermer.Charger();
    default: return {};
  }
}

}  // namespace

int32_t BoiteMessageBoutonsNommes(const QString& titre, const QString& texte, const TypeStyleBoiteMessage& style,
                                  const TypeNomsBoutons& noms) {
  QString lignes = texte;
  lignes.replace(u"\r\n"_qs, u"\n"_qs);
  QMessageBox boite(style.Icone, titre, lignes, QMessageBox::NoButton);
  boite.setWindowModality(Qt::ApplicationModal);
  // Buttons are identified by pointer because two of them, Réessayer and Continuer, share the same
  // role.
  std::vector<std::pair<QAbstractButton*, TypeBoutonBoiteMessage>> boutons;
  for (const TypeBoutonBoiteMessage numero : style.Boutons) {
    QAbstractButton* bouton = nullptr;
    if (const QMessageBox::StandardButton standard = BoutonStandard(numero); standard != QMessageBox::NoButton) {
      bouton = boite.addButton(standard);
      // The house's captions, whatever translation Qt has.
      if (const QString libelle = LibelleFrancais(numero); !libelle.isEmpty()) bouton->setText(libelle);
    } else if (numero == cBoutonReessayer) {
      bouton = boite.addButton(SBoutonReessayer.Charger(), QMessageBox::AcceptRole);
    } else {
      bouton = boite.addButton(SBoutonContinuer.Charger(), QMessageBox::AcceptRole);
    }
    // Index 0 is skipped since the numbers start at 1. A caption given here wins over both the
    // standard and the French one.
    if (numero >= 1 && numero < static_cast<int32_t>(noms.Nom.size()) && !noms.Nom[numero].isEmpty()) {
      bouton->setText(noms.Nom[numero]);
    }
    boutons.emplace_back(bouton, numero);
  }
  // Returns before exec(), where Qt would add an OK button of its own that has no number here.
  if (boutons.empty()) return 0;
  for (const auto& [bouton, numero] : boutons) {
    // An Echap of 0 matches no button, which leaves the choice to Qt.
    if (numero == style.Echap) boite.setEscapeButton(bouton);
  }
  boite.exec();
  const QAbstractButton* clique = boite.clickedButton();
  for (const auto& [bouton, numero] : boutons) {
    if (bouton == clique) return numero;
  }
  // Reached when the box ended without a click on one of the listed buttons.
  return 0;
}

int32_t BoiteMessageStandard(const QString& titre, const QString& texte, const TypeStyleBoiteMessage& style) {
  return BoiteMessageBoutonsNommes(titre, texte, style, TypeNomsBoutons());
}

int32_t DemanderArretDebogueur(const QString& titre, const QString& texte, const QString& confirmation) {
  TypeNomsBoutons noms;
  // The three choices borrow the numbers of Oui, Non and Annuler, so the tests below read Oui as
  // break and Annuler as always ignore.
  noms.Nom[cBoutonOui] = SBoutonArreterInt3.Charger();
  noms.Nom[cBoutonNon] = SBoutonContinuerAssertion.Charger();
  noms.Nom[cBoutonAnnuler] = SBoutonToujoursIgnorer.Charger();
  const TypeStyleBoiteMessage question{QMessageBox::Critical, {cBoutonOui, cBoutonNon, cBoutonAnnuler}, cBoutonNon};
  for (;;) {
    const int32_t reponse = BoiteMessageBoutonsNommes(titre, texte, question, noms);
    if (reponse == cBoutonAnnuler) {
      const QString demande = confirmation + u"\r\n\r\n"_qs + SRetourEcranPrecedent.Charger();
      if (BoiteMessageStandard(STitreConfirmationAssertion.Charger(), demande,
                               {QMessageBox::Question, {cBoutonOui, cBoutonNon}, cBoutonNon}) == cBoutonOui) {
        return kReponseToujoursIgnorer;
      }
      continue;
    }
    // Anything else, including 0, means continue.
    if (reponse != cBoutonOui) return kReponseContinuer;
    // Tested after the answer, so a debugger attached while the box was up is noticed. Without
    // one, the message below shows the program's path and process number to attach to, and the
    // loop asks again.
    if (DebogueurPresentAssertion()) return kReponseArreter;
    BoiteMessageStandard(
        STitreOperationImpossible.Charger(),
        Format(SAucunDebogueurDetecte, {QCoreApplication::applicationFilePath(), QCoreApplication::applicationPid()}),
        {QMessageBox::Critical, {cBoutonOk}});
  }
}

}  // namespace orvane
