// The content of the configuration window: the tabs of the URL reservations,
// the certificate bindings and the services, and the close button. It draws
// the lists of TConfigAdminWindows, forwards the user's commands to it and
// shows its deferred message once the window's loop runs. Both windows of
// the mode (fiches_config_admin_windows.h) hold one.
//
//   auto* frame = new TFrameConfigAdminWindows(EstMembreAdministrateurs(), {}, nullptr, fenetre);
//   if (!frame->AppliquerParametres(parametres, attente, {})) ...   // nothing to show
//
// Main thread only.
#pragma once

#include "application/config_systeme/config_admin_windows.h"
#include "foundation/base/textes_ressources.h"

#include <QColor>
#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace orvane {

OV_TEXTE_RESSOURCE(SOngletReservations, "Préfixes d'URL réservés");
OV_TEXTE_RESSOURCE(SOngletLiaisons, "Liaisons avec les certificats");
OV_TEXTE_RESSOURCE(SOngletServices, "Services Windows");
OV_TEXTE_RESSOURCE(SExplicationLiaisons,
                   "Il faut associer un certificat à un port TCP pour activer HTTPS sur ce port. Les certificats "
                   "doivent être dans le magasin de certificats Personnel de l'ordinateur local (et non de "
                   "l'utilisateur courant pour être visibles des services Windows) et doivent avoir pour rôle de "
                   "garantir l'identité d'un ordinateur distant.");
OV_TEXTE_RESSOURCE(SGroupeImportCertificats,
                   "Import de certificats dans le magasin de certificats Personnel de l'ordinateur local");
OV_TEXTE_RESSOURCE(SExplicationImportCertificats,
                   "Cet assistant vous permet d'importer des certificats depuis des fichiers.");
OV_TEXTE_RESSOURCE(SLancerAssistant, "Lancer l'assistant...");
OV_TEXTE_RESSOURCE(SGroupeCreationLiaisons,
                   "Création de liaisons depuis un certificat dans le magasin de certificats Personnel de "
                   "l'ordinateur local");
OV_TEXTE_RESSOURCE(SPortTcpLibelle, "Port TCP :");
OV_TEXTE_RESSOURCE(STypeLiaison, "Type de liaison :");
OV_TEXTE_RESSOURCE(SLiaisonPourHote, "Créer une liaison pour l'hôte :");
OV_TEXTE_RESSOURCE(SLiaisonDefautIpV4, "Créer une liaison par défaut pour IP v4");
OV_TEXTE_RESSOURCE(SLiaisonDefautIpV6, "Créer une liaison par défaut pour IP v6");
OV_TEXTE_RESSOURCE(SCreerLaLiaison, "Créer la liaison ...");
OV_TEXTE_RESSOURCE(SCreerLesLiaisons, "Créer les liaisons ...");
OV_TEXTE_RESSOURCE(SFermer, "Fermer");
OV_TEXTE_RESSOURCE(SReserverNouveauPrefixe, "Réserver un nouveau préfixe d'URL");
OV_TEXTE_RESSOURCE(SColonnePrefixeUrl, "Préfixe d'URL");
OV_TEXTE_RESSOURCE(SColonneAutorisations, "Autorisations");
OV_TEXTE_RESSOURCE(SColonneHote, "Hôte");
OV_TEXTE_RESSOURCE(SColonnePortTcp, "Port TCP");
OV_TEXTE_RESSOURCE(SColonneCertificat, "Certificat");
OV_TEXTE_RESSOURCE(SListeServicesOrvane, "Liste des services Windows ORVANE :");
OV_TEXTE_RESSOURCE(SProprietesServiceSelectionne, "Propriétés du service sélectionné");
OV_TEXTE_RESSOURCE(SActualiser, "Actualiser");
OV_TEXTE_RESSOURCE(SActualiserListeServices, "Actualiser la liste des services");
OV_TEXTE_RESSOURCE(SDescriptionLibelle, "Description :");
OV_TEXTE_RESSOURCE(SExecutableLibelle, "Exécutable :");
OV_TEXTE_RESSOURCE(SColonneNomService, "Nom");
OV_TEXTE_RESSOURCE(SColonneVersion, "Version");
OV_TEXTE_RESSOURCE(SColonneEtat, "État");
OV_TEXTE_RESSOURCE(SColonneDemarrage, "Démarrage");
OV_TEXTE_RESSOURCE(SLancerLeServiceInitial, "Lancer le service ...");
OV_TEXTE_RESSOURCE(SArreterLeServiceInitial, "Arrêter le service ...");
OV_TEXTE_RESSOURCE(SSupprimerLeServiceInitial, "Supprimer le service ...");

// The prefix proposed by the creation line of the reservations.
inline constexpr char16_t kPrefixePropose[] = u"http://+:80/";

// A colour of the system's form (blue, green, red bytes) as Qt's.
QColor CouleurSysteme(int32_t couleur);

class TFrameConfigAdminWindows : public QWidget {
 public:
  TFrameConfigAdminWindows(bool administrateur, TConfigAdminWindows::TDonnerDroits donnerDroits,
                           TDictionnaireExtensions* dictionnaire, QWidget* parent);
  ~TFrameConfigAdminWindows() override;

  // Carries out the parameters, sets the tabs and posts the deferred message;
  // true when some tab is to be shown.
  bool AppliquerParametres(const TypeParamConfigAdminWindows& parametres, IAttente* attente,
                           TConfigAdminWindows::TCopierConfigHttp copierConfigHttp);
  // Reloads and redraws every list (F5).
  void Actualiser();
  // The close query of the window; false keeps it open.
  bool SurDemandeFermeture();
  // Keeps the message (the first pending one wins) and shows it from the loop.
  void DiffererMessage(const QString& texte, int32_t genre);

  // Commands of the lists, as the user gives them.
  void ReserverDepuisLigneCreation(const QString& prefixe);
  void EditerDroitsReservation(int ligne);
  void SupprimerLigneReservation(int ligne);
  void OuvrirCertificatLiaison(int ligne);
  void SupprimerLigneLiaison(int ligne);
  void CreerLiaisons();
  void ImporterCertificats();

  TConfigAdminWindows& Config() { return *FConfig; }
  QTabWidget* Onglets() const { return FOnglets; }
  QWidget* OngletReservations() const { return FOngletReservations; }
  QWidget* OngletLiaisons() const { return FOngletLiaisons; }
  QWidget* OngletServices() const { return FOngletServices; }
  QLabel* LabelExplicationReservations() const { return FExplicationReservations; }
  QTableWidget* ListeReservations() const { return FListeReservations; }
  QTableWidget* ListeLiaisons() const { return FListeLiaisons; }
  QTableWidget* ListeServices() const { return FListeServices; }
  QSpinBox* EdPortTcp() const { return FPortTcp; }
  QCheckBox* CbHote() const { return FCbHote; }
  QLineEdit* EdHote() const { return FEdHote; }
  QCheckBox* CbDefautIpV4() const { return FCbIpV4; }
  QCheckBox* CbDefautIpV6() const { return FCbIpV6; }
  QPushButton* BtnCreerLiaisons() const { return FBtnCreerLiaisons; }
  QPushButton* BtnAssistantImportCertificats() const { return FBtnImport; }
  QPushButton* BtnFermer() const { return FBtnFermer; }
  QLineEdit* EditExecutable() const { return FEditExecutable; }
  QLabel* LabelContenuDescription() const { return FContenuDescription; }
  QAction* ActionLancerService() const { return FActionLancer; }
  QAction* ActionArreterService() const { return FActionArreter; }
  QAction* ActionSupprimerService() const { return FActionSupprimer; }
  // The number of the reservation row shown at a line of the list; -1 for the creation line.
  int ReservationDeLigne(int ligne) const { return ligne - FDecalageReservations; }

 private:
  QWidget* CreerOngletReservations();
  QWidget* CreerOngletLiaisons();
  QWidget* CreerOngletServices();
  void Redessiner();
  void RedessinerReservations();
  void ColorerReservations();
  void RedessinerLiaisons();
  void RedessinerServices();
  void SurSelectionServices();
  void SurTypesLiaison();
  void MontrerOngletDemande();
  void MontrerMessageDiffere();

  TDictionnaireExtensions* FDictionnaire;
  std::unique_ptr<TConfigAdminWindows> FConfig;
  bool FMessageEnAttente = false;
  int FDecalageReservations = 0;
  bool FRemplissage = false;
  QTabWidget* FOnglets = nullptr;
  QWidget* FOngletReservations = nullptr;
  QWidget* FOngletLiaisons = nullptr;
  QWidget* FOngletServices = nullptr;
  QLabel* FExplicationReservations = nullptr;
  QTableWidget* FListeReservations = nullptr;
  QTableWidget* FListeLiaisons = nullptr;
  QTableWidget* FListeServices = nullptr;
  QSpinBox* FPortTcp = nullptr;
  QCheckBox* FCbHote = nullptr;
  QLineEdit* FEdHote = nullptr;
  QCheckBox* FCbIpV4 = nullptr;
  QCheckBox* FCbIpV6 = nullptr;
  QPushButton* FBtnCreerLiaisons = nullptr;
  QPushButton* FBtnImport = nullptr;
  QPushButton* FBtnFermer = nullptr;
  QGroupBox* FGroupeService = nullptr;
  QLineEdit* FEditExecutable = nullptr;
  QLabel* FContenuDescription = nullptr;
  QAction* FActionLancer = nullptr;
  QAction* FActionArreter = nullptr;
  QAction* FActionSupprimer = nullptr;
};

}  // namespace orvane
