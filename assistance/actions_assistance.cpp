/*
 * Supplies the assistance actions of the server console: web pages to open, support mail, and
 * requests for a call back or forum access. A provider gathers the application information, the
 * shared services and the administered entity in its constructor, then builds new action objects
 * from them each time a list is asked for. In the actions, Visibilite looks at options, country
 * and connection without unlocking anything, while several Execute methods unlock the entity first
 * and stop if that fails. Derived providers replace or extend the lists of their base, and the
 * factory installed at the end chooses which provider a console window gets.
 */
#include "assistance/actions_assistance.h"

#include "application/identite/information_application_programme.h"
#include "application/parametres/options_orvane.h"
#include "application/skin/gestion_cache_images.h"
#include "assistance/courrier_assistance_utile.h"
#include "assistance/infos_base_assistance_as.h"
#include "assistance/infos_orvane.h"
#include "assistance/service_acces_site_client.h"
#include "console/serveurs/entite_administrable.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/processus.h"
#include "serialisation/registry/dictionnaire_extensions.h"

namespace orvane {

namespace {

// Goes into both the page redirections and the update download address, so a change here affects
// all of these links.
constexpr char16_t kDrapeauServiceAssistance[] = u"ServiceAssistance";
constexpr char16_t kUrlTwitter[] = u"https://twitter.com/Velmo_Orvane";
constexpr uint32_t kCouleurMail = 1732806;
constexpr uint32_t kCouleurTelephone = 2980973;
constexpr uint32_t kCouleurTelechargement = 1412284;

void Ouvrir(const QString& url) { LancerProcessus(url, {}, QString(), u"open"_qs, false, kAffichageMontrer, true); }

// False without an entity, so the actions that depend on a connection stay hidden instead of
// reading a null pointer.
bool EstConnectee(const TypeDonneesActionAssistanceAdminServeur& donnees) {
  return donnees.EntiteAdministrable && donnees.EntiteAdministrable->EstConnecte();
}

// Calls Deverrouiller on the entity, which is more than a query, so it is used in Execute methods
// and not in Visibilite. Without an entity it returns false and the action does nothing.
bool Deverrouillee(const TypeDonneesActionAssistanceAdminServeur& donnees) {
  return donnees.EntiteAdministrable && donnees.EntiteAdministrable->Deverrouiller();
}

TypeGenreVisibiliteActionAssistance VisibleSi(bool visible) { return visible ? GVAA_Visible : GVAA_Invisible; }

// Falls back to a default version when there is no application information. The two helpers below
// do the same with an empty string, so a request can be put together without testing for null each
// time.
TypeVersion Version(const TypeDonneesActionAssistanceCP& donnees) {
  return donnees.InformationApplication ? donnees.InformationApplication->Version() : TypeVersion();
}

QString CodePaysApplication(const TypeDonneesActionAssistanceCP& donnees) {
  return donnees.InformationApplication ? CodePays(donnees.InformationApplication->Pays()) : QString();
}

QString NomApplication(const TypeDonneesActionAssistanceCP& donnees) {
  return donnees.InformationApplication ? donnees.InformationApplication->Nom() : QString();
}

// The support mail with the screenshot taken beforehand and the base
// information, if any.
void LancerCourrier(const TypeDonneesActionAssistanceCP& donnees, const IPtr<IPieceJointeCourrierAssistance>& capture,
                    IInfoBasePourEnvoiAssistance* infoBase) {
  TypePiecesJointesCourrierAssistance pieces;
  // Without a capture the list stays empty and the mail is launched all the same.
  if (capture) pieces << capture;
  // Passes plain pointers, while donnees and the caller keep the owning references for the length
  // of the call. objSansBaseJointe is passed whether or not infoBase is given: infoBase carries
  // information about the base, not the base as an attachment.
  TCourrierAssistanceUtile::Lancer(donnees.InformationApplication.get(), donnees.SessionsHttp.get(),
                                   donnees.Attente.get(), infoBase, nullptr, pieces, objSansBaseJointe);
}

}  // namespace

TAAS_AccederForumDiscussionCP::TAAS_AccederForumDiscussionCP(const TypeDonneesActionAssistanceCP& donnees)
    : TActionReponse(SActionForumDiscussion.Charger(), ImageDuCache(u"AssistanceForum"_qs), kCouleurActionAucune),
      FDonnees(donnees) {}

// Follows the option shared by the products, read at each call, so a change of the option shows at
// the next query.
TypeGenreVisibiliteActionAssistance TAAS_AccederForumDiscussionCP::Visibilite() {
  return VisibleSi(OptionsCommunProduits().DemandeAccesForum.actif);
}

// Shared by the page actions below, which differ only in caption, image and page and inherit
// Execute.
TAAS_AccederSiteOrvaneCP::TAAS_AccederSiteOrvaneCP(const QString& caption, const QString& nomImage, const QString& page,
                                                   const TypeDonneesActionAssistanceCP& donnees)
    : TActionReponse(caption, ImageDuCache(nomImage), kCouleurActionAucune), FPage(page), FDonnees(donnees) {}

// Builds the address when the action is run, not when it is created. The language comes from a
// loaded string, so the page follows the translation in use.
void TAAS_AccederSiteOrvaneCP::Execute() {
  Ouvrir(UrlRedirectionPage(FDonnees.InformationApplication.get(), FPage, SLanguePagesAssistance.Charger(),
                            QString::fromUtf16(kDrapeauServiceAssistance)));
}

TAAS_AccederAideEnLigne::TAAS_AccederAideEnLigne(const TypeDonneesActionAssistanceCP& donnees)
    : TAAS_AccederSiteOrvaneCP(SActionAideEnLigne.Charger(), u"AssistanceAide"_qs, u"AssistanceAideEnLigne"_qs,
                               donnees) {}
// The image and page names are two separate keys and need not match: here they differ in case,
// AssistanceFAQ for the image and AssistanceFaq for the page.
TAAS_AccederFaq::TAAS_AccederFaq(const TypeDonneesActionAssistanceCP& donnees)
    : TAAS_AccederSiteOrvaneCP(SActionFaq.Charger(), u"AssistanceFAQ"_qs, u"AssistanceFaq"_qs, donnees) {}
TAAS_AccederTutoriels::TAAS_AccederTutoriels(const TypeDonneesActionAssistanceCP& donnees)
    : TAAS_AccederSiteOrvaneCP(SActionTutoriels.Charger(), u"AssistanceTuto"_qs, u"AssistanceTutoriels"_qs, donnees) {}
TAAS_AccederDocumentation::TAAS_AccederDocumentation(const TypeDonneesActionAssistanceCP& donnees)
    : TAAS_AccederSiteOrvaneCP(SActionDocumentation.Charger(), u"AssistanceDocumentation"_qs,
                               u"AssistanceDocumentation"_qs, donnees) {}
TAAS_AccederRGPD::TAAS_AccederRGPD(const TypeDonneesActionAssistanceCP& donnees)
    : TAAS_AccederSiteOrvaneCP(SActionRGPD.Charger(), u"AssistanceRGPD"_qs, u"AssistanceRGPD"_qs, donnees) {}

TAAS_ContacterParMailCP::TAAS_ContacterParMailCP(const TypeDonneesActionAssistanceCP& donnees)
    : TActionService(SActionContacterParMail.Charger(), ImageDuCache(u"AssistanceEmail"_qs), kCouleurMail),
      FDonnees(donnees) {}

TAAS_ContacterParTelephoneCP::TAAS_ContacterParTelephoneCP(const TypeDonneesActionAssistanceCP& donnees)
    : TActionService(SActionContacterParTelephone.Charger(), ImageDuCache(u"AssistanceTel"_qs), kCouleurTelephone),
      FDonnees(donnees) {}

// Offered in three countries only: ITALIE gives GVAA_Visible, any other value outside the list
// gives GVAA_Invisible. The null test must come first, since the country is read from that object.
TypeGenreVisibiliteActionAssistance TAAS_ContacterParTelephoneCP::Visibilite() {
  if (!FDonnees.InformationApplication) return GVAA_Invisible;
  const TypePaysDistribution pays = FDonnees.InformationApplication->Pays();
  return VisibleSi(pays == FRANCE || pays == ITALIE || pays == SUISSE);
}

void TAAS_ContacterParTelephoneCP::Execute() {
  // Declared before the service, which receives its plain pointer; locals are destroyed in reverse
  // order, so the service's reference is released here before this one.
  const IPtr<IExploitantReponseAccesSiteClient> exploitant(Creer<TExploitationReponseAccesSiteClientGraphique>());
  const IPtr<TServiceDemandeRappelTelephonique> service(
      Creer<TServiceDemandeRappelTelephonique>(FDonnees.SessionsHttp.get(), exploitant.get()));
  // If the application information is missing, country and name are sent empty and the version is
  // the default one; Visibilite normally hides the action in that case.
  service->EnvoyerDemandeRappel(QString(), CodePaysApplication(FDonnees), NomApplication(FDonnees), Version(FDonnees));
}

TAAS_AccesTelechargementMiseAJour::TAAS_AccesTelechargementMiseAJour(const TypeDonneesActionAssistanceCP& donnees)
    : TActionService(SActionTelechargementMiseAJour.Charger(), ImageDuCache(u"AssistanceTelechargement"_qs),
                     kCouleurTelechargement),
      FDonnees(donnees) {}

void TAAS_AccesTelechargementMiseAJour::Execute() {
  Ouvrir(UrlTelechargementMAJ(FDonnees.InformationApplication.get(), QString::fromUtf16(kDrapeauServiceAssistance)));
}

TAAS_AccederATwitterCP::TAAS_AccederATwitterCP(const TypeDonneesActionAssistanceCP& donnees)
    : TActionFooter(SActionTwitter.Charger(), ImageDuCache(u"AssistanceLogoTwitter"_qs), kCouleurActionAucune, cfFlat),
      FDonnees(donnees) {}

TAAS_AccederForumDiscussionAdminServeur::TAAS_AccederForumDiscussionAdminServeur(
    const TypeDonneesActionAssistanceCP& donnees, const TypeDonneesActionAssistanceAdminServeur& donneesAdminServeur)
    : TAAS_AccederForumDiscussionCP(donnees), FDonneesAdminServeur(donneesAdminServeur) {}

// Needs both the option and a connected server, and the connection is not queried when the option
// is off. The base class name in the call is essential: a plain Visibilite() would be this same
// method, calling itself without end.
TypeGenreVisibiliteActionAssistance TAAS_AccederForumDiscussionAdminServeur::Visibilite() {
  return VisibleSi(TAAS_AccederForumDiscussionCP::Visibilite() == GVAA_Visible && EstConnectee(FDonneesAdminServeur));
}

void TAAS_AccederForumDiscussionAdminServeur::Execute() {
  // A failed unlock ends the action here, before any request object is created.
  if (!Deverrouillee(FDonneesAdminServeur)) return;
  const IPtr<IExploitantReponseAccesSiteClient> exploitant(Creer<TExploitationReponseAccesSiteClientGraphique>());
  const IPtr<TServiceDemandeAccesForum> service(
      Creer<TServiceDemandeAccesForum>(FDonnees.SessionsHttp.get(), exploitant.get()));
  service->EnvoyerDemandeAcces(QString(), CodePaysApplication(FDonnees), NomApplication(FDonnees), Version(FDonnees),
                               true);
}

TAAS_ContacterParMailAdminServeur::TAAS_ContacterParMailAdminServeur(
    const TypeDonneesActionAssistanceCP& donnees, const TypeDonneesActionAssistanceAdminServeur& donneesAdminServeur)
    : TAAS_ContacterParMailCP(donnees), FDonneesAdminServeur(donneesAdminServeur) {}

// Depends on the connection alone, with no option or country involved.
TypeGenreVisibiliteActionAssistance TAAS_ContacterParMailAdminServeur::Visibilite() {
  return VisibleSi(EstConnectee(FDonneesAdminServeur));
}

// Does not unlock the entity, unlike the two variants below. The capture is an argument, so it is
// finished before LancerCourrier starts and cannot show anything the mail opens.
void TAAS_ContacterParMailAdminServeur::Execute() {
  LancerCourrier(FDonnees, CapturerEcranCourrierAssistance(), nullptr);
}

void TAAS_ContacterParMailAdminServeurKel::Execute() {
  // Captured before the unlock, so the picture shows the screen as it was when the action was
  // chosen. If the unlock fails, the capture is simply dropped.
  const IPtr<IPieceJointeCourrierAssistance> capture = CapturerEcranCourrierAssistance();
  if (Deverrouillee(FDonneesAdminServeur)) LancerCourrier(FDonnees, capture, nullptr);
}

void TAAS_ContacterParMailAdminServeurKelAvecBase::Execute() {
  const IPtr<IPieceJointeCourrierAssistance> capture = CapturerEcranCourrierAssistance();
  if (!Deverrouillee(FDonneesAdminServeur)) return;
  // Stays null when the entity is not the server type tested for below; the mail is then sent
  // without base information instead of being refused.
  IPtr<IInfoBasePourEnvoiAssistance> infoBase;
  if (auto* serveur = dynamic_cast<TGestionServeurAdministreServeurTremline*>(FDonneesAdminServeur.EntiteAdministrable))
    infoBase = Creer<TInfosBasePourAssistanceAS>(serveur);
  // infoBase is a local owning reference, so the plain pointer remains valid until Lancer returns.
  LancerCourrier(FDonnees, capture, infoBase.get());
}

TAAS_ContacterParTelephoneAdminServeur::TAAS_ContacterParTelephoneAdminServeur(
    const TypeDonneesActionAssistanceCP& donnees, const TypeDonneesActionAssistanceAdminServeur& donneesAdminServeur)
    : TAAS_ContacterParTelephoneCP(donnees), FDonneesAdminServeur(donneesAdminServeur) {}

// Adds the connection to the country rule: a connected server in a country outside the list still
// hides the action, and so does a listed country without a connection. The qualified call avoids
// endless recursion, as for the forum.
TypeGenreVisibiliteActionAssistance TAAS_ContacterParTelephoneAdminServeur::Visibilite() {
  return VisibleSi(TAAS_ContacterParTelephoneCP::Visibilite() == GVAA_Visible && EstConnectee(FDonneesAdminServeur));
}

// Only the unlock is added; the request itself is the one from the base class.
void TAAS_ContacterParTelephoneAdminServeur::Execute() {
  if (Deverrouillee(FDonneesAdminServeur)) TAAS_ContacterParTelephoneCP::Execute();
}

TAAS_AccederATwitterAdminServeurKel::TAAS_AccederATwitterAdminServeurKel(
    const TypeDonneesActionAssistanceCP& donnees, const TypeDonneesActionAssistanceAdminServeur& donneesAdminServeur)
    : TAAS_AccederATwitterCP(donnees), FDonneesAdminServeur(donneesAdminServeur) {}

// Needs no unlock, because the address is a constant and nothing is read from the entity.
void TAAS_AccederATwitterAdminServeurKel::Execute() { Ouvrir(UrlTwitter()); }

QString TAAS_AccederATwitterAdminServeurKel::UrlTwitter() { return QString::fromUtf16(kUrlTwitter); }

TFournisseurActionsAssistanceListeServeursADistance::TFournisseurActionsAssistanceListeServeursADistance(
    TEntiteAdministrable* entite, const QString& nomImageEntete)
    : TObjetInterfacable(true), FNomImageEntete(nomImageEntete) {
  // A null entity is accepted: the application information is then not set, and the helpers and
  // actions that use it have their own fallback.
  if (entite) FDonnees.InformationApplication = entite->InformationApplication();
  // Whether the two lookups found anything is not tested here; the actions pass on what FDonnees
  // holds.
  TSingletonDictionnaireExtensions::TryGetExtension(FDonnees.Attente);
  TSingletonDictionnaireExtensions::TryGetExtension(FDonnees.SessionsHttp);
  // Stored as a plain pointer, which keeps nothing alive: the entity has to outlive this provider
  // and the actions that call it.
  FDonneesAdminServeur.EntiteAdministrable = entite;
}

// Each call creates new actions owned by the caller. The order of the insertions is the order of
// the list.
TypeActionsAssistance<TActionReponse> TFournisseurActionsAssistanceListeServeursADistance::Reponses() {
  TypeActionsAssistance<TActionReponse> r;
  r.push_back(std::make_unique<TAAS_AccederAideEnLigne>(FDonnees));
  r.push_back(std::make_unique<TAAS_AccederFaq>(FDonnees));
  r.push_back(std::make_unique<TAAS_AccederTutoriels>(FDonnees));
  r.push_back(std::make_unique<TAAS_AccederDocumentation>(FDonnees));
  r.push_back(std::make_unique<TAAS_AccederRGPD>(FDonnees));
  return r;
}

// The short list for remote servers: the mail variant that does not unlock, then the download,
// with no telephone entry.
TypeActionsAssistance<TActionService> TFournisseurActionsAssistanceListeServeursADistance::Services() {
  TypeActionsAssistance<TActionService> s;
  s.push_back(std::make_unique<TAAS_ContacterParMailAdminServeur>(FDonnees, FDonneesAdminServeur));
  s.push_back(std::make_unique<TAAS_AccesTelechargementMiseAJour>(FDonnees));
  return s;
}

bool TFournisseurActionsAssistanceListeServeursADistance::GetInterface(const TGUID& iid, void** objet) {
  // The || stops at the first success, so the base class is asked only for interfaces not answered
  // here.
  return RepondreInterfaces<IFournisseurActionsAssistance>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TFournisseurActionsAssistanceAdminServeurKel::TFournisseurActionsAssistanceAdminServeurKel(
    TEntiteAdministrable* entite, const QString& nomImageEntete, bool avecTwitter)
    : TFournisseurActionsAssistanceListeServeursADistance(entite, nomImageEntete), FAvecTwitter(avecTwitter) {}

TypeActionsAssistance<TActionReponse> TFournisseurActionsAssistanceAdminServeurKel::Reponses() {
  TypeActionsAssistance<TActionReponse> r;
  r.push_back(std::make_unique<TAAS_AccederForumDiscussionAdminServeurKel>(FDonnees, FDonneesAdminServeur));
  // The base class name is needed to reach the inherited list instead of calling this method
  // again. The unique_ptr elements cannot be copied, so they are moved out of the temporary list,
  // which lives until the loop ends. The forum plus the five inherited pages give six entries.
  for (auto& reponse : TFournisseurActionsAssistanceListeServeursADistance::Reponses()) r.push_back(std::move(reponse));
  return r;
}

// Does not reuse the inherited list, because the mail entry is a different class here and the
// telephone has to come between it and the download.
TypeActionsAssistance<TActionService> TFournisseurActionsAssistanceAdminServeurKel::Services() {
  TypeActionsAssistance<TActionService> s;
  s.push_back(std::make_unique<TAAS_ContacterParMailAdminServeurKel>(FDonnees, FDonneesAdminServeur));
  s.push_back(std::make_unique<TAAS_ContacterParTelephoneAdminServeur>(FDonnees, FDonneesAdminServeur));
  s.push_back(std::make_unique<TAAS_AccesTelechargementMiseAJour>(FDonnees));
  return s;
}

TypeActionsAssistance<TActionFooter> TFournisseurActionsAssistanceAdminServeurKel::ActionsFooter() {
  TypeActionsAssistance<TActionFooter> f;
  // Without the flag the list is empty, not null, so a caller can go through it as usual.
  if (FAvecTwitter) f.push_back(std::make_unique<TAAS_AccederATwitterAdminServeurKel>(FDonnees, FDonneesAdminServeur));
  return f;
}

// Differs from its parent in the mail entry alone, which adds the base information. The whole list
// is written out again, so an entry added to the parent must also be added here.
TypeActionsAssistance<TActionService> TFournisseurActionsAssistanceAdminServeurKelAvecBase::Services() {
  TypeActionsAssistance<TActionService> s;
  s.push_back(std::make_unique<TAAS_ContacterParMailAdminServeurKelAvecBase>(FDonnees, FDonneesAdminServeur));
  s.push_back(std::make_unique<TAAS_ContacterParTelephoneAdminServeur>(FDonnees, FDonneesAdminServeur));
  s.push_back(std::make_unique<TAAS_AccesTelechargementMiseAJour>(FDonnees));
  return s;
}

// Registers the function that later creates a provider for a given entity; the lambda captures
// nothing, so it depends on no object being alive.
void InstallerFabriqueFournisseurAssistanceConsole() {
  InstallerFabriqueFournisseurAssistance([](TEntiteAdministrable* entite, const QString& nomImageEntete,
                                            bool listeServeurs) -> IPtr<IFournisseurActionsAssistance> {
    // The flag listeServeurs selects the short provider, whose mail carries no base information.
    // Otherwise the full provider is created, with forum, telephone and base information, and its
    // last argument, false, leaves the footer empty.
    if (listeServeurs) return Creer<TFournisseurActionsAssistanceListeServeursADistance>(entite, nomImageEntete);
    return Creer<TFournisseurActionsAssistanceAdminServeurKelAvecBase>(entite, nomImageEntete, false);
  });
}

}  // namespace orvane
