/*
 * Runs the settings screens of the Saml and WsFed delegations, from loading the provider's values
 * to handing back the edited ones. A shared base builds the controls, validates the addresses and
 * derives the display from FStatut, while two derived screens talk to their own kind of provider
 * and open its identification dialog. Initialiser has to run before Executer, since it fills the
 * controls and records the certificate. Leaving the server address starts a metadata check under a
 * new call identifier; the answer returns through a subscriber object that passes it to the
 * screen, where an answer to an outdated call is dropped. The edited settings go to the provider
 * after OK, and then only if they changed.
 */
#include "delegation/ecrans/frame_parametres_client_federation.h"

#include "application/messages/message_simple.h"
#include "application/messages/monsieur_fiche.h"
#include "application/services/gui_choix_fichier.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "delegation/ecrans/frame_as_config_client.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/crypto/certificat.h"
#include "foundation/network/verification_certificat_serveur.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "foundation/services_application/information_application.h"
#include "serialisation/xml/utilitaires_xml.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/drawing/gauge_infinie.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr char16_t kGlypheAideFederation = 0xF128;
constexpr char16_t kTroisPointsFederation[] = u"...";
constexpr int32_t kLargeurNomDelegation = 400;
constexpr int32_t kLargeurBoutonFederation = 69;
constexpr int32_t kHauteurBoutonFederation = 26;
constexpr int32_t kRetraitOptionsFederation = 23;
// These four values index both FAncres, which holds exactly four anchors, and FBoutonsAide.
// Renumbering one means reordering the anchors passed to the constructors.
constexpr int32_t kContexteLoginDirect = 0;
constexpr int32_t kContexteUrlServeur = 1;
constexpr int32_t kContexteUrlPublique = 2;
constexpr int32_t kContexteTelecharger = 3;

// Joins a base name and the suffix of the delegation kind, so that u"pnlUrlServeur" with u"Saml"
// gives "pnlUrlServeurSaml". Without a suffix the base name is returned unchanged.
QString Nom(const char16_t* debut, const char16_t* suffixe = u"") {
  return QString::fromUtf16(debut) + QString::fromUtf16(suffixe);
}

// A panel laid out in a row (or a column) without margins.
QWidget* PanneauFrameParametresClientFederation(QWidget* parent, const QString& nom, bool ligne) {
  // The panel gets a parent but is not added to that parent's layout, unlike what the label, edit
  // and button helpers below do. The caller must add it, otherwise it is never positioned.
  auto* panneau = new QWidget(parent);
  panneau->setObjectName(nom);
  QBoxLayout* disposition = ligne ? static_cast<QBoxLayout*>(new QHBoxLayout(panneau)) : new QVBoxLayout(panneau);
  disposition->setContentsMargins(0, 0, 0, 0);
  return panneau;
}

// The provider carries the name typed while it asks for a metadata check,
// then gets back its own name: the typed one is written only on OK.
class TNomSaisiPendantVerification {
 public:
  // FNom is read in the initialiser list, before the body overwrites the provider's name; reading
  // it afterwards would save the typed name instead. The provider is held by plain pointer and
  // must outlive this object.
  TNomSaisiPendantVerification(IFournisseurInformationDelegation* fournisseur, const QString& nomSaisi)
      : FFournisseur(fournisseur), FNom(fournisseur->GetNom()) {
    FFournisseur->SetNom(nomSaisi);
  }
  // Being in the destructor, the restoration also takes place when the metadata request throws.
  ~TNomSaisiPendantVerification() { FFournisseur->SetNom(FNom); }
  // A copy would put the name back a second time, possibly in the middle of another request, so
  // copying is ruled out.
  TNomSaisiPendantVerification(const TNomSaisiPendantVerification&) = delete;
  TNomSaisiPendantVerification& operator=(const TNomSaisiPendantVerification&) = delete;

 private:
  IFournisseurInformationDelegation* FFournisseur;
  QString FNom;
};

// The parent must already have a layout, because the new label is appended to it. The order of the
// calls is therefore the order on screen; the edit and button helpers work the same way.
TOvLabel* LibelleFrameParametresClientFederation(QWidget* parent, const QString& nom) {
  auto* libelle = new TOvLabel(parent);
  libelle->setObjectName(nom);
  parent->layout()->addWidget(libelle);
  return libelle;
}

QLineEdit* EditFrameParametresClientFederation(QWidget* parent, const QString& nom) {
  auto* edit = new TOvEdit(parent);
  edit->setObjectName(nom);
  parent->layout()->addWidget(edit);
  return edit;
}

TOvButton* Bouton(QWidget* parent, const QString& nom, const QString& caption) {
  auto* bouton = new TOvButton(parent);
  bouton->setObjectName(nom);
  bouton->SetCaption(caption);
  parent->layout()->addWidget(bouton);
  return bouton;
}

QString Glyphe(char16_t code) { return QString(QChar(code)); }

// "http" or "https" in any case, at the start.
bool CommenceParSchema(const QString& url, bool avecDeuxPoints) {
  const QString haut = url.toUpper();
  return avecDeuxPoints ? haut.startsWith(u"HTTP:"_qs) || haut.startsWith(u"HTTPS:"_qs) : haut.startsWith(u"HTTP"_qs);
}

void AfficherUrlInvalide() { AfficherInformation(SUrlDoitCommencerParHttp.Charger(), SUrlSaisieInvalide.Charger()); }

}  // namespace

bool EstUrlHttp(const QString& urlParam) {
  const QUrl url(urlParam.trimmed(), QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  return url.isValid() && (schema == u"http" || schema == u"https") && !url.host().isEmpty();
}

// ---- The claim dialogs

TFicheAS_ConfigClientFederation::TFicheAS_ConfigClientFederation(QWidget* owner, int32_t largeurBoutons)
    : TOvSkinForm(owner, 0) {
  setObjectName(u"FicheAS_ConfigClient"_qs);
  setWindowTitle(SIdentificationDesUtilisateurs.Charger());
  setMinimumSize(100, 100);
  auto* disposition = new QVBoxLayout(this);
  auto* boutons = PanneauFrameParametresClientFederation(this, u"PanelBoutons"_qs, true);
  static_cast<QHBoxLayout*>(boutons->layout())->addStretch();
  FBtnValider = Bouton(boutons, u"btnValider"_qs, SValiderIdentification.Charger());
  FBtnAnnuler = Bouton(boutons, u"btnAnnuler"_qs, SAnnulerIdentification.Charger());
  for (QPushButton* b : {FBtnValider, FBtnAnnuler}) b->setFixedSize(largeurBoutons, kHauteurBoutonFederation);
  // This stretch holds position 0 of the layout, and SetFrame relies on finding it there. Anything
  // inserted before it would be removed in its place.
  disposition->addStretch(1);
  disposition->addWidget(boutons);
  connect(FBtnValider, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
}

// Only the validation button depends on the mode, so a read-only dialog can still be closed with
// the cancel button.
void TFicheAS_ConfigClientFederation::SetLectureSeule(bool lectureSeule) { FBtnValider->setEnabled(!lectureSeule); }

// To be called once, after construction: it removes whatever layout item stands at position 0.
// Inserting the frame also makes it a child of the dialog, which then destroys it.
void TFicheAS_ConfigClientFederation::SetFrame(TFrameASConfigClientRevendications* frame) {
  FFrame = frame;
  auto* disposition = static_cast<QVBoxLayout*>(layout());
  // In place of the stretch, above the buttons.
  delete disposition->takeAt(0);
  disposition->insertWidget(0, frame, 1);
  adjustSize();
}

TFicheAS_ConfigClientSaml::TFicheAS_ConfigClientSaml(QWidget* owner) : TFicheAS_ConfigClientFederation(owner, 69) {
  setObjectName(u"FicheAS_ConfigClientSaml"_qs);
}

TFicheAS_ConfigClientWsFed::TFicheAS_ConfigClientWsFed(QWidget* owner) : TFicheAS_ConfigClientFederation(owner, 86) {
  setObjectName(u"FicheAS_ConfigClientWsFed"_qs);
}

// ---- TFrameParametresClientFederation

TFrameParametresClientFederation::TFrameParametresClientFederation(TGestionServeurAdministre* entite,
                                                                   IMonsieurFiche* aide,
                                                                   const std::array<QString, 4>& ancres,
                                                                   const TypeTextes& textes)
    : TOvSkinForm(FicheParentePourDialogue(), 1), FEntite(entite), FAide(aide), FAncres(ancres) {
  // The entity may be null, or may have no application information. FTitreApplication then stays
  // empty, and the captions formatted with it further down are built around an empty title.
  if (IInformationApplication* information = entite ? entite->InformationApplication() : nullptr)
    FTitreApplication = information->Titre();
  resize(794, 380);
  setMinimumSize(100, 100);
  auto* disposition = new QVBoxLayout(this);
  // Creates the help button of one context. A context with an empty anchor has nothing to open, so
  // its button is hidden, but it is still stored in FBoutonsAide because Initialiser and
  // MettreAJourAffichage enable or disable these buttons by index.
  const auto boutonAide = [this](QWidget* parent, const QString& nom, int32_t contexte) {
    TOvButton* bouton = Bouton(parent, nom, Glyphe(kGlypheAideFederation));
    bouton->setVisible(!FAncres[static_cast<size_t>(contexte)].isEmpty());
    FBoutonsAide[static_cast<size_t>(contexte)] = bouton;
    connect(bouton, &QPushButton::clicked, this, [this, contexte] { AfficherAide(contexte); });
  };

  QWidget* entete = PanneauFrameParametresClientFederation(this, u"PanelEntete"_qs, true);
  FLabelNomDelegation = LibelleFrameParametresClientFederation(entete, u"LabelNomDelegation"_qs);
  FEditNomDelegation = EditFrameParametresClientFederation(entete, u"EditNomDelegation"_qs);
  FEditNomDelegation->setFixedWidth(kLargeurNomDelegation);
  static_cast<QHBoxLayout*>(entete->layout())->addStretch();
  FBtnParametresIdentification = Bouton(entete, u"btnParametresIdentification"_qs, SParametresIdentification.Charger());
  FBtnParametresIdentification->setToolTip(textes.HintParametresIdentification->Charger());

  FPnlUrlServeur = PanneauFrameParametresClientFederation(this, Nom(u"pnlUrlServeur", textes.Suffixe), false);
  QWidget* titreServeur =
      PanneauFrameParametresClientFederation(FPnlUrlServeur, Nom(u"pnlTitreUrlServeur", textes.Suffixe), true);
  FPnlUrlServeur->layout()->addWidget(titreServeur);
  FLblTitreUrlServeur =
      LibelleFrameParametresClientFederation(titreServeur, Nom(u"lblTitreUrlServeur", textes.Suffixe));
  boutonAide(titreServeur, Nom(u"BtnAideUrlServeur", textes.Suffixe), kContexteUrlServeur);
  static_cast<QHBoxLayout*>(titreServeur->layout())->addStretch();
  FEditUrlServeur = EditFrameParametresClientFederation(FPnlUrlServeur, Nom(u"EditUrlServeur", textes.Suffixe));
  // The filter is how the screen learns that the user has left the address; eventFilter turns the
  // loss of focus into a metadata check.
  FEditUrlServeur->installEventFilter(this);
  FPnlUrlLogin = PanneauFrameParametresClientFederation(FPnlUrlServeur, u"pnlUrlLogin"_qs, true);
  FPnlUrlServeur->layout()->addWidget(FPnlUrlLogin);
  FLblUrlLogin = LibelleFrameParametresClientFederation(FPnlUrlLogin, u"lblUrlLogin"_qs);
  FEdtUrlLogin = EditFrameParametresClientFederation(FPnlUrlLogin, u"edtUrlLogin"_qs);
  // This address is shown for information: it comes from the provider or from the metadata answer,
  // and ValeursEcrites does not read it back.
  FEdtUrlLogin->setReadOnly(true);
  FGaugeContactServeur = new TOvGaugeInfinie(FPnlUrlServeur);
  FGaugeContactServeur->setObjectName(u"gaugeContactServeur"_qs);
  FGaugeContactServeur->SetStartAuto(true);
  FGaugeContactServeur->SetCouleurFond(clWhite);
  FGaugeContactServeur->SetCouleur(clRed);
  FGaugeContactServeur->SetNbImage(3);
  FGaugeContactServeur->hide();
  FPnlUrlServeur->layout()->addWidget(FGaugeContactServeur);
  FLblErreurContactServeur = LibelleFrameParametresClientFederation(FPnlUrlServeur, u"lblErreurContactServeur"_qs);
  FLblErreurContactServeur->setAlignment(Qt::AlignCenter);
  FLblErreurContactServeur->setWordWrap(true);
  FLblErreurContactServeur->setStyleSheet(u"color: red"_qs);
  FLblErreurContactServeur->hide();

  QWidget* publique = PanneauFrameParametresClientFederation(this, u"pnlUrlPublique"_qs, false);
  FPnlTitreUrlPublique = PanneauFrameParametresClientFederation(publique, u"pnlTitreUrlPublique"_qs, true);
  publique->layout()->addWidget(FPnlTitreUrlPublique);
  FLblTitrelUrlPublique = LibelleFrameParametresClientFederation(FPnlTitreUrlPublique, u"lblTitrelUrlPublique"_qs);
  boutonAide(FPnlTitreUrlPublique, u"BtnAideUrlPublique"_qs, kContexteUrlPublique);
  static_cast<QHBoxLayout*>(FPnlTitreUrlPublique->layout())->addStretch();
  FEditUrlService = EditFrameParametresClientFederation(publique, u"EditUrlService"_qs);

  FPnlTelechargerMetadata = PanneauFrameParametresClientFederation(this, u"pnlTelechargerMetadata"_qs, true);
  FLblTelechargerMetadata =
      LibelleFrameParametresClientFederation(FPnlTelechargerMetadata, u"lblTelechargerMetadata"_qs);
  FBtnTelechargerMetadata =
      Bouton(FPnlTelechargerMetadata, u"BtnTelechargerMetadata"_qs, QString::fromUtf16(kTroisPointsFederation));
  boutonAide(FPnlTelechargerMetadata, u"BtnAideTelechargerMetadata"_qs, kContexteTelecharger);
  static_cast<QHBoxLayout*>(FPnlTelechargerMetadata->layout())->addStretch();

  QWidget* direct = PanneauFrameParametresClientFederation(this, u"pnlUrlDirect"_qs, false);
  QWidget* loginDirect = PanneauFrameParametresClientFederation(direct, u"PanelLoginDirect"_qs, true);
  direct->layout()->addWidget(loginDirect);
  FChkLoginDirect = new TOvCheckBox(loginDirect);
  FChkLoginDirect->setObjectName(u"chkLoginDirect"_qs);
  loginDirect->layout()->addWidget(FChkLoginDirect);
  boutonAide(loginDirect, u"BtnAideLoginDirect"_qs, kContexteLoginDirect);
  static_cast<QHBoxLayout*>(loginDirect->layout())->addStretch();
  FEditLoginDirect = EditFrameParametresClientFederation(direct, u"EditLoginDirect"_qs);
  FEditLoginDirect->hide();
  FRbToutLeTemps = new TOvRadioButton(direct);
  FRbToutLeTemps->setObjectName(u"rbToutLeTemps"_qs);
  FRbToutLeTemps->SetChecked(true);
  FRbPasDeReponse = new TOvRadioButton(direct);
  FRbPasDeReponse->setObjectName(u"rbPasDeReponse"_qs);
  for (TOvRadioButton* rb : {FRbToutLeTemps, FRbPasDeReponse}) {
    rb->setContentsMargins(kRetraitOptionsFederation, 0, 0, 0);
    direct->layout()->addWidget(rb);
  }

  QWidget* boutons = PanneauFrameParametresClientFederation(this, u"PanelBoutons"_qs, true);
  static_cast<QHBoxLayout*>(boutons->layout())->addStretch();
  FBtnOK = Bouton(boutons, u"BtnOK"_qs, QString());
  FBtnCancel = Bouton(boutons, u"BtnCancel"_qs, QString());
  for (QPushButton* b : {static_cast<QPushButton*>(FBtnOK), static_cast<QPushButton*>(FBtnCancel)})
    b->setFixedSize(kLargeurBoutonFederation, kHauteurBoutonFederation);

  // The top-level panels enter the screen's layout here, from top to bottom. The stretch after
  // them absorbs spare height, which keeps the OK and Cancel buttons at the bottom.
  for (QWidget* w : {entete, FPnlUrlServeur, publique, FPnlTelechargerMetadata, direct}) disposition->addWidget(w);
  disposition->addStretch(1);
  disposition->addWidget(boutons);

  FBtnParametresIdentification->setToolTip(textes.HintParametresIdentification->Charger());
  // The texts are reached through pointers and loaded during construction, so the structure passed
  // in is not needed by the captions afterwards. The formatted ones take the application title as
  // their first argument.
  FLblTitreUrlServeur->SetCaption(textes.TitreUrlServeur->Charger());
  FLblTitrelUrlPublique->SetCaption(Format(*textes.TitreUrlPublique, {FTitreApplication}));
  FLblUrlLogin->SetCaption(SUrlAuthentification.Charger());
  FLblErreurContactServeur->SetCaption(textes.ErreurContact->Charger());
  FChkLoginDirect->SetCaption(Format(*textes.LoginDirect, {FTitreApplication}));
  FRbToutLeTemps->SetCaption(SToutLeTemps.Charger());
  FRbPasDeReponse->SetCaption(textes.PasDeReponse->Charger());
  FLblTelechargerMetadata->SetCaption(textes.TelechargerMetadata->Charger());
  FLabelNomDelegation->SetCaption(SNomDeLaDelegation.Charger());

  FChkLoginDirect->SurClic = [this] { chkLoginDirectClick(); };
  connect(FBtnParametresIdentification, &QPushButton::clicked, this, [this] { btnParametresIdentificationClick(); });
  connect(FBtnTelechargerMetadata, &QPushButton::clicked, this, [this] { BtnTelechargerMetadataClick(); });
  // OK closes the dialog only once the typed values pass FermetureAcceptee; after a refusal the
  // screen stays open for correction. Cancel closes it without any check.
  connect(FBtnOK, &QPushButton::clicked, this, [this] {
    if (FermetureAcceptee()) SetModalResult(kResultatOk);
  });
  connect(FBtnCancel, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
}

// The subscription must end with the screen, because the subscriber refers back to it and a later
// answer would otherwise be delivered to a destroyed object.
TFrameParametresClientFederation::~TFrameParametresClientFederation() { Desabonner(); }

// The derived class creates the subscriber and returns it twice: as an owning reference kept in
// FAbonne, and as the plain interface pointer FNotification that the multicast expects. With no
// entity or no multicast the subscriber exists but is not registered. Callers run Desabonner
// first, since the members hold a single subscription.
void TFrameParametresClientFederation::Abonner(const TGUID& idAppel) {
  FAbonne = CreerAbonne(idAppel, FNotification);
  // Remembered for Desabonner, which also runs from the base destructor. By then the derived part
  // is gone, and a virtual call to InterfaceNotifications would no longer reach its override.
  FInfosNotifications = InterfaceNotifications();
  if (IPtr<IInvocateurMultiple> m = FEntite ? FEntite->MulticastNotifications(FInfosNotifications) : nullptr)
    m->Abonner(FNotification, false);
}

// May be called repeatedly: without a current subscriber it returns at once. FNotification points
// into the object owned by FAbonne, so it is handed to the multicast before the owner is released,
// and both are then cleared together.
void TFrameParametresClientFederation::Desabonner() {
  if (!FAbonne) return;
  if (IPtr<IInvocateurMultiple> m = FEntite ? FEntite->MulticastNotifications(FInfosNotifications) : nullptr)
    m->Desabonner(FNotification);
  FAbonne = nullptr;
  FNotification = nullptr;
}

// The address is examined as soon as focus leaves it, then the event goes on to the base class so
// that the normal focus handling still takes place.
bool TFrameParametresClientFederation::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FEditUrlServeur && evenement->type() == QEvent::FocusOut) SurSortieUrlServeur();
  return TOvSkinForm::eventFilter(objet, evenement);
}

QString TFrameParametresClientFederation::UrlDeService() const { return FEditUrlService->text(); }

QString TFrameParametresClientFederation::NomSaisi() const { return FEditNomDelegation->text(); }

// FLectureSeule is set before LireFournisseur, because AfficherValeurs uses it to enable the radio
// buttons. The service address is copied to its edit after LireFournisseur, which is what fills
// FUrlDeService. MettreAJourAffichage follows the general enabling and refines it by server
// status. RetenirValeurs comes last, once the controls show the provider's values.
void TFrameParametresClientFederation::Initialiser(bool lectureSeule, const QString& titre, ICertificat* certificat) {
  setWindowTitle(titre);
  FBtnOK->SetCaption(SBoutonValiderParametres.Charger());
  FBtnCancel->SetCaption(SBoutonAnnulerParametres.Charger());
  FLectureSeule = lectureSeule;
  FCertificat = certificat;
  // Records that a certificate was received, independently of FCertificat, which
  // FermetureAvecUrlDeService may clear later. The pair tells a dropped certificate from one that
  // was absent from the start.
  FCertificatDonne = certificat != nullptr;
  LireFournisseur();
  FEditUrlService->setText(FUrlDeService);

  const bool ecriture = !lectureSeule;
  for (QWidget* c :
       std::initializer_list<QWidget*>{FLabelNomDelegation, FEditNomDelegation, FPnlUrlServeur, FPnlTitreUrlPublique,
                                       FChkLoginDirect, FBoutonsAide[kContexteLoginDirect]})
    c->setEnabled(ecriture);
  FEditUrlService->setEnabled(ecriture);
  // The two radio buttons qualify the direct login, so they stay disabled while its box is
  // unticked, even in a writable screen.
  for (TOvRadioButton* rb : {FRbToutLeTemps, FRbPasDeReponse}) rb->setEnabled(ecriture && FChkLoginDirect->Checked());
  FPnlTelechargerMetadata->setEnabled(lectureSeule);
  MettreAJourAffichage();
  RetenirValeurs();
}

// Shows a set of values in the controls. It serves both the first loading and the refresh after a
// successful metadata check, so a caller that wants to keep the user's current choices must read
// them from the controls first.
void TFrameParametresClientFederation::AfficherValeurs(bool loginDirect, bool toutLeTemps, bool pasDeReponseParam,
                                                       const QString& urlMetadata, const QString& urlLogin) {
  FChkLoginDirect->CocherSansOnClick(loginDirect);
  // Radio buttons exclude each other: "Tout le temps" wins when both or neither hold.
  const bool pasDeReponse = pasDeReponseParam && !toutLeTemps;
  FRbToutLeTemps->SetChecked(!pasDeReponse);
  FRbPasDeReponse->SetChecked(pasDeReponse);
  for (TOvRadioButton* rb : {FRbToutLeTemps, FRbPasDeReponse})
    rb->setEnabled(!FLectureSeule && FChkLoginDirect->Checked());
  // Setting the text from code does not move the focus, so this refresh does not start another
  // metadata check.
  FEditUrlServeur->setText(urlMetadata);
  FEdtUrlLogin->setText(urlLogin);
}

// Derives the display from FStatut, and must be called after each change of it. scs_EnCours shows
// the gauge, scs_Erreur the error text, and scs_Contacte the login address; scs_Inconnu shows none
// of the three. OK and the identification button need scs_Contacte, so settings cannot be accepted
// before the server has answered, whatever the mode.
void TFrameParametresClientFederation::MettreAJourAffichage() {
  using enum TypeStatutContactServeur;
  const bool contacte = FStatut == scs_Contacte;
  FLblErreurContactServeur->setVisible(FStatut == scs_Erreur);
  FGaugeContactServeur->setVisible(FStatut == scs_EnCours);
  FPnlUrlLogin->setVisible(contacte);
  FBtnParametresIdentification->setEnabled(contacte);
  FBtnOK->setEnabled(contacte);
  // The metadata can be downloaded from a read-only screen whose server has been contacted; while
  // the settings are being edited the whole row is disabled.
  const bool telechargement = contacte && FLectureSeule;
  for (QWidget* c : std::initializer_list<QWidget*>{FPnlTelechargerMetadata, FLblTelechargerMetadata,
                                                    FBtnTelechargerMetadata, FBoutonsAide[kContexteTelecharger]})
    c->setEnabled(telechargement);
  // Panels have just appeared or disappeared, so the window is fitted again to what remains
  // visible.
  adjustSize();
}

void TFrameParametresClientFederation::SurSortieUrlServeur() {
  const QString url = FEditUrlServeur->text();
  if (!url.isEmpty() && (!CommenceParSchema(url, false) || !EstUrlHttp(url))) {
    AfficherUrlInvalide();
    return;
  }
  Desabonner();
  // A new identifier for each check lets the answer handlers recognise a reply to an earlier
  // address. The subscription is made before the request goes out, so that an immediate answer
  // finds its subscriber.
  FIdAppel = TGUID::FromString(QUuid::createUuid().toString());
  Abonner(FIdAppel);
  // The status first: the server may answer within the call.
  FStatut = url.isEmpty() ? TypeStatutContactServeur::scs_Inconnu : TypeStatutContactServeur::scs_EnCours;
  if (!url.isEmpty()) VerifierUrlMetadata(FIdAppel, url);
  // If the answer arrived during the call, FStatut already holds its result and this shows it;
  // otherwise it shows the gauge.
  MettreAJourAffichage();
}

// Ends the wait after a failed check. The parameters loaded or received earlier are kept, although
// the login address is hidden while the status is not scs_Contacte.
void TFrameParametresClientFederation::SurErreur(TypeStatutContactServeur statut) {
  Desabonner();
  FStatut = statut;
  MettreAJourAffichage();
}

// FLectureSeule needs no test here, since Initialiser disables the check box in that mode and the
// user cannot click it.
void TFrameParametresClientFederation::chkLoginDirectClick() {
  for (TOvRadioButton* rb : {FRbToutLeTemps, FRbPasDeReponse}) rb->setEnabled(FChkLoginDirect->Checked());
}

void TFrameParametresClientFederation::btnParametresIdentificationClick() { OuvrirParametresIdentification(); }

void TFrameParametresClientFederation::BtnTelechargerMetadataClick() {
  // The document is obtained before a file is asked for, so that the user does not choose a
  // destination when there is nothing to save.
  const QString metadata = FederationMetadata();
  if (metadata.isEmpty()) {
    AfficherMessage(STelechargementImpossibleSansMode.Charger());
    return;
  }
  IPtr<IGUIChoixFichier> choix = FEntite->GUIChoixFichier(
      true, kOptionDialogueConfirmerEcrasement | kOptionDialogueMasquerLectureSeule | kOptionDialogueRedimensionnable);
  QString fichier;
  const TypeDefinitionsFiltre filtres =
      TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(QString(), u".xml"_qs)}, false);
  // Giving up in the file dialog ends the operation with nothing written.
  if (!choix->ChoisirFichierPourSauvegarde(fichier, false, QString(), QString(), QString(), u"xml"_qs, filtres)) return;
  // Parsed first: no network, no DTD, no entity; then written in UTF-8, atomically.
  TXMLUtils::SauverDocument(TXMLUtils::DocumentDepuisChaine(metadata), fichier);
}

// Returns true when the screen may close. A read-only edit or an empty address is accepted without
// further checks. An invalid address is refused with a message and left in place for correction. A
// valid one is accepted if there is no certificate; otherwise the certificate is tested against
// it, and a failed test leaves the decision to the user.
bool FermetureAvecUrlDeService(QLineEdit* editUrlService, const QString& urlInitiale, IPtr<ICertificat>& certificat) {
  if (editUrlService->isReadOnly()) return true;
  const QString url = editUrlService->text();
  if (url.isEmpty()) return true;
  if (!CommenceParSchema(url, true) || !EstUrlHttp(url)) {
    AfficherUrlInvalide();
    return false;
  }
  if (!certificat) return true;
  // Failure is signalled by an Exception, whatever its cause, and leads to the same question.
  // Exceptions outside that hierarchy go through to the caller.
  try {
    TesterCertificatUrlHttps(url, certificat.get());
    return true;
  } catch (const Exception&) {
    if (DemanderConfirmation(SUrlServiceModifieeCertificat.Charger(), QString()) == kResultatOui) {
      // certificat is a reference to the caller's pointer, so clearing it here is how the caller
      // learns that the user gave up the certificate.
      certificat = nullptr;
      return true;
    }
    // Without that consent the certificate stays, and the edit returns to the last address kept by
    // the screen, so the two are not left in disagreement.
    editUrlService->setText(urlInitiale);
    return false;
  }
}

// A name made of spaces counts as empty. After a refusal the focus returns to the edit so that the
// user can type at once.
bool NomDelegationAccepte(QLineEdit* editNom) {
  if (!editNom->text().trimmed().isEmpty()) return true;
  AfficherInformation(SNomDelegationObligatoire.Charger(), QString());
  editNom->setFocus();
  return false;
}

// The name is checked first, so a missing one is reported before any certificate test. In
// read-only mode the user cannot change it and its check is skipped. FUrlDeService is the address
// restored after a refusal: the provider's, or the one typed when the last metadata check
// succeeded.
bool TFrameParametresClientFederation::FermetureAcceptee() {
  if (!FLectureSeule && !NomDelegationAccepte(FEditNomDelegation)) return false;
  return FermetureAvecUrlDeService(FEditUrlService, FUrlDeService, FCertificat);
}

void TFrameParametresClientFederation::AfficherAide(int32_t contexte) {
  // The context is used directly as an array index, so values outside 0 to 3 are discarded before
  // the access.
  if (contexte < 0 || contexte >= static_cast<int32_t>(FAncres.size())) return;
  const QString& ancre = FAncres[static_cast<size_t>(contexte)];
  if (!ancre.isEmpty() && FAide) FAide->AfficherAide(ancre);
}

// True means that the user accepted, not that something was written: pressing OK on unchanged
// values returns true and leaves the provider untouched.
bool TFrameParametresClientFederation::Executer() {
  if (ExecuterModal() != kResultatOk) return false;
  if (ValeursChangees()) EcrireFournisseur();
  return true;
}

// ---- TFrameParametresClientSaml

namespace {

// The entries are matched to the fields of TypeTextes by position, so the order here and in
// kTextesWsFed must follow that structure. They are addresses; the texts themselves are loaded
// when a screen is built.
const TFrameParametresClientFederation::TypeTextes kTextesSaml = {u"Saml",
                                                                  &SHintParametresIdentificationSaml,
                                                                  &SUrlServeurSaml,
                                                                  &SUrlPubliqueSaml,
                                                                  &SContactImpossibleSaml,
                                                                  &SLoginDirectSaml,
                                                                  &SPasDeReponseSaml,
                                                                  &STelechargerMetadataSaml};
const TFrameParametresClientFederation::TypeTextes kTextesWsFed = {u"WsFed",
                                                                   &SHintParametresIdentificationWsFed,
                                                                   &SUrlServeurWsFed,
                                                                   &SUrlPubliqueWsFed,
                                                                   &SContactImpossibleWsFed,
                                                                   &SLoginDirectWsFed,
                                                                   &SPasDeReponseWsFed,
                                                                   &STelechargerMetadataWsFed};

}  // namespace

TFrameParametresClientSaml::TAbonne::TAbonne(const TGUID& idAppel, TFrameParametresClientSaml* frame)
    : TObjetInterfacable(true), FIdAppel(idAppel), FFrame(frame) {}

// The second argument is ignored because the screen shows its own error text, set at construction,
// and needs nothing but the call identifier and the status.
void TFrameParametresClientSaml::TAbonne::SurErreurVerificationMetadata(const TGUID& idAppel, const QString&,
                                                                        TypeStatutContactServeur statut) {
  if (FFrame) FFrame->SurErreurVerificationMetadata(idAppel, statut);
}

void TFrameParametresClientSaml::TAbonne::SurReussiteVerificationMetadata(const TGUID& idAppel, const QString& urlLogin,
                                                                          std::span<const TypeClaim> claims,
                                                                          TypeStatutContactServeur statut) {
  // The span merely refers to the notifier's claims. Copying them into a list lets the screen keep
  // them in FParametres after this call has returned.
  if (FFrame)
    FFrame->SurReussiteVerificationMetadata(idAppel, urlLogin, QList<TypeClaim>(claims.begin(), claims.end()), statut);
}

// Answers for the notification interface first and leaves other identifiers to the base class.
bool TFrameParametresClientSaml::TAbonne::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<INotifASIntegrationSaml>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TFrameParametresClientSaml::TFrameParametresClientSaml(TGestionServeurAdministre* entite, IMonsieurFiche* aide,
                                                       IFournisseurInformationDelegation* fournisseur,
                                                       const TypeTableauContexteAideSaml& ancres)
    : TFrameParametresClientFederation(entite, aide, ancres, kTextesSaml),
      FFournisseur(dynamic_cast<IFournisseurInformationSaml*>(fournisseur)) {
  setObjectName(u"FrameParametresClientSaml"_qs);
  // The cast yields null for a provider of another kind, and also for a null provider, so both are
  // refused here and the other methods can use FFournisseur without testing it.
  if (!FFournisseur) throw EInvalidCast(STranstypageIncorrect);
}

// Copies the provider's state field by field. The status comes with it, so a server already marked
// as contacted opens with OK enabled and no new request. The service address is only stored here;
// Initialiser puts it in its edit.
void TFrameParametresClientSaml::LireFournisseur() {
  EditNomDelegation()->setText(FFournisseur->GetNom());
  FUrlDeService = FFournisseur->GetUrlDeService();
  FParametres.UrlMetadataServeur = FFournisseur->GetUrlMetadataServeur();
  FParametres.UrlLogin = FFournisseur->GetUrlLogin();
  FParametres.IdentifiantUnique = FFournisseur->GetIdentifiantUnique();
  FStatut = FFournisseur->GetStatutContactServeur();
  FParametres.LoginDirect = FFournisseur->GetLoginDirect();
  FParametres.DirectToutLeTemps = FFournisseur->GetDirectToutLeTemps();
  FParametres.DirectPasDeReponse = FFournisseur->GetDirectPasDeReponse();
  FParametres.Claims = FFournisseur->GetClaims();
  AfficherValeurs(FParametres.LoginDirect, FParametres.DirectToutLeTemps, FParametres.DirectPasDeReponse,
                  FParametres.UrlMetadataServeur, FParametres.UrlLogin);
}

// Collects what the user can change, mostly straight from the controls. The login address and the
// claims are left out because they come from the metadata. The order is a contract with
// EcrireFournisseur: the three adjacent booleans could be swapped without a compilation error.
TFrameParametresClientSaml::TypeValeursEcrites TFrameParametresClientSaml::ValeursEcrites() const {
  return {NomSaisi(),
          UrlDeService(),
          EditUrlServeur()->text(),
          ChkLoginDirect()->Checked(),
          RbToutLeTemps()->Checked(),
          RbPasDeReponse()->Checked(),
          FParametres.IdentifiantUnique};
}

void TFrameParametresClientSaml::EcrireFournisseur() {
  // The names are bound by position and not by meaning, so they must follow the order of
  // ValeursEcrites.
  const auto [nom, service, metadata, loginDirect, toutLeTemps, pasDeReponse, identifiant] = ValeursEcrites();
  FFournisseur->SetNom(nom);
  FFournisseur->SetUrlDeService(service);
  FFournisseur->SetUrlMetadataServeur(metadata);
  FFournisseur->SetLoginDirect(loginDirect);
  FFournisseur->SetDirectToutLeTemps(toutLeTemps);
  FFournisseur->SetDirectPasDeReponse(pasDeReponse);
  FFournisseur->SetIdentifiantUnique(identifiant);
}

// The returned reference owns the subscriber, while notification is a plain pointer to its
// interface part and stays valid only as long as that owner lives. Abonner stores the two
// together.
IPtr<TObjetInterfacable> TFrameParametresClientSaml::CreerAbonne(const TGUID& idAppel, IInterface*& notification) {
  IPtr<TAbonne> abonne = Creer<TAbonne>(idAppel, this);
  notification = static_cast<INotifASIntegrationSaml*>(abonne.get());
  return abonne;
}

const TInfosInterface* TFrameParametresClientSaml::InterfaceNotifications() const {
  return InfosInterfaceDe<INotifASIntegrationSaml>();
}

void TFrameParametresClientSaml::VerifierUrlMetadata(const TGUID& idAppel, const QString& url) {
  // The guard needs a variable name: an unnamed temporary would be destroyed at the end of this
  // line and restore the old name before the request is made.
  const TNomSaisiPendantVerification nom(FFournisseur.get(), NomSaisi());
  FFournisseur->VerifierUrlMetadata(idAppel, url);
}

QString TFrameParametresClientSaml::FederationMetadata() { return FFournisseur->GetFederationMetadata(); }

// An answer to an earlier check must not overwrite the status of the current one, for instance
// when the address was corrected while the first request was still running.
void TFrameParametresClientSaml::SurErreurVerificationMetadata(const TGUID& idAppel, TypeStatutContactServeur statut) {
  if (!EstRequeteCourante(idAppel)) return;
  SurErreur(statut);
}

// The user may have changed options while the server was being contacted. The controls are
// therefore read into FParametres before AfficherValeurs rewrites them; if direct login was ticked
// meanwhile, skipping this would untick it. Only the login address, the claims and the status are
// taken from the answer, and IdentifiantUnique keeps its value.
void TFrameParametresClientSaml::SurReussiteVerificationMetadata(const TGUID& idAppel, const QString& urlLogin,
                                                                 const QList<TypeClaim>& claims,
                                                                 TypeStatutContactServeur statut) {
  if (!EstRequeteCourante(idAppel)) return;
  Desabonner();
  FParametres.LoginDirect = ChkLoginDirect()->Checked();
  FParametres.DirectToutLeTemps = RbToutLeTemps()->Checked();
  FParametres.DirectPasDeReponse = RbPasDeReponse()->Checked();
  FParametres.UrlMetadataServeur = EditUrlServeur()->text();
  FParametres.UrlLogin = urlLogin;
  FParametres.Claims = claims;
  // From now on the address typed here is the one restored if the certificate test later fails and
  // the user keeps the certificate.
  FUrlDeService = UrlDeService();
  FStatut = statut;
  AfficherValeurs(FParametres.LoginDirect, FParametres.DirectToutLeTemps, FParametres.DirectPasDeReponse,
                  FParametres.UrlMetadataServeur, FParametres.UrlLogin);
  MettreAJourAffichage();
}

// Edits the unique identifier among the claims received. Cancelling leaves FParametres unchanged,
// and accepting changes this screen's copy: the provider gets it from EcrireFournisseur, once the
// main screen is accepted too.
bool TFrameParametresClientSaml::OuvrirParametresIdentification() {
  TFicheAS_ConfigClientSaml fiche(FicheParentePourDialogue(this));
  auto* frame = TOvSkinFrame::Construire<TFrameASConfigClientSaml>(&fiche);
  frame->SetLectureSeule(FLectureSeule);
  frame->AfficherClaims(FParametres.Claims, FParametres.IdentifiantUnique);
  fiche.SetLectureSeule(FLectureSeule);
  fiche.SetFrame(frame);
  if (fiche.ExecuterModal() != kResultatOk) return false;
  // Read while the dialog still exists, because the frame belongs to it and is destroyed with it
  // on return.
  FParametres.IdentifiantUnique = frame->IdentifiantUnique();
  return true;
}

// ---- TFrameParametresClientWsFed

TFrameParametresClientWsFed::TAbonne::TAbonne(const TGUID& idAppel, TFrameParametresClientWsFed* frame)
    : TObjetInterfacable(true), FIdAppel(idAppel), FFrame(frame) {}

void TFrameParametresClientWsFed::TAbonne::SurErreurVerificationMetadata(const TGUID& idAppel, const QString&,
                                                                         TypeStatutContactServeur statut) {
  if (FFrame) FFrame->SurErreurVerificationMetadata(idAppel, statut);
}

// The parameters are passed on as a whole; the screen itself picks the fields it adopts from them.
void TFrameParametresClientWsFed::TAbonne::SurReussiteVerificationMetadata(const TGUID& idAppel,
                                                                           const TypeParamAuthWsFed& paramAuthWsFed,
                                                                           TypeStatutContactServeur statut) {
  if (FFrame) FFrame->SurReussiteVerificationMetadata(idAppel, paramAuthWsFed, statut);
}

bool TFrameParametresClientWsFed::TAbonne::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<INotifASIntegrationWsFed>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TFrameParametresClientWsFed::TFrameParametresClientWsFed(TGestionServeurAdministre* entite, IMonsieurFiche* aide,
                                                         IFournisseurInformationDelegation* fournisseur,
                                                         const std::vector<TypeProfilUtilisateurCas>& profils,
                                                         const QStringList& libellesProfils,
                                                         const TypeTableauContexteAideWsFed& ancres)
    : TFrameParametresClientFederation(entite, aide, ancres, kTextesWsFed),
      FFournisseur(dynamic_cast<IFournisseurInformationWsFed*>(fournisseur)),
      FProfils(profils),
      FLibellesProfils(libellesProfils) {
  setObjectName(u"FrameParametresClientWsFed"_qs);
  if (!FFournisseur) throw EInvalidCast(STranstypageIncorrect);
}

// Starts from the kept parameters, so that fields without a control here, such as the claims and
// the login address, are carried along. The three direct-login options and the metadata address
// are then replaced by what is on screen.
TypeParamAuthWsFed TFrameParametresClientWsFed::ParametresDesControles() const {
  TypeParamAuthWsFed param = FParametres;
  param.LoginDirect = ChkLoginDirect()->Checked();
  param.DirectToutLeTemps = RbToutLeTemps()->Checked();
  param.DirectPasDeReponse = RbPasDeReponse()->Checked();
  param.URLMetadataServeur = EditUrlServeur()->text();
  return param;
}

void TFrameParametresClientWsFed::LireFournisseur() {
  EditNomDelegation()->setText(FFournisseur->GetNom());
  // Unlike the Saml screen, which reads its fields one by one, this one receives the
  // authentication parameters as a single structure; the name, service address and status are read
  // separately.
  FParametres = FFournisseur->GetParamAuthWsFed();
  FUrlDeService = FFournisseur->GetUrlDeService();
  FStatut = FFournisseur->GetStatutContactServeur();
  AfficherValeurs(FParametres.LoginDirect, FParametres.DirectToutLeTemps, FParametres.DirectPasDeReponse,
                  FParametres.URLMetadataServeur, FParametres.UrlLogin);
}

void TFrameParametresClientWsFed::EcrireFournisseur() {
  // The positions differ from those of the Saml tuple: here the service address comes last, after
  // the whole parameter structure.
  const auto [nom, parametres, service] = ValeursEcrites();
  FFournisseur->SetNom(nom);
  FFournisseur->SetParamAuthWsFed(parametres);
  FFournisseur->SetUrlDeService(service);
}

// Has the same ownership rule as the Saml version: the returned reference keeps the subscriber
// alive, and notification points into it.
IPtr<TObjetInterfacable> TFrameParametresClientWsFed::CreerAbonne(const TGUID& idAppel, IInterface*& notification) {
  IPtr<TAbonne> abonne = Creer<TAbonne>(idAppel, this);
  notification = static_cast<INotifASIntegrationWsFed*>(abonne.get());
  return abonne;
}

const TInfosInterface* TFrameParametresClientWsFed::InterfaceNotifications() const {
  return InfosInterfaceDe<INotifASIntegrationWsFed>();
}

void TFrameParametresClientWsFed::VerifierUrlMetadata(const TGUID& idAppel, const QString& url) {
  // Held until the request call returns, so the provider carries the typed name during the call
  // and has its own again afterwards.
  const TNomSaisiPendantVerification nom(FFournisseur.get(), NomSaisi());
  FFournisseur->VerifierUrlMetadata(idAppel, url);
}

QString TFrameParametresClientWsFed::FederationMetadata() { return FFournisseur->GetFederationMetadata(); }

void TFrameParametresClientWsFed::SurErreurVerificationMetadata(const TGUID& idAppel, TypeStatutContactServeur statut) {
  if (!EstRequeteCourante(idAppel)) return;
  SurErreur(statut);
}

// The order matters: FParametres is first replaced entirely by the state of the controls, then
// receives the claims and login address from the answer. Done the other way round, the old claims
// would come back. The other fields of param are ignored, so the answer cannot overwrite the
// options chosen by the user.
void TFrameParametresClientWsFed::SurReussiteVerificationMetadata(const TGUID& idAppel, const TypeParamAuthWsFed& param,
                                                                  TypeStatutContactServeur statut) {
  if (!EstRequeteCourante(idAppel)) return;
  Desabonner();
  FParametres = ParametresDesControles();
  FParametres.Claims = param.Claims;
  FParametres.UrlLogin = param.UrlLogin;
  FUrlDeService = UrlDeService();
  FStatut = statut;
  AfficherValeurs(FParametres.LoginDirect, FParametres.DirectToutLeTemps, FParametres.DirectPasDeReponse,
                  FParametres.URLMetadataServeur, FParametres.UrlLogin);
  MettreAJourAffichage();
}

// The dialog starts from ParametresDesControles rather than FParametres, so it receives the
// options and address currently on screen, including those not yet saved.
bool TFrameParametresClientWsFed::OuvrirParametresIdentification() {
  TFicheAS_ConfigClientWsFed fiche(FicheParentePourDialogue(this));
  auto* frame = TOvSkinFrame::Construire<TFrameASConfigClientWsFed>(&fiche, FProfils, FLibellesProfils);
  frame->SetLectureSeule(FLectureSeule);
  frame->AfficherParamAuthWsFed(ParametresDesControles());
  fiche.SetLectureSeule(FLectureSeule);
  fiche.SetFrame(frame);
  if (fiche.ExecuterModal() != kResultatOk) return false;
  // The whole structure is replaced, not a single field as in the Saml screen. The change stays
  // local to this screen until EcrireFournisseur runs.
  FParametres = frame->LireParamAuthWsFed();
  return true;
}

}  // namespace orvane
