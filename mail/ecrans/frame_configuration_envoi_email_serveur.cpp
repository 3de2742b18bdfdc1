#include "mail/ecrans/frame_configuration_envoi_email_serveur.h"

#include "application/boucle/modificateurs_clavier.h"
#include "application/boucle/service_orvane_actualisation.h"
#include "application/identite/information_application_programme.h"
#include "application/messages/message_simple.h"
#include "application/services/definitions_filtre.h"
#include "application/services/gui_choix_fichier.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "contrats/parametres_envoi_email.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/chemins.h"
#include "foundation/systeme/processus.h"
#include "foundation/systeme/traces.h"
#include "mail/courrier_html.h"
#include "mail/ecrans/fiche_adresses_incorrectes.h"
#include "mail/ecrans/fiche_parametres_internet.h"
#include "mail/ecrans/frame_parametres_messagerie.h"
#include "mail/ecrans/frame_saisie_adresse_email.h"
#include "mail/outils_adresse_mail.h"
#include "mail/test_parametres_smtp.h"
#include "serialisation/metadata/resultat.h"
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
#include <QFileInfo>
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

bool MajCtrlTenues() {
  const uint32_t m = ModificateursClavier();
  return (m & (kModificateurMaj | kModificateurCtrl)) == (kModificateurMaj | kModificateurCtrl);
}

bool MajCtrlSeulement() { return ModificateursClavier() == (kModificateurMaj | kModificateurCtrl); }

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

QString Produit(IInformationApplication* information) {
  return information ? ProduitEnChaine(information->Produit()) : QString();
}

}  // namespace

TFrameConfigurationEnvoiEmailServeur::TFrameConfigurationEnvoiEmailServeur(QWidget* proprietaire,
                                                                           IInformationApplication* information,
                                                                           IServiceConfigurationSMTPServeur* service,
                                                                           uint8_t options, IAttente* attente,
                                                                           TSourceCompteur source)
    : TOvSkinFrame(proprietaire),
      FInformation(information),
      FService(service),
      FAttente(attente),
      FSource(std::move(source)),
      FOptions(options) {
  const QString produit = Produit(information);
  auto* racine = new QVBoxLayout(this);

  FPanelTitre = new QLabel(SParametresEnvoiEmails.Charger(), this);
  FPanelTitre->setVisible((options & kOptionPanelTitre) != 0);
  racine->addWidget(FPanelTitre);

  FGrpConfigSMTP = new QGroupBox(SDeleguerEnvoiServeur.Charger().replace(u"%s"_qs, produit), this);
  FGrpConfigSMTP->setCheckable(true);
  racine->addWidget(FGrpConfigSMTP);
  auto* grille = new QVBoxLayout(FGrpConfigSMTP);

  const bool sansParenthese = information && information->Produit() == POV_SORVIK;
  FCBNotifications = new QCheckBox(
      sansParenthese ? SActivationNotificationEmailCourt.Charger() : SActivationNotificationEmail.Charger(), this);
  grille->addWidget(FCBNotifications);

  FPanelNomExpediteur = new QWidget(this);
  auto* ligneNom = new QHBoxLayout(FPanelNomExpediteur);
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

  FPanelPropreSMTP = new QGroupBox(SParametresSmtpServeur.Charger().replace(u"%0:s"_qs, produit), this);
  grille->addWidget(FPanelPropreSMTP);
  FPanelSmtp = new QWidget(this);
  auto* smtp = new QGridLayout(FPanelSmtp);
  smtp->setContentsMargins(0, 0, 0, 0);
  FLBResumeServeurSMTP = new QLabel(FPanelSmtp);
  QFont gras = FLBResumeServeurSMTP->font();
  gras.setBold(true);
  FLBResumeServeurSMTP->setFont(gras);
  FLblParamIncomplet = new QLabel(SParametresSmtpPosteNonDefinis.Charger(), FPanelSmtp);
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
  for (QLabel* l : {FLBNomExpediteur, FLBAdresseExpediteur, FLBDomainesAutorises}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    largeurLibelles = std::max(largeurLibelles, l->sizeHint().width());
  }
  for (QLabel* l : {FLBNomExpediteur, FLBAdresseExpediteur, FLBDomainesAutorises}) l->setFixedWidth(largeurLibelles);

  FBtnTesterEnvoi = new QPushButton(STesterEnvoiEmails.Charger(), this);
  FLblParametresIncomplets = new QLabel(SParametresEnvoiIncomplets.Charger().replace(u"%0:s"_qs, produit), this);
  QPalette rouge = FLblParametresIncomplets->palette();
  rouge.setColor(QPalette::WindowText, QColor(255, 0, 0));
  FLblParametresIncomplets->setPalette(rouge);
  grille->addWidget(FBtnTesterEnvoi);
  grille->addWidget(FLblParametresIncomplets);

  const bool archives = (options & kOptionGroupesArchives) != 0;
  FGrpArchivage = new QGroupBox(SArchivageComptesEmails.Charger(), this);
  auto* archivage = new QHBoxLayout(FGrpArchivage);
  archivage->addWidget(new QLabel(SRepertoireDestination.Charger(), FGrpArchivage));
  FEditEmplacement = new QLineEdit(FGrpArchivage);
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

  connect(FGrpConfigSMTP, &QGroupBox::clicked, this, [this](bool coche) {
    if (!Immediat()) {
      Afficher();
      return;
    }
    FService->SetEnvoiServeurPossible(coche);
    Charger();
  });
  const auto choisirMode = [this](bool parApi) {
    if (Immediat()) FService->SetEnvoiServeurParApi(parApi);
    FInfos.EnvoiMailParApi = parApi;
    Afficher();
  };
  connect(FRBServiceOrvane, &QRadioButton::clicked, this, [choisirMode] { choisirMode(true); });
  connect(FRBPropreSMTP, &QRadioButton::clicked, this, [choisirMode] { choisirMode(false); });
  connect(FCBNotifications, &QCheckBox::clicked, this, [this](bool coche) {
    if (Immediat()) FService->SetActivationEnvoiNotifications(coche);
  });
  connect(FCBProtection, &QCheckBox::clicked, this, [this](bool coche) {
    if (Immediat()) FService->SetDesactivationProtectionDomainesNonAutorises(coche);
    FInfos.DesactivationProtectionDomaineNonAutorise = coche;
    CalculerValidite();
  });
  connect(FEditNomExpediteur, &QLineEdit::editingFinished, this, [this] { QuitterNomExpediteur(); });
  connect(FEditNomExpediteur, &QLineEdit::textEdited, this, [this] { CalculerValidite(); });
  connect(FEditAdresseExpediteur, &QLineEdit::editingFinished, this, [this] { QuitterAdresseExpediteur(); });
  connect(FEditDomainesAutorises, &QLineEdit::editingFinished, this, [this] { QuitterDomainesAutorises(); });
  connect(FBTParametresSMTP, &QAbstractButton::clicked, this, [this] { EditerParametresSmtp(); });
  connect(FBtnTesterEnvoi, &QPushButton::clicked, this, [this] { TesterEnvoi(); });
  connect(FBtnAdressesIncorrectes, &QPushButton::clicked, this, [this] { DemanderAdressesIncorrectes(); });
  connect(FBtnParcourir, &QPushButton::clicked, this, [this] { ChoisirEmplacementArchives(); });
  connect(FBtnParcourirMonoPrec, &QPushButton::clicked, this, [this] { ChoisirEmplacementPrecedent(); });
  connect(FBtnParcourirComptesPrecedents, &QPushButton::clicked, this, [this] { ChoisirComptesPrecedents(); });
}

void TFrameConfigurationEnvoiEmailServeur::Charger() {
  if (qobject_cast<QLineEdit*>(QApplication::focusWidget())) return;
  FConfigSmtp = FService->GetConfiguration();
  FInfos = FService->GetInfosEnvoiMailServeur();
  FInfosChargees = FInfos;
  FPossibleCharge = FService->GetEnvoiServeurPossible();
  {
    const QSignalBlocker bloque(FGrpConfigSMTP);
    FGrpConfigSMTP->setChecked(FPossibleCharge);
  }
  {
    const QSignalBlocker bloque(FCBNotifications);
    FCBNotifications->setChecked(FService->GetActivationEnvoiNotifications());
  }
  FEditEmplacement->setText(FService->GetEmplacementArchivesBEE());
  FEditEmplacementMonoPrec->setText(FService->GetEmplacementMonofichierPrecedent());
  FPanelComptesPrecedents->setVisible(FComptesPrecedents || FService->LaBEEEstVide());
  Afficher();
}

void TFrameConfigurationEnvoiEmailServeur::Afficher() {
  FEditNomExpediteur->setText(FInfos.NomExpediteurServeur);
  const bool apiPossible = FInfos.EnvoiMailParApiPossible;
  FRBServiceOrvane->setVisible(apiPossible);
  FRBPropreSMTP->setVisible(apiPossible);
  FBtnAdressesIncorrectes->setVisible(apiPossible);
  FPanelPropreSMTP->setVisible(!apiPossible);
  // The archive groups belong to the own server's sending, when asked for.
  const bool archives = !apiPossible && (FOptions & kOptionGroupesArchives) != 0;
  FGrpArchivage->setVisible(archives);
  FGrpPrecedent->setVisible(archives);
  FEditAdresseExpediteur->setText(FInfos.AdresseExpediteurServeurSmtp);
  FEditDomainesAutorises->setText(FInfos.ListeDomainesAutorises);
  {
    const QSignalBlocker b1(FCBProtection), b2(FRBServiceOrvane), b3(FRBPropreSMTP);
    FCBProtection->setChecked(FInfos.DesactivationProtectionDomaineNonAutorise);
    FRBServiceOrvane->setChecked(FInfos.EnvoiMailParApi);
    FRBPropreSMTP->setChecked(!FInfos.EnvoiMailParApi);
  }
  const bool g = FGrpConfigSMTP->isChecked();
  const bool a = FInfos.EnvoiMailParApi;
  FPanelNomExpediteur->setEnabled(g);
  FRBServiceOrvane->setEnabled(g);
  FRBPropreSMTP->setEnabled(g);
  FCBNotifications->setEnabled(g);
  FBtnAdressesIncorrectes->setEnabled(g && a);
  for (QWidget* w : {static_cast<QWidget*>(FEditAdresseExpediteur), static_cast<QWidget*>(FEditDomainesAutorises),
                     static_cast<QWidget*>(FCBProtection), FPanelSmtp, static_cast<QWidget*>(FLBAdresseExpediteur),
                     static_cast<QWidget*>(FLBDomainesAutorises)})
    w->setEnabled(g && !a);
  FPanelComptesPrecedents->setEnabled(!BaseEnService());
  CalculerValidite();
}

void TFrameConfigurationEnvoiEmailServeur::CalculerValidite() {
  const QString adresse = FEditAdresseExpediteur->text().trimmed();
  FValidite = 0;
  if (!FEditNomExpediteur->text().trimmed().isEmpty()) FValidite |= kValideNomExpediteur;
  if (!adresse.isEmpty()) FValidite |= kValideAdresseExpediteur;
  if (FCBProtection->isChecked() ||
      EstDansDomainesAutorises(adresse, FConfigSmtp.NomServeur, FEditDomainesAutorises->text()))
    FValidite |= kValideDomaineExpediteur;
  if (!ParametresIncomplets(FConfigSmtp)) FValidite |= kValideConfigurationSmtp;

  const bool g = FGrpConfigSMTP->isChecked();
  bool actif = false;
  if (g) {
    actif = (FValidite & kValideNomExpediteur) != 0;
    if (!FInfos.EnvoiMailParApi) {
      actif = actif && (FValidite & kValideAdresseExpediteur) != 0 && (FValidite & kValideConfigurationSmtp) != 0;
    }
  }
  FBtnTesterEnvoi->setEnabled(actif);
  FLblParametresIncomplets->setVisible(g && !actif);

  Colorer(FLBNomExpediteur, (FValidite & kValideNomExpediteur) == 0);
  const bool smtpComplet = (FValidite & kValideConfigurationSmtp) != 0;
  FLBResumeServeurSMTP->setText(smtpComplet ? Adresse(FConfigSmtp) : QString());
  FLBResumeServeurSMTP->setVisible(smtpComplet);
  FLblParamIncomplet->setVisible(!smtpComplet);
  const bool domaine = (FValidite & kValideDomaineExpediteur) != 0;
  Colorer(FLBAdresseExpediteur, !domaine || (FValidite & kValideAdresseExpediteur) == 0);
  Colorer(FEditAdresseExpediteur, !domaine);
  const QString conseil = domaine ? QString() : SConseilDomaineExpedition.Charger();
  FLBAdresseExpediteur->setToolTip(conseil);
  FEditAdresseExpediteur->setToolTip(conseil);
}

void TFrameConfigurationEnvoiEmailServeur::QuitterNomExpediteur() {
  const QString nom = FEditNomExpediteur->text().trimmed();
  FEditNomExpediteur->setText(nom);
  if (Immediat()) FService->SetNomExpediteurEnvoiMailServeur(nom);
  FInfos.NomExpediteurServeur = nom;
  CalculerValidite();
}

void TFrameConfigurationEnvoiEmailServeur::QuitterAdresseExpediteur() {
  const QString adresse = FEditAdresseExpediteur->text().trimmed();
  FEditAdresseExpediteur->setText(adresse);
  if (Immediat()) FService->SetAdresseExpediteurSmtpEnvoiMailServeur(adresse);
  FInfos.AdresseExpediteurServeurSmtp = adresse;
  CalculerValidite();
}

void TFrameConfigurationEnvoiEmailServeur::QuitterDomainesAutorises() {
  const QString domaines = FEditDomainesAutorises->text().trimmed();
  FEditDomainesAutorises->setText(domaines);
  if (Immediat()) FService->SetListeDomainesAutorises(domaines);
  FInfos.ListeDomainesAutorises = domaines;
  CalculerValidite();
}

void TFrameConfigurationEnvoiEmailServeur::Valider() {
  FService->SetEnvoiServeurPossible(FGrpConfigSMTP->isChecked());
  FService->SetNomExpediteurEnvoiMailServeur(FInfos.NomExpediteurServeur);
  FService->SetEnvoiServeurParApi(FInfos.EnvoiMailParApi);
  FService->SetAdresseExpediteurSmtpEnvoiMailServeur(FInfos.AdresseExpediteurServeurSmtp);
  FService->SetListeDomainesAutorises(FInfos.ListeDomainesAutorises);
  FService->SetDesactivationProtectionDomainesNonAutorises(FInfos.DesactivationProtectionDomaineNonAutorise);
  FService->SetActivationEnvoiNotifications(FCBNotifications->isChecked());
  if (!FGrpArchivage->isHidden()) FService->SetEmplacementArchivesBEE(FEditEmplacement->text());
  if (!FGrpPrecedent->isHidden()) FService->SetEmplacementMonofichierPrecedent(FEditEmplacementMonoPrec->text());
}

TypeParametresSmtp TFrameConfigurationEnvoiEmailServeur::ParametresSmtp() const {
  TypeParametresSmtp parametres{ComptesExpediteurParDefaut(), FConfigSmtp};
  TypeInfoExpediteurSmtp expediteur{};
  expediteur.NomEtAdresse.Nom = FInfos.NomExpediteurServeur;
  AjouterInfoExpediteur(parametres.ComptesExpediteur, expediteur);
  return parametres;
}

void TFrameConfigurationEnvoiEmailServeur::EditerParametresSmtp() {
  const TypeConfigSmtp avant = FConfigSmtp;
  TFicheConfigurationSmtp fiche(FichePrincipale(), FInformation.get(), FSessions, FAttente, nullptr, ParametresSmtp(),
                                (FOptions & kOptionAnciennesVersionsTLS) != 0);
  if (fiche.ExecuterModal() != kResultatOk) return;
  AppliquerConfigurationSmtp(avant, fiche.ConfigSmtp());
}

void TFrameConfigurationEnvoiEmailServeur::AppliquerConfigurationSmtp(const TypeConfigSmtp& AAvant,
                                                                      const TypeConfigSmtp& ANouvelle) {
  if (Equals(ANouvelle, AAvant)) return;
  FConfigSmtp = FService->GetConfiguration();
  if (!Equals(ANouvelle, FConfigSmtp)) {
    const bool changeeAilleurs = !Equals(FConfigSmtp, AAvant);
    if (!changeeAilleurs || DemanderConfirmation(SConfigurationSmtpModifiee.Charger(), QString()) == kResultatOui) {
      FService->SetConfiguration(ANouvelle);
      FConfigSmtp = ANouvelle;
    }
  }
  CalculerValidite();
}

bool TFrameConfigurationEnvoiEmailServeur::DemanderAdresseTest(QString& AAdresse) {
  QDialog dialogue(FichePrincipale());
  dialogue.setWindowTitle(STesterEnvoiEmails.Charger());
  auto* disposition = new QVBoxLayout(&dialogue);
  auto* saisie = new TFrameSaisieAdresseEMail(&dialogue);
  saisie->SetAdresse(AAdresse);
  disposition->addWidget(saisie);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogue);
  disposition->addWidget(boutons);
  QObject::connect(boutons, &QDialogButtonBox::accepted, &dialogue, &QDialog::accept);
  QObject::connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
  if (dialogue.exec() != QDialog::Accepted) return false;
  AAdresse = saisie->GetAdresse();
  return true;
}

void TFrameConfigurationEnvoiEmailServeur::TesterEnvoi() {
  const bool trace = MajCtrlSeulement();
  if (!Immediat() && (!Equals(FInfos, FInfosChargees) || FGrpConfigSMTP->isChecked() != FPossibleCharge)) {
    if (DemanderConfirmation(SValiderAvantTest.Charger(), QString()) != kResultatOui) return;
    Valider();
    FInfosChargees = FInfos;
    FPossibleCharge = FGrpConfigSMTP->isChecked();
  }
  QString adresse;
  for (;;) {
    if (!DemanderAdresseTest(adresse)) return;
    if (TOutilsAdresseMail::EstCorrectementFormee(adresse)) break;
    // Said before the address is asked again.
    AfficherInformation(
        adresse.isEmpty() ? SSaisirAdresseTest.Charger() : Format(SAdresseEmailMalFormeeNommee, {adresse}),
        STesterEnvoiEmails.Charger());
  }

  IPtr<IResultat> resultat;
  QString titre = SConnexionSmtpEchouee.Charger();
  QString texteTrace;
  {
    // The wait box offers "Interrompre" (and Escape) until the server answers or the delay ends.
    const IPtr<TAttenteInterruptible> attente = Creer<TAttenteInterruptible>(FAttente, STesterEnvoiEmails.Charger());
    const IPtr<TConditionFinDAttenteTestSMTP> fin = Creer<TConditionFinDAttenteTestSMTP>(FSource, attente.get());
    try {
      FService->Tester(adresse, fin.get());
      fin->AttendreResultat();
      resultat = fin->GetResultat();
      texteTrace = fin->GetTrace();
      if (resultat && !resultat->EstErreur()) titre = SConnexionSmtpEtablie.Charger();
    } catch (const Exception& e) {
      resultat = Creer<TErreur>(e.Message());
    }
    attente->Terminer();
  }
  if (resultat) AfficherResultat(resultat.get(), titre);
  // The exchange's trace: asked with Shift and Ctrl, offered after a failure.
  const bool echec = !resultat || resultat->EstErreur();
  if (texteTrace.isEmpty()) return;
  if (!trace && !(echec && DemanderConfirmation(SConsulterTraceTestSmtp.Charger(), QString()) == kResultatOui)) return;
  const QString chemin = RepertoireTemporaire() + SFichierTraceTestEmailServeur.Charger();
  {
    TTraceurTexte traceur(chemin);
    traceur.Effacer();
    traceur.TracerChaine(texteTrace);
  }
  LancerProcessus(chemin, {}, QString(), u"open"_qs, false, kAffichageNormal, true);
}

IPtr<IGUIChoixRepertoire> TFrameConfigurationEnvoiEmailServeur::ChoixRepertoire() { return {}; }

IPtr<IGUIChoixFichier> TFrameConfigurationEnvoiEmailServeur::ChoixFichier() { return {}; }

void TFrameConfigurationEnvoiEmailServeur::MontrerAdressesIncorrectes(const QByteArray& AOctets) {
  TFicheAdressesIncorrectes fiche(FichePrincipale());
  fiche.ChargerAdressesIncorrectes(AOctets);
  fiche.ExecuterModal();
}

void TFrameConfigurationEnvoiEmailServeur::DemanderAdressesIncorrectes() {
  QByteArray octets;
  {
    const IPtr<IProgression> progression = NouvelleProgression(OvPOInfinie, SDemanderAdressesIncorrectes.Charger());
    if (progression) progression->Afficher();
    octets = FService->GetAdressesIncorrectes();
    if (progression) progression->Masquer();
  }
  if (octets.isEmpty()) {
    AfficherMessage(SAucuneAdresseIncorrecte.Charger());
    return;
  }
  MontrerAdressesIncorrectes(octets);
}

void TFrameConfigurationEnvoiEmailServeur::ChoisirEmplacementArchives() {
  const IPtr<IGUIChoixRepertoire> choix = ChoixRepertoire();
  QString dossier = FEditEmplacement->text();
  if (!choix || !choix->ChoisirRepertoire(dossier, false, SRechercherDossier.Charger(), QString())) return;
  FEditEmplacement->setText(dossier);
  if (Immediat()) FService->SetEmplacementArchivesBEE(dossier);
}

void TFrameConfigurationEnvoiEmailServeur::ChoisirEmplacementPrecedent() {
  const IPtr<IGUIChoixFichier> choix = ChoixFichier();
  QString fichier;
  const TypeDefinitionsFiltre filtres = TypeDefinitionsFiltre::Create({{u"BEE"_qs, u".bee"_qs, {}}}, false);
  if (!choix || !choix->ChoisirFichier(fichier, false, SRechercherFichier.Charger(), QString(),
                                       FEditEmplacementMonoPrec->text(), u"bee"_qs, filtres, false))
    return;
  const QString dossier = QFileInfo(fichier).path();
  FEditEmplacementMonoPrec->setText(dossier);
  if (Immediat()) FService->SetEmplacementMonofichierPrecedent(dossier);
}

void TFrameConfigurationEnvoiEmailServeur::ChoisirComptesPrecedents() {
  const IPtr<IGUIChoixFichier> choix = ChoixFichier();
  QString fichier;
  const TypeDefinitionsFiltre filtres = TypeDefinitionsFiltre::Create({{u"archive"_qs, u".archbee"_qs, {}}}, false);
  if (!choix || !choix->ChoisirFichier(fichier, false, SRechercherFichier.Charger(), QString(), QString(),
                                       u"archbee"_qs, filtres, false))
    return;
  RecupererComptesPrecedents(fichier);
}

void TFrameConfigurationEnvoiEmailServeur::RecupererComptesPrecedents(const QString& AFichier) {
  if (!FService->LaBEEEstVide() && DemanderConfirmation(SBaseEmailsNonVide.Charger(), QString()) != kResultatOui)
    return;
  FService->InitialiserBEE(AFichier);
}

// ---- TFrameASConfigurationEnvoiEmailServeur

class TFrameASConfigurationEnvoiEmailServeur::TActualisation : public TObjetInterfacable, public IActualisable {
 public:
  explicit TActualisation(TFrameConfigurationEnvoiEmailServeur* page) : TObjetInterfacable(true), FPage(page) {}
  void Actualiser() override { FPage->Charger(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TFrameConfigurationEnvoiEmailServeur* FPage;
};

namespace {

uint8_t OptionsPageServeur(TGestionServeurAdministre* serveur, bool groupesArchives) {
  uint8_t options = kOptionImmediat | kOptionPanelTitre | kOptionAnciennesVersionsTLS;
  IPtr<IDroitAdministrationServeur> droits;
  if (groupesArchives && serveur->TryGetDroits(droits) && droits->PossedeDroit1()) options |= kOptionGroupesArchives;
  return options;
}

}  // namespace

TFrameASConfigurationEnvoiEmailServeur::TFrameASConfigurationEnvoiEmailServeur(QWidget* proprietaire, IAttente* attente,
                                                                               TGestionServeurAdministre* serveur,
                                                                               bool groupesArchives)
    : TFrameConfigurationEnvoiEmailServeur(proprietaire, serveur->InformationApplication(),
                                           serveur->GetService<IServiceConfigurationSMTPServeur>().get(),
                                           OptionsPageServeur(serveur, groupesArchives), attente),
      FServeur(serveur) {
  FComptesPrecedents = MajCtrlTenues();
  FActualisation = IPtr<IActualisable>(Creer<TActualisation>(this));
  FServeur->AbonnerActualisation(FActualisation.get(), false);
  Charger();
}

TFrameASConfigurationEnvoiEmailServeur::~TFrameASConfigurationEnvoiEmailServeur() {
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

QWidget* TInstanciateurFrameConfigurationEnvoiEmailServeurKel::CreerFrame(QWidget* proprietaire) {
  auto* page =
      new TFrameASConfigurationEnvoiEmailServeur(proprietaire, FAttente, EntiteEn<TGestionServeurAdministre>(), true);
  page->SetSessions(FSessions);
  return page;
}

void InstallerEcranConfigurationEnvoiEmailServeur() {
  InstallerCreationInstanciateurPage(pstEmailsServeur, [](TGestionServeurAdministreServeurTremline* modele) {
    return IPtr<IInstanciateurFrameAS>(
        Creer<TInstanciateurFrameConfigurationEnvoiEmailServeurKel>(modele, modele->SessionsClientsHttp(), nullptr));
  });
}

}  // namespace orvane
