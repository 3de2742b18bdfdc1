// The "Configuration HTTP" dialog: the administrator chooses how every
// HTTP request of the console finds its proxy (the system's settings, the
// console's own proxies, an automatic configuration address or WPAD),
// edits the known proxies, exceptions and addresses, allows old TLS
// versions, forgets stored proxy credentials, copies the own proxies to
// the system's defaults, tests the configuration and accepts a better one
// found by the search. The dialog keeps no configuration: it reads the
// pool's and writes each choice back at once; the pool's change
// notification redraws it. "Fermer" is the only way out.
//
//   TFicheConfigClientsHttp fiche(proprietaire, pool, attente, false);
//   fiche.ExecuterModal();
//
// Main thread only.
#pragma once

#include "contrats/clients_http.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/attente.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QColor>
#include <QString>

#include <cstdint>

namespace orvane {

class TInfoColProxyAvecAuth;
class TOvButton;
class TOvCheckBox;
class TOvEdit;
class TOvPanelTitre;
class TOvRadioButton;
class TOvSkinListe;

OV_TEXTE_RESSOURCE(STitreConfigClientsHttp, "Configuration HTTP");
OV_TEXTE_RESSOURCE(SChoixServeurProxy, "Choix du serveur proxy");
OV_TEXTE_RESSOURCE(SMemesParametresPourConfiguration, "Utiliser les mêmes paramètres pour la configuration %s");
OV_TEXTE_RESSOURCE(SCopierConfigVersSysteme, "Copier ces paramètres vers ceux par défaut du système");
OV_TEXTE_RESSOURCE(SAdresseADefinir, "(adresse à définir)");
OV_TEXTE_RESSOURCE(SServeursProxyAvecAuthEnregistres,
                   "Serveurs proxy pour lesquels des authentifiants sont enregistrés");
OV_TEXTE_RESSOURCE(SAucunAuthentifiant, "Aucun authentifiant n'est enregistré pour l'instant");
OV_TEXTE_RESSOURCE(SSecuriteRequetesHttps, "Sécurité des requêtes HTTPS");
OV_TEXTE_RESSOURCE(SAutoriserAnciennesVersionsTls, "Autoriser les anciennes versions de TLS (moins sécurisées)");
OV_TEXTE_RESSOURCE(STesterConfiguration, "Tester la configuration");
OV_TEXTE_RESSOURCE(SFermerConfigClientsHttp, "Fermer");
OV_TEXTE_RESSOURCE(STestConfigurationCourante, "Test de la configuration courante");
OV_TEXTE_RESSOURCE(SAucuneMeilleureConfiguration, "Aucune meilleure configuration n'a été trouvée.");

class TFicheConfigClientsHttp : public TOvSkinForm {
 public:
  // Reads the pool's configuration (after a look at the system's
  // settings), subscribes to its changes and draws itself. rechercher:
  // the search for a better configuration starts once the dialog shows.
  TFicheConfigClientsHttp(QWidget* proprietaire, ISessionsClientsHttp* configuration, IAttente* attente,
                          bool rechercher);
  ~TFicheConfigClientsHttp() override;

  // The whole dialog from the configuration (the change notification's handler).
  void SurChangementConfig();
  // The known proxies for HTTP or HTTPS (the custom settings only).
  void ChoisirProxy(bool https);
  // "Tester la configuration": the test, then the search when the test
  // failed and the user asked for it (straight to the search with Shift
  // and Ctrl held).
  void Tester();
  // The search for a better configuration; an empty result says so when asked.
  void Rechercher(bool messageSiAucune);

  TOvPanelTitre* ptChoixProxy;
  TOvRadioButton* rbConfigSysteme;
  TOvEdit* edProxyHttpSysteme;
  TOvEdit* edProxyHttpsSysteme;
  TOvEdit* edTabExceptionsProxiesSysteme;
  // Hidden: the system keeps one set of default settings.
  TOvButton* btnNetsh;
  TOvRadioButton* rbConfigOrvane;
  TOvEdit* edProxyHttpOrvane;
  TOvEdit* edProxyHttpsOrvane;
  TOvEdit* edTabExceptionsProxiesOrvane;
  TOvButton* btnProxyHttpOrvane;
  TOvButton* btnProxyHttpsOrvane;
  TOvButton* btnTabExceptionsProxiesOrvane;
  TOvButton* btnCopierConfigOrvaneVersConfigSysteme;
  TOvRadioButton* rbUrlConfigProxies;
  TOvEdit* edUrlConfigProxies;
  TOvButton* btnUrlConfigProxies;
  TOvRadioButton* rbWpad;
  TOvPanelTitre* ptAuthentification;
  TOvSkinListe* lstProxiesAvecInfoAuth;
  TInfoColProxyAvecAuth* ColonneProxies;
  TOvPanelTitre* ptAnciennesVersionsTLS;
  TOvCheckBox* cbAnciennesVersionsTLS;
  TOvButton* btnTester;
  TOvButton* btnFermer;

 protected:
  void showEvent(QShowEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  class TAbonne;
  void Construire();
  void ChoisirExceptions();
  void ChoisirUrlConfig();
  void CopierVersSysteme();
  void SupprimerAuthentifiants();
  void ColorerEdit(TOvEdit* edit, bool actif);

  IPtr<ISessionsClientsHttp> FConfiguration;
  IPtr<IAttente> FAttente;
  bool FRechercheAOuverture;
  bool FRechercheLancee = false;
  QColor FCouleurInactive;
  QColor FCouleurActive;
  IPtr<TAbonne> FAbonne;
};

}  // namespace orvane
