/*
 * Edits the CAS settings in a dialog whose content is a frame supplied by the caller. The form
 * keeps the record it was given and talks to the frame through IGestionFrameConfigClientCas: the
 * frame fills its controls from the record, then returns a copy with the edited values laid over
 * it. SetFrame has to come before SetParametres for the frame to be filled. After a fill, the form
 * also hands the current values to SurModification, where the frame refreshes what depends on
 * them. The simple frame defined here switches between panels according to the first-connection
 * mode.
 */
#include "delegation/ecrans/frame_as_config_client_cas.h"

#include "application/messages/message_simple.h"
#include "delegation/ecrans/frame_as_config_client.h"
#include "delegation/ecrans/frame_parametres_client_federation.h"
#include "foundation/base/format.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

using enum TypeAttributUtilisateurCas;
using enum TypeModePremiereConnexionCas;
using enum TypeProfilUtilisateurCas;

constexpr int32_t kLargeurBouton = 69;
constexpr int32_t kHauteurBouton = 26;

// The modes of the combo's items, in order.
constexpr std::array<TypeModePremiereConnexionCas, 2> kModesCombo = {mpcChercherParIdentite, mpcRefuserAcces};

// Attribut is also the index of the row's edit in FEditsAttributs, so the rows can be reordered on
// screen without affecting what is read or written.
struct TypeLigneAttributCas {
  TypeAttributUtilisateurCas Attribut;
  const char16_t* Libelle;
  const char16_t* Edit;
  const TexteRessource* Caption;
};

// The rows of "Attributs CAS utilisés", two columns.
const TypeLigneAttributCas kAutresAttributs[] = {
    {aucNom, u"lbNomAttributNom", u"edNomAttributNom", &SLibelleAttributCasNom},
    {aucPrenom, u"lbNomAttributPrenom", u"edNomAttributPrenom", &SLibelleAttributCasPrenom},
    {aucDateNaissance, u"lbNomAttributDateNaissance", u"edNomAttributDateNaissance", &SLibelleAttributCasDateNaissance},
    {aucCodePostal, u"lbNomAttributCodePostal", u"edNomAttributCodePostal", &SLibelleAttributCasCodePostal},
    {aucCategories, u"lbNomAttributCategories", u"edNomAttributCategories", &SLibelleAttributCategories},
};

// Suffixe completes the object names of both controls of a row: "Eleves" gives lbCategorieEleves
// and edCategorieEleves.
struct TypeLigneProfilCas {
  TypeProfilUtilisateurCas Profil;
  const char16_t* Suffixe;
};

// The order here is the display order only; the edits are stored by profile value. A profile
// without a row gets no edit, which is why the loops over FEditsProfils test for null.
const TypeLigneProfilCas kProfils[] = {
    {pucProfesseurs, u"Professeurs"}, {pucEleves, u"Eleves"},
    {pucParents, u"Parents"},         {pucMaitresDeStage, u"MaitresDeStage"},
    {pucInspecteurs, u"Inspecteurs"}, {pucPersonnelsAdministratifs, u"Personnels"},
};

// This helper and the two after it create the control under a parent, which owns it as usual in
// Qt, so nobody deletes the result.
TOvLabel* Libelle(QWidget* parent, const QString& nom, const QString& caption) {
  auto* libelle = new TOvLabel(parent);
  libelle->setObjectName(nom);
  libelle->SetCaption(caption);
  return libelle;
}

QLineEdit* Edit(QWidget* parent, const QString& nom) {
  auto* edit = new TOvEdit(parent);
  edit->setObjectName(nom);
  return edit;
}

QWidget* Panneau(QWidget* parent, const QString& nom) {
  auto* panneau = new QWidget(parent);
  panneau->setObjectName(nom);
  return panneau;
}

}  // namespace

// ---- TFicheAS_ConfigClientCas

TFicheAS_ConfigClientCas::TFicheAS_ConfigClientCas(QWidget* owner) : TOvSkinForm(owner, 1) {
  setObjectName(u"FicheAS_ConfigClientCas"_qs);
  setWindowTitle(SIdentificationDesUtilisateurs.Charger());
  setMinimumSize(100, 100);
  auto* disposition = new QVBoxLayout(this);
  QWidget* boutons = Panneau(this, u"PanelBoutons"_qs);
  auto* dispositionBoutons = new QHBoxLayout(boutons);
  dispositionBoutons->setContentsMargins(0, 0, 0, 0);
  dispositionBoutons->addStretch();
  FBtnValider = new QPushButton(SValiderIdentification.Charger(), boutons);
  FBtnValider->setObjectName(u"btnValider"_qs);
  FBtnAnnuler = new QPushButton(SAnnulerIdentification.Charger(), boutons);
  FBtnAnnuler->setObjectName(u"btnAnnuler"_qs);
  for (QPushButton* b : {FBtnValider, FBtnAnnuler}) {
    b->setFixedSize(kLargeurBouton, kHauteurBouton);
    dispositionBoutons->addWidget(b);
  }
  // This stretch is a placeholder at index 0, the place SetFrame empties before inserting the
  // frame. Anything added above it would be removed in its stead.
  disposition->addStretch(1);
  disposition->addWidget(boutons);
  // Validation goes through the frame's check before closing, while cancelling sets its result at
  // once without checking anything.
  connect(FBtnValider, &QPushButton::clicked, this, [this] { btnValiderClick(); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
}

void TFicheAS_ConfigClientCas::SetFrame(QWidget* frame) {
  FFrame = frame;
  // Null when the frame does not implement the interface. The form then still works: Parametres
  // returns the stored record as it is and EstValide accepts.
  FGestion = dynamic_cast<IGestionFrameConfigClientCas*>(frame);
  // Relies on the constructor having installed a QVBoxLayout on the form.
  auto* disposition = static_cast<QVBoxLayout*>(layout());
  // takeAt hands over the layout item, so it is deleted here; that frees the item and not a widget
  // it may refer to.
  delete disposition->takeAt(0);
  // Inserting at 0 keeps the frame above the buttons, and the stretch of 1 gives it the spare
  // height. The layout also makes the form the frame's parent.
  disposition->insertWidget(0, frame, 1);
  adjustSize();
}

void TFicheAS_ConfigClientCas::SetParametres(const TypeParamAuthCas& parametres) {
  // While the flag is set, SurModificationParametre returns at once, so the frame is not asked to
  // read back controls that are only partly filled.
  FSansModification = true;
  try {
    FParametres = parametres;
    if (FGestion) FGestion->AfficherParametres(FParametres);
  } catch (...) {
    // The flag has to drop before the call below, which would otherwise do nothing. The frame is
    // thus brought in line with whatever was filled before the exception goes on to the caller.
    FSansModification = false;
    SurModificationParametre();
    throw;
  }
  FSansModification = false;
  // One refresh for the whole fill, now that the controls hold their final values.
  SurModificationParametre();
}

TypeParamAuthCas TFicheAS_ConfigClientCas::Parametres() const {
  // The stored record serves as the base, so fields the frame does not edit come back unchanged.
  // FParametres itself is not updated by what the user types.
  return FGestion ? FGestion->LireParametres(FParametres) : FParametres;
}

void TFicheAS_ConfigClientCas::SetLectureSeule(bool lectureSeule) {
  FLectureSeule = lectureSeule;
  // Only the validation button is affected. The simple frame below receives its own read-only flag
  // at construction, so the two have to be set consistently by the caller.
  FBtnValider->setEnabled(!lectureSeule);
}

bool TFicheAS_ConfigClientCas::EstValide(QString& message) const {
  // Cleared first so that a message left by an earlier check cannot remain when there is no frame
  // to ask.
  message.clear();
  return !FGestion || FGestion->EstValide(message);
}

void TFicheAS_ConfigClientCas::btnValiderClick() {
  QString message;
  // On refusal no modal result is set: the frame's message is shown and the user can correct the
  // entries.
  if (EstValide(message))
    SetModalResult(kResultatOk);
  else
    AfficherInformation(message, QString());
}

void TFicheAS_ConfigClientCas::SurModificationParametre() {
  if (FSansModification || !FGestion) return;
  // Passes the values currently in the controls, not the stored record, so that captions and
  // enabling follow unsaved edits.
  FGestion->SurModification(FGestion->LireParametres(FParametres));
}

// ---- TFrameASConfigClientCasKelSimple

TFrameASConfigClientCasKelSimple::TFrameASConfigClientCasKelSimple(QWidget* owner, const QString& produit,
                                                                   bool lectureSeule)
    : TOvSkinFrame(owner), FProduit(produit), FLectureSeule(lectureSeule) {
  setObjectName(u"FrameASConfigClientCasKelSimple"_qs);
  resize(735, 490);
  auto* disposition = new QVBoxLayout(this);
  // The controls sit in this panel so that the read-only state can be applied to all its
  // descendants in one loop at the end.
  QWidget* parametres = Panneau(this, u"PanelParametres"_qs);
  disposition->addWidget(parametres);
  auto* dispositionParametres = new QVBoxLayout(parametres);
  dispositionParametres->setContentsMargins(5, 5, 5, 5);

  FGroupBoxAttributLogin = new TOvGroupBox(parametres);
  FGroupBoxAttributLogin->setObjectName(u"GroupBoxAttributLogin"_qs);
  FGroupBoxAttributLogin->SetCaption(Format(SIdentifiantCommunCas, {FProduit}));
  auto* grilleLogin = new QGridLayout(FGroupBoxAttributLogin);
  FRbSubject = new TOvRadioButton(FGroupBoxAttributLogin);
  FRbSubject->setObjectName(u"rbSubject"_qs);
  FRbSubject->SetCaption(SUtiliserSubjectCas.Charger());
  FRbAttributLogin = new TOvRadioButton(FGroupBoxAttributLogin);
  FRbAttributLogin->setObjectName(u"rbAttributLogin"_qs);
  FRbAttributLogin->SetCaption(SUtiliserAttributCas.Charger());
  // Stored under its attribute before EditAttribut(aucLogin) is called to place it in the grid.
  FEditsAttributs[static_cast<size_t>(aucLogin)] = Edit(FGroupBoxAttributLogin, u"edNomAttributLogin"_qs);
  grilleLogin->addWidget(FRbSubject, 0, 0, 1, 2);
  grilleLogin->addWidget(FRbAttributLogin, 1, 0);
  grilleLogin->addWidget(EditAttribut(aucLogin), 1, 1);
  grilleLogin->setColumnStretch(1, 1);
  // Both buttons share the handler because choosing either one decides whether the attribute name
  // can be edited.
  for (TOvRadioButton* rb : {FRbSubject, FRbAttributLogin}) rb->SurClic = [this] { rbNomAttributLoginClick(); };
  dispositionParametres->addWidget(FGroupBoxAttributLogin);

  FGroupBoxPremiereConnexion = new TOvGroupBox(parametres);
  FGroupBoxPremiereConnexion->setObjectName(u"GroupBoxPremiereConnexion"_qs);
  FGroupBoxPremiereConnexion->SetCaption(Format(SReconnaissancePremiereConnexion, {FProduit}));
  auto* dispositionPremiere = new QVBoxLayout(FGroupBoxPremiereConnexion);
  FComboPremiereConnexion = new TOvComboBox(FGroupBoxPremiereConnexion);
  FComboPremiereConnexion->setObjectName(u"ComboPremiereConnexion"_qs);
  // The items must stay in the order of kModesCombo, since the index is translated through it: 0
  // is mpcChercherParIdentite, 1 is mpcRefuserAcces. mpcChercherParIdProduit has no item, although
  // it has a panel.
  FComboPremiereConnexion->addItems(
      {SAvecIdentiteUtilisateur.Charger(), Format(SAvecIdentifiantCasRenseigne, {FProduit})});
  dispositionPremiere->addWidget(FComboPremiereConnexion);

  FPanelInfoAuth = Panneau(FGroupBoxPremiereConnexion, u"PanelInfoAuth"_qs);
  auto* dispositionInfo = new QVBoxLayout(FPanelInfoAuth);
  dispositionInfo->setContentsMargins(0, 0, 0, 0);
  auto* autres = new TOvGroupBox(FPanelInfoAuth);
  autres->setObjectName(u"GroupBoxAutresAttributs"_qs);
  autres->SetCaption(SAttributsCasUtilises.Charger());
  auto* grilleAutres = new QGridLayout(autres);
  int32_t rang = 0;
  for (const TypeLigneAttributCas& l : kAutresAttributs) {
    QLineEdit* edit = Edit(autres, QString::fromUtf16(l.Edit));
    FEditsAttributs[static_cast<size_t>(l.Attribut)] = edit;
    // Two attributes per row, each taking a label column and an edit column. Rank 3 gives row 1,
    // label in column 2 and edit in column 3; rank 4 gives row 2, columns 0 and 1.
    const int32_t ligne = rang / 2, colonne = (rang % 2) * 2;
    grilleAutres->addWidget(Libelle(autres, QString::fromUtf16(l.Libelle), l.Caption->Charger()), ligne, colonne,
                            Qt::AlignRight);
    grilleAutres->addWidget(edit, ligne, colonne + 1);
    ++rang;
  }
  dispositionInfo->addWidget(autres);
  FGroupBoxFiltres = new TOvGroupBox(FPanelInfoAuth);
  // No caption is set here because it quotes the name of the categories attribute; SurModification
  // writes it once the values are known.
  FGroupBoxFiltres->setObjectName(u"GroupBoxFiltres"_qs);
  auto* grilleFiltres = new QGridLayout(FGroupBoxFiltres);
  rang = 0;
  for (const TypeLigneProfilCas& p : kProfils) {
    QLineEdit* edit = Edit(FGroupBoxFiltres, u"edCategorie"_qs + QString::fromUtf16(p.Suffixe));
    FEditsProfils[static_cast<size_t>(p.Profil)] = edit;
    grilleFiltres->addWidget(Libelle(FGroupBoxFiltres, u"lbCategorie"_qs + QString::fromUtf16(p.Suffixe),
                                     Format(SLibelleProfilGroupe, {LibelleProfilUtilisateurCas(p.Profil)})),
                             rang, 0, Qt::AlignRight);
    grilleFiltres->addWidget(edit, rang++, 1);
  }
  grilleFiltres->setColumnStretch(1, 1);
  dispositionInfo->addWidget(FGroupBoxFiltres);
  dispositionPremiere->addWidget(FPanelInfoAuth);

  // Shown only for a stored mpcChercherParIdProduit, which the user cannot select in the combo.
  // Its edit is still filled and read in the other modes.
  FPanelIdProduit = Panneau(FGroupBoxPremiereConnexion, u"PanelIdProduit"_qs);
  auto* dispositionIdProduit = new QHBoxLayout(FPanelIdProduit);
  dispositionIdProduit->setContentsMargins(0, 0, 0, 0);
  dispositionIdProduit->addWidget(Libelle(FPanelIdProduit, u"lbNomAttributIdProduit"_qs, SAttributIdProduit.Charger()));
  FEditsAttributs[static_cast<size_t>(aucIdProduit)] = Edit(FPanelIdProduit, u"edNomAttributIdProduit"_qs);
  dispositionIdProduit->addWidget(EditAttribut(aucIdProduit), 1);
  dispositionPremiere->addWidget(FPanelIdProduit);

  FPanelAccesRefuse = Panneau(FGroupBoxPremiereConnexion, u"PanelAccesRefuse"_qs);
  auto* dispositionRefus = new QHBoxLayout(FPanelAccesRefuse);
  dispositionRefus->setContentsMargins(0, 0, 0, 0);
  FLabelInfoAccesRefuse =
      Libelle(FPanelAccesRefuse, u"LabelInfoAccesRefuse"_qs, Format(SIdentifiantsCasNecessaires, {FProduit}));
  dispositionRefus->addWidget(FLabelInfoAccesRefuse);
  dispositionPremiere->addWidget(FPanelAccesRefuse);
  dispositionParametres->addWidget(FGroupBoxPremiereConnexion);
  disposition->addStretch(1);

  // The search is recursive, so this has to run after the last control is created; one added later
  // would stay enabled in read-only mode.
  for (QWidget* c : parametres->findChildren<QWidget*>()) c->setEnabled(!FLectureSeule);
  // Connected after the items are added, because filling an empty combo box selects its first item
  // and would already call the handler.
  connect(FComboPremiereConnexion, &QComboBox::currentIndexChanged, this, [this] { ComboPremiereConnexionChange(); });
  // Matches item 0, the one the combo box starts on, until AfficherParametres brings the stored
  // mode.
  AfficherPanneaux(mpcChercherParIdentite);
}

int32_t TFrameASConfigClientCasKelSimple::QueryInterface(const TGUID& iid, void** objet) {
  // The cast yields the address of the interface part of the object, which can differ from that of
  // the frame itself. Other identifiers are left to the base class.
  if (iid == IGestionFrameConfigClientCas::IID) {
    *objet = static_cast<IGestionFrameConfigClientCas*>(this);
    return S_OK;
  }
  return TOvSkinFrame::QueryInterface(iid, objet);
}

void TFrameASConfigClientCasKelSimple::ComboPremiereConnexionChange() {
  const int32_t index = FComboPremiereConnexion->currentIndex();
  // An index of -1, set for a stored mode without an item, leaves the panels as they are.
  if (index >= 0 && index < static_cast<int32_t>(kModesCombo.size()))
    AfficherPanneaux(kModesCombo[static_cast<size_t>(index)]);
}

// The three tests exclude one another, so at most one panel is visible; a mode that equals none of
// them hides all three.
void TFrameASConfigClientCasKelSimple::AfficherPanneaux(TypeModePremiereConnexionCas mode) {
  FPanelInfoAuth->setVisible(mode == mpcChercherParIdentite);
  FPanelIdProduit->setVisible(mode == mpcChercherParIdProduit);
  FPanelAccesRefuse->setVisible(mode == mpcRefuserAcces);
}

void TFrameASConfigClientCasKelSimple::rbNomAttributLoginClick() {
  // Tests the read-only flag as well, otherwise this would enable an edit that the constructor
  // disabled.
  EditAttribut(aucLogin)->setEnabled(!FLectureSeule && FRbAttributLogin->Checked());
}

void TFrameASConfigClientCasKelSimple::AfficherParametres(const TypeParamAuthCas& parametres) {
  // A mode missing from the list, such as mpcChercherParIdProduit, ends at end() and gives index
  // -1, an empty selection.
  const auto* mode = std::ranges::find(kModesCombo, parametres.ModePremiereConnexion);
  FComboPremiereConnexion->setCurrentIndex(
      mode == kModesCombo.end() ? -1 : static_cast<int32_t>(mode - kModesCombo.begin()));
  // Called directly because the combo's signal is not enough: it stays silent when the index does
  // not change, and its handler ignores -1.
  AfficherPanneaux(parametres.ModePremiereConnexion);
  // Enabling the login edit is not done here; it follows in SurModification, which the form calls
  // after the fill.
  FRbAttributLogin->SetCheckedSansClic(parametres.UtiliserAttributLogin);
  FRbSubject->SetCheckedSansClic(!parametres.UtiliserAttributLogin);
  // Unlike the profile loop below, this one has no null test: the constructor must create an edit
  // for each attribute the array has room for.
  for (size_t a = 0; a < FEditsAttributs.size(); ++a)
    FEditsAttributs[a]->setText(parametres.NomsAttributs[static_cast<TypeAttributUtilisateurCas>(a)]);
  for (size_t p = 0; p < FEditsProfils.size(); ++p)
    if (FEditsProfils[p])
      FEditsProfils[p]->setText(
          ConcatenerValeurs(parametres.FiltresCategories[static_cast<TypeProfilUtilisateurCas>(p)].Valeurs));
}

TypeParamAuthCas TFrameASConfigClientCasKelSimple::LireParametres(const TypeParamAuthCas& parametres) {
  // Starts from a copy, so settings without a control here, such as UrlServeurCas, pass through
  // unchanged.
  TypeParamAuthCas param = parametres;
  // A stored mode the combo does not list stays as it was.
  const int32_t index = FComboPremiereConnexion->currentIndex();
  if (index >= 0 && index < static_cast<int32_t>(kModesCombo.size()))
    param.ModePremiereConnexion = kModesCombo[static_cast<size_t>(index)];
  param.UtiliserAttributLogin = FRbAttributLogin->Checked();
  // The names are read whatever the mode or the radio button, including those in hidden panels or
  // disabled edits, so switching back and forth loses none of them.
  for (size_t a = 0; a < FEditsAttributs.size(); ++a)
    param.NomsAttributs[static_cast<TypeAttributUtilisateurCas>(a)] = FEditsAttributs[a]->text();
  // Profiles without an edit keep the filter values of the record passed in.
  for (size_t p = 0; p < FEditsProfils.size(); ++p)
    if (FEditsProfils[p])
      param.FiltresCategories[static_cast<TypeProfilUtilisateurCas>(p)].Valeurs =
          DecouperValeurs(FEditsProfils[p]->text());
  return param;
}

void TFrameASConfigClientCasKelSimple::SurModification(const TypeParamAuthCas& parametres) {
  // Same rule as rbNomAttributLoginClick, but taken from the record, which covers a fill where no
  // radio button was clicked.
  EditAttribut(aucLogin)->setEnabled(!FLectureSeule && parametres.UtiliserAttributLogin);
  // The caption follows the categories attribute name in the values passed in, so it is current
  // only as of the last call.
  FGroupBoxFiltres->SetCaption(Format(SPersonnalisationValeursAttributCas, {parametres.NomsAttributs[aucCategories]}));
}

bool TFrameASConfigClientCasKelSimple::EstValide(QString& message) {
  // This frame has no rule to check, so the form's validation button closes with kResultatOk
  // whatever was entered, even with empty attribute names.
  message.clear();
  return true;
}

}  // namespace orvane
