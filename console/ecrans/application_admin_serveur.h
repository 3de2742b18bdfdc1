// The console's application object: the graphical application frame with
// the console's message service, skin manager, icon font and operations
// journal, and the services every later component of the console looks up
// in the interface registry, registered in a fixed order when it
// initialises and removed in the reverse order when it finalises
// (console/enregistrements_console.h). A product level
// (TApplicationAdminServeurVelmo) gives the pictures, texts, colours and
// factories of the display (PersonnaliserAffichage). Once the instance
// check has passed, Demarrer shows the main window (TFormePrincipaleAdminServeur),
// which runs until it is closed, another instance asks this one to stop,
// or the process gets SIGTERM or SIGINT (the end of the user's session).
//
//   TApplicationAdminServeurVelmo console(identite, {49300, 49400, 49500, 49600});
//   console.Execute();
//
// The services made in folders above the console (HTTP, e-mail, update
// client, assistance) come from the makers that the program entry installs
// (console/creations_services_console.h); without a maker a step registers
// nothing. Main thread only.
#pragma once

#include "application/ecrans/application_commune_graphique.h"
#include "console/distance/infos_administration_a_distance.h"
#include "console/serveurs/personnalisation_affichage.h"
#include "foundation/base/textes_ressources.h"
#include "platform/systeme/dom_xml.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace orvane {

class IGestionCacheImages;
class TFormePrincipaleAdminServeur;
class IGestionInstancesApplication;
class IGestionServeursAdministres;
class IMonsieurFiche;
class IPersistanceParametresApplicatif;
class ISessionsClientsHttp;
class IStockageParametresInternet;
class IVerrouillageAdministrationAuthentification;
class THintManager;

// The instance limiter's suffixes, by the remote list's mode.
inline constexpr char16_t kSuffixeInstanceDistante[] = u"DISTANT";
inline constexpr char16_t kSuffixeInstanceLocale[] = u"LOCAL";

class TApplicationAdminServeur : public TApplicationCommuneGraphique {
 public:
  // The identity, no execution context, the registry in non-strict removal
  // order (or the one given, for tests); the TCP ports that no remote
  // server may be given.
  TApplicationAdminServeur(IInformationApplication* identite, std::vector<uint16_t> portsInterdits,
                           TDictionnaireExtensions* dictionnaire = nullptr);
  ~TApplicationAdminServeur() override;

  const std::vector<uint16_t>& PortsInterdits() const { return FPortsInterdits; }
  // The console works in remote mode: one server on the command line, or
  // the remote list switched on.
  bool ADistance() const { return FADistance; }
  const TypeInfosAdministrationADistance& InfosADistance() const { return FInfosADistance; }
  const TypePersonnalisationAffichage& PersonnalisationAffichage() const { return FPersonnalisationAffichage; }
  const TypePersonnalisationInstanciationServeursAdministres& PersonnalisationInstanciationServeursAdministres() const {
    return FPersonnalisationInstanciationServeursAdministres;
  }

  // The typed look-ups; each raises "Extension non recensée %s" when
  // nothing is registered.
  IPtr<IVerrouillageAdministrationAuthentification> VerrouillageAdministration() const;
  IPtr<IStockageParametresInternet> StockageParametresInternet() const;
  IPtr<IGestionServeursAdministres> GestionServeursAdministres() const;
  IPtr<IGestionSkin> GestionSkin() const;
  // The main window while the console runs (null before Demarrer and after Arreter).
  TFormePrincipaleAdminServeur* FormePrincipale() const { return FFormePrincipale.get(); }
  IPtr<IMonsieurFiche> MonsieurFiche() const;
  IPtr<IGestionInstancesApplication> GestionInstancesApplication() const;

  // The console's about action: the product family's About box for the
  // console's identity, modal, freed when it closes (also when showing it raised).
  void AfficherAPropos();

 protected:
  // After the graphical level: the dynamic options editor, then the
  // console's services in their order, the personalisation and the classes
  // its servers send back. Finaliser removes them in the reverse order,
  // the editor last, whatever raises (traced).
  void Initialiser() override;
  void Finaliser() override;
  // The instance check (refused: the loop ends, nothing shown), the title,
  // the servers loaded, the e-mail sending manager handed to its store,
  // then the main window shown; SIGTERM and SIGINT end the loop.
  void Demarrer() override;
  // Frees the main window, takes the sending manager back, empties the manager of servers, the
  // personalisation and the deferred jobs, then the frame's stop.
  void Arreter() override;
  // Traced: exceptions of Finaliser go nowhere else.
  void ErreurFinalisation(const QString& classe, const QString& message) override;

  // Fills the display record and the factories of local servers.
  virtual void PersonnaliserAffichage(ISessionsClientsHttp* http, IAttente* attente, bool modeDistant,
                                      const TDocumentDom& documentInformation, TypePersonnalisationAffichage& affichage,
                                      TypePersonnalisationInstanciationServeursAdministres& instanciation) = 0;
  // The entity of the remote list and its banner factory; empty here.
  virtual TypePersonnalisationInstanciateurServeurs PersonnaliserInstanciateursServeurs(ISessionsClientsHttp* http,
                                                                                        IAttente* attente,
                                                                                        bool modeDistant);

  IPtr<IAttente> CreerAttente() override;
  bool ChargerPoliceOrvaFont() override;
  IPtr<IGestionMessageSimple> CreerGestionMessageSimple() override;
  IPtr<IGestionSkin> CreerGestionSkin(TGestionnaireInvocateursMultiples* gestionnaire) override;
  // The column chooser's creator in InstanciateurFicheChoixColonne.
  void CreerInstanciateurFicheChoixColonne() override;
  void LibererInstanciateurFicheChoixColonne() override;
  // The structure spy of the installed diagnostics.
  void AfficherEspionStructure(TypeParametresF11& parametres) override;
  // The start-up probe of the spelling engine, the correction dialog's
  // factory in InstanciateurCorrecteur and CorrectionOrthographiqueActive on.
  void InstallerCorrecteurOrthographique() override;
  void DesinstallerCorrecteurOrthographique() override;
  IPtr<IAdminJournalEvenement> CreerJournalOperations(IDossierSpecial* dossiers) override;

  // The HTTP pool, when registered.
  IPtr<ISessionsClientsHttp> SessionsClientsHttp() const;
  // The remote list's mode switch (false when no list is registered).
  bool ModeListeDistant() const;
  const TDocumentDom& DocumentInformation() const { return FDocumentInformation; }

 private:
  void ViderPersonnalisations();

  std::vector<uint16_t> FPortsInterdits;
  bool FADistance = false;
  TypeInfosAdministrationADistance FInfosADistance;
  TypePersonnalisationAffichage FPersonnalisationAffichage;
  TypePersonnalisationInstanciationServeursAdministres FPersonnalisationInstanciationServeursAdministres;
  std::unique_ptr<THintManager> FHintManager;
  IPtr<IPersistanceParametresApplicatif> FParametresConsole;
  IPtr<IPersistanceParametresApplicatif> FParametresPartages;
  TDocumentDom FDocumentInformation;
  std::unique_ptr<TFormePrincipaleAdminServeur> FFormePrincipale;
  std::unique_ptr<QSocketNotifier> FFinSession;
};

}  // namespace orvane
