/*
 * Holds the server's mail-sending settings between a form and the configuration service, and runs
 * the test send. Charger reads everything first and keeps a snapshot of part of it; the form then
 * asks Affichage and Validite what to show and enable. Each edit updates the model and, when
 * Immediat() is true, the service at once; otherwise it waits for Valider. The SMTP configuration
 * follows its own path and is written by AppliquerConfigurationSmtp. A test goes through
 * ValiderAvantTest, AccepterAdresseTest, TesterEnvoi and ConclureTest, in that order.
 */
#include "mail/envoi/modele_envoi_email_serveur.h"

#include "application/identite/information_application_programme.h"
#include "application/messages/message_simple.h"
#include "application/services/definitions_filtre.h"
#include "application/services/gui_choix_fichier.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/chemins.h"
#include "foundation/systeme/processus.h"
#include "foundation/systeme/traces.h"
#include "mail/composition/courrier_html.h"
#include "mail/composition/outils_adresse_mail.h"
#include "mail/envoi/test_parametres_smtp.h"

#include <QFileInfo>

#include <utility>

namespace orvane {

TypeLibellesEnvoiEmailServeur LibellesEnvoiEmailServeur(IInformationApplication* information) {
  // Without application information the product name is empty, and the placeholders in the labels
  // are replaced by nothing.
  const QString produit = information ? ProduitEnChaine(information->Produit()) : QString();
  const bool sansParenthese = information && information->Produit() == POV_SORVIK;
  TypeLibellesEnvoiEmailServeur l;
  l.EnvoiServeur = SDeleguerEnvoiServeur.Charger().replace(u"%s"_qs, produit);
  l.Notifications =
      sansParenthese ? SActivationNotificationEmailCourt.Charger() : SActivationNotificationEmail.Charger();
  l.ParametresSmtp = SParametresSmtpServeur.Charger().replace(u"%0:s"_qs, produit);
  l.ParametresIncomplets = SParametresEnvoiIncomplets.Charger().replace(u"%0:s"_qs, produit);
  return l;
}

TModeleEnvoiEmailServeur::TModeleEnvoiEmailServeur(IServiceConfigurationSMTPServeur* service, uint8_t options)
    : FService(service), FOptions(options) {}

void TModeleEnvoiEmailServeur::Charger(bool comptesPrecedents) {
  FConfigSmtp = FService->GetConfiguration();
  FInfos = FService->GetInfosEnvoiMailServeur();
  // The snapshot that ValiderAvantTest compares with to find pending edits. Notifications and
  // archive locations have no such copy, so changing them does not trigger its question.
  FInfosChargees = FInfos;
  FPossibleCharge = FService->GetEnvoiServeurPossible();
  FPossible = FPossibleCharge;
  FNotifications = FService->GetActivationEnvoiNotifications();
  FEmplacementArchives = FService->GetEmplacementArchivesBEE();
  FEmplacementPrecedent = FService->GetEmplacementMonofichierPrecedent();
  // The service is questioned only if the caller did not already ask for the previous accounts to
  // be shown.
  FComptesPrecedentsVisibles = comptesPrecedents || FService->LaBEEEstVide();
}

TypeAffichageEnvoiEmailServeur TModeleEnvoiEmailServeur::Affichage() const {
  TypeAffichageEnvoiEmailServeur a;
  a.NomExpediteur = FInfos.NomExpediteurServeur;
  a.AdresseExpediteur = FInfos.AdresseExpediteurServeurSmtp;
  a.DomainesAutorises = FInfos.ListeDomainesAutorises;
  a.ProtectionDesactivee = FInfos.DesactivationProtectionDomaineNonAutorise;
  a.ChoixVisibles = FInfos.EnvoiMailParApiPossible;
  a.ServiceOrvane = FInfos.EnvoiMailParApi;
  // The archive groups belong to the own server's sending, when asked for.
  a.ArchivesVisibles = !FInfos.EnvoiMailParApiPossible && (FOptions & kOptionGroupesArchives) != 0;
  a.EnvoiActif = FPossible;
  // At most one of these two is true. With sending allowed and EnvoiMailParApi false, SmtpActif is
  // true and AdressesIncorrectesActif false; with sending not allowed, both are false.
  a.AdressesIncorrectesActif = FPossible && FInfos.EnvoiMailParApi;
  a.SmtpActif = FPossible && !FInfos.EnvoiMailParApi;
  return a;
}

// Judges texts still being typed: name, address and domains come from the arguments, the rest from
// the model. Nothing is stored, so it can be called at each keystroke.
TypeValiditeEnvoiEmailServeur TModeleEnvoiEmailServeur::Validite(const QString& nom, const QString& adresse,
                                                                 const QString& domaines) const {
  const QString expedition = adresse.trimmed();
  TypeValiditeEnvoiEmailServeur v;
  if (!nom.trimmed().isEmpty()) v.Validite |= kValideNomExpediteur;
  if (!expedition.isEmpty()) v.Validite |= kValideAdresseExpediteur;
  // With the protection disabled the domain counts as valid whatever the address, and the domain
  // check is not run.
  if (FInfos.DesactivationProtectionDomaineNonAutorise ||
      EstDansDomainesAutorises(expedition, FConfigSmtp.NomServeur, domaines))
    v.Validite |= kValideDomaineExpediteur;
  if (!ParametresIncomplets(FConfigSmtp)) v.Validite |= kValideConfigurationSmtp;

  if (FPossible) {
    // Through the API a name is enough; the own server also needs an address and a complete
    // configuration. With a name but an empty address, TestActif is true in the first case and
    // false in the second. The domain bit raises alerts below but does not block the test.
    v.TestActif = (v.Validite & kValideNomExpediteur) != 0;
    if (!FInfos.EnvoiMailParApi) {
      v.TestActif =
          v.TestActif && (v.Validite & kValideAdresseExpediteur) != 0 && (v.Validite & kValideConfigurationSmtp) != 0;
    }
  }
  // When sending is switched off, the test is inactive without the settings being reported as
  // incomplete.
  v.ParametresIncomplets = FPossible && !v.TestActif;

  v.NomEnAlerte = (v.Validite & kValideNomExpediteur) == 0;
  v.SmtpComplet = (v.Validite & kValideConfigurationSmtp) != 0;
  if (v.SmtpComplet) v.ResumeSmtp = Adresse(FConfigSmtp);
  const bool domaine = (v.Validite & kValideDomaineExpediteur) != 0;
  // The label alerts for a missing address or a refused domain, the field itself for the domain
  // alone.
  v.LibelleAdresseEnAlerte = !domaine || (v.Validite & kValideAdresseExpediteur) == 0;
  v.AdresseEnAlerte = !domaine;
  if (!domaine) v.ConseilAdresse = SConseilDomaineExpedition.Charger();
  return v;
}

TypeValiditeEnvoiEmailServeur TModeleEnvoiEmailServeur::Validite() const {
  return Validite(FInfos.NomExpediteurServeur, FInfos.AdresseExpediteurServeurSmtp, FInfos.ListeDomainesAutorises);
}

// Answers whether the service was told; false means that the change waits for Valider.
bool TModeleEnvoiEmailServeur::CocherEnvoiServeur(bool coche) {
  FPossible = coche;
  if (!Immediat()) return false;
  FService->SetEnvoiServeurPossible(coche);
  return true;
}

void TModeleEnvoiEmailServeur::ChoisirServiceOrvane(bool parApi) {
  // The service comes before the model here and in the setters below: if it throws, the model
  // keeps its former value.
  if (Immediat()) FService->SetEnvoiServeurParApi(parApi);
  FInfos.EnvoiMailParApi = parApi;
}

void TModeleEnvoiEmailServeur::CocherNotifications(bool coche) {
  if (Immediat()) FService->SetActivationEnvoiNotifications(coche);
  FNotifications = coche;
}

void TModeleEnvoiEmailServeur::CocherDesactivationProtection(bool coche) {
  if (Immediat()) FService->SetDesactivationProtectionDomainesNonAutorises(coche);
  FInfos.DesactivationProtectionDomaineNonAutorise = coche;
}

// Returns the text as it was stored, without its outer spaces, which may differ from what was
// typed.
QString TModeleEnvoiEmailServeur::QuitterNomExpediteur(const QString& saisie) {
  const QString nom = saisie.trimmed();
  if (Immediat()) FService->SetNomExpediteurEnvoiMailServeur(nom);
  FInfos.NomExpediteurServeur = nom;
  return nom;
}

QString TModeleEnvoiEmailServeur::QuitterAdresseExpediteur(const QString& saisie) {
  const QString adresse = saisie.trimmed();
  if (Immediat()) FService->SetAdresseExpediteurSmtpEnvoiMailServeur(adresse);
  FInfos.AdresseExpediteurServeurSmtp = adresse;
  return adresse;
}

QString TModeleEnvoiEmailServeur::QuitterDomainesAutorises(const QString& saisie) {
  const QString domaines = saisie.trimmed();
  if (Immediat()) FService->SetListeDomainesAutorises(domaines);
  FInfos.ListeDomainesAutorises = domaines;
  return domaines;
}

// Writes the fields whether or not they changed. The SMTP configuration is not among them, and the
// snapshot is left as it was; ValiderAvantTest renews it after its own call.
void TModeleEnvoiEmailServeur::Valider() {
  FService->SetEnvoiServeurPossible(FPossible);
  FService->SetNomExpediteurEnvoiMailServeur(FInfos.NomExpediteurServeur);
  FService->SetEnvoiServeurParApi(FInfos.EnvoiMailParApi);
  FService->SetAdresseExpediteurSmtpEnvoiMailServeur(FInfos.AdresseExpediteurServeurSmtp);
  FService->SetListeDomainesAutorises(FInfos.ListeDomainesAutorises);
  FService->SetDesactivationProtectionDomainesNonAutorises(FInfos.DesactivationProtectionDomaineNonAutorise);
  FService->SetActivationEnvoiNotifications(FNotifications);
  // Archive locations are written back when their groups are shown, so a form without them leaves
  // the service's values alone.
  if (Affichage().ArchivesVisibles) {
    FService->SetEmplacementArchivesBEE(FEmplacementArchives);
    FService->SetEmplacementMonofichierPrecedent(FEmplacementPrecedent);
  }
}

TypeParametresSmtp TModeleEnvoiEmailServeur::ParametresSmtp() const {
  TypeParametresSmtp parametres{ComptesExpediteurParDefaut(), FConfigSmtp};
  TypeInfoExpediteurSmtp expediteur{};
  expediteur.NomEtAdresse.Nom = FInfos.NomExpediteurServeur;
  // The sender's name is the one thing taken from the model; its other fields keep their default
  // values.
  AjouterInfoExpediteur(parametres.ComptesExpediteur, expediteur);
  return parametres;
}

// Compares three states: the settings before editing, the edited ones, and those the service holds
// now. Say the port went from 25 to 587. If the service still has 25, 587 is written without a
// question; if it already has 587, nothing is written; if it has 465, someone else changed it and
// the user decides.
void TModeleEnvoiEmailServeur::AppliquerConfigurationSmtp(const TypeConfigSmtp& avant, const TypeConfigSmtp& nouvelle) {
  if (Equals(nouvelle, avant)) return;
  // Read again before deciding, so that if the user refuses to overwrite, the model already holds
  // the service's current settings.
  FConfigSmtp = FService->GetConfiguration();
  if (Equals(nouvelle, FConfigSmtp)) return;
  const bool changeeAilleurs = !Equals(FConfigSmtp, avant);
  if (!changeeAilleurs || DemanderConfirmation(SConfigurationSmtpModifiee.Charger(), QString()) == kResultatOui) {
    FService->SetConfiguration(nouvelle);
    FConfigSmtp = nouvelle;
  }
}

// Tester receives an address and no settings, so pending edits must reach the service before it
// runs. True means that the test may go ahead; a refusal leaves the edits pending.
bool TModeleEnvoiEmailServeur::ValiderAvantTest() {
  if (Immediat() || (Equals(FInfos, FInfosChargees) && FPossible == FPossibleCharge)) return true;
  if (DemanderConfirmation(SValiderAvantTest.Charger(), QString()) != kResultatOui) return false;
  Valider();
  // Renewing the snapshot stops a second test from asking again about edits already saved.
  FInfosChargees = FInfos;
  FPossibleCharge = FPossible;
  return true;
}

bool TModeleEnvoiEmailServeur::AccepterAdresseTest(const QString& adresse) {
  if (TOutilsAdresseMail::EstCorrectementFormee(adresse)) return true;
  // An empty address gets a request to enter one, a malformed one a message that quotes it.
  AfficherInformation(
      adresse.isEmpty() ? SSaisirAdresseTest.Charger() : Format(SAdresseEmailMalFormeeNommee, {adresse}),
      STesterEnvoiEmails.Charger());
  return false;
}

TypeResultatTestEnvoiServeur TModeleEnvoiEmailServeur::TesterEnvoi(const QString& adresse, IAttente* attente,
                                                                   TSourceCompteur source) {
  TypeResultatTestEnvoiServeur r;
  // Failure is the starting title. It changes only for a result that is present and not an error,
  // so an exception or a missing result keeps it.
  r.Titre = SConnexionSmtpEchoueeTest.Charger();
  const IPtr<TConditionFinDAttenteTestSMTP> fin = Creer<TConditionFinDAttenteTestSMTP>(std::move(source), attente);
  try {
    FService->Tester(adresse, fin.get());
    // The condition was handed to the service just above; result and trace are read from it once
    // this wait returns.
    fin->AttendreResultat();
    r.Resultat = fin->GetResultat();
    r.Trace = fin->GetTrace();
    if (r.Resultat && !r.Resultat->EstErreur()) r.Titre = SConnexionSmtpEtablie.Charger();
  } catch (const Exception& e) {
    // An Exception becomes an ordinary error result, so ConclureTest shows it like a failed test;
    // other exception types go through to the caller.
    r.Resultat = Creer<TErreur>(e.Message());
  }
  return r;
}

void TModeleEnvoiEmailServeur::ConclureTest(const TypeResultatTestEnvoiServeur& resultat, bool traceDemandee) {
  if (resultat.Resultat) AfficherResultat(resultat.Resultat.get(), resultat.Titre);
  // The exchange's trace: asked with Shift and Ctrl, offered after a failure.
  const bool echec = !resultat.Resultat || resultat.Resultat->EstErreur();
  if (resultat.Trace.isEmpty()) return;
  // An explicit request skips the question. Without one, a success ends here silently and a
  // failure asks first.
  if (!traceDemandee && !(echec && DemanderConfirmation(SConsulterTraceTestSmtp.Charger(), QString()) == kResultatOui))
    return;
  const QString chemin = RepertoireTemporaire() + SFichierTraceTestEmailServeur.Charger();
  {
    // The inner block destroys the tracer, and so closes the file, before the desktop is asked to
    // open it.
    TTraceurTexte traceur(chemin);
    traceur.Effacer();
    traceur.TracerChaine(resultat.Trace);
  }
  LancerProcessus(chemin, {}, QString(), u"open"_qs, false, kAffichageNormal, true);
}

QByteArray TModeleEnvoiEmailServeur::AdressesIncorrectes(IPtr<IProgression> progression) {
  if (progression) progression->Afficher();
  const QByteArray octets = FService->GetAdressesIncorrectes();
  if (progression) progression->Masquer();
  // Drops this method's reference before the message below, which may stay on screen.
  progression = nullptr;
  if (octets.isEmpty()) AfficherMessage(SAucuneAdresseIncorrecte.Charger());
  return octets;
}

bool TModeleEnvoiEmailServeur::ChoisirEmplacementArchives(IGUIChoixRepertoire* choix) {
  // The dialog works on a copy that starts from the current folder, so cancelling, like having no
  // chooser, leaves the model unchanged.
  QString dossier = FEmplacementArchives;
  if (!choix || !choix->ChoisirRepertoire(dossier, false, SRechercherDossier.Charger(), QString())) return false;
  FEmplacementArchives = dossier;
  if (Immediat()) FService->SetEmplacementArchivesBEE(dossier);
  return true;
}

bool TModeleEnvoiEmailServeur::ChoisirEmplacementPrecedent(IGUIChoixFichier* choix) {
  QString fichier;
  const TypeDefinitionsFiltre filtres = TypeDefinitionsFiltre::Create({{u"BEE"_qs, u".bee"_qs, {}}}, false);
  if (!choix || !choix->ChoisirFichier(fichier, false, SRechercherFichier.Charger(), QString(), FEmplacementPrecedent,
                                       u"bee"_qs, filtres, false))
    return false;
  // The user picks a file but its folder is what is kept: "/data/old/base.bee" gives "/data/old".
  FEmplacementPrecedent = QFileInfo(fichier).path();
  if (Immediat()) FService->SetEmplacementMonofichierPrecedent(FEmplacementPrecedent);
  return true;
}

void TModeleEnvoiEmailServeur::ChoisirComptesPrecedents(IGUIChoixFichier* choix) {
  QString fichier;
  const TypeDefinitionsFiltre filtres = TypeDefinitionsFiltre::Create({{u"archive"_qs, u".archbee"_qs, {}}}, false);
  if (!choix || !choix->ChoisirFichier(fichier, false, SRechercherFichier.Charger(), QString(), QString(),
                                       u"archbee"_qs, filtres, false))
    return;
  RecupererComptesPrecedents(fichier);
}

void TModeleEnvoiEmailServeur::RecupererComptesPrecedents(const QString& fichier) {
  // An empty base has nothing to lose, so it is initialised without a question; otherwise any
  // answer but yes leaves it untouched.
  if (!FService->LaBEEEstVide() && DemanderConfirmation(SBaseEmailsNonVide.Charger(), QString()) != kResultatOui)
    return;
  FService->InitialiserBEE(fichier);
}

}  // namespace orvane
