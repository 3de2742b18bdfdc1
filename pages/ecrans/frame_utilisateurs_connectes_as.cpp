/*
 * Stacks a title panel over the connected-users list and ties both to one server model. The list
 * reads the information service found through the model's connection and sends its commands
 * through an action object made on the same model. A refresh from the model goes to the observer,
 * then to the page's Actualiser, then to the list. The factory at the end builds the page on
 * demand, and the installer registers a maker for that factory.
 */
#include "pages/ecrans/frame_utilisateurs_connectes_as.h"

#include "communication/interlocuteurs/interlocuteur.h"
#include "communication/services/liste_proxies_services_invocables.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "pages/publication/affichage_liste_utilisateur_connecte.h"
#include "ui/forms/fiches/panel_titre.h"

#include <QVBoxLayout>

namespace orvane {

namespace {

// The server's information service, from the proxies of its main
// connection; none when absent.
IPtr<IServiceInfosServeur> ServiceInfosServeur(TGestionServeurAdministre* modele) {
  // Stays empty when the model is null or the connection or its proxy list is missing; the list
  // takes that as having no source.
  IPtr<IServiceInfosServeur> service;
  const IPtr<IInterlocuteur> interlocuteur =
      modele ? modele->GetInterlocuteur(kFonctionDonneesServeur) : IPtr<IInterlocuteur>();
  if (interlocuteur && interlocuteur->GetListeProxies()) interlocuteur->GetListeProxies()->TryGetService(service);
  return service;
}

}  // namespace

TFrameUtilisateursConnectesAS::TFrameUtilisateursConnectesAS(QWidget* proprietaire, TGestionServeurAdministre* modele,
                                                             IGestionColonneApplication* icones)
    : TOvSkinFrame(proprietaire), FModele(modele), FPanelTitre(new TOvPanelTitre(this)) {
  FPanelTitre->setObjectName(u"PanelTitreConnections"_qs);
  // This reference keeps the service alive while the list is built; the list then holds it in its
  // own counted FSource.
  const IPtr<IServiceInfosServeur> service = ServiceInfosServeur(modele);
  FListe = TOvSkinFrame::Construire<TFrameUtilisateurConnecte>(this, service.get());
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  disposition->addWidget(FPanelTitre);
  disposition->addWidget(FListe, 1);
  // Released at the end of the constructor, so the action object lives on through the list's
  // FActions.
  const IPtr<IActionAffichageUtilisateurConnecte> action(Creer<TActionUtilisateursConnectesAS>(modele));
  FListe->SetActions(action.get());
  if (icones) FListe->SetFournisseurIcones(icones);
  FPanelTitre->SetCaption(SListeUtilisateursConnectes.Charger());
  // The lambda holds a bare this, so the destructor has to cut the observer off before the page
  // goes.
  FObservateur = Creer<TObservateurActualisation>([this] { Actualiser(); });
  // Subscribed last, once FListe is set, because Actualiser uses it without a check.
  if (FModele) FModele->AbonnerActualisation(FObservateur.get(), false);
}

// The order matters: unsubscribe, then empty the observer so that a remaining holder's call does
// nothing, and only then free the list that Actualiser would reach. FModele is a plain pointer, so
// the model must outlive the page.
TFrameUtilisateursConnectesAS::~TFrameUtilisateursConnectesAS() {
  if (FModele) FModele->DesabonnerActualisation(FObservateur.get(), false);
  FObservateur->Oublier();
  FListe->Liberer();
}

void TFrameUtilisateursConnectesAS::Actualiser() { FListe->Actualiser(); }

TInstanciateurUtilisateurConnectesAS::TInstanciateurUtilisateurConnectesAS(TGestionServeurAdministre* modele,
                                                                           IGestionColonneApplication* icones)
    : TInstanciateurFrameAS(modele), FIcones(icones) {}

// Pages made by one factory share its icon provider, which may be null: the page then skips
// SetFournisseurIcones.
QWidget* TInstanciateurUtilisateurConnectesAS::CreerFrame(QWidget* proprietaire) {
  return TOvSkinFrame::Construire<TFrameUtilisateursConnectesAS>(proprietaire, EntiteEn<TGestionServeurAdministre>(),
                                                                 FIcones.get());
}

void InstallerEcransUtilisateursConnectes() {
  InstallerCreationInstanciateurPage(pstUtilisateursConnectes, [](TGestionServeurAdministreServeurTremline* modele) {
    // Made anew at each call of the maker; the factory keeps it in FIcones after this local
    // reference ends.
    const IPtr<IGestionColonneApplication> icones(Creer<TGestionColonneApplicationKEL>());
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurUtilisateurConnectesAS>(modele, icones.get()));
  });
}

}  // namespace orvane
