/*
 * Builds the page range and copies dialog and writes what the user picks straight into one
 * TDocumentImprime record, with no separate apply step. The caller fills the page count, current
 * page and copies before showing; FormShow then resets the range to the whole document and copies
 * the record into the fields. The radio handlers rewrite the range, and the field handlers check a
 * typed value against the record when the field loses the focus. The record is therefore the
 * reference and the fields only display or propose values. The two buttons differ by the flag they
 * leave in it.
 */
#include "printing/ecrans/fiche_apercu_imp_configuration.h"

#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace orvane::impression {

namespace {

// The whole number the field holds, if any.
std::optional<int32_t> Nombre(const TOvEdit* edit) {
  // toInt refuses an empty text, letters and a number too large for an int, so these give no value
  // instead of 0. Spaces around the digits are accepted: " 12 " gives 12, "1a" gives nothing.
  bool ok = false;
  const int32_t valeur = edit->Text().trimmed().toInt(&ok);
  return ok ? std::optional<int32_t>(valeur) : std::nullopt;
}

}  // namespace

// The record is created with the dialog, so DocumentImprime() can be filled before the dialog is
// shown and read after it closes. Child controls belong to their Qt parent and need no deletion
// here.
TFicheApercuImpConfiguration::TFicheApercuImpConfiguration(QWidget* proprietaire)
    : TOvSkinForm(proprietaire), FDocumentImprime(std::make_unique<TDocumentImprime>()) {
  setObjectName(u"FicheApercuImpConfiguration"_qs);
  resize(316, 143);
  SetPosition(poOwnerFormCenter);
  FGroupBoxSelectionPage = new TOvGroupBox(this);
  FGroupBoxSelectionPage->setObjectName(u"GroupBoxSelectionPage"_qs);
  FRadioBoutonToutesLesPages = new TOvRadioButton(FGroupBoxSelectionPage);
  FRadioBoutonToutesLesPages->setObjectName(u"RadioBoutonToutesLesPages"_qs);
  FRadioBoutonPageEnCours = new TOvRadioButton(FGroupBoxSelectionPage);
  FRadioBoutonPageEnCours->setObjectName(u"RadioBoutonPageEnCours"_qs);
  // Only a starting state: FormShow checks "Toutes" whenever the dialog is shown.
  FRadioBoutonPageEnCours->SetChecked(true);
  FRadioBoutonPagesChoisies = new TOvRadioButton(FGroupBoxSelectionPage);
  FRadioBoutonPagesChoisies->setObjectName(u"RadioBoutonPagesChoisies"_qs);
  FEditPremierePageImp = new TOvEdit(FGroupBoxSelectionPage);
  FEditPremierePageImp->setObjectName(u"EditPremierePageImp"_qs);
  FEditPremierePageImp->SetMaxLength(4);
  FLabelA = new TOvLabel(FGroupBoxSelectionPage);
  FLabelA->setObjectName(u"LabelA"_qs);
  FEditDernierePageImp = new TOvEdit(FGroupBoxSelectionPage);
  FEditDernierePageImp->setObjectName(u"EditDernierePageImp"_qs);
  FEditDernierePageImp->SetMaxLength(4);
  FLabelNombreCopies = new TOvLabel(this);
  FLabelNombreCopies->setObjectName(u"LabelNombreCopies"_qs);
  FEditNombreCopies = new TOvEdit(this);
  FEditNombreCopies->setObjectName(u"EditNombreCopies"_qs);
  FEditNombreCopies->SetMaxLength(4);
  FBoutonFermer = new TOvButton(this);
  FBoutonFermer->setObjectName(u"BoutonFermer"_qs);
  FBoutonImprimer = new TOvButton(this);
  FBoutonImprimer->setObjectName(u"BoutonImprimer"_qs);
  FBoutonImprimer->SetModalResult(kResultatOk);
  auto* separation = new TOvSkinPanel(this);
  separation->setObjectName(u"PanelSeparation2"_qs);
  separation->setFixedSize(1, 20);

  auto* pages = new QGridLayout(FGroupBoxSelectionPage);
  pages->addWidget(FRadioBoutonToutesLesPages, 0, 0, 1, 4);
  pages->addWidget(FRadioBoutonPageEnCours, 1, 0, 1, 4);
  pages->addWidget(FRadioBoutonPagesChoisies, 2, 0);
  pages->addWidget(FEditPremierePageImp, 2, 1);
  pages->addWidget(FLabelA, 2, 2);
  pages->addWidget(FEditDernierePageImp, 2, 3);
  auto* copies = new QHBoxLayout;
  copies->addWidget(FLabelNombreCopies);
  copies->addWidget(FEditNombreCopies);
  copies->addStretch(1);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(FBoutonImprimer);
  boutons->addWidget(separation);
  boutons->addWidget(FBoutonFermer);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FGroupBoxSelectionPage);
  disposition->addLayout(copies);
  disposition->addLayout(boutons);

  FRadioBoutonToutesLesPages->SurClic = [this] { RadioBoutonToutesLesPagesClick(); };
  FRadioBoutonPageEnCours->SurClic = [this] { RadioBoutonPageEnCoursClick(); };
  FRadioBoutonPagesChoisies->SurClic = [this] { RadioBoutonPagesChoisiesClick(); };
  // The three fields are checked on leaving them, not at each key. With a stored first page of 5,
  // typing 12 as the last page would otherwise be refused at its first digit.
  FEditPremierePageImp->OnExit = [this](QObject*) { EditPremierePageImpChange(); };
  FEditDernierePageImp->OnExit = [this](QObject*) { EditDernierePageImpChange(); };
  FEditNombreCopies->OnExit = [this](QObject*) { EditNombreCopiesChange(); };
  connect(FBoutonImprimer, &QPushButton::clicked, this, [this] { FDocumentImprime->FImprimerDepuisConfig = true; });
  // "Fermer" leaves the page range and the copies in the record; only the flag and the modal
  // result tell it from "Imprimer".
  connect(FBoutonFermer, &QPushButton::clicked, this, [this] {
    FDocumentImprime->FImprimerDepuisConfig = false;
    SetModalResult(kResultatAnnuler);
  });
  TerminerCreation();
}

TFicheApercuImpConfiguration::~TFicheApercuImpConfiguration() = default;

void TFicheApercuImpConfiguration::FormShow() {
  TDocumentImprime& doc = *FDocumentImprime;
  setWindowTitle(SPagesAImprimer.Charger());
  FGroupBoxSelectionPage->SetCaption(u' ' + SSelectionDePages.Charger() + u' ');
  FRadioBoutonToutesLesPages->SetCaption(SToutesLesPages.Charger());
  FRadioBoutonPageEnCours->SetCaption(SPageCourante.Charger() + u" ("_qs + SNumeroAbrege.Charger() +
                                      QString::number(doc.FPageCourante) + u')');
  FRadioBoutonPagesChoisies->SetCaption(SPagesChoisies.Charger() + u' ' + SPagesDe.Charger());
  FLabelA->SetCaption(SPagesA.Charger());
  FLabelNombreCopies->SetCaption(SNombreDeCopies.Charger());
  FBoutonFermer->SetCaption(SBoutonFermerConfiguration.Charger());
  FBoutonImprimer->SetCaption(SBoutonImprimerConfiguration.Charger());
  // The handler is called explicitly, so the range is reset whether or not SetChecked raises a
  // click. A range set by the caller beforehand is replaced here.
  FRadioBoutonToutesLesPages->SetChecked(true);
  RadioBoutonToutesLesPagesClick();
  // With one page or none, the other choices could only repeat "Toutes", so they are disabled with
  // their fields.
  const bool plusieurs = doc.FNombrePage > 1;
  for (QWidget* controle : std::initializer_list<QWidget*>{FRadioBoutonPageEnCours, FRadioBoutonPagesChoisies,
                                                           FEditPremierePageImp, FLabelA, FEditDernierePageImp})
    controle->setEnabled(plusieurs);
  // The fields are written after the range reset above, or they would show the caller's old range.
  FEditPremierePageImp->SetText(QString::number(doc.FPremierePage));
  FEditDernierePageImp->SetText(QString::number(doc.FDernierePage));
  FEditNombreCopies->SetText(QString::number(doc.FNombreCopie));
}

// An empty document gives 0 to 0, not 1 to 0; 12 pages give 1 to 12.
void TFicheApercuImpConfiguration::RadioBoutonToutesLesPagesClick() {
  TDocumentImprime& doc = *FDocumentImprime;
  doc.FPremierePage = doc.FNombrePage > 0 ? 1 : 0;
  doc.FDernierePage = doc.FNombrePage;
}

// The two fields keep their text, so RadioBoutonPagesChoisiesClick can take the range back from
// them later.
void TFicheApercuImpConfiguration::RadioBoutonPageEnCoursClick() {
  FDocumentImprime->FPremierePage = FDocumentImprime->FPageCourante;
  FDocumentImprime->FDernierePage = FDocumentImprime->FPageCourante;
}

void TFicheApercuImpConfiguration::RadioBoutonPagesChoisiesClick() {
  TDocumentImprime& doc = *FDocumentImprime;
  // std::clamp needs a lower bound that is not above the upper one, so the upper bound is at least
  // 1 even without pages. With 12 pages, 0 and 40 become 1 and 12.
  const int32_t haut = std::max(doc.FNombrePage, 1);
  if (const auto premiere = Nombre(FEditPremierePageImp)) doc.FPremierePage = std::clamp(*premiere, 1, haut);
  if (const auto derniere = Nombre(FEditDernierePageImp)) doc.FDernierePage = std::clamp(*derniere, 1, haut);
  FEditPremierePageImp->SetText(QString::number(doc.FPremierePage));
  FEditDernierePageImp->SetText(QString::number(doc.FDernierePage));
}

void TFicheApercuImpConfiguration::EditPremierePageImpChange() {
  TDocumentImprime& doc = *FDocumentImprime;
  const auto premiere = Nombre(FEditPremierePageImp);
  // The new first page is compared with the stored last page, so the order of entry matters: to go
  // from 1-3 to 8-10, the last page must be typed first, as 8 is refused while the last page is 3.
  if (premiere && *premiere >= 1 && *premiere <= doc.FDernierePage)
    doc.FPremierePage = *premiere;
  else
    FEditPremierePageImp->SetText(QString::number(doc.FPremierePage));
}

void TFicheApercuImpConfiguration::EditDernierePageImpChange() {
  TDocumentImprime& doc = *FDocumentImprime;
  const auto derniere = Nombre(FEditDernierePageImp);
  // With 3 to 7 stored out of 12 pages, 9 is kept, while 2 or 13 puts 7 back in the field.
  if (derniere && *derniere >= doc.FPremierePage && *derniere <= doc.FNombrePage)
    doc.FDernierePage = *derniere;
  else
    FEditDernierePageImp->SetText(QString::number(doc.FDernierePage));
}

void TFicheApercuImpConfiguration::EditNombreCopiesChange() {
  TDocumentImprime& doc = *FDocumentImprime;
  const QString texte = FEditNombreCopies->Text().trimmed();
  // An empty field counts as one copy, whereas Nombre would give no value for it and the old count
  // would stay.
  const auto copies = texte.isEmpty() ? std::optional<int32_t>(1) : Nombre(FEditNombreCopies);
  if (copies) doc.FNombreCopie = std::max(*copies, 1);
  // Rewritten in every case, so the field shows the count really kept: "0" becomes 1, "03" becomes
  // 3, and "abc" becomes the stored count.
  FEditNombreCopies->SetText(QString::number(doc.FNombreCopie));
}

}  // namespace orvane::impression
