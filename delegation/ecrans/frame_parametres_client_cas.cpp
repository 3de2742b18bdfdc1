/*
 * Builds and runs the modal window that edits a delegation's CAS settings: server addresses,
 * public service address, direct login and the ENT model they may come from. Initialiser must run
 * before Executer: it copies the provider's values into the controls and keeps a snapshot of them.
 * From then on the controls hold the current values; ParametresDesControles lays them over
 * FParametres, and SurModification redraws the derived links and warnings from the result.
 * Loading, applying a model and returning from the identification dialog pass through Charger,
 * which silences SurModification meanwhile. Executer writes to the provider after OK, if the
 * snapshot differs. The Kel class adds captions, help and the double authentication warning.
 */
#include "delegation/ecrans/frame_parametres_client_cas.h"

#include "application/messages/message_simple.h"
#include "application/messages/monsieur_fiche.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "delegation/ecrans/frame_as_config_client_cas.h"
#include "delegation/ecrans/frame_parametres_client_federation.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/crypto/certificat.h"
#include "foundation/services_application/information_application.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/html/ouvrir_lien.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>

namespace orvane {

namespace {

using enum TypeModePremiereConnexionCas;

constexpr char16_t kGlypheAide = 0xF128;
constexpr int32_t kLargeurBoutonFrameParametresClientCas = 69;
constexpr int32_t kHauteurBoutonFrameParametresClientCas = 26;
constexpr int32_t kRetraitOptions = 23;
// Shown in place of an empty stored login address, and accepted on its own by MessageUrlLoginCas
// in any letter case.
constexpr char16_t kLogin[] = u"/login";
constexpr char16_t kSamlValidate[] = u"/samlValidate";

bool CommenceParHttp(const QString& haut) { return haut.startsWith(u"HTTP:"_qs) || haut.startsWith(u"HTTPS:"_qs); }

QString Entre(const char16_t* texte) { return u'"' + QString::fromUtf16(texte) + u'"'; }

// The layout comes back through disposition and belongs to the panel. Callers cast it back to
// QHBoxLayout or QVBoxLayout to reach addStretch or an alignment, so the cast must agree with the
// value given for ligne.
QWidget* PanneauFrameParametresClientCas(QWidget* parent, const QString& nom, QLayout*& disposition, bool ligne) {
  auto* panneau = new QWidget(parent);
  panneau->setObjectName(nom);
  disposition = ligne ? static_cast<QLayout*>(new QHBoxLayout(panneau)) : new QVBoxLayout(panneau);
  disposition->setContentsMargins(0, 0, 0, 0);
  return panneau;
}

// The parent owns the control, so nothing here deletes it.
template <class T>
T* Controle(QWidget* parent, const QString& nom) {
  auto* controle = new T(parent);
  controle->setObjectName(nom);
  return controle;
}

// Whether one of the addresses is a plain http one.
bool AdresseEnClair(const TypeParamAuthCas& p) {
  const auto enClair = [](const QString& url) { return url.trimmed().toUpper().startsWith(u"HTTP:"_qs); };
  // Just the addresses of the chosen mode count. A plain http login address left in the custom
  // fields raises no warning while the standard configuration is selected.
  return p.ConfigStandard ? enClair(p.UrlServeurCas) : enClair(p.UrlLoginCas) || enClair(p.UrlValidationCas);
}

}  // namespace

// An empty result means the address is accepted, and an empty address is accepted too. The text is
// not trimmed, so a leading space is refused.
QString MessageUrlServeurCas(const QString& url) {
  const QString haut = url.toUpper();
  return haut.isEmpty() || CommenceParHttp(haut) ? QString() : SUrlDoitCommencerParHttp.Charger();
}

QString MessageUrlLoginCas(const QString& url) {
  const QString haut = url.toUpper();
  if (haut.isEmpty() || haut == u"/LOGIN" || (CommenceParHttp(haut) && haut.endsWith(u"LOGIN"_qs))) return QString();
  return Format(SUrlDoitCommencerEtFinir, {Entre(kLogin)});
}

QString MessageUrlValidationCas(const QString& url) {
  const QString haut = url.toUpper();
  // Three validation methods may end a full address, but the short form below is accepted for
  // "/samlValidate" alone: "/serviceValidate" needs its http(s) address in front.
  const bool methode =
      haut.endsWith(u"SAMLVALIDATE"_qs) || haut.endsWith(u"SERVICEVALIDATE"_qs) || haut.endsWith(u"PROXYVALIDATE"_qs);
  if (haut.isEmpty() || haut == u"/SAMLVALIDATE" || (CommenceParHttp(haut) && methode)) return QString();
  return Format(SUrlDoitCommencerEtFinir, {Entre(kSamlValidate) + u" ou "_qs + Entre(u"/serviceValidate") + u" ou "_qs +
                                           Entre(u"/proxyValidate")});
}

// ---- TFrameParametresClientCas

TFrameParametresClientCas::TFrameParametresClientCas(IMonsieurFiche* aide,
                                                     IFournisseurInformationDelegation* fournisseur)
    : TOvSkinForm(FicheParentePourDialogue(), 1),
      FFournisseur(dynamic_cast<IFournisseurInformationCas*>(fournisseur)),
      FAide(aide) {
  // A null provider and one that does not offer the CAS interface both end here, since
  // dynamic_cast gives null in either case. The rest of the class uses FFournisseur without
  // testing it.
  if (!FFournisseur) throw EInvalidCast(STranstypageIncorrect);
  setObjectName(u"FrameParametresClientCas"_qs);
  resize(794, 569);
  setMinimumSize(100, 100);
  auto* disposition = new QVBoxLayout(this);
  // Reused for one panel after another: each call to PanneauFrameParametresClientCas overwrites
  // it, so a panel's widgets must be added before the next call that receives d.
  QLayout* d = nullptr;

  QWidget* entete = PanneauFrameParametresClientCas(this, u"PanelEntete"_qs, d, true);
  auto* labelNom = Controle<TOvLabel>(entete, u"LabelNomDelegation"_qs);
  labelNom->SetCaption(SNomDeLaDelegation.Charger());
  FEditNomDelegation = Controle<TOvEdit>(entete, u"EditNomDelegation"_qs);
  FEditNomDelegation->setFixedWidth(400);
  FBtnParametresIdentification = Controle<TOvButton>(entete, u"btnParametresIdentification"_qs);
  d->addWidget(labelNom);
  d->addWidget(FEditNomDelegation);
  static_cast<QHBoxLayout*>(d)->addStretch();
  d->addWidget(FBtnParametresIdentification);

  // Kept apart from d because the nested selection panel takes d over before this outer layout has
  // been filled.
  QLayout* dModele = nullptr;
  FPnlSelectModel = PanneauFrameParametresClientCas(this, u"pnlSelectModel"_qs, dModele, false);
  QWidget* selection = PanneauFrameParametresClientCas(FPnlSelectModel, u"pnlSelection"_qs, d, true);
  FLabelSelectModel = Controle<TOvLabel>(selection, u"LabelSelectModel"_qs);
  FCbModelesENT = Controle<TOvComboBox>(selection, u"cbModelesENT"_qs);
  FCbModelesENT->setFixedWidth(316);
  FBtnMettreAJourModeles = Controle<TOvButton>(selection, u"btnMettreAJourModeles"_qs);
  d->addWidget(FLabelSelectModel);
  d->addWidget(FCbModelesENT);
  d->addWidget(FBtnMettreAJourModeles);
  static_cast<QHBoxLayout*>(d)->addStretch();
  FLabelDescription = Controle<TOvLabel>(FPnlSelectModel, u"LabelDescription"_qs);
  FLabelDescription->setWordWrap(true);
  FLabelDocumentation = Controle<TOvLabel>(FPnlSelectModel, u"LabelDocumentation"_qs);
  FLabelDocumentation->setCursor(Qt::PointingHandCursor);
  FLabelDocumentation->setStyleSheet(u"color: blue; text-decoration: underline"_qs);
  // Clicks on this label are caught in eventFilter, which opens the documentation when the mouse
  // button is released.
  FLabelDocumentation->installEventFilter(this);
  FLabelDoubleAuthentification = Controle<TOvLabel>(FPnlSelectModel, u"LabelDoubleAuthentification"_qs);
  FLabelDoubleAuthentification->setAlignment(Qt::AlignCenter);
  FLabelDoubleAuthentification->setWordWrap(true);
  FLabelDoubleAuthentification->setAutoFillBackground(true);
  FLabelDoubleAuthentification->setStyleSheet(u"background-color: #FFE6E6"_qs);
  FLabelDoubleAuthentification->hide();
  // The casts give the braced list a single element type, without which the loop would not
  // compile.
  for (QWidget* w : {selection, static_cast<QWidget*>(FLabelDescription), static_cast<QWidget*>(FLabelDocumentation),
                     static_cast<QWidget*>(FLabelDoubleAuthentification)})
    dModele->addWidget(w);
  // Stays hidden until Rafraichir finds at least one model in FInfosModeles.
  FPnlSelectModel->hide();

  FGrpURLCas = Controle<TOvGroupBox>(this, u"grpURLCas"_qs);
  auto* dGroupe = new QVBoxLayout(FGrpURLCas);
  FPnlAlertParametresPersonalise =
      PanneauFrameParametresClientCas(FGrpURLCas, u"pnlAlertParametresPersonalise"_qs, d, false);
  FLabelAlertParametres = Controle<TOvLabel>(FPnlAlertParametresPersonalise, u"LabelAlertParametres"_qs);
  FLabelAlertParametres->setAlignment(Qt::AlignCenter);
  FLabelAlertParametres->setWordWrap(true);
  FBtnAppliquerModele = Controle<TOvButton>(FPnlAlertParametresPersonalise, u"btnAppliquerModele"_qs);
  FBtnAppliquerModele->setFixedSize(280, 25);
  d->addWidget(FLabelAlertParametres);
  static_cast<QVBoxLayout*>(d)->addWidget(FBtnAppliquerModele, 0, Qt::AlignHCenter);
  FPnlAlertParametresPersonalise->hide();
  QWidget* radios = PanneauFrameParametresClientCas(FGrpURLCas, u"pnlRadioConfig"_qs, d, true);
  FRbConfigStd = Controle<TOvRadioButton>(radios, u"rbConfigStd"_qs);
  FRbConfigPerso = Controle<TOvRadioButton>(radios, u"rbConfigPerso"_qs);
  d->addWidget(FRbConfigStd);
  d->addWidget(FRbConfigPerso);
  static_cast<QHBoxLayout*>(d)->addStretch();
  // Builds a two-column grid and hands each label and edit back through the pointers given. noms
  // runs parallel to lignes and needs one entry per row: "UrlLoginCas" names both LabelUrlLoginCas
  // and EditUrlLoginCas, and the iterator moves on once the edit has used it.
  const auto grille = [this](const QString& nom, std::initializer_list<std::pair<TOvLabel**, QLineEdit**>> lignes,
                             std::initializer_list<const char16_t*> noms) {
    auto* panneau = Controle<QWidget>(FGrpURLCas, nom);
    auto* g = new QGridLayout(panneau);
    g->setContentsMargins(0, 0, 0, 0);
    int32_t rang = 0;
    auto n = noms.begin();
    for (const auto& [libelle, edit] : lignes) {
      *libelle = Controle<TOvLabel>(panneau, u"Label"_qs + QString::fromUtf16(*n));
      *edit = Controle<TOvEdit>(panneau, u"Edit"_qs + QString::fromUtf16(*n++));
      g->addWidget(*libelle, rang, 0);
      g->addWidget(*edit, rang++, 1);
    }
    g->setColumnStretch(1, 1);
    return panneau;
  };
  FGridConfigPerso = grille(u"GridConfigPerso"_qs,
                            {{&FLabelUrlLoginCas, &FEditUrlLoginCas},
                             {&FLabelUrlLoginCasComplet, &FEditUrlLoginCasComplet},
                             {&FLabelUrlValidationCas, &FEditUrlValidationCas},
                             {&FLabelUrlValidationCasComplet, &FEditUrlValidationCasComplet}},
                            {u"UrlLoginCas", u"UrlLoginCasComplet", u"UrlValidationCas", u"UrlValidationCasComplet"});
  FEditUrlServeurCas = Controle<TOvEdit>(FGrpURLCas, u"EditUrlServeurCas"_qs);
  FGridConfigStd = grille(
      u"GridConfigStd"_qs,
      {{&FLabelUrlAuthServeurCas, &FEditUrlAuthServeurCas}, {&FLabelUrlValidServeurCas, &FEditUrlValidServeurCas}},
      {u"UrlAuthServeurCas", u"UrlValidServeurCas"});
  // These four show complete links computed by RafraichirLiens; ParametresDesControles does not
  // read them back.
  for (QLineEdit* e :
       {FEditUrlLoginCasComplet, FEditUrlValidationCasComplet, FEditUrlAuthServeurCas, FEditUrlValidServeurCas})
    e->setReadOnly(true);
  FLabelAlerteHttp = Controle<TOvLabel>(FGrpURLCas, u"LabelAlerteHttp"_qs);
  FLabelAlerteHttp->SetCaption(SAlerteCasEnClair.Charger());
  FLabelAlerteHttp->setStyleSheet(u"color: red"_qs);
  FLabelAlerteHttp->hide();
  for (QWidget* w :
       {FPnlAlertParametresPersonalise, radios, FGridConfigPerso, static_cast<QWidget*>(FEditUrlServeurCas),
        FGridConfigStd, static_cast<QWidget*>(FLabelAlerteHttp)})
    dGroupe->addWidget(w);

  QWidget* publique = PanneauFrameParametresClientCas(this, u"pnlUrlPublique"_qs, d, false);
  FLabelUrlService = Controle<TOvLabel>(publique, u"LabelUrlService"_qs);
  FEditUrlService = Controle<TOvEdit>(publique, u"EditUrlService"_qs);
  d->addWidget(FLabelUrlService);
  d->addWidget(FEditUrlService);

  QLayout* dDirect = nullptr;
  QWidget* direct = PanneauFrameParametresClientCas(this, u"pnlUrlDirect"_qs, dDirect, false);
  QWidget* loginDirect = PanneauFrameParametresClientCas(direct, u"PanelLoginDirect"_qs, d, true);
  FChkLoginDirect = Controle<TOvCheckBox>(loginDirect, u"chkLoginDirect"_qs);
  FBtnAideLoginDirect = Controle<TOvButton>(loginDirect, u"BtnAideLoginDirect"_qs);
  FBtnAideLoginDirect->SetCaption(QString(QChar(kGlypheAide)));
  d->addWidget(FChkLoginDirect);
  d->addWidget(FBtnAideLoginDirect);
  static_cast<QHBoxLayout*>(d)->addStretch();
  FEditUrlLoginDirect = Controle<TOvEdit>(direct, u"EditUrlLoginDirect"_qs);
  FEditUrlLoginDirect->hide();
  FRbToutLeTemps = Controle<TOvRadioButton>(direct, u"rbToutLeTemps"_qs);
  FRbToutLeTemps->SetCaption(SToutLeTemps.Charger());
  // SurClic is not attached yet, so setting this default cannot reach SurModification while the
  // window is being built.
  FRbToutLeTemps->SetChecked(true);
  FRbPasDeReponse = Controle<TOvRadioButton>(direct, u"rbPasDeReponse"_qs);
  FRbPasDeReponse->SetCaption(SPasDeReponseCas.Charger());
  for (QWidget* w : {loginDirect, static_cast<QWidget*>(FEditUrlLoginDirect), static_cast<QWidget*>(FRbToutLeTemps),
                     static_cast<QWidget*>(FRbPasDeReponse)})
    dDirect->addWidget(w);
  for (TOvRadioButton* rb : {FRbToutLeTemps, FRbPasDeReponse}) rb->setContentsMargins(kRetraitOptions, 0, 0, 0);
  QWidget* autre = PanneauFrameParametresClientCas(this, u"pnlAutre"_qs, d, false);
  autre->setFixedHeight(17);

  QWidget* boutons = PanneauFrameParametresClientCas(this, u"PanelBoutons"_qs, d, true);
  static_cast<QHBoxLayout*>(d)->addStretch();
  FBtnOK = Controle<TOvButton>(boutons, u"BtnOK"_qs);
  FBtnCancel = Controle<TOvButton>(boutons, u"BtnCancel"_qs);
  for (TOvButton* b : {FBtnOK, FBtnCancel}) {
    b->setFixedSize(kLargeurBoutonFrameParametresClientCas, kHauteurBoutonFrameParametresClientCas);
    d->addWidget(b);
  }
  for (QWidget* w : {entete, FPnlSelectModel, static_cast<QWidget*>(FGrpURLCas), publique, direct, autre})
    disposition->addWidget(w);
  disposition->addStretch(1);
  disposition->addWidget(boutons);

  // Typed addresses are checked when the field loses focus, not at each keystroke: eventFilter
  // sees the FocusOut and calls SortieUrl. Until then the derived links still show the previous
  // text.
  for (QLineEdit* e : {FEditUrlServeurCas, FEditUrlLoginCas, FEditUrlValidationCas}) e->installEventFilter(this);
  FChkLoginDirect->SurClic = [this] { SurModification(); };
  for (TOvRadioButton* rb : {FRbToutLeTemps, FRbPasDeReponse}) rb->SurClic = [this] { SurModification(); };
  // Changing the configuration mode also swaps the visible fields, hence Rafraichir in addition to
  // the recalculation.
  for (TOvRadioButton* rb : {FRbConfigStd, FRbConfigPerso})
    rb->SurClic = [this] {
      SurModification();
      Rafraichir();
    };
  // activated is emitted for a choice made by the user, not for setCurrentIndex. ChoisirModele and
  // RemplirModeles can therefore move the selection without starting a new choice.
  connect(FCbModelesENT, &QComboBox::activated, this, [this](int index) { ChoisirModele(index); });
  connect(FBtnAppliquerModele, &QPushButton::clicked, this, [this] { btnAppliquerModeleClick(); });
  connect(FBtnMettreAJourModeles, &QPushButton::clicked, this, [this] { btnMettreAJourModelesClick(); });
  connect(FBtnParametresIdentification, &QPushButton::clicked, this, [this] { OuvrirParametresIdentification(); });
  connect(FBtnAideLoginDirect, &QPushButton::clicked, this, [this] { AfficherAideLoginDirect(); });
  // The modal result is set only if the closing checks pass; otherwise the window stays open with
  // the values as typed.
  connect(FBtnOK, &QPushButton::clicked, this, [this] {
    if (FermetureAcceptee()) SetModalResult(kResultatOk);
  });
  connect(FBtnCancel, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
}

// Finds the caption setter by trying the known control classes in turn. A control of another class
// keeps its caption without any error. An empty hint leaves the existing tooltip in place.
void TFrameParametresClientCas::SetLibelle(QWidget* controle, const QString& caption, const QString& hint) {
  if (auto* libelle = dynamic_cast<TOvLabel*>(controle))
    libelle->SetCaption(caption);
  else if (auto* bouton = dynamic_cast<TOvButton*>(controle))
    bouton->SetCaption(caption);
  else if (auto* groupe = dynamic_cast<TOvGroupBox*>(controle))
    groupe->SetCaption(caption);
  else if (auto* caseACocher = dynamic_cast<TOvCaseLegendeHTML*>(controle))
    caseACocher->SetCaption(caption);
  if (!hint.isEmpty()) controle->setToolTip(hint);
}

// Watches the three typed addresses and the documentation label. Events are still handed to the
// base class afterwards, so the controls get their normal focus and mouse handling.
bool TFrameParametresClientCas::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::FocusOut)
    for (QLineEdit* e : {FEditUrlServeurCas, FEditUrlLoginCas, FEditUrlValidationCas})
      if (objet == e) SortieUrl(e);
  if (objet == FLabelDocumentation && evenement->type() == QEvent::MouseButtonRelease) LabelDocumentationClick();
  return TOvSkinForm::eventFilter(objet, evenement);
}

// The order matters: the models and the service address must be in place before Charger, which
// shows that address and builds the links from it. Rafraichir comes after, once the controls hold
// the values that decide what is visible.
void TFrameParametresClientCas::Initialiser(bool lectureSeule, const QString& titre, ICertificat* certificat) {
  setWindowTitle(titre);
  FBtnOK->SetCaption(SBoutonValiderParametres.Charger());
  FBtnCancel->SetCaption(SBoutonAnnulerParametres.Charger());
  FBtnAideLoginDirect->setVisible(AvecAideLoginDirect());
  FLectureSeule = lectureSeule;
  FInfosModeles = FFournisseur->GetInfosModelesConfiguration();
  RemplirModeles();
  FEditNomDelegation->setText(FFournisseur->GetNom());
  FUrlDeService = FFournisseur->GetUrlDeService();
  FCertificat = certificat;
  FCertificatDonne = certificat != nullptr;
  // Refreshes the links alone, so the provider is not asked to compare the settings with the
  // model; the next line sets the warning from the state it already reported.
  Charger(FFournisseur->GetParamAuthCas(), true);
  FPnlAlertParametresPersonalise->setVisible(FInfosModeles.IDModeleActif != 0 && FInfosModeles.ModeleActifModifie);
  Rafraichir();
  // Taken from the controls rather than from the provider, after defaults such as "/login" have
  // been filled in. An empty stored address shown as "/login" is thus not counted as a change by
  // Executer.
  FValeursRetenues = ValeursEcrites();
}

// Gives -1 when the identifier is not in the list; callers raise that to 0, the manual
// configuration entry.
int32_t TFrameParametresClientCas::IndexDuModele(uint32_t idModele) const {
  return FCbModelesENT->findData(QVariant::fromValue(idModele));
}

void TFrameParametresClientCas::RemplirModeles() {
  // Skips the refill when the list's date and the active model are those already shown. The count
  // test lets the first call through even if both happen to match the initial values.
  if (FInfosModeles.Date == FDateModeles && FInfosModeles.IDModeleActif == FIdModeleAffiche &&
      FCbModelesENT->count() > 0)
    return;
  FDateModeles = FInfosModeles.Date;
  FUrlDocumentation.clear();
  FCbModelesENT->clear();
  if (!FInfosModeles.Modeles.empty()) {
    FIdModeleAffiche = FInfosModeles.IDModeleActif;
    if (FIdModeleAffiche == 0) DefinirDescription(SParametresCommuniquesParEnt.Charger());
    // Sorts pointers, which leaves the order of FInfosModeles.Modeles untouched. They stay valid
    // because that list is not modified before the loop below ends.
    std::vector<const TypeModeleConfigENT*> tries;
    for (const TypeModeleConfigENT& m : FInfosModeles.Modeles) tries.push_back(&m);
    std::ranges::stable_sort(tries,
                             [](auto* a, auto* b) { return QString::localeAwareCompare(a->Libelle, b->Libelle) < 0; });
    for (const TypeModeleConfigENT* m : tries) {
      FCbModelesENT->addItem(m->Libelle, QVariant::fromValue(m->IDModeleConfig));
      if (m->IDModeleConfig == FIdModeleAffiche) {
        DefinirDescription(m->Description);
        FUrlDocumentation = m->URLDocumentation;
      }
    }
  }
  DefinirDocumentation(FUrlDocumentation);
  // Inserted after the sorted models so that it stays first whatever their labels. Its identifier
  // 0 stands for no model throughout the class.
  FCbModelesENT->insertItem(0, SConfigurationManuelle.Charger(), QVariant::fromValue(uint32_t{0}));
  FCbModelesENT->setCurrentIndex(std::max(0, IndexDuModele(FIdModeleAffiche)));
}

void TFrameParametresClientCas::DefinirDescription(const QString& texte) {
  if (FLabelDescription->Caption() != texte) FLabelDescription->SetCaption(texte);
  FLabelDescription->setVisible(!texte.isEmpty());
}

void TFrameParametresClientCas::DefinirDocumentation(const QString& url) {
  FLabelDocumentation->setToolTip(url);
  FLabelDocumentation->setVisible(!url.isEmpty());
}

// Puts a full set of values into the controls and makes it the new FParametres. With liensSeuls
// the links alone are refreshed at the end; otherwise SurModification also reassesses the model
// warnings.
void TFrameParametresClientCas::Charger(const TypeParamAuthCas& parametres, bool liensSeuls) {
  FSansModification = true;
  // Runs on leaving the function, once every control has its value. The flag must be cleared
  // first, because SurModification returns at once while it is set.
  const auto fin = qScopeGuard([this, liensSeuls] {
    FSansModification = false;
    if (liensSeuls)
      RafraichirLiens(ParametresDesControles());
    else
      SurModification();
  });
  FParametres = parametres;
  FChkLoginDirect->CocherSansOnClick(parametres.LoginDirect);
  // "All the time" wins when both flags are set and also when neither is, so exactly one of the
  // two radio buttons ends up checked.
  const bool pasDeReponse = parametres.DirectPasDeReponse && !parametres.DirectToutLeTemps;
  FRbToutLeTemps->SetCheckedSansClic(!pasDeReponse);
  FRbPasDeReponse->SetCheckedSansClic(pasDeReponse);
  FRbConfigStd->SetCheckedSansClic(parametres.ConfigStandard);
  FRbConfigPerso->SetCheckedSansClic(!parametres.ConfigStandard);
  FEditUrlServeurCas->setText(parametres.UrlServeurCas);
  // An empty address is shown as the default path, which ParametresDesControles will then read
  // back as the value.
  FEditUrlLoginCas->setText(parametres.UrlLoginCas.isEmpty() ? QString::fromUtf16(kLogin) : parametres.UrlLoginCas);
  FEditUrlValidationCas->setText(parametres.UrlValidationCas.isEmpty() ? QString::fromUtf16(kSamlValidate)
                                                                       : parametres.UrlValidationCas);
  AfficherUrlDeService();
}

void TFrameParametresClientCas::AfficherUrlDeService() { FEditUrlService->setText(FUrlDeService); }

// Works from the values passed in, which may be newer than FParametres. Both configuration grids
// receive the same links, so whichever one is visible is up to date.
void TFrameParametresClientCas::RafraichirLiens(const TypeParamAuthCas& parametres) {
  const QString authentification = parametres.GetUrlAuthServeurCas(FUrlDeService, u"/"_qs);
  const QString validation =
      parametres.GetUrlValidServeurCas(FUrlDeService, u"/"_qs, u"/samlValidate?TARGET="_qs, QString());
  FEditUrlAuthServeurCas->setText(authentification);
  FEditUrlLoginCasComplet->setText(authentification);
  FEditUrlValidServeurCas->setText(validation);
  FEditUrlValidationCasComplet->setText(validation);
  // The two timing options have a meaning only with direct login, so they follow its checkbox as
  // well as the read-only state.
  for (TOvRadioButton* rb : {FRbToutLeTemps, FRbPasDeReponse})
    rb->setEnabled(!FLectureSeule && FChkLoginDirect->Checked());
  FLabelAlerteHttp->setVisible(AdresseEnClair(parametres));
}

// Starts from a copy of FParametres so that settings without a control here, such as the first
// connection mode, are carried through. FParametres itself is not changed.
TypeParamAuthCas TFrameParametresClientCas::ParametresDesControles() const {
  TypeParamAuthCas p = FParametres;
  p.LoginDirect = FChkLoginDirect->Checked();
  p.DirectToutLeTemps = FRbToutLeTemps->Checked();
  p.DirectPasDeReponse = FRbPasDeReponse->Checked();
  p.ConfigStandard = FRbConfigStd->Checked();
  p.UrlServeurCas = FEditUrlServeurCas->text();
  p.UrlLoginCas = FEditUrlLoginCas->text();
  p.UrlValidationCas = FEditUrlValidationCas->text();
  // Must come after the assignments so that it works on the values just read from the controls.
  p.Corriger();
  return p;
}

// Common reaction to a change in the controls, ignored while Charger is filling them. The link
// refresh always follows; the comparison with a model makes sense only if one is active.
void TFrameParametresClientCas::SurModification() {
  if (FSansModification) return;
  const TypeParamAuthCas p = ParametresDesControles();
  RafraichirLiens(p);
  if (FInfosModeles.IDModeleActif != 0) {
    FPnlAlertParametresPersonalise->setVisible(FFournisseur->ParametresPersonnalises(p, FInfosModeles.IDModeleActif));
    AfficherAlerteDoubleAuthentification(p.ModePremiereConnexion);
  }
}

// This class shows no such warning; TFrameParametresClientCasKel overrides the method to show it
// according to the mode.
void TFrameParametresClientCas::AfficherAlerteDoubleAuthentification(TypeModePremiereConnexionCas) {
  FLabelDoubleAuthentification->hide();
}

// Brings visibility and enabled state in line with the models, the configuration mode and the
// read-only flag. Call it after the controls have been filled, since it reads the radio buttons
// and the checkbox.
void TFrameParametresClientCas::Rafraichir() {
  FPnlSelectModel->setVisible(!FInfosModeles.Modeles.empty());
  AfficherAlerteDoubleAuthentification(ParametresDesControles().ModePremiereConnexion);
  const bool standard = FRbConfigStd->Checked();
  FGridConfigStd->setVisible(standard);
  FGridConfigPerso->setVisible(!standard);
  FEditUrlServeurCas->setVisible(standard);
  const bool ecriture = !FLectureSeule;
  // The identification button is not in this list: in read-only mode it still opens its dialog,
  // which receives the same flag.
  for (QWidget* c : std::initializer_list<QWidget*>{
           FEditNomDelegation, FGridConfigStd, FGridConfigPerso, FRbConfigStd, FRbConfigPerso, FChkLoginDirect,
           FEditUrlServeurCas, FEditUrlService, FGrpURLCas, FBtnAideLoginDirect, FPnlAlertParametresPersonalise,
           FLabelDescription, FCbModelesENT, FBtnMettreAJourModeles})
    c->setEnabled(ecriture);
  for (TOvRadioButton* rb : {FRbToutLeTemps, FRbPasDeReponse}) rb->setEnabled(ecriture && FChkLoginDirect->Checked());
  // The panels shown or hidden above change the height needed, so the window is resized to fit.
  adjustSize();
}

// Checks one address with the rule for its field. On refusal it shows the message, returns the
// focus to the field and leaves the links as they were.
bool TFrameParametresClientCas::SortieUrl(QLineEdit* edit) {
  const QString texte = edit->text();
  const QString message = edit == FEditUrlServeurCas ? MessageUrlServeurCas(texte)
                          : edit == FEditUrlLoginCas ? MessageUrlLoginCas(texte)
                                                     : MessageUrlValidationCas(texte);
  if (!message.isEmpty()) {
    AfficherInformation(message, SUrlSaisieInvalide.Charger());
    edit->setFocus();
    return false;
  }
  // An emptied field is valid, but is replaced by its default path: clearing the login address
  // brings back "/login". This must precede SurModification, which reads the text again.
  if (texte.isEmpty() && edit == FEditUrlLoginCas) edit->setText(QString::fromUtf16(kLogin));
  if (texte.isEmpty() && edit == FEditUrlValidationCas) edit->setText(QString::fromUtf16(kSamlValidate));
  SurModification();
  Rafraichir();
  return true;
}

void TFrameParametresClientCas::ChoisirModele(int32_t index) {
  const uint32_t nouveau = FCbModelesENT->itemData(index).toUInt();
  const uint32_t courant = FInfosModeles.Modeles.empty() ? 0 : FInfosModeles.IDModeleActif;
  // Confirmation is asked only when a model would replace addresses already filled in, judged on
  // the last loaded values. Returning to manual configuration, identifier 0, goes ahead without a
  // question.
  if (nouveau != 0 && FParametres.UrlCasEstRenseignee()) {
    if (nouveau == courant) {
      FCbModelesENT->setCurrentIndex(std::max(0, IndexDuModele(courant)));
      return;
    }
    if (DemanderConfirmation(Format(SConfirmerModeleEnt, {FCbModelesENT->itemText(index)}), QString()) !=
        kResultatOui) {
      // The combo box has already moved to the new entry when activated arrives, so a refusal has
      // to put the previous selection back.
      FCbModelesENT->setCurrentIndex(std::max(0, IndexDuModele(courant)));
      return;
    }
  }
  AppliquerModele(nouveau);
  AfficherAlerteDoubleAuthentification(ParametresDesControles().ModePremiereConnexion);
  // Charger ran while IDModeleActif still named the previous model, so SurModification may have
  // shown this panel by comparing the new values with the old model.
  FPnlAlertParametresPersonalise->hide();
}

// Loads a model's values into the controls and makes it the active one in the window's copy of the
// model information. The model is laid over FParametres, the last loaded values, not over what has
// since been typed.
void TFrameParametresClientCas::AppliquerModele(uint32_t idModele) {
  TypeParamAuthCas param = FParametres;
  FFournisseur->ParamAuthCasDuModele(param, idModele);
  Charger(param, false);
  FInfosModeles.IDModeleActif = idModele;
  FInfosModeles.ModeleActifModifie = false;
  Rafraichir();
  // Both stay empty when the identifier matches no model, as with 0, and an empty text hides its
  // label.
  QString description, documentation;
  for (const TypeModeleConfigENT& m : FInfosModeles.Modeles)
    if (m.IDModeleConfig == idModele) {
      description = m.Description;
      documentation = m.URLDocumentation;
    }
  FIdModeleAffiche = idModele;
  DefinirDescription(idModele == 0 && !FInfosModeles.Modeles.empty() ? SParametresCommuniquesParEnt.Charger()
                                                                     : description);
  FUrlDocumentation = documentation;
  DefinirDocumentation(documentation);
}

// Puts the active model's own values back after they have been customised, which is why the
// customisation panel can be hidden.
void TFrameParametresClientCas::btnAppliquerModeleClick() {
  AppliquerModele(FInfosModeles.IDModeleActif);
  FPnlAlertParametresPersonalise->hide();
  Rafraichir();
}

void TFrameParametresClientCas::btnMettreAJourModelesClick() { FFournisseur->MettreAJourModeles(); }

void TFrameParametresClientCas::LabelDocumentationClick() {
  if (!FUrlDocumentation.isEmpty()) OuvrirLien(FUrlDocumentation);
}

// Returns true only if the dialog was accepted; cancelling changes nothing here. The unique_ptr
// destroys the dialog on every path out, including when it is not of the expected class.
bool TFrameParametresClientCas::OuvrirParametresIdentification() {
  std::unique_ptr<QObject> objet(FFournisseur->CreerFicheConfiguration(FicheParentePourDialogue(this), FLectureSeule));
  auto* fiche = dynamic_cast<TFicheAS_ConfigClientCas*>(objet.get());
  if (!fiche) return false;
  // Hands over the current control values rather than FParametres, so address changes not yet
  // saved survive the round trip.
  fiche->SetParametres(ParametresDesControles());
  if (fiche->ExecuterModal() != kResultatOk) return false;
  TypeParamAuthCas param = fiche->Parametres();
  param.Corriger();
  // Makes the dialog's result the new base and reassesses the model warnings, since the
  // identification settings may now differ from the active model.
  Charger(param, false);
  return true;
}

// In read-only mode the name is not checked, but the service address still goes through its
// closing check, whose answer decides.
bool TFrameParametresClientCas::FermetureAcceptee() {
  if (!FLectureSeule && !NomDelegationAccepte(FEditNomDelegation)) return false;
  return FermetureAvecUrlDeService(FEditUrlService, FUrlDeService, FCertificat);
}

// One snapshot format for both Initialiser and Executer, so the comparison covers exactly the
// three values that are written back.
TFrameParametresClientCas::TypeValeursEcrites TFrameParametresClientCas::ValeursEcrites() const {
  return {FEditNomDelegation->text(), ParametresDesControles(), FEditUrlService->text()};
}

// True means the window was closed with OK, not that something changed. When the values equal the
// initial snapshot, none of the provider's setters is called.
bool TFrameParametresClientCas::Executer() {
  if (ExecuterModal() != kResultatOk) return false;
  const TypeValeursEcrites valeurs = ValeursEcrites();
  if (valeurs == FValeursRetenues) return true;
  const auto& [nom, parametres, service] = valeurs;
  FFournisseur->SetNom(nom);
  FFournisseur->SetParamAuthCas(parametres);
  FFournisseur->SetUrlDeService(service);
  return true;
}

// ---- TFrameParametresClientCasKel

TFrameParametresClientCasKel::TFrameParametresClientCasKel(TGestionServeurAdministre* entite, IMonsieurFiche* aide,
                                                           IFournisseurInformationDelegation* fournisseur)
    : TFrameParametresClientCas(aide, fournisseur), FEntite(entite) {
  // The captions are set here because the base constructor has by now created the controls, and a
  // virtual call made from it would not reach this class.
  setObjectName(u"FrameParametresClientCasKel"_qs);
  InitialiserLibelles();
}

void TFrameParametresClientCasKel::AfficherAideLoginDirect() {
  // Without an entity or its information the product counts as unassigned: the anchor stays empty
  // and the help is still opened if FAide exists.
  IInformationApplication* information = FEntite ? FEntite->InformationApplication() : nullptr;
  QString ancre;
  switch (information ? information->Produit() : POV_NONASSIGNE) {
    case POV_VELMO: ancre = u"MFicheAuthentificationServeurVelmo"_qs; break;
    case POV_BRELCAM:
    case POV_BRELCAMPRIM: ancre = u"MFicheAuthentificationServeurBRL"_qs; break;
    default: break;
  }
  if (FAide) FAide->AfficherAide(ancre);
}

void TFrameParametresClientCasKel::InitialiserLibelles() {
  IInformationApplication* information = FEntite ? FEntite->InformationApplication() : nullptr;
  // An empty product name is still formatted into the captions, so they are set even when no
  // entity was given.
  const QString produit = information ? information->TexteProduit() : QString();
  SetLibelle(FBtnParametresIdentification, SParametresIdentification.Charger(),
             SHintParametresIdentificationCas.Charger());
  SetLibelle(FGrpURLCas, SUrlServeurCas.Charger());
  SetLibelle(FLabelUrlService, Format(SUrlPubliqueCas, {produit}));
  SetLibelle(FLabelUrlAuthServeurCas, SLienAuthentification.Charger());
  SetLibelle(FLabelUrlValidServeurCas, SLienValidation.Charger());
  SetLibelle(FLabelUrlLoginCas, SUrlAuthentification.Charger());
  SetLibelle(FLabelUrlValidationCas, SUrlDeValidation.Charger());
  SetLibelle(FLabelUrlLoginCasComplet, SLienComplet.Charger());
  SetLibelle(FLabelUrlValidationCasComplet, SLienComplet.Charger());
  SetLibelle(FRbConfigStd, SConfigurationStandard.Charger(), SHintConfigurationStandard.Charger());
  SetLibelle(FRbConfigPerso, SConfigurationPersonnalisee.Charger(), SHintConfigurationPersonnalisee.Charger());
  SetLibelle(FChkLoginDirect, Format(SLoginDirectCas, {produit}));
  FBtnMettreAJourModeles->setToolTip(SHintMettreAJourModeles.Charger());
  SetLibelle(FLabelSelectModel, SMonEnt.Charger());
  SetLibelle(FLabelDocumentation, SVoirDocumentationEnt.Charger());
  SetLibelle(FBtnAppliquerModele, SAppliquerValeursEnt.Charger());
  SetLibelle(FLabelAlertParametres, SAlerteParametresEnt.Charger());
  SetLibelle(FLabelDoubleAuthentification, SAlerteDoubleAuthentification.Charger());
}

// Replaces the base behaviour of always hiding the warning. The mode comes from the identification
// dialog or the applied model, so the callers pass the current value after each such change.
void TFrameParametresClientCasKel::AfficherAlerteDoubleAuthentification(TypeModePremiereConnexionCas mode) {
  FLabelDoubleAuthentification->setVisible(mode == mpcDoubleAuth);
}

}  // namespace orvane
