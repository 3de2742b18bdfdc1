/*
 * Supplies the windows of the error reports as a set of functions: a plain message, a message with
 * a report button, a comment entry and a link to exceptions raised in event handling. The two
 * message forms share one modal box and differ only in the button and the action passed to it.
 */
#include "assistance/ecrans/ecrans_rapport_erreur.h"

#include "application/ecrans/application_qt.h"
#include "assistance/ecrans/fiche_memo.h"
#include "foundation/base/exceptions.h"
#include "ui/forms/dialogues/boites_message.h"
#include "ui/forms/dialogues/messages_ncheckbox.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <memory>

namespace orvane {

namespace {

void Afficher(const QString& message, TOvBDBoutons boutons, const std::function<void()>& envoyer) {
  TOvInformationNCheckBox boite(FichePrincipale(), boutons);
  boite.SetNonModal(false);
  if (envoyer) boite.SetActionBouton(OvBRappErr, [envoyer](QObject*) { envoyer(); });
  // An information box by its kind, titled as the error it tells of.
  boite.SetTitre(TitreBoiteErreur());
  boite.SetTitreMessage(STitreErreurSurvenue.Charger());
  // Escaped because the box reads its text as HTML; an error text with angle brackets would
  // otherwise lose them.
  boite.SetTexteMessage(message.toHtmlEscaped());
  boite.AjusterTailleAuContenu(true);
  boite.Afficher(true);
  boite.hide();
}

}  // namespace

TypeAffichageRapportErreur AffichageRapportErreurEcrans() {
  TypeAffichageRapportErreur affichage;
  affichage.MessageSimple = [](const QString& message) { Afficher(message, 0, nullptr); };
  affichage.Dialogue = [](const QString& message, const std::function<void()>& envoyer) {
    Afficher(message, BD(OvBRappErr), envoyer);
  };
  affichage.SaisirCommentaire = [](QString& commentaire) {
    return SaisirMemo(SCaptionEnvoiRapportErreur.Charger(), STitreComplementInformations.Charger(), 0, 0, 0,
                      commentaire, true, SIndicationRapportErreur.Charger(), true);
  };
  // The returned pointer owns the handler, so the link lasts as long as the caller keeps it. The
  // handler holds gestion as a plain pointer, which must therefore outlive it.
  affichage.Lier = [](TGestionRapportErreur* gestion) -> std::shared_ptr<void> {
    return std::make_shared<TGestionnaireExceptionEvenement>([gestion](const std::exception_ptr& exception) {
      try {
        // Rethrown to recover the exception's type: TraiterException takes a std::exception, and
        // anything else goes to the general display.
        std::rethrow_exception(exception);
      } catch (const std::exception& e) {
        gestion->TraiterException(nullptr, e);
      } catch (...) {
        AfficherExceptionEvenement(exception);
      }
    });
  };
  return affichage;
}

TypeAffichageRapportErreur InstallerEcransRapportErreur() {
  return InstallerAffichageRapportErreur(AffichageRapportErreurEcrans());
}

}  // namespace orvane
