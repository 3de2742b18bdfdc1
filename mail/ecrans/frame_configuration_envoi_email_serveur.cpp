/*
 * Builds the page that configures e-mail sending by the server and connects its widgets to
 * FModele, which holds the settings and decides what may be shown or enabled. User actions go to
 * the model first; Charger then reloads it, or Afficher copies its state to the widgets, and
 * CalculerValidite judges the texts currently typed. The derived console page adds the server's
 * file pickers, its state and a refresh subscription, and does the first load once its own members
 * are ready. A factory registered for the server e-mail page creates it and then hands it the HTTP
 * sessions.
 */
#include "mail/ecrans/frame_configuration_envoi_email_serveur.h"

#include "application/boucle/modificateurs_clavier.h"
#include "application/boucle/service_orvane_actualisation.h"
#include "application/messages/message_simple.h"
#include "application/services/gui_choix_fichier.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "mail/ecrans/fiche_adresses_incorrectes.h"
#include "mail/ecrans/fiche_parametres_internet.h"
#include "mail/ecrans/frame_parametres_messagerie.h"
#include "mail/ecrans/frame_saisie_adresse_email.h"
#include "sessions/droits_administration.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/attentes/attente_interruptible.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace orvane {

namespace {

const QColor kCouleurAlerte(220, 0, 30);

// Masks out the other modifiers, so Shift+Ctrl+Alt counts as well as Shift+Ctrl. MajCtrlSeulement
// below compares the whole value and refuses Shift+Ctrl+Alt.
bool MajCtrlTenues() {
  const uint32_t m = ModificateursClavier();
  return (m & (kModificateurMaj | kModificateurCtrl)) == (kModificateurMaj | kModificateurCtrl);
}

bool MajCtrlSeulement() { return ModificateursClavier() == (kModificateurMaj | kModificateurCtrl); }

// Sets both palette roles because labels draw with WindowText and line edits with Text, which lets
// one helper serve both. The normal colours are read from the application palette, not from the
// control, whose own palette may still hold the alert colour from an earlier call.
void Colorer(QWidget* controle, bool alerte) {
  QPalette palette = controle->palette();
  const QColor normale = QApplication::palette().color(QPalette::WindowText);
  palette.setColor(QPalette::WindowText, alerte ? kCouleurAlerte : normale);
  palette.setColor(QPalette::Text, alerte ? kCouleurAlerte : QApplication::palette().color(QPalette::Text));
  controle->setPalette(palette);
}

QPushButton* BoutonTroisPoints(QWidget* parent) {
  auto* bouton = new QPushButton(u"..."_qs, parent);
  bouton->setFixedWidth(28);
  return bouton;
}

}  // namespace

// Creates the widgets and their connections but loads no settings. The caller must run Charger
// afterwards, as the derived constructor does once its members are set.
TFrameConfigurationEnvoiEmailServeur::TFrameConfigurationEnvoiEmailServeur(QWidget* proprietaire,
                                                                           IInformationApplication* information,
                                                                           IServiceConfigurationSMTPServeur* service,
                                                                           uint8_t options, IAttente* attente,
                                                                           TSourceCompteur source)
    : TOvSkinFrame(proprietaire),
      FInformation(information),
      FModele(service, options),
      FAttente(attente),
      FSource(std::move(source)),
      FOptions(options) {
  const TypeLibellesEnvoiEmailServeur libelles = LibellesEnvoiEmailServeur(information);
  auto* racine = new QVBoxLayout(this);

  FPanelTitre = new QLabel(SParametresEnvoiEmails.Charger(), this);
  FPanelTitre->setVisible((options & kOptionPanelTitre) != 0);
  racine->addWidget(FPanelTitre);

  FGrpConfigSMTP = new QGroupBox(libelles.EnvoiServeur, this);
  // The box's own check mark is the switch for sending by the server. Qt disables the children of
  // a checkable group box when it is unchecked.
  FGrpConfigSMTP->setCheckable(true);
  racine->addWidget(FGrpConfigSMTP);
  auto* grille = new QVBoxLayout(FGrpConfigSMTP);

  // The page is given as parent here, but adding the widget to the group box's layout makes it a
  // child of that box, so it follows the box's check mark and visibility. The same goes for the
  // other widgets added to this layout.
  FCBNotifications = new QCheckBox(libelles.Notifications, this);
  grille->addWidget(FCBNotifications);

  FPanelNomExpediteur = new QWidget(this);
  auto* ligneNom = new QHBoxLayout(FPanelNomExpediteur);
  // Without margins here and on the SMTP grid below, the name field and the SMTP fields start from
  // the same left edge, which the common label width needs in order to line them up.
  ligneNom->setContentsMargins(0, 0, 0, 0);
  FLBNomExpediteur = new QLabel(SNomExpediteurServeur.Charger(), FPanelNomExpediteur);
  FEditNomExpediteur = new QLineEdit(FPanelNomExpediteur);
  ligneNom->addWidget(FLBNomExpediteur);
  ligneNom->addWidget(FEditNomExpediteur);
  grille->addWidget(FPanelNomExpediteur);

  FRBServiceOrvane = new QRadioButton(SServiceOrvane.Charger(), this);
  FBtnAdressesIncorrectes = new QPushButton(SDemanderAdressesIncorrectes.Charger(), this);
  FRBPropreSMTP = new QRadioButton(SPropreServeurSmtp.Charger(), this);
  grille->addWidget(FRBServiceOrvane);
  grille->addWidget(FBtnAdressesIncorrectes);
  grille->addWidget(FRBPropreSMTP);

  FPanelPropreSMTP = new QGroupBox(libelles.ParametresSmtp, this);
  grille->addWidget(FPanelPropreSMTP);
  FPanelSmtp = new QWidget(this);
  auto* smtp = new QGridLayout(FPanelSmtp);
  smtp->setContentsMargins(0, 0, 0, 0);
  FLBResumeServeurSMTP = new QLabel(FPanelSmtp);
  QFont gras = FLBResumeServeurSMTP->font();
  gras.setBold(true);
  FLBResumeServeurSMTP->setFont(gras);
  FLblParamIncomplet = new QLabel(SParametresSmtpPosteNonDefinis.Charger(), FPanelSmtp);
  // Coloured once and for all: afterwards only the visibility of this label changes, in
  // CalculerValidite.
  Colorer(FLblParamIncomplet, true);
  FBTParametresSMTP = new TOvFlatBoutonImage(FPanelSmtp);
  FBTParametresSMTP->setObjectName(u"BTParametresSMTP"_qs);
  FBTParametresSMTP->SetGlyph(C_icon_cog, QColor());
  // The gear says what it opens: the SMTP form's title beside it.
  FBTParametresSMTP->SetCaptionLayout(ftlRight);
  FBTParametresSMTP->SetCaptionLineCount(1);
  FBTParametresSMTP->SetCaption(SCaptionConfigurationSmtp.Charger());
  auto* resume = new QHBoxLayout;
  resume->addWidget(FLBResumeServeurSMTP);
  resume->addWidget(FLblParamIncomplet);
  resume->addWidget(FBTParametresSMTP);
  resume->addStretch(1);
  smtp->addLayout(resume, 0, 0, 1, 3);
  FLBAdresseExpediteur = new QLabel(SAdresseExpedition.Charger(), FPanelSmtp);
  FEditAdresseExpediteur = new QLineEdit(FPanelSmtp);
  smtp->addWidget(FLBAdresseExpediteur, 1, 0);
  smtp->addWidget(FEditAdresseExpediteur, 1, 1, 1, 2);
  FLBDomainesAutorises = new QLabel(SDomainesAutorises.Charger(), FPanelSmtp);
  FEditDomainesAutorises = new QLineEdit(FPanelSmtp);
  smtp->addWidget(FLBDomainesAutorises, 2, 0);
  smtp->addWidget(FEditDomainesAutorises, 2, 1, 1, 2);
  FCBProtection = new QCheckBox(SDesactivationProtectionDomaine.Charger(), FPanelSmtp);
  smtp->addWidget(FCBProtection, 3, 0, 1, 3);
  grille->addWidget(FPanelSmtp);
  // The sender's name, address and domains: their colons on one column and
  // their fields starting on the next.
  int32_t largeurLibelles = 0;
  // Two passes, since the widest label must be known before any width is fixed: hints of 80, 140
  // and 120 give 140 to all three. One grid could not do this, because the name label sits in a
  // different panel from the other two.
  for (QLabel* l : {FLBNomExpediteur, FLBAdresseExpediteur, FLBDomainesAutorises}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    largeurLibelles = std::max(largeurLibelles, l->sizeHint().width());
  }
  for (QLabel* l : {FLBNomExpediteur, FLBAdresseExpediteur, FLBDomainesAutorises}) l->setFixedWidth(largeurLibelles);

  FBtnTesterEnvoi = new QPushButton(STesterEnvoiEmails.Charger(), this);
  FLblParametresIncomplets = new QLabel(libelles.ParametresIncomplets, this);
  QPalette rouge = FLblParametresIncomplets->palette();
  rouge.setColor(QPalette::WindowText, QColor(255, 0, 0));
  FLblParametresIncomplets->setPalette(rouge);
  grille->addWidget(FBtnTesterEnvoi);
  grille->addWidget(FLblParametresIncomplets);

  // This sets the starting visibility of both archive groups from the options; Afficher decides it
  // again from the model's answer each time it runs.
  const bool archives = (options & kOptionGroupesArchives) != 0;
  FGrpArchivage = new QGroupBox(SArchivageComptesEmails.Charger(), this);
  auto* archivage = new QHBoxLayout(FGrpArchivage);
  archivage->addWidget(new QLabel(SRepertoireDestination.Charger(), FGrpArchivage));
  FEditEmplacement = new QLineEdit(FGrpArchivage);
  // Read-only, so the path changes through the browse button and the model, not by typing.
  FEditEmplacement->setReadOnly(true);
  FBtnParcourir = BoutonTroisPoints(FGrpArchivage);
  archivage->addWidget(FEditEmplacement);
  archivage->addWidget(FBtnParcourir);
  FGrpArchivage->setVisible(archives);
  racine->addWidget(FGrpArchivage);

  FGrpPrecedent = new QGroupBox(SEmailsAnneePrecedente.Charger(), this);
  auto* precedent = new QGridLayout(FGrpPrecedent);
  precedent->addWidget(new QLabel(SEmplacementEmailsPrecedents.Charger(), FGrpPrecedent), 0, 0);
  FEditEmplacementMonoPrec = new QLineEdit(FGrpPrecedent);
  FEditEmplacementMonoPrec->setReadOnly(true);
  FBtnParcourirMonoPrec = BoutonTroisPoints(FGrpPrecedent);
  precedent->addWidget(FEditEmplacementMonoPrec, 0, 1);
  precedent->addWidget(FBtnParcourirMonoPrec, 0, 2);
  FPanelComptesPrecedents = new QWidget(FGrpPrecedent);
  auto* comptes = new QHBoxLayout(FPanelComptesPrecedents);
  comptes->addWidget(new QLabel(SRecupererComptesPrecedents.Charger(), FPanelComptesPrecedents));
  FBtnParcourirComptesPrecedents = BoutonTroisPoints(FPanelComptesPrecedents);
  comptes->addWidget(FBtnParcourirComptesPrecedents);
  precedent->addWidget(FPanelComptesPrecedents, 1, 0, 1, 3);
  FGrpPrecedent->setVisible(archives);
  racine->addWidget(FGrpPrecedent);
  racine->addStretch();

  // A true answer from the model calls for a complete reload; otherwise redrawing the state it
  // already holds is enough. The clicked signal comes from the user's action and not from
  // setChecked, so loading the page does not come back here.
  connect(FGrpConfigSMTP, &QGroupBox::clicked, this, [this](bool coche) {
    if (FModele.CocherEnvoiServeur(coche)) {
      Charger();
      return;
    }
    Afficher();
  });
  // Both radio buttons share this lambda: true selects the Orvane service, false the user's own
  // SMTP server. The handlers copy it, because they outlive this constructor's local variables.
  const auto choisirMode = [this](bool parApi) {
    FModele.ChoisirServiceOrvane(parApi);
    Afficher();
  };
  connect(FRBServiceOrvane, &QRadioButton::clicked, this, [choisirMode] { choisirMode(true); });
  connect(FRBPropreSMTP, &QRadioButton::clicked, this, [choisirMode] { choisirMode(false); });
  connect(FCBNotifications, &QCheckBox::clicked, this, [this](bool coche) { FModele.CocherNotifications(coche); });
  // Unlike the notifications box, this one can change the validity of the settings, hence the new
  // check after the model is updated.
  connect(FCBProtection, &QCheckBox::clicked, this, [this](bool coche) {
    FModele.CocherDesactivationProtection(coche);
    CalculerValidite();
  });
  // A field left shows its value as sent.
  const auto quitter = [this](QLineEdit* edit, QString (TModeleEnvoiEmailServeur::*commande)(const QString&)) {
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, commande] {
      edit->setText((FModele.*commande)(edit->text()));
      CalculerValidite();
    });
  };
  quitter(FEditNomExpediteur, &TModeleEnvoiEmailServeur::QuitterNomExpediteur);
  quitter(FEditAdresseExpediteur, &TModeleEnvoiEmailServeur::QuitterAdresseExpediteur);
  quitter(FEditDomainesAutorises, &TModeleEnvoiEmailServeur::QuitterDomainesAutorises);
  // The name is also checked at every keystroke, so its alert and the test button follow the
  // typing. setText does not emit textEdited, so Afficher can fill the field without triggering
  // this.
  connect(FEditNomExpediteur, &QLineEdit::textEdited, this, [this] { CalculerValidite(); });
  connect(FBTParametresSMTP, &QAbstractButton::clicked, this, [this] { EditerParametresSmtp(); });
  connect(FBtnTesterEnvoi, &QPushButton::clicked, this, [this] { TesterEnvoi(); });
  connect(FBtnAdressesIncorrectes, &QPushButton::clicked, this, [this] { DemanderAdressesIncorrectes(); });
  // The temporary pointer returned by ChoixRepertoire lives until the end of the condition, so the
  // picker stays alive throughout the model's call. The field is rewritten only when the model
  // reports a choice.
  connect(FBtnParcourir, &QPushButton::clicked, this, [this] {
    if (FModele.ChoisirEmplacementArchives(ChoixRepertoire().get()))
      FEditEmplacement->setText(FModele.EmplacementArchives());
  });
  connect(FBtnParcourirMonoPrec, &QPushButton::clicked, this, [this] {
    if (FModele.ChoisirEmplacementPrecedent(ChoixFichier().get()))
      FEditEmplacementMonoPrec->setText(FModele.EmplacementPrecedent());
  });
  connect(FBtnParcourirComptesPrecedents, &QPushButton::clicked, this,
          [this] { FModele.ChoisirComptesPrecedents(ChoixFichier().get()); });
}

// Returns without reloading anything while a QLineEdit has the keyboard focus, so that a refresh
// cannot overwrite a value being typed. The test looks at the whole application's focus widget,
// not just at this page's fields.
void TFrameConfigurationEnvoiEmailServeur::Charger() {
  if (qobject_cast<QLineEdit*>(QApplication::focusWidget())) return;
  // The model must be loaded first: everything below reads its new state. FComptesPrecedents is
  // set before the first load by the derived page.
  FModele.Charger(FComptesPrecedents);
  {
    // Loading must not look like a user's change, so signals are held back while the check mark is
    // set; the inner block releases them straight after.
    const QSignalBlocker bloque(FGrpConfigSMTP);
    FGrpConfigSMTP->setChecked(FModele.EnvoiServeurPossible());
  }
  {
    const QSignalBlocker bloque(FCBNotifications);
    FCBNotifications->setChecked(FModele.Notifications());
  }
  FEditEmplacement->setText(FModele.EmplacementArchives());
  FEditEmplacementMonoPrec->setText(FModele.EmplacementPrecedent());
  FPanelComptesPrecedents->setVisible(FModele.ComptesPrecedentsVisibles());
  Afficher();
}

// Copies the model's state to the widgets without reloading it. The validity check comes last
// because it reads the edit fields, which must already hold the new texts.
void TFrameConfigurationEnvoiEmailServeur::Afficher() {
  const TypeAffichageEnvoiEmailServeur a = FModele.Affichage();
  FEditNomExpediteur->setText(a.NomExpediteur);
  FRBServiceOrvane->setVisible(a.ChoixVisibles);
  FRBPropreSMTP->setVisible(a.ChoixVisibles);
  FBtnAdressesIncorrectes->setVisible(a.ChoixVisibles);
  // This titled box is a sibling of FPanelSmtp, not its parent, so hiding it when the two sending
  // choices are shown leaves the SMTP fields visible.
  FPanelPropreSMTP->setVisible(!a.ChoixVisibles);
  FGrpArchivage->setVisible(a.ArchivesVisibles);
  FGrpPrecedent->setVisible(a.ArchivesVisibles);
  FEditAdresseExpediteur->setText(a.AdresseExpediteur);
  FEditDomainesAutorises->setText(a.DomainesAutorises);
  {
    const QSignalBlocker b1(FCBProtection), b2(FRBServiceOrvane), b3(FRBPropreSMTP);
    FCBProtection->setChecked(a.ProtectionDesactivee);
    // Qt refuses to uncheck the selected button of an exclusive pair. When moving from the Orvane
    // service to the user's own server, this call therefore changes nothing, and checking the
    // other button below makes the switch.
    FRBServiceOrvane->setChecked(a.ServiceOrvane);
    FRBPropreSMTP->setChecked(!a.ServiceOrvane);
  }
  FPanelNomExpediteur->setEnabled(a.EnvoiActif);
  FRBServiceOrvane->setEnabled(a.EnvoiActif);
  FRBPropreSMTP->setEnabled(a.EnvoiActif);
  FCBNotifications->setEnabled(a.EnvoiActif);
  FBtnAdressesIncorrectes->setEnabled(a.AdressesIncorrectesActif);
  // The casts give the list a single element type, which a braced list in a range-based for needs.
  // Disabling FPanelSmtp also disables the gear and the summary inside it.
  for (QWidget* w : {static_cast<QWidget*>(FEditAdresseExpediteur), static_cast<QWidget*>(FEditDomainesAutorises),
                     static_cast<QWidget*>(FCBProtection), FPanelSmtp, static_cast<QWidget*>(FLBAdresseExpediteur),
                     static_cast<QWidget*>(FLBDomainesAutorises)})
    w->setEnabled(a.SmtpActif);
  // Accounts of the previous year can be fetched only while the database is out of service. The
  // state is asked for again at each display, so a refresh after a stop or a start updates the
  // panel.
  FPanelComptesPrecedents->setEnabled(!BaseEnService());
  CalculerValidite();
}

// Judges the texts now in the fields, including a name not yet handed to the model. It writes to
// none of the edit fields' texts, so it can run during typing without moving the cursor.
void TFrameConfigurationEnvoiEmailServeur::CalculerValidite() {
  const TypeValiditeEnvoiEmailServeur v =
      FModele.Validite(FEditNomExpediteur->text(), FEditAdresseExpediteur->text(), FEditDomainesAutorises->text());
  FBtnTesterEnvoi->setEnabled(v.TestActif);
  FLblParametresIncomplets->setVisible(v.ParametresIncomplets);
  Colorer(FLBNomExpediteur, v.NomEnAlerte);
  FLBResumeServeurSMTP->setText(v.ResumeSmtp);
  // The summary and the "not defined" label take the same place: exactly one of them is set
  // visible, depending on SmtpComplet.
  FLBResumeServeurSMTP->setVisible(v.SmtpComplet);
  FLblParamIncomplet->setVisible(!v.SmtpComplet);
  Colorer(FLBAdresseExpediteur, v.LibelleAdresseEnAlerte);
  Colorer(FEditAdresseExpediteur, v.AdresseEnAlerte);
  FLBAdresseExpediteur->setToolTip(v.ConseilAdresse);
  FEditAdresseExpediteur->setToolTip(v.ConseilAdresse);
}

// Opens the SMTP form on the model's parameters; anything but OK leaves the model as it was.
// FSessions is used here, so SetSessions must have been called before the gear is clicked.
void TFrameConfigurationEnvoiEmailServeur::EditerParametresSmtp() {
  // A copy taken before the form opens, so that the model receives both the old and the new
  // configuration when the changes are applied.
  const TypeConfigSmtp avant = FModele.ConfigurationSmtp();
  TFicheConfigurationSmtp fiche(FichePrincipale(), FInformation.get(), FSessions, FAttente, nullptr,
                                FModele.ParametresSmtp(), (FOptions & kOptionAnciennesVersionsTLS) != 0);
  if (fiche.ExecuterModal() != kResultatOk) return;
  FModele.AppliquerConfigurationSmtp(avant, fiche.ConfigSmtp());
  CalculerValidite();
}

// The address is both input and output: it fills the field on opening and is replaced only on OK.
// Cancelling returns false and leaves it unchanged. The child widgets belong to the dialog and go
// with it when the method ends.
bool TFrameConfigurationEnvoiEmailServeur::DemanderAdresseTest(QString& adresse) {
  QDialog dialogue(FichePrincipale());
  dialogue.setWindowTitle(STesterEnvoiEmails.Charger());
  auto* disposition = new QVBoxLayout(&dialogue);
  auto* saisie = new TFrameSaisieAdresseEMail(&dialogue);
  saisie->SetAdresse(adresse);
  disposition->addWidget(saisie);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogue);
  disposition->addWidget(boutons);
  QObject::connect(boutons, &QDialogButtonBox::accepted, &dialogue, &QDialog::accept);
  QObject::connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
  if (dialogue.exec() != QDialog::Accepted) return false;
  adresse = saisie->GetAdresse();
  return true;
}

void TFrameConfigurationEnvoiEmailServeur::TesterEnvoi() {
  // Read before any dialog opens, since the keys held during the click would be released by the
  // time the test ends. Exactly Shift+Ctrl is required; adding Alt gives false.
  const bool trace = MajCtrlSeulement();
  if (!FModele.ValiderAvantTest()) return;
  // Declared outside the loop so that a refused address comes back in the next dialog to be
  // corrected. The loop ends on an accepted address or on cancelling, which abandons the test.
  QString adresse;
  do {
    if (!DemanderAdresseTest(adresse)) return;
  } while (!TModeleEnvoiEmailServeur::AccepterAdresseTest(adresse));
  TypeResultatTestEnvoiServeur resultat;
  {
    // The wait box offers "Interrompre" (and Escape) until the server answers or the delay ends.
    const IPtr<TAttenteInterruptible> attente = Creer<TAttenteInterruptible>(FAttente, STesterEnvoiEmails.Charger());
    resultat = FModele.TesterEnvoi(adresse, attente.get(), FSource);
    // The wait ends before the result is concluded, so the wait box is not still up when
    // ConclureTest runs.
    attente->Terminer();
  }
  TModeleEnvoiEmailServeur::ConclureTest(resultat, trace);
}

// The base page has no picker of its own, so this one and the file picker below return empty
// pointers; the console page gets its pickers from the server.
IPtr<IGUIChoixRepertoire> TFrameConfigurationEnvoiEmailServeur::ChoixRepertoire() { return {}; }

IPtr<IGUIChoixFichier> TFrameConfigurationEnvoiEmailServeur::ChoixFichier() { return {}; }

void TFrameConfigurationEnvoiEmailServeur::MontrerAdressesIncorrectes(const QByteArray& octets) {
  TFicheAdressesIncorrectes fiche(FichePrincipale());
  fiche.ChargerAdressesIncorrectes(octets);
  fiche.ExecuterModal();
}

// Asks the model for the list under a progression with no known end. An empty answer opens no
// window.
void TFrameConfigurationEnvoiEmailServeur::DemanderAdressesIncorrectes() {
  const QByteArray octets =
      FModele.AdressesIncorrectes(NouvelleProgression(OvPOInfinie, SDemanderAdressesIncorrectes.Charger()));
  if (!octets.isEmpty()) MontrerAdressesIncorrectes(octets);
}

// ---- TFrameASConfigurationEnvoiEmailServeur

class TFrameASConfigurationEnvoiEmailServeur::TActualisation : public TObjetInterfacable, public IActualisable {
 public:
  explicit TActualisation(TFrameConfigurationEnvoiEmailServeur* page) : TObjetInterfacable(true), FPage(page) {}
  // Goes through Charger, so a refresh is skipped while a line edit has the focus.
  void Actualiser() override { FPage->Charger(); }

 protected:
  // Answers for IActualisable first and leaves any other interface to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Not owned: the page holds this object and must cancel the subscription before it disappears,
  // as its destructor does.
  TFrameConfigurationEnvoiEmailServeur* FPage;
};

namespace {

// Three options are always set. The archive groups need both the caller's request and the right
// tested by PossedeDroit1; the short-circuit order means rights are not asked for without the
// request, nor read if they could not be obtained.
uint8_t OptionsPageServeur(TGestionServeurAdministre* serveur, bool groupesArchives) {
  uint8_t options = kOptionImmediat | kOptionPanelTitre | kOptionAnciennesVersionsTLS;
  IPtr<IDroitAdministrationServeur> droits;
  if (groupesArchives && serveur->TryGetDroits(droits) && droits->PossedeDroit1()) options |= kOptionGroupesArchives;
  return options;
}

}  // namespace

// The order of the body matters: the flag for previous accounts must be set before Charger passes
// it to the model, and the first load is done here rather than in the base constructor because
// Afficher asks for the state of FServeur, which is not yet set at that point.
TFrameASConfigurationEnvoiEmailServeur::TFrameASConfigurationEnvoiEmailServeur(QWidget* proprietaire, IAttente* attente,
                                                                               TGestionServeurAdministre* serveur,
                                                                               bool groupesArchives)
    : TFrameConfigurationEnvoiEmailServeur(proprietaire, serveur->InformationApplication(),
                                           serveur->GetService<IServiceConfigurationSMTPServeur>().get(),
                                           OptionsPageServeur(serveur, groupesArchives), attente),
      FServeur(serveur) {
  // Read once, when the page is created: Shift+Ctrl must be held at that moment, other modifiers
  // being allowed. Later refreshes reuse the stored answer, whatever keys are down.
  FComptesPrecedents = MajCtrlTenues();
  FActualisation = IPtr<IActualisable>(Creer<TActualisation>(this));
  FServeur->AbonnerActualisation(FActualisation.get(), false);
  Charger();
}

TFrameASConfigurationEnvoiEmailServeur::~TFrameASConfigurationEnvoiEmailServeur() {
  // Uses the same object and flag as the subscription. Without this call the server would keep a
  // subscriber whose FPage points to a destroyed page.
  FServeur->DesabonnerActualisation(FActualisation.get(), false);
}

bool TFrameASConfigurationEnvoiEmailServeur::BaseEnService() { return FServeur->GetEtat() == esaEnService; }

IPtr<IGUIChoixRepertoire> TFrameASConfigurationEnvoiEmailServeur::ChoixRepertoire() {
  return FServeur->GUIChoixRepertoire(false, 0);
}

IPtr<IGUIChoixFichier> TFrameASConfigurationEnvoiEmailServeur::ChoixFichier() {
  return FServeur->GUIChoixFichier(false, 0);
}

// ---- TInstanciateurFrameConfigurationEnvoiEmailServeurKel

TInstanciateurFrameConfigurationEnvoiEmailServeurKel::TInstanciateurFrameConfigurationEnvoiEmailServeurKel(
    TGestionServeurAdministre* serveur, ISessionsClientsHttp* sessions, IAttente* attente)
    : TInstanciateurFrameAS(serveur), FSessions(sessions), FAttente(attente) {}

// The sessions are given after construction, when the first load has already run; that is early
// enough, as the page first uses them when the SMTP form is opened. The last argument requests the
// archive groups, still subject to the administrator's rights.
QWidget* TInstanciateurFrameConfigurationEnvoiEmailServeurKel::CreerFrame(QWidget* proprietaire) {
  auto* page =
      new TFrameASConfigurationEnvoiEmailServeur(proprietaire, FAttente, EntiteEn<TGestionServeurAdministre>(), true);
  page->SetSessions(FSessions);
  return page;
}

// Registers a factory for the pstEmailsServeur page rather than a page: each call of the lambda
// makes an instantiator for the given server model, and the widget itself is built later by
// CreerFrame. The lambda captures nothing, taking the sessions and the wait from the model it
// receives.
void InstallerEcranConfigurationEnvoiEmailServeur() {
  InstallerCreationInstanciateurPage(pstEmailsServeur, [](TGestionServeurAdministreServeurTremline* modele) {
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurFrameConfigurationEnvoiEmailServeurKel>(
        modele, modele->SessionsClientsHttp(), modele->AttentePages()));
  });
}

}  // namespace orvane
