// The actions of the assistance window and their providers: the maker's
// pages, the update download, the support mail with its screenshot, the
// customer site's call-back and forum requests, the sibling product's
// account page. A provider is made by an entity's banner: the list of
// remote servers, or a data server.
//
//   IPtr<IFournisseurActionsAssistance> f(
//       Creer<TFournisseurActionsAssistanceAdminServeurKelAvecBase>(entite, u"AssistanceLogoVelmo"_qs, false));
//   for (auto& service : f->Services()) ...
//
// Main thread only.
#pragma once

#include "console/services/fournisseur_actions_assistance.h"
#include "contrats/clients_http.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/attente.h"

namespace orvane {

class TEntiteAdministrable;

OV_TEXTE_RESSOURCE(SActionForumDiscussion, "Forum de discussion");
OV_TEXTE_RESSOURCE(SActionAideEnLigne, "Base de connaissances");
OV_TEXTE_RESSOURCE(SActionFaq, "FAQ");
OV_TEXTE_RESSOURCE(SActionTutoriels, "Tutoriels vidéos");
OV_TEXTE_RESSOURCE(SActionDocumentation, "Documentation");
OV_TEXTE_RESSOURCE(SActionRGPD, "RGPD");
OV_TEXTE_RESSOURCE(SActionContacterParMail, "Contacter l'assistance par Email");
OV_TEXTE_RESSOURCE(SActionContacterParTelephone, "Etre contacté par téléphone");
OV_TEXTE_RESSOURCE(SActionTelechargementMiseAJour, "Télécharger la mise à jour");
OV_TEXTE_RESSOURCE(SActionTwitter, "Suivre Brelcam sur Twitter");
OV_TEXTE_RESSOURCE(SLanguePagesAssistance, "fr");

// What every action reads of the application.
struct TypeDonneesActionAssistanceCP {
  bool EnModeClient = false;
  IPtr<IAttente> Attente;
  IPtr<IInformationApplication> InformationApplication;
  IPtr<ISessionsClientsHttp> SessionsHttp;
};

// The entity whose banner holds the button; may be null.
struct TypeDonneesActionAssistanceAdminServeur {
  TEntiteAdministrable* EntiteAdministrable = nullptr;
};

class TAAS_AccederForumDiscussionCP : public TActionReponse {
 public:
  explicit TAAS_AccederForumDiscussionCP(const TypeDonneesActionAssistanceCP& donnees);
  // Visible while the common products' forum option is set.
  TypeGenreVisibiliteActionAssistance Visibilite() override;

 protected:
  TypeDonneesActionAssistanceCP FDonnees;
};

// A page of the maker's site through its redirection address.
class TAAS_AccederSiteOrvaneCP : public TActionReponse {
 public:
  TAAS_AccederSiteOrvaneCP(const QString& caption, const QString& nomImage, const QString& page,
                           const TypeDonneesActionAssistanceCP& donnees);
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Visible; }
  void Execute() override;
  const QString& Page() const { return FPage; }

 private:
  QString FPage;
  TypeDonneesActionAssistanceCP FDonnees;
};

class TAAS_AccederAideEnLigne : public TAAS_AccederSiteOrvaneCP {
 public:
  explicit TAAS_AccederAideEnLigne(const TypeDonneesActionAssistanceCP& donnees);
};
class TAAS_AccederFaq : public TAAS_AccederSiteOrvaneCP {
 public:
  explicit TAAS_AccederFaq(const TypeDonneesActionAssistanceCP& donnees);
};
class TAAS_AccederTutoriels : public TAAS_AccederSiteOrvaneCP {
 public:
  explicit TAAS_AccederTutoriels(const TypeDonneesActionAssistanceCP& donnees);
};
class TAAS_AccederDocumentation : public TAAS_AccederSiteOrvaneCP {
 public:
  explicit TAAS_AccederDocumentation(const TypeDonneesActionAssistanceCP& donnees);
};
class TAAS_AccederRGPD : public TAAS_AccederSiteOrvaneCP {
 public:
  explicit TAAS_AccederRGPD(const TypeDonneesActionAssistanceCP& donnees);
};

class TAAS_ContacterParMailCP : public TActionService {
 public:
  explicit TAAS_ContacterParMailCP(const TypeDonneesActionAssistanceCP& donnees);

 protected:
  TypeDonneesActionAssistanceCP FDonnees;
};

class TAAS_ContacterParTelephoneCP : public TActionService {
 public:
  explicit TAAS_ContacterParTelephoneCP(const TypeDonneesActionAssistanceCP& donnees);
  // Visible for France, Italy and Switzerland only.
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  // Asks the customer site for a call-back; its answer comes at idle.
  void Execute() override;

 protected:
  TypeDonneesActionAssistanceCP FDonnees;
};

class TAAS_AccesTelechargementMiseAJour : public TActionService {
 public:
  explicit TAAS_AccesTelechargementMiseAJour(const TypeDonneesActionAssistanceCP& donnees);
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Visible; }
  void Execute() override;

 private:
  TypeDonneesActionAssistanceCP FDonnees;
};

class TAAS_AccederATwitterCP : public TActionFooter {
 public:
  explicit TAAS_AccederATwitterCP(const TypeDonneesActionAssistanceCP& donnees);

 protected:
  TypeDonneesActionAssistanceCP FDonnees;
};

class TAAS_AccederForumDiscussionAdminServeur : public TAAS_AccederForumDiscussionCP {
 public:
  TAAS_AccederForumDiscussionAdminServeur(const TypeDonneesActionAssistanceCP& donnees,
                                          const TypeDonneesActionAssistanceAdminServeur& donneesAdminServeur);
  // Visible with the option while the entity is connected.
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  // After the entity's login check, asks the customer site for a forum
  // access as administrator.
  void Execute() override;

 protected:
  TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
};

class TAAS_ContacterParMailAdminServeur : public TAAS_ContacterParMailCP {
 public:
  TAAS_ContacterParMailAdminServeur(const TypeDonneesActionAssistanceCP& donnees,
                                    const TypeDonneesActionAssistanceAdminServeur& donneesAdminServeur);
  // Visible while the entity is connected.
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  // The support mail with a screenshot as its only attachment.
  void Execute() override;

 protected:
  TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
};

class TAAS_ContacterParTelephoneAdminServeur : public TAAS_ContacterParTelephoneCP {
 public:
  TAAS_ContacterParTelephoneAdminServeur(const TypeDonneesActionAssistanceCP& donnees,
                                         const TypeDonneesActionAssistanceAdminServeur& donneesAdminServeur);
  // The country's visibility while the entity is connected.
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  // The call-back after the entity's login check.
  void Execute() override;

 protected:
  TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
};

class TAAS_AccederForumDiscussionAdminServeurKel : public TAAS_AccederForumDiscussionAdminServeur {
 public:
  using TAAS_AccederForumDiscussionAdminServeur::TAAS_AccederForumDiscussionAdminServeur;
};

class TAAS_ContacterParMailAdminServeurKel : public TAAS_ContacterParMailAdminServeur {
 public:
  using TAAS_ContacterParMailAdminServeur::TAAS_ContacterParMailAdminServeur;
  // The screenshot first, then the mail after the entity's login check.
  void Execute() override;
};

class TAAS_ContacterParMailAdminServeurKelAvecBase : public TAAS_ContacterParMailAdminServeur {
 public:
  using TAAS_ContacterParMailAdminServeur::TAAS_ContacterParMailAdminServeur;
  // The screenshot first, then, after the login check, the mail with the
  // base information of a data server.
  void Execute() override;
};

class TAAS_AccederATwitterAdminServeurKel : public TAAS_AccederATwitterCP {
 public:
  TAAS_AccederATwitterAdminServeurKel(const TypeDonneesActionAssistanceCP& donnees,
                                      const TypeDonneesActionAssistanceAdminServeur& donneesAdminServeur);
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Visible; }
  void Execute() override;
  static QString UrlTwitter();

 private:
  TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
};

// The provider of the banner of the list of remote servers.
class TFournisseurActionsAssistanceListeServeursADistance : public TObjetInterfacable,
                                                            public IFournisseurActionsAssistance {
 public:
  // The application information of the entity when given; the wait and
  // the HTTP pool from the registry.
  TFournisseurActionsAssistanceListeServeursADistance(TEntiteAdministrable* entite, const QString& nomImageEntete);
  QString NomImageEntete() override { return FNomImageEntete; }
  TypeActionsAssistance<TActionQuestion> Questions() override { return {}; }
  TypeActionsAssistance<TActionReponse> Reponses() override;
  TypeActionsAssistance<TActionService> Services() override;
  TypeActionsAssistance<TActionFooter> ActionsFooter() override { return {}; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  TypeDonneesActionAssistanceCP FDonnees;
  TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
  QString FNomImageEntete;
};

// The provider of a product server's banner.
class TFournisseurActionsAssistanceAdminServeurKel : public TFournisseurActionsAssistanceListeServeursADistance {
 public:
  TFournisseurActionsAssistanceAdminServeurKel(TEntiteAdministrable* entite, const QString& nomImageEntete,
                                               bool avecTwitter);
  TypeActionsAssistance<TActionReponse> Reponses() override;
  TypeActionsAssistance<TActionService> Services() override;
  TypeActionsAssistance<TActionFooter> ActionsFooter() override;

 private:
  bool FAvecTwitter;
};

// The provider of a data server's banner: its support mail carries the
// base information.
class TFournisseurActionsAssistanceAdminServeurKelAvecBase : public TFournisseurActionsAssistanceAdminServeurKel {
 public:
  using TFournisseurActionsAssistanceAdminServeurKel::TFournisseurActionsAssistanceAdminServeurKel;
  TypeActionsAssistance<TActionService> Services() override;
};

// Installs the console's maker of the banners' providers: the remote-servers
// list's, and the data server's without the Twitter footer.
void InstallerFabriqueFournisseurAssistanceConsole();

}  // namespace orvane
