// What the page "Paramètres d'envoi des e-mails" of an administered server
// shows and sends, without its widgets: the server's mail settings read
// from IServiceConfigurationSMTPServeur and edited there (sent at once with
// the immediate option, all together at Valider otherwise), which choice
// is selected and which controls are usable, the validity of the sender
// with its warnings, and the commands of the page's buttons: the SMTP
// configuration, the sending test, the incorrect addresses, the archive
// folders and the previous year's accounts. The page's frame only copies
// these into its controls and opens its dialogs.
//
//   TModeleEnvoiEmailServeur modele(service, kOptionImmediat);
//   modele.Charger(false);
//   const TypeAffichageEnvoiEmailServeur a = modele.Affichage();
//   edit->setText(modele.QuitterNomExpediteur(edit->text()));   // sent, trimmed
//
// Main thread only.
#pragma once

#include "contrats/messagerie_contrat.h"
#include "contrats/parametres_envoi_email.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/progression.h"
#include "foundation/systeme/source_compteur.h"
#include "serialisation/metadata/resultat.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane {

class IAttente;
class IGUIChoixFichier;
class IGUIChoixRepertoire;
class IInformationApplication;

OV_TEXTE_RESSOURCE(SDeleguerEnvoiServeur, "Déléguer l'envoi de tous les e-mails au serveur %s");
OV_TEXTE_RESSOURCE(SActivationNotificationEmail,
                   "Activer l'envoi des notifications par mail pour informer les professeurs et personnels de "
                   "l'activité de leur compte (messages, informations, casier)");
OV_TEXTE_RESSOURCE(SActivationNotificationEmailCourt,
                   "Activer l'envoi des notifications par mail pour informer les professeurs et personnels de "
                   "l'activité de leur compte");
OV_TEXTE_RESSOURCE(SParametresSmtpServeur, "Paramètres SMTP du serveur %0:s");
OV_TEXTE_RESSOURCE(SParametresEnvoiIncomplets,
                   "L'envoi d'e-mails par le serveur %0:s n'est possible que lorsque tous les champs obligatoires "
                   "sont remplis");
OV_TEXTE_RESSOURCE(SDemanderAdressesIncorrectes, "Demander les adresses e-mails incorrectes");
OV_TEXTE_RESSOURCE(STesterEnvoiEmails, "Tester l'envoi d'e-mails");
OV_TEXTE_RESSOURCE(SConseilDomaineExpedition,
                   "Pour éviter des soucis d'envoi de e-mails, il est fortement conseillé que l'adresse "
                   "d'expédition soit dans le même domaine que le serveur SMTP ou dans la liste des domaines "
                   "autorisés");
OV_TEXTE_RESSOURCE(SConfigurationSmtpModifiee,
                   "La configuration SMTP a été modifiée par un autre utilisateur.\r\nSouhaitez-vous poursuivre et "
                   "remplacer cette configuration par la vôtre ?");
OV_TEXTE_RESSOURCE(SValiderAvantTest,
                   "Vous avez modifié la configuration. Avant de faire le test d'envoi, il est nécessaire de "
                   "valider ces modifications.\r\n\r\nConfirmez-vous la validation des modifications ?");
OV_TEXTE_RESSOURCE(SAucuneAdresseIncorrecte,
                   "Félicitations, vous n'avez envoyé aucun e-mail vers des adresses incorrectes.");
OV_TEXTE_RESSOURCE(SBaseEmailsNonVide,
                   "Votre base des e-mails envoyés n'est pas vide. En récupérant les comptes expéditeurs, vous ne "
                   "pourrez plus consulter les e-mails déjà envoyés\r\nSouhaitez-vous continuer?");
OV_TEXTE_RESSOURCE(SFichierTraceTestEmailServeur, "TestConfigurationEmailServeur.log");
OV_TEXTE_RESSOURCE(SRechercherDossier, "Rechercher un dossier");
OV_TEXTE_RESSOURCE(SRechercherFichier, "Rechercher un fichier");

// Options given at creation.
inline constexpr uint8_t kOptionImmediat = 1;
inline constexpr uint8_t kOptionPanelTitre = 2;
inline constexpr uint8_t kOptionGroupesArchives = 4;
inline constexpr uint8_t kOptionAnciennesVersionsTLS = 8;

// Validity flags.
inline constexpr uint8_t kValideNomExpediteur = 1;
inline constexpr uint8_t kValideAdresseExpediteur = 2;
inline constexpr uint8_t kValideConfigurationSmtp = 4;
inline constexpr uint8_t kValideDomaineExpediteur = 8;

// The captions that name the server's product.
struct TypeLibellesEnvoiEmailServeur {
  QString EnvoiServeur;  // the group's tick
  QString Notifications;
  QString ParametresSmtp;        // the own server's group
  QString ParametresIncomplets;  // the line under the test button
};

// The captions for the server's identity (none: no product named); the
// notifications' one is the short one for POV_SORVIK.
TypeLibellesEnvoiEmailServeur LibellesEnvoiEmailServeur(IInformationApplication* information);

// The settings' controls.
struct TypeAffichageEnvoiEmailServeur {
  QString NomExpediteur;
  QString AdresseExpediteur;
  QString DomainesAutorises;
  bool ProtectionDesactivee = false;
  // The hosted service is offered: its choice, the own server's and the
  // incorrect addresses button are shown, the own server's group is not.
  bool ChoixVisibles = false;
  bool ServiceOrvane = false;  // the selected choice; the own server's otherwise
  bool ArchivesVisibles = false;
  // The sending by the server is ticked: the sender's name, the choices
  // and the notifications are usable.
  bool EnvoiActif = false;
  bool AdressesIncorrectesActif = false;
  // The own server's sender, domains, protection and SMTP settings.
  bool SmtpActif = false;
};

// The validity of the sender's fields and what the page makes of it.
struct TypeValiditeEnvoiEmailServeur {
  uint8_t Validite = 0;  // kValide… flags
  bool TestActif = false;
  bool ParametresIncomplets = false;  // the line under the test button
  bool NomEnAlerte = false;
  QString ResumeSmtp;        // the SMTP server's address when complete
  bool SmtpComplet = false;  // the summary is shown, "not defined" otherwise
  bool LibelleAdresseEnAlerte = false;
  bool AdresseEnAlerte = false;
  QString ConseilAdresse;  // the address's hint; empty when in a good domain
};

// The outcome of the server's sending test.
struct TypeResultatTestEnvoiServeur {
  IPtr<IResultat> Resultat;  // none when no answer came
  QString Titre;
  QString Trace;
};

class TModeleEnvoiEmailServeur {
 public:
  // Over the server's service (kept); nothing read.
  TModeleEnvoiEmailServeur(IServiceConfigurationSMTPServeur* service, uint8_t options);

  bool Immediat() const { return (FOptions & kOptionImmediat) != 0; }

  // Reads everything from the server; the previous year's accounts are
  // offered when comptesPrecedents or the server's base of sent mails is
  // empty (then only asked).
  void Charger(bool comptesPrecedents);

  // What the page shows.
  bool EnvoiServeurPossible() const { return FPossible; }
  bool Notifications() const { return FNotifications; }
  const QString& EmplacementArchives() const { return FEmplacementArchives; }
  const QString& EmplacementPrecedent() const { return FEmplacementPrecedent; }
  bool ComptesPrecedentsVisibles() const { return FComptesPrecedentsVisibles; }
  TypeAffichageEnvoiEmailServeur Affichage() const;
  // The validity of the fields as typed (the settings' own when not given).
  TypeValiditeEnvoiEmailServeur Validite(const QString& nom, const QString& adresse, const QString& domaines) const;
  TypeValiditeEnvoiEmailServeur Validite() const;
  const TypeInfosEnvoiMailServeur& Infos() const { return FInfos; }
  const TypeConfigSmtp& ConfigurationSmtp() const { return FConfigSmtp; }

  // The controls' commands: each sends its value in immediate mode.
  // Ticking the sending by the server answers whether the page reloads
  // from the server (immediate mode) rather than only shows again.
  bool CocherEnvoiServeur(bool coche);
  void ChoisirServiceOrvane(bool parApi);
  void CocherNotifications(bool coche);
  void CocherDesactivationProtection(bool coche);
  // A field left: its value trimmed, the one the field shows.
  QString QuitterNomExpediteur(const QString& saisie);
  QString QuitterAdresseExpediteur(const QString& saisie);
  QString QuitterDomainesAutorises(const QString& saisie);
  // Sends every setting at once, the archive folders when shown.
  void Valider();

  // The settings handed to the SMTP settings form: the default ones with
  // the page's configuration and a sender of the server's name.
  TypeParametresSmtp ParametresSmtp() const;
  // Sets the server's SMTP configuration edited from avant into nouvelle,
  // asking before replacing a configuration another user changed meanwhile.
  void AppliquerConfigurationSmtp(const TypeConfigSmtp& avant, const TypeConfigSmtp& nouvelle);

  // Before the test without the immediate option: changed settings are
  // sent once the user agrees; false when refused.
  bool ValiderAvantTest();
  // Whether the test's address is well formed; if not, says so first.
  static bool AccepterAdresseTest(const QString& adresse);
  // The server's test from adresse, waited for on attente (at most three
  // minutes on the tick source).
  TypeResultatTestEnvoiServeur TesterEnvoi(const QString& adresse, IAttente* attente, TSourceCompteur source);
  // Shows the result; then the exchange's trace, asked (traceDemandee) or
  // offered after a failure, is written to a temporary file and opened.
  static void ConclureTest(const TypeResultatTestEnvoiServeur& resultat, bool traceDemandee);

  // The server's incorrect addresses, read under the progression (may be
  // null, released once hidden); when there are none, says so and answers
  // nothing.
  QByteArray AdressesIncorrectes(IPtr<IProgression> progression);

  // The folders chosen with the server's choosers (none: nothing); false
  // when nothing was chosen.
  bool ChoisirEmplacementArchives(IGUIChoixRepertoire* choix);
  bool ChoisirEmplacementPrecedent(IGUIChoixFichier* choix);
  // The previous year's accounts from an archive chosen, or from a file.
  void ChoisirComptesPrecedents(IGUIChoixFichier* choix);
  void RecupererComptesPrecedents(const QString& fichier);

 private:
  IPtr<IServiceConfigurationSMTPServeur> FService;
  uint8_t FOptions;
  TypeConfigSmtp FConfigSmtp;
  TypeInfosEnvoiMailServeur FInfos;
  TypeInfosEnvoiMailServeur FInfosChargees;
  bool FPossibleCharge = false;
  bool FPossible = false;
  bool FNotifications = false;
  QString FEmplacementArchives;
  QString FEmplacementPrecedent;
  bool FComptesPrecedentsVisibles = false;
};

}  // namespace orvane
