// The support mail: what the user tells the maker's support (who writes,
// how to call back, the establishment, the question) and how it leaves,
// through the support web service or as an HTML e-mail by the console's
// SMTP client. The writer's identity is remembered between two requests in
// the user's registry store, under a key per product, country and version;
// the checks before sending tell the first missing information and whether
// the chosen way out can be reached.
//
//   TCourrierAssistance courrier(identite, sessions, attente, SME_Applicative);
//   courrier.Init();
//   courrier.SetNomExpediteur(nom);                          // written to the store
//   if (courrier.VerificationConformiteInfos() == TECIAucun && courrier.VerifierConnectionInternet()) ...
//
// The identity is personal data: it is never traced. Main thread only.
#pragma once

#include "assistance/gestion_contact_assistance.h"
#include "assistance/gestion_rapport_erreur_app_graphique.h"
#include "assistance/piece_jointe_courrier_assistance.h"
#include "contrats/clients_http.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/progression.h"
#include "foundation/systeme/registre.h"
#include "foundation/values/telephone.h"
#include "foundation/values/versions.h"
#include "mail/envoi/gestionnaire_methode_envoi_email.h"
#include "platform/systeme/dossier_travail.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace orvane {

class IStockageParametresInternet;

OV_TEXTE_RESSOURCE(SVerificationConnexionMessagerie, "Vérification de la connexion au serveur de messagerie");
OV_TEXTE_RESSOURCE(SConnexionSmtpEchouee, "La connexion avec le serveur SMTP a échoué (%s).");
OV_TEXTE_RESSOURCE(SCompleterParametresConnexion, "Veuillez compléter vos paramètres de connexion.");
OV_TEXTE_RESSOURCE(SSujetSAV, "SAV");
OV_TEXTE_RESSOURCE(SSujetClient, "Client");
OV_TEXTE_RESSOURCE(SLibelleContact, "Contact :");
OV_TEXTE_RESSOURCE(SLibelleReferenceClient, "Référence client :");
OV_TEXTE_RESSOURCE(SLibelleHeberge, "Hébergé");
OV_TEXTE_RESSOURCE(SLibelleRNE, "RNE :");
OV_TEXTE_RESSOURCE(SLibelleEtablissement, "Établissement :");
OV_TEXTE_RESSOURCE(SLibelleExpediteur, "Expéditeur :");
OV_TEXTE_RESSOURCE(SLibelleLigne, "Ligne");
OV_TEXTE_RESSOURCE(SLibelleDirecte, "directe");
OV_TEXTE_RESSOURCE(SLibelleStandard, "standard");
OV_TEXTE_RESSOURCE(SLibellePortable, "Portable :");
OV_TEXTE_RESSOURCE(SConnecteAUnServeur, "connecté à un serveur");
OV_TEXTE_RESSOURCE(SLibelleVersionBase, "Version de la base :");
OV_TEXTE_RESSOURCE(SLibelleVersionLogiciel, "Version du logiciel :");
OV_TEXTE_RESSOURCE(SDescriptionProbleme, "Description du problème :");
OV_TEXTE_RESSOURCE(SLangueLogiciel, "fr-FR");
OV_TEXTE_RESSOURCE(SCopieBaseNonEcrite, "La copie de la base ne peut pas être écrite.");
OV_TEXTE_RESSOURCE(SCopieBaseIllisible, "La copie de la base ne peut pas être lue.");

// The first missing or wrong information of a support mail.
enum TypeErreurConformiteInfos : uint8_t {
  TECIAucun,
  TECIBase,
  TECIDescription,
  TECINomExpediteur,
  TECITelephone,
  TECIEmail,
  TECIEmailExp,
  TECIAutorisationsPersonnes
};

class TCourrierAssistance {
 public:
  enum TypeMethodeEnvoi : uint8_t { me_Http, me_Smtp };

  struct TypeInformationClient {
    QString NumeroClient;
    // The kind of the customer's version; empty when not known.
    QString TypeDeVersion;
    // The base is hosted by the maker.
    bool VersionHebergee = false;
  };

  // The start of the working folder's name.
  static constexpr char16_t kPrefixeDossierTravail[] = u"Orvane-SAV-";
  // The largest base copy read back to be sent.
  static constexpr uint64_t kTailleMaxCopieBase = 0x7FFFFFFE;

  // The registry key above the remembered identities.
  static constexpr char16_t kClefRegistre[] = u"Software\\Orvane\\InfoCourrierAssistance";

  // Makes the request's working folder, a new private folder of the
  // account's temporary folder (kPrefixeDossierTravail and six random
  // characters, mode 0700); strategieMethodeEnvoi SME_Applicative takes the program's
  // calculator (SME_ForcerEnvoiHttp without one).
  TCourrierAssistance(IInformationApplication* informationApplication, ISessionsClientsHttp* sessionsHttp,
                      IAttente* attente, TypeStrategieMethodeEnvoiCA strategieMethodeEnvoi);
  // Deletes the working folder with its content (through its descriptor:
  // a link met there is removed as a link, its target left alone).
  virtual ~TCourrierAssistance();
  TCourrierAssistance(const TCourrierAssistance&) = delete;
  TCourrierAssistance& operator=(const TCourrierAssistance&) = delete;

  // The software version: four numbers, no product, the platform in brackets.
  virtual QString TexteVersionLogiciel();
  // The base version: four numbers, no product.
  virtual QString TexteVersionBase();
  // The heading of the mail's body: the application's title.
  virtual QString TexteEnTete();
  // The server the application is connected to; none here.
  virtual QString NomServeurConnecte();
  // Reads the remembered identity and the defaults; called before any use.
  virtual void Init();
  // Refreshes what depends on the chosen base; nothing here.
  virtual void ActualiserVersionBase() {}

  // ---- Writers that remember (the value trimmed, then written).
  void SetNumeroClient(const QString& valeur);
  void SetTypeDeVersion(const QString& valeur);
  void SetNomEtablissement(const QString& valeur);
  void SetRneEtablissement(const QString& valeur);
  void SetNomExpediteur(const QString& valeur);
  // The digits of the trimmed number (or country code) are kept and written.
  void SetTelephone(const TypeTelephone& valeur);
  void SetPortable(const TypeTelephone& valeur);
  void SetTelephoneInd(const TypeTelephone& valeur);
  void SetPortableInd(const TypeTelephone& valeur);
  // Written as "1" or "0" when it changes.
  void SetVersionHebergee(bool valeur);
  void SetTelephoneDirect(bool valeur);
  // Writes the method's name.
  void SetMethodeEnvoi(TypeMethodeEnvoi valeur);

  // ---- Writers that do not remember.
  void SetNomContact(const QString& valeur) { FNomContact = valeur.trimmed(); }
  void SetObjetDemande(const QString& valeur) { FObjetDemande = valeur.trimmed(); }
  void SetEmailContact(const QString& valeur) { FEMailContact = valeur.trimmed(); }
  void SetAdresseExpediteur(const QString& valeur) { FAdresseExpediteur = valeur; }
  void SetProgession(IProgression* progression) { FProgression = progression; }
  void SetAvecBase(bool valeur) { FAvecBase = valeur; }
  void SetNomBase(const QString& valeur) { FNomBase = valeur; }
  void SetEnvoiBaseMemoire(bool valeur) { FEnvoiBaseMemoire = valeur; }
  void SetVersionLogiciel(const TypeVersion& version) { FVersionLogiciel = version; }
  void SetVersionBase(const TypeVersion& version) {
    FVersionBase = version;
    FAvecVersionBase = true;
  }

  // ---- Readers.
  const QString& NumeroClient() const { return FInformationClient.NumeroClient; }
  const QString& TypeDeVersion() const { return FInformationClient.TypeDeVersion; }
  bool VersionHebergee() const { return FInformationClient.VersionHebergee; }
  const QString& NomEtablissement() const { return FNomEtablissement; }
  const QString& RneEtablissement() const { return FRneEtablissement; }
  const QString& NomExpediteur() const { return FNomExpediteur; }
  const TypeTelephone& Telephone() const { return FTelephone; }
  const TypeTelephone& Portable() const { return FPortable; }
  bool TelephoneDirect() const { return FTelephoneDirect; }
  const QString& NomContact() const { return FNomContact; }
  const QString& ObjetDemande() const { return FObjetDemande; }
  const QString& EmailContact() const { return FEMailContact; }
  const QString& EmailParDefaut() const { return FEMailParDefaut; }
  const QString& AdresseExpediteur() const { return FAdresseExpediteur; }
  IProgression* Progession() const { return FProgression.get(); }
  bool AvecBase() const { return FAvecBase; }
  const QString& NomBase() const { return FNomBase; }
  const QString& NomFichierZip() const { return FNomFichierZip; }
  bool EnvoiBaseMemoire() const { return FEnvoiBaseMemoire; }
  // The lines of the problem's description.
  QStringList& Description() { return FDescription; }
  const QString& ExtensionBase() const { return FExtensionBase; }
  const QString& EmplacementBaseParDefaut() const { return FEmplacementBaseParDefaut; }
  const QString& FiltreRecherche() const { return FFiltreRecherche; }
  const QString& RepertoireTempAssistance() const { return FRepertoireTemp; }
  TypeStrategieMethodeEnvoiCA StrategieMethodeEnvoi() const { return FStrategieMethodeEnvoi; }
  const QString& ClefRegistre() const { return FClefRegistre; }
  TGestionContactAssistance& GestionContactAssistance() { return *FGestionContactAssistance; }

  // The method actually used: the stored one under SME_PermettreChoix (the
  // e-mail when the country has no support web service), the web service
  // otherwise.
  TypeMethodeEnvoi GetMethodeEnvoi() const;
  // True when the name is not empty and names an existing file.
  static bool VerificationExistenceBase(const QString& nomBase);
  // The first problem: the base file, the description, the writer's name,
  // a phone number, the two addresses (empty or malformed); TECIAucun.
  TypeErreurConformiteInfos VerificationConformiteInfos() const;
  // Whether the chosen way out works: the Internet access for the web
  // service; for the e-mail, the SMTP server's test, the settings editor
  // opened again after each failure until it passes or the user cancels.
  bool VerifierConnectionInternet();
  // True when the SMTP server of the parameters accepts a connection;
  // otherwise hides the shown progress and shows why.
  bool TestConnectionInternet(const TypeParametresEmail& parametresEmail, IProgression* patience);

  static QString NomMethodeEnvoi(TypeMethodeEnvoi methode);

  // ---- Composition and sending

  // "<product> - <kind of version, or Client : number> - SAV[ - <subject>]".
  QString Sujet();
  // The HTML body: the head with the meta tags, the identity, the phones,
  // the versions and the description. Every value is escaped (& < > and
  // the double quote in attributes).
  QString CorpsHtml();
  // "X-NClient", "X-Gamme", "X-PaysDistribution", "X-LangueLogiciel", in
  // this order, without control characters.
  QStringList EntetesPersonnalises();
  // The description's lines as the body shows them: escaped, non-ASCII
  // characters as entities, "<br>" at each line's end, in "<p><b>", lines
  // cut at 998 characters.
  static QString DescriptionHtml(const QStringList& lignes);
  // Composes the request and sends it by the method in use, then shows the
  // outcome; true when sent. Raises only when the base copy or an
  // attachment cannot be read before sending.
  bool EnvoyerMailAssistance();

  // The optional attachments; only the available and selected ones go.
  TypePiecesJointesCourrierAssistance& PiecesJointes() { return FPiecesJointes; }
  // Writes the base copy under that name (without folder) in a new
  // sub-folder of the working folder, the file new and readable by its
  // owner only; it becomes the attached copy, read back from there when
  // the request leaves. Raises when the file cannot be written.
  QString EcrireCopieBase(const QString& nomParam, const QByteArray& octets);

 protected:
  // The sending components of the stored e-mail settings, the editor
  // opened first when they are incomplete; raises EAbort when the user
  // gives up or there is no store.
  virtual TypeParametresEmail LireParametresEmail();
  // The sender's address of the stored SMTP settings; empty without a store.
  virtual QString LireAdresseExpediteurSmtp();
  // Opens the store's e-mail settings editor; true when the user confirms.
  // Without a store or an editor nobody confirms.
  virtual bool EditerParametresEmail();
  // The Internet access test of the web service's way out.
  virtual bool VerifierAccesInternet();
  // Shows an information without title.
  virtual void AfficherInformation(const QString& texte);
  // Shows the outcome of a sending.
  virtual void AfficherResultat(IResultat* resultat);
  // A progress display of the option, or none when the program has no factory.
  virtual IPtr<IProgression> NouvelleProgression(const QString& texte);

  IInformationApplication* InformationApplication() const { return FInformationApplication.get(); }
  ISessionsClientsHttp* SessionsHttp() const { return FSessionsHttp.get(); }
  IAttente* Attente() const { return FAttente.get(); }
  const TypeVersion& VersionLogiciel() const { return FVersionLogiciel; }
  bool AvecVersionBase() const { return FAvecVersionBase; }
  const TypeVersion& VersionBase() const { return FVersionBase; }
  // The base version is not known.
  void OublierVersionBase() {
    FAvecVersionBase = false;
    FVersionBase = TypeVersion();
  }
  // The settings of the file dialog in which the user picks a base.
  void SetParametresRechercheBase(const QString& extension, const QString& emplacement, const QString& filtre) {
    FExtensionBase = extension;
    FEmplacementBaseParDefaut = emplacement;
    FFiltreRecherche = filtre;
  }

 private:
  QString Lire(const QString& valeur);
  void Ecrire(const QString& valeur, const QString& texte);

  std::unique_ptr<TRegistre> FRegistre;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IAttente> FAttente;
  TypeInformationClient FInformationClient;
  QString FClefRegistre;
  QString FNomEtablissement;
  QString FRneEtablissement;
  QString FNomExpediteur;
  TypeTelephone FTelephone;
  TypeTelephone FPortable;
  bool FTelephoneDirect = true;
  QString FNomContact;
  QString FObjetDemande;
  QString FAdresseExpediteur;
  QString FEMailContact;
  QString FEMailParDefaut;
  // The country's support web service (empty: none); the contact service
  // falls back on the maker's.
  QString FUrlAssistance;
  std::unique_ptr<TGestionContactAssistance> FGestionContactAssistance;
  TypeStrategieMethodeEnvoiCA FStrategieMethodeEnvoi = SME_ForcerEnvoiHttp;
  TypeMethodeEnvoi FMethodeEnvoi = me_Http;
  IPtr<IStockageParametresInternet> FStockageParametresInternet;
  IPtr<IInformationApplication> FInformationApplication;
  bool FAvecVersionBase = false;
  TypeVersion FVersionBase;
  TypeVersion FVersionLogiciel;
  bool FAvecBase = true;
  QString FNomBase;
  QString FNomFichierZip;
  QStringList FDescription;
  // The working folder, its path, and the base copy's names in it.
  plateforme::TDossierTravail FDossierTravail;
  QString FRepertoireTemp;
  QStringList FCopieBase;
  QString FExtensionBase;
  QString FEmplacementBaseParDefaut;
  QString FFiltreRecherche;
  bool FEnvoiBaseMemoire = false;
  TypePiecesJointesCourrierAssistance FPiecesJointes;
  IPtr<IProgression> FProgression;
};

}  // namespace orvane
