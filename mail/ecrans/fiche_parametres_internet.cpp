/*
 * Edits the sender's identity, the copy and reply options and the sending settings of this
 * machine, and can test them with a real exchange. Charger spreads the parameters over the
 * controls and FConfigSmtp, which holds the SMTP part that has no control here;
 * ParametresCollectes builds a new set from both. FormShow must follow Charger, because it shows
 * or hides panels according to the radios that Charger has checked. The caller's parameters are
 * replaced after an OK, so cancelling leaves them as they were.
 */
#include "mail/ecrans/fiche_parametres_internet.h"

#include "application/boucle/modificateurs_clavier.h"
#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/chemins.h"
#include "foundation/systeme/processus.h"
#include "foundation/systeme/traces.h"
#include "mail/ecrans/frame_parametres_messagerie.h"
#include "mail/ecrans/journal_envoi_courrier.h"
#include "mail/ecrans/utilitaire_adresse_email.h"
#include "mail/envoi/test_parametres_smtp.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/attentes/attente_interruptible.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace orvane {

namespace {

constexpr uint32_t kGlypheParametres = 61459;

TOvLabel* Libelle(QWidget* parent, const QString& texte, bool gras = false) {
  auto* libelle = new TOvLabel(parent);
  libelle->setText(texte);
  libelle->setWordWrap(true);
  if (gras) {
    QFont police = libelle->font();
    police.setBold(true);
    libelle->setFont(police);
  }
  return libelle;
}

TOvButton* BoutonFicheParametresInternet(QWidget* parent, const QString& texte) {
  auto* bouton = new TOvButton(parent);
  bouton->setText(texte);
  return bouton;
}

// The comparison is exact: Shift and Ctrl together match, but adding Alt or releasing one of the
// two does not.
bool MajCtrlSeules() { return ModificateursClavier() == (kModificateurMaj | kModificateurCtrl); }

}  // namespace

TFicheParametresInternet::TFicheParametresInternet(QWidget* owner, const TAncienEditeurParametresEmails& editeur,
                                                   uint8_t options)
    : TOvSkinForm(owner),
      FHttp(editeur.Http()),
      FInformationApplication(editeur.InformationApplication()),
      FAttente(editeur.Attente()),
      FFournisseur(editeur.Fournisseur()),
      FAnciennesVersionsTLS(editeur.AnciennesVersionsTLS()),
      FOptions(options) {
  setWindowTitle(SCaptionParametresInternet.Charger());
  // Without a connected identity both fields stay empty, and IdentitesProposees then answers no.
  if (ISourceIdentiteConnectee* identite = editeur.IdentiteConnectee()) {
    FNomConnecte = identite->NomAffiche();
    FAdressesConnecte = identite->Adresses();
  }

  FGbEnvoi = new QGroupBox(SEnvoiEMails.Charger(), this);
  auto* envoi = new QVBoxLayout(FGbEnvoi);
  envoi->addWidget(Libelle(FGbEnvoi, SPersonnalisationIdentite.Charger(), true));
  FRbIdentiteConnectee = new QRadioButton(SUtiliserIdentiteConnectee.Charger(), FGbEnvoi);
  FLblIdentiteConnectee = Libelle(FGbEnvoi, QString(), true);
  FRbIdentitePersonnalisee = new QRadioButton(SUtiliserInformationsSuivantes.Charger(), FGbEnvoi);
  envoi->addWidget(FRbIdentiteConnectee);
  envoi->addWidget(FLblIdentiteConnectee);
  envoi->addWidget(FRbIdentitePersonnalisee);
  FPanelIdentitePersonnalisee = new QWidget(FGbEnvoi);
  auto* identite = new QFormLayout(FPanelIdentitePersonnalisee);
  FEditNom = new TOvEdit(FPanelIdentitePersonnalisee);
  FEditAdresse = new TOvEdit(FPanelIdentitePersonnalisee);
  identite->addRow(SNomExpediteur.Charger(), FEditNom);
  identite->addRow(SAdresseExpediteur.Charger(), FEditAdresse);
  envoi->addWidget(FPanelIdentitePersonnalisee);
  envoi->addWidget(Libelle(FGbEnvoi, SOptionsEnvoi.Charger(), true));
  FCbConserverCopie = new QCheckBox(SConserverUneCopie.Charger(), FGbEnvoi);
  FEditCopies = new TOvEdit(FGbEnvoi);
  FCbCopieCachee = new QCheckBox(SMasquerDestinataires.Charger(), FGbEnvoi);
  FCbReponse = new QCheckBox(SPersonnaliserReponse.Charger(), FGbEnvoi);
  FEditReponse = new TOvEdit(FGbEnvoi);
  for (QWidget* w :
       {static_cast<QWidget*>(FCbConserverCopie), static_cast<QWidget*>(FEditCopies),
        static_cast<QWidget*>(FCbCopieCachee), static_cast<QWidget*>(FCbReponse), static_cast<QWidget*>(FEditReponse)})
    envoi->addWidget(w);
  FLblTitreEnvoi = Libelle(FGbEnvoi, SParametresEnvoi.Charger(), true);
  FLblViaClient = Libelle(FGbEnvoi, SEnvoiViaClient.Charger());
  // This label, the two radios and the log button start hidden; FormShow reveals those that suit
  // the server. A form shown without that call offers just the local SMTP summary.
  FLblViaClient->hide();
  FRbParamServeur = new QRadioButton(SUtiliserParametresServeur.Charger(), FGbEnvoi);
  FRbParamPerso = new QRadioButton(SDefinirMesParametres.Charger(), FGbEnvoi);
  FRbParamServeur->hide();
  FRbParamPerso->hide();
  FPanelResumeSmtp = new QWidget(FGbEnvoi);
  auto* resume = new QGridLayout(FPanelResumeSmtp);
  resume->setContentsMargins(0, 0, 0, 0);
  FLblEtatSmtp = Libelle(FPanelResumeSmtp, QString());
  FLblServeurSmtp = Libelle(FPanelResumeSmtp, QString(), true);
  FBtnParamSmtp = new TOvFlatBoutonImage(FPanelResumeSmtp);
  FBtnParamSmtp->SetGlyph(kGlypheParametres, QColor());
  // The gear says what it opens: the SMTP form's title beside it.
  FBtnParamSmtp->SetCaptionLayout(ftlRight);
  FBtnParamSmtp->SetCaptionLineCount(1);
  FBtnParamSmtp->SetCaption(SCaptionConfigurationSmtp.Charger());
  resume->addWidget(FLblEtatSmtp, 0, 0);
  resume->addWidget(FLblServeurSmtp, 1, 0);
  resume->addWidget(FBtnParamSmtp, 0, 1, 2, 1);
  for (QWidget* w : {static_cast<QWidget*>(FLblTitreEnvoi), static_cast<QWidget*>(FLblViaClient),
                     static_cast<QWidget*>(FRbParamServeur), static_cast<QWidget*>(FRbParamPerso), FPanelResumeSmtp})
    envoi->addWidget(w);

  FBtnTester = BoutonFicheParametresInternet(this, STesterEnvoiEMailsPoste.Charger());
  FBtnJournal = BoutonFicheParametresInternet(this, SVoirJournalEnvoi.Charger());
  FBtnJournal->hide();
  FBtnAnnuler = BoutonFicheParametresInternet(this, SAnnulerParametresInternet.Charger());
  FBtnValider = BoutonFicheParametresInternet(this, SValiderParametresInternet.Charger());
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(FBtnTester);
  boutons->addWidget(FBtnJournal);
  boutons->addStretch(1);
  boutons->addWidget(FBtnAnnuler);
  boutons->addWidget(FBtnValider);
  auto* colonne = new QVBoxLayout(this);
  colonne->addWidget(FGbEnvoi, 1);
  colonne->addLayout(boutons);

  // Two choices among the radios of one group box.
  for (const auto& [a, b] :
       {std::pair{FRbIdentiteConnectee, FRbIdentitePersonnalisee}, std::pair{FRbParamServeur, FRbParamPerso}}) {
    // Qt makes radio buttons with the same parent exclude one another by default. Without these
    // groups, choosing the server's settings would uncheck the identity choice.
    auto* groupe = new QButtonGroup(this);
    groupe->addButton(a);
    groupe->addButton(b);
  }
  // The clicked signals answer the user and not setChecked, so Charger and FormShow set the
  // dependent controls themselves.
  connect(FRbIdentiteConnectee, &QRadioButton::clicked, this, [this] { OnChoixIdentite(); });
  connect(FRbIdentitePersonnalisee, &QRadioButton::clicked, this, [this] { OnChoixIdentite(); });
  connect(FRbParamServeur, &QRadioButton::clicked, this, [this] { chkIgnorerServeurClick(); });
  connect(FRbParamPerso, &QRadioButton::clicked, this, [this] { chkIgnorerServeurClick(); });
  connect(FCbConserverCopie, &QCheckBox::clicked, this, [this] { CBConserverUneCopieClick(); });
  connect(FCbReponse, &QCheckBox::clicked, this, [this] { chkCustomReplyClick(); });
  // Once an address field has been edited, its text goes back through the same helper that Charger
  // uses, so typed and loaded addresses are presented alike.
  for (TOvEdit* edit : {FEditAdresse, FEditCopies, FEditReponse})
    connect(edit, &QLineEdit::editingFinished, this,
            [edit] { TUtilitaireAdresseEmail::EditerDesAdresses(edit->text(), edit); });
  connect(FBtnParamSmtp, &QToolButton::clicked, this, [this] { BtnParamSMTPServeurClick(); });
  connect(FBtnTester, &QPushButton::clicked, this, [this] { BtnTesterSmtpClick(); });
  connect(FBtnJournal, &QPushButton::clicked, this, [this] { btnJournalEvtClick(); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  connect(FBtnValider, &QPushButton::clicked, this, [this] { BtnValiderClick(); });

  // The connected identity may carry several addresses separated by semicolons, and the label
  // shows the first: "a@x; b@x" is displayed as "a@x". When the choice is not offered, the radios
  // are hidden, and Charger checks the personal one.
  if (IdentitesProposees()) {
    FLblIdentiteConnectee->setText(
        Format(SIdentiteConnectee, {FNomConnecte, FAdressesConnecte.section(u';', 0, 0).trimmed()}));
  } else {
    FRbIdentiteConnectee->hide();
    FRbIdentitePersonnalisee->hide();
    FLblIdentiteConnectee->hide();
  }
}

TFicheParametresInternet::~TFicheParametresInternet() = default;

// Two conditions: the caller has not set the option bit that hides the identity, and the connected
// user has at least one address that is not blank.
bool TFicheParametresInternet::IdentitesProposees() const {
  return (FOptions & kOptionEditeurMasquerIdentite) == 0 && !FAdressesConnecte.trimmed().isEmpty();
}

void TFicheParametresInternet::Charger(const TypeParametresSmtp& parametres) {
  // The form works on a duplicate, since the SMTP form and the token refresh of a test both change
  // FConfigSmtp before the user has validated anything.
  FConfigSmtp = Dupliquer(parametres.ConfigSmtp);
  const TypeInfoExpediteurSmtp info = GetInfoExpediteur(parametres);
  // Confirmation is stored in the SMTP settings and in the sender; one flag here stands for both,
  // and it is true when both are. ParametresCollectes writes it back to the two places.
  FConfirmes = parametres.ConfigSmtp.Confirmes && info.Confirmes;
  FEditNom->setText(info.NomEtAdresse.Nom);
  TUtilitaireAdresseEmail::EditerDesAdresses(info.NomEtAdresse.Adresse, FEditAdresse);
  TUtilitaireAdresseEmail::EditerDesAdresses(info.AdresseDesCopies, FEditCopies);
  TUtilitaireAdresseEmail::EditerDesAdresses(info.AdresseReponse, FEditReponse);
  FCbConserverCopie->setChecked(info.ConserverUneCopie);
  FEditCopies->setEnabled(info.ConserverUneCopie);
  FCbCopieCachee->setChecked(info.TousEnCopieCachee);
  // No separate flag is read for the reply option: an address that is not empty means the box is
  // ticked.
  FCbReponse->setChecked(!info.AdresseReponse.isEmpty());
  FEditReponse->setEnabled(!info.AdresseReponse.isEmpty());
  (info.EnvoyerSurLeServeur ? FRbParamServeur : FRbParamPerso)->setChecked(true);
  // A stored choice of the connected identity counts only if it can be offered. With the identity
  // hidden by the options, the personal radio is checked instead, and ParametresCollectes returns
  // UtiliserIdentiteConnecte as false.
  const bool connectee = info.UtiliserIdentiteConnecte && IdentitesProposees();
  (connectee ? FRbIdentiteConnectee : FRbIdentitePersonnalisee)->setChecked(true);
  OnChoixIdentite();
  AfficherResumeSmtp();
}

// The manager and the tracer serve the test button; both may be null, in which case the test
// creates its own manager and traces to a file.
void TFicheParametresInternet::SetGestionnaire(IGestionnaireMethodeEnvoiEMail* gestionnaire, TCustomTraceur* traceur) {
  FGestionnaire = gestionnaire;
  FTraceur = traceur;
}

// Must run after each change of FConfigSmtp, as the labels are not tied to it. Incomplete settings
// show a coloured warning and hide the server line; complete ones show the server's address.
void TFicheParametresInternet::AfficherResumeSmtp() {
  const bool incomplets = ParametresIncomplets(FConfigSmtp);
  FLblEtatSmtp->setText(incomplets ? SParametresSmtpNonDefinis.Charger() : SParametresDefinisPoste.Charger());
  FLblEtatSmtp->SetCouleurPolice(incomplets ? kCouleurAdresseMalFormee : clWindowText);
  FLblServeurSmtp->setText(incomplets ? QString() : Adresse(FConfigSmtp));
  FLblServeurSmtp->setVisible(!incomplets);
  FGbEnvoi->adjustSize();
}

// Adapts the visible controls to what the server can do. Without a sending service, or for a
// single-user application, it stops early and the local SMTP summary stays visible. A server able
// to send brings the choice between its settings and personal ones, plus the log; one that is not
// brings the label about sending through the client. The title then gets the state appended.
void TFicheParametresInternet::FormShow() {
  const bool copies = (FOptions & kOptionEditeurMasquerCopie) == 0;
  FCbConserverCopie->setVisible(copies);
  FEditCopies->setVisible(copies);
  const IPtr<IServiceEnvoiMailServeur> service =
      FFournisseur ? FFournisseur->GetServiceEnvoiMailServeur() : IPtr<IServiceEnvoiMailServeur>();
  if (!service || (FInformationApplication && FInformationApplication->Genre() == GAI_Monoposte)) return;
  QString etat;
  if (service->PermetEnvoi()) {
    etat = SServeurConfigurePourEnvoi.Charger();
    FRbParamServeur->show();
    FRbParamPerso->show();
    FBtnJournal->show();
    FBtnJournal->setEnabled(FRbParamServeur->isChecked());
    // The local summary matters when personal settings are chosen, and the log when the server
    // sends; chkIgnorerServeurClick applies the same rule after a click.
    FPanelResumeSmtp->setVisible(FRbParamPerso->isChecked());
  } else {
    etat = SServeurNonConfigurePourEnvoi.Charger();
    FLblViaClient->show();
  }
  FLblTitreEnvoi->setText(Format(STitreEtatEnvoi, {SParametresEnvoi.Charger(), etat}));
}

void TFicheParametresInternet::chkIgnorerServeurClick() {
  FPanelResumeSmtp->setVisible(FRbParamPerso->isChecked());
  FBtnJournal->setEnabled(FRbParamServeur->isChecked());
  FGbEnvoi->adjustSize();
}

// Exactly one side is enabled: the label of the connected identity or the panel with the typed
// name and address.
void TFicheParametresInternet::OnChoixIdentite() {
  const bool connectee = FRbIdentiteConnectee->isChecked();
  FLblIdentiteConnectee->setEnabled(connectee);
  FPanelIdentitePersonnalisee->setEnabled(!connectee);
}

void TFicheParametresInternet::CBConserverUneCopieClick() { FEditCopies->setEnabled(FCbConserverCopie->isChecked()); }

void TFicheParametresInternet::chkCustomReplyClick() { FEditReponse->setEnabled(FCbReponse->isChecked()); }

// Stops at the first missing field, gives it the focus and explains it. The name and address are
// required for a personal identity alone, since the connected one fills them itself, and the copy
// address is required when its box is ticked. Blanks count as empty.
bool TFicheParametresInternet::Verifier() {
  const auto refuser = [](TOvEdit* edit, const TexteRessource& message) {
    edit->setFocus();
    AfficherInformation(message.Charger(), QString());
    return false;
  };
  if (FRbIdentitePersonnalisee->isChecked()) {
    if (FEditNom->text().trimmed().isEmpty()) return refuser(FEditNom, SNomExpediteurObligatoire);
    if (FEditAdresse->text().trimmed().isEmpty()) return refuser(FEditAdresse, SAdresseExpediteurObligatoire);
  }
  if (FCbConserverCopie->isChecked() && FEditCopies->text().trimmed().isEmpty())
    return refuser(FEditCopies, SAdresseCopiesObligatoire);
  return true;
}

// Builds a fresh set at each call and leaves the form unchanged, so the test, the SMTP form and
// the final result all see the same current input. The result holds exactly one sender, whose
// address also becomes the account in use.
TypeParametresSmtp TFicheParametresInternet::ParametresCollectes() const {
  TypeParametresSmtp parametres{ComptesExpediteurParDefaut(), Dupliquer(FConfigSmtp)};
  parametres.ConfigSmtp.Confirmes = FConfirmes;
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  // An unticked box yields an empty reply address, which Charger reads back as unticked. The copy
  // address below is kept even when its box is unticked, because ConserverUneCopie carries that
  // choice.
  info.AdresseReponse = FCbReponse->isChecked() ? FEditReponse->text().trimmed() : QString();
  info.ConserverUneCopie = FCbConserverCopie->isChecked();
  info.AdresseDesCopies = FEditCopies->text().trimmed();
  info.TousEnCopieCachee = FCbCopieCachee->isChecked();
  info.Confirmes = FConfirmes;
  info.EnvoyerSurLeServeur = FRbParamServeur->isChecked();
  info.UtiliserIdentiteConnecte = FRbIdentiteConnectee->isChecked();
  info.NomEtAdresse = info.UtiliserIdentiteConnecte
                          ? CreerNomEtAdresseEMail(FNomConnecte, FAdressesConnecte)
                          : CreerNomEtAdresseEMail(FEditNom->text(), FEditAdresse->text().trimmed());
  parametres.ComptesExpediteur.InfoExpediteurs = {info};
  parametres.ComptesExpediteur.CompteUtilise = info.NomEtAdresse.Adresse;
  // The sending place is recorded both in the sender and in the accounts; the two must agree.
  parametres.ComptesExpediteur.EnvoyerSurLeServeur = info.EnvoyerSurLeServeur;
  return parametres;
}

void TFicheParametresInternet::BtnValiderClick() {
  if (!Verifier()) return;
  // Set after the checks and before the form closes, so the parameters collected by the caller are
  // marked as confirmed. Those collected earlier for a test keep the state that was loaded.
  FConfirmes = true;
  SetModalResult(kResultatOk);
}

void TFicheParametresInternet::BtnParamSMTPServeurClick() {
  const IPtr<IServiceProfilsMessagerie> profils =
      FFournisseur ? FFournisseur->GetServiceProfilsMessagerie() : IPtr<IServiceProfilsMessagerie>();
  // The SMTP form receives everything typed so far, even if not yet validated, but on OK just its
  // SMTP part is taken back. Cancelling it leaves FConfigSmtp and the summary as they were.
  TFicheConfigurationSmtp fiche(this, FInformationApplication.get(), FHttp.get(), FAttente.get(), profils.get(),
                                ParametresCollectes(), FAnciennesVersionsTLS);
  if (fiche.ExecuterModal() != kResultatOk) return;
  FConfigSmtp = fiche.ConfigSmtp();
  AfficherResumeSmtp();
}

void TFicheParametresInternet::btnJournalEvtClick() {
  // The callback holds its own counted reference to the supplier instead of this, and asks for the
  // sending service each time it is called. A null supplier gives a null service.
  const IPtr<IFournisseurServicesEMails> fournisseur = FFournisseur;
  AfficherJournalEnvoiCourrier(this, FInformationApplication.get(), FHttp.get(), FAttente.get(), [fournisseur] {
    return fournisseur ? fournisseur->GetServiceEnvoiMailServeur() : IPtr<IServiceEnvoiMailServeur>();
  });
}

// Checks the fields, then the SMTP settings, then refreshes the OAuth tokens if needed, and tests
// last. Each step that fails ends the method with a message, so no connection is tried with
// settings known to be unusable.
void TFicheParametresInternet::BtnTesterSmtpClick() {
  if (!Verifier()) return;
  if (ParametresIncomplets(FConfigSmtp)) {
    AfficherInformation(SParametresEnvoiEmailsIncomplets.Charger(), QString());
    return;
  }
  if (FConfigSmtp.AvecAuthentification &&
      FConfigSmtp.GenreAuthentification == TypeGenreAuthentificationSmtp::gasOAuth &&
      JetonsOAuthAMettreAJour(FConfigSmtp)) {
    // The new tokens are written into FConfigSmtp itself. ParametresCollectes, called further
    // down, therefore gives them to the test, and they are kept if the form is later validated.
    if (!ActualiserJetonsOAuthSmtp(FHttp.get(), FAttente.get(), FConfigSmtp.ConfigOAuth)) {
      AfficherInformation(SActualisationJetonsEchouee.Charger(), QString());
      return;
    }
    AfficherInformation(SJetonsEnvoiActualises.Charger(), QString());
  }
  // The exchange is traced to a file unless the caller traces it: shown at
  // once with Shift and Ctrl held, offered after a failure otherwise.
  const bool traceDemandee = MajCtrlSeules();
  std::unique_ptr<TCustomTraceur> fichierTrace;
  QString cheminTrace;
  // A file is used in two cases: the keys are held, even if the caller has a tracer, or there is
  // no tracer at all. With a tracer and no keys, fichierTrace stays null and the caller's tracer
  // receives the exchange.
  if (traceDemandee || !FTraceur) {
    cheminTrace = RepertoireTemporaire() + SFichierTraceTestParametresSmtp.Charger();
    fichierTrace = std::make_unique<TTraceurTexte>(cheminTrace);
    // The path is the same for each test, so the previous trace is cleared and the file describes
    // this attempt alone.
    fichierTrace->Effacer();
  }
  const IPtr<IResultat> resultat = TesterEnvoiEMailInterruptible(
      FInformationApplication.get(), ParametresCollectes(), FAttente.get(), FGestionnaire.get(),
      fichierTrace ? fichierTrace.get() : FTraceur, STesterEnvoiEMailsPoste.Charger());
  // A null result counts neither as a failure nor as a success: no outcome is displayed and the
  // trace is not offered.
  const bool echec = resultat && resultat->EstErreur();
  if (resultat)
    AfficherResultat(resultat.get(), echec ? SConnexionSmtpEchoueeTest.Charger() : SConnexionSmtpEtablie.Charger());
  if (!fichierTrace) return;
  // The tracer is destroyed before the file is opened, so that it no longer holds the file while
  // another program reads it.
  fichierTrace.reset();
  // With the keys held the file opens whatever the outcome and without a question. Otherwise the
  // question is asked after a failure; after a success the file simply stays in the temporary
  // directory.
  if (traceDemandee || (echec && DemanderConfirmation(SConsulterTraceTestSmtp.Charger(), QString()) == kResultatOui))
    LancerProcessus(cheminTrace, {}, QString(), u"open"_qs, false, kAffichageNormal, false);
}

// Runs the test under a wait that the user can interrupt. An Exception raised on the way is turned
// into an error result carrying its message, so callers handle it like an ordinary failed test and
// the wait is still ended below.
IPtr<IResultat> TesterEnvoiEMailInterruptible(IInformationApplication* informationApplication,
                                              const TypeParametresSmtp& parametres, IAttente* attenteParam,
                                              IGestionnaireMethodeEnvoiEMail* gestionnaire, TCustomTraceur* traceur,
                                              const QString& titre) {
  const IPtr<TAttenteInterruptible> attente = Creer<TAttenteInterruptible>(attenteParam, titre);
  IPtr<IResultat> resultat;
  try {
    TTestParametresSMTP test(informationApplication);
    test.FParametresSmtp = parametres;
    test.FTraceur = traceur;
    // A manager given by the caller is used as it is; otherwise one is created on the
    // interruptible wait. The test object lives inside the try block and is gone before the wait
    // ends.
    test.FGestionnaireMethodeEnvoiEMail = gestionnaire ? IPtr<IGestionnaireMethodeEnvoiEMail>(gestionnaire)
                                                       : CreerGestionnaireMethodeEnvoiEMail(attente.get());
    resultat = test.Tester(nullptr);
  } catch (const Exception& e) {
    resultat = Creer<TErreur>(e.Message());
  }
  attente->Terminer();
  return resultat;
}

// Registers this form as the editor of the e-mail parameters; the function must run before the
// editor is asked for.
void InstallerEcransEMail() {
  DefinirEditionParametresEMails([](TAncienEditeurParametresEmails& editeur, TypeParametresSmtp& parametres,
                                    IGestionnaireMethodeEnvoiEMail* gestionnaire, uint8_t options,
                                    TCustomTraceur* traceur) {
    TFicheParametresInternet fiche(FichePrincipale(), editeur, options);
    // The order counts: FormShow reads the radios set by Charger, and the test button needs the
    // manager and tracer before the modal loop starts. On OK the fields have already passed
    // Verifier, so they are collected without another check; any other result returns false and
    // leaves parametres untouched.
    fiche.Charger(parametres);
    fiche.SetGestionnaire(gestionnaire, traceur);
    fiche.FormShow();
    if (fiche.ExecuterModal() != kResultatOk) return false;
    parametres = fiche.ParametresCollectes();
    return true;
  });
}

}  // namespace orvane
