/*
 * Keeps a server's in-service flag and publication settings in fields, and sends the two requests
 * that put its base into or out of service. A refusal arrives as a typed exception whose handler
 * may alter the request context, and the request is repeated only while that context changes. Both
 * operations then reread the fields and force the model to redraw, whether the server accepted or
 * not.
 */
#include "pages/publication/gestion_publication_serveur.h"

#include "application/messages/message_simple.h"
#include "application/skin/objet_affichage.h"
#include "console/services/erreur_activation_desactivation_serveur.h"
#include "console/serveurs/gestion_serveur_administre.h"

namespace orvane {

TGestionASPublicationServeur::TGestionASPublicationServeur(TGestionServeurAdministre* entite)
    : TObjetInterfacable(false), FEntite(entite) {
  entite->EnregistrerObjet(this, true, true, true);
}

TGestionASPublicationServeur::~TGestionASPublicationServeur() = default;

void TGestionASPublicationServeur::Actualiser() {
  IPtr<IServiceASPublicationServeur> service;
  if (!FEntite->TryGetService(service)) return;
  // The state is stored before the settings are asked for, so if the second call raises, FActif is
  // new while FParametres still dates from an earlier refresh.
  FActif = service->GetInfosEtatServeur().Actif;
  FParametres = service->GetParametresPublication();
}

bool TGestionASPublicationServeur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TGestionASPublicationServeurTremline::TGestionASPublicationServeurTremline(TGestionServeurAdministre* entite)
    : TGestionASPublicationServeur(entite) {
  // The base constructor has already registered this same object with refresh and ownership.
  // Repeating those flags would give the model two claims on one object.
  entite->EnregistrerObjet(this, false, false, false);
}

void TGestionASPublicationServeurTremline::MettreEnService() {
  // This page stays the destination after a failure unless the refusal's handler writes another
  // one.
  QString page = QString::fromUtf16(kPageParametresConnexion);
  const IPtr<IServiceASPublicationServeur> service = FEntite->ServiceASPublicationServeur();
  TypeContexteActivation contexte{true, true};
  for (;;) {
    try {
      service->MettreEnService(contexte);
      page = QString::fromUtf16(kPageUtilisateursConnectes);
      break;
    } catch (const EErreurActivationServeur& e) {
      // A server that refuses the relaxed request the same way would be
      // asked for ever: again only when the handling changed the request.
      const TypeContexteActivation precedent = contexte;
      // GererErreur must run before the comparison because it modifies contexte. If it turns
      // {true, true} into {true, false}, the request goes out again; if the next refusal leaves
      // {true, false} as it was, the loop ends.
      if (!e.GererErreur(contexte, page) || (contexte.VerifierEmplacementBase == precedent.VerifierEmplacementBase &&
                                             contexte.VerifierArchiveSauvegarde == precedent.VerifierArchiveSauvegarde))
        break;
    } catch (const Exception& e) {
      AfficherMessage(e.Message());
      break;
    }
  }
  if (IMoteurAffichage* moteur = FEntite->MoteurAffichage()) moteur->SelectionnerObjetParAdresse(page, false);
  Actualiser();
  FEntite->ForcerActualisation(false, 0, 0);
}

void TGestionASPublicationServeurTremline::ArreterMiseEnService() {
  const IPtr<IServiceASPublicationServeur> service = FEntite->ServiceASPublicationServeur();
  TypeContexteDesactivation contexte = TypeContexteDesactivation::Create(MDA_ArretFonctionServeur, true);
  QString page;
  try {
    // An exception thrown inside a catch block is not caught by its sibling handlers. What
    // GererErreur or AfficherMessage raises therefore leaves the loop for the outer try, and the
    // refresh below is skipped.
    for (;;) {
      try {
        service->ArreterMiseEnService(contexte);
        break;
      } catch (const EErreurDesactivationServeur& e) {
        const TypeContexteDesactivation precedent = contexte;
        if (!e.GererErreur(contexte, page) || contexte == precedent) break;
      } catch (const Exception& e) {
        AfficherMessage(e.Message());
        break;
      }
    }
    Actualiser();
    FEntite->ForcerActualisation(false, 0, 0);
  } catch (const std::exception&) {
    // The handling's own failure ends the operation without a message.
  }
}

bool TGestionASPublicationServeurTremline::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IMiseEnServiceBaseAS>(this, iid, objet) ||
         TGestionASPublicationServeur::GetInterface(iid, objet);
}

}  // namespace orvane
