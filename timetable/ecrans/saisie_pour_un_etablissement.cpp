#include "timetable/ecrans/saisie_pour_un_etablissement.h"

#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QWidget>

namespace orvane {

namespace {

inline constexpr int32_t kHauteurLigne = 40;
inline constexpr int32_t kGaucheLigne = 40;

bool BlancOuControle(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }

QString SansBlancsAuxBords(const QString& texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && BlancOuControle(texte[debut])) ++debut;
  while (fin > debut && BlancOuControle(texte[fin - 1])) --fin;
  return texte.mid(debut, fin - debut);
}

}  // namespace

// ---- Rows

TSaisiePourUnEtablissement::TSaisiePourUnEtablissement(QWidget* AParent, int32_t ATop, uint32_t ANumeroEtablissement,
                                                       const QString& AEtablissement, const QString& AValeurInitiale,
                                                       std::function<void()> AFaireSurModification)
    : FEtab(ANumeroEtablissement),
      FPanel(new TOvSkinPanel(AParent)),
      FLabel(new TOvLabel(FPanel)),
      FEdit(new TOvEdit(FPanel)),
      FAFaire(std::move(AFaireSurModification)) {
  const int32_t largeur = AParent ? AParent->width() : 0;
  FPanel->setGeometry(0, ATop, largeur, kHauteurLigne);
  FLabel->SetCaption(AEtablissement);
  FLabel->SetCouleurPolice(clBlack);
  FLabel->adjustSize();
  FLabel->move(kGaucheLigne, 0);
  const int32_t haut = FLabel->y() + FLabel->height() + FLabel->contentsMargins().bottom();
  FEdit->setGeometry(kGaucheLigne, haut, std::max(0, largeur - 2 * kGaucheLigne), FEdit->sizeHint().height());
  SetLaValeurSaisie(AValeurInitiale);
  // Connected once built: each change of the text is checked.
  QObject::connect(FEdit, &QLineEdit::textChanged, FPanel, [this] { Verifier(); });
  FPanel->show();
}

TSaisiePourUnEtablissement::~TSaisiePourUnEtablissement() { delete FPanel; }

QString TSaisiePourUnEtablissement::GetLaValeurSaisie() const { return SansBlancsAuxBords(FEdit->Text()); }

void TSaisiePourUnEtablissement::SetLaValeurSaisie(const QString& AValeur) {
  FEdit->SetText(SansBlancsAuxBords(AValeur));
}

int32_t TSaisiePourUnEtablissement::GetHauteur() const { return FPanel->height(); }

void TSaisiePourUnEtablissement::Activer(bool AActive) {
  FPanel->setEnabled(AActive);
  FEdit->setEnabled(AActive);
  Verifier();
}

void TSaisiePourUnEtablissement::Afficher(bool AOk, const QString& AHint) {
  FEstOK = AOk;
  FLabel->SetCouleurPolice(AOk ? clBlack : clRed);
  FLabel->SetHint(AOk ? QString() : AHint);
  if (FAFaire) FAFaire();
}

bool TSaisieURLPourUnEtablissement::EstUneURLValide(const QString& AUrl) {
  const QString url = AUrl.toLower();
  return !url.isEmpty() && (url.startsWith(u"https://") || url.startsWith(u"http://"));
}

void TSaisieURLPourUnEtablissement::Verifier() {
  const QString valeur = GetLaValeurSaisie();
  const bool ok = !FEdit->isEnabled() || EstUneURLValide(valeur);
  Afficher(ok, valeur.isEmpty() ? SUrlObligatoireEtablissement.Charger() : SUrlMalFormee.Charger());
}

TSaisiePathPourUnEtablissement::TSaisiePathPourUnEtablissement(
    QWidget* AParent, int32_t ATop, uint32_t ANumeroEtablissement, const QString& AEtablissement,
    const QString& AValeurInitiale, std::function<void()> AFaireSurModification, IGUIChoixRepertoire* AChoixDir)
    : TSaisiePourUnEtablissement(AParent, ATop, ANumeroEtablissement, AEtablissement, AValeurInitiale,
                                 std::move(AFaireSurModification)),
      FBouton(new TOvFlatBoutonImage(FPanel)),
      FChoixDir(AChoixDir) {
  FBouton->SetThreeDots();
  const int32_t hauteur = FEdit->height();
  FBouton->setGeometry(FEdit->geometry().right() + 1 + FEdit->contentsMargins().right(), FEdit->y(), hauteur, hauteur);
  QObject::connect(FBouton, &QAbstractButton::clicked, FPanel, [this] { Choisir(); });
}

void TSaisiePathPourUnEtablissement::Choisir() {
  QString repertoire = FEdit->Text();
  if (FChoixDir && FChoixDir->ChoisirRepertoire(repertoire, false, SExporterDans.Charger(), QString()))
    FEdit->SetText(repertoire);
}

void TSaisiePathPourUnEtablissement::Verifier() {
  const QString valeur = GetLaValeurSaisie();
  const bool ok =
      !FEdit->isEnabled() || (!valeur.isEmpty() && FChoixDir && FChoixDir->RepertoireAccessible(FEdit->Text(), true));
  Afficher(ok, valeur.isEmpty() ? SRepertoireObligatoireEtablissement.Charger() : SRepertoireInaccessible.Charger());
}

void TSaisiePathPourUnEtablissement::Activer(bool AActive) {
  FBouton->setEnabled(AActive);
  TSaisiePourUnEtablissement::Activer(AActive);
}

// ---- Tables

TTableauSaisiePourLesEtablissements::TTableauSaisiePourLesEtablissements(int32_t AHauteur,
                                                                         IExportVelmoVersENT* AInfoExportENT,
                                                                         std::function<void()> AFaireSiChange)
    : FInfoExportENT(AInfoExportENT), FHauteur(AHauteur), FAFaireSiChange(std::move(AFaireSiChange)) {}

TTableauSaisiePourLesEtablissements::~TTableauSaisiePourLesEtablissements() = default;

void TTableauSaisiePourLesEtablissements::Construire(
    const std::function<std::unique_ptr<TSaisiePourUnEtablissement>(uint32_t, const QString&, int32_t)>& ACreerLigne) {
  for (const uint32_t numero : FInfoExportENT->LireListeNumerosEtablissements()) {
    FSaisies.push_back(ACreerLigne(numero, FInfoExportENT->LireNomEtablissement(numero), FHauteur));
    FHauteur += FSaisies.back()->GetHauteur();
  }
}

void TTableauSaisiePourLesEtablissements::PourChaqueLigneConnue(
    const TypeTableParamEtab& ATableParamEtab,
    const std::function<void(TSaisiePourUnEtablissement&, const TypeExportationNewPourENT&)>& AAction) {
  for (const auto& s : FSaisies)
    if (const auto it = ATableParamEtab.find(s->Etab()); it != ATableParamEtab.end()) AAction(*s, it->second);
}

void TTableauSaisiePourLesEtablissements::Ecrire(
    const QString& ASocleENT, bool AExportActif, TypeExportDestination ADestination,
    TypeTableParamEtab& ATableParamEtab,
    const std::function<void(const TSaisiePourUnEtablissement&, TypeExportationNewPourENT&)>& AValeur) {
  for (const auto& s : FSaisies) {
    const auto it = ATableParamEtab.find(s->Etab());
    if (it == ATableParamEtab.end()) continue;
    TypeExportationNewPourENT& e = it->second;
    e.Partenaire = ASocleENT;
    e.TousEtabsEnsembles = false;
    e.ExportActif = AExportActif;
    e.Destination = ADestination;
    AValeur(*s, e);
  }
}

void TTableauSaisiePourLesEtablissements::SurChangementLigne() {
  FEstOK = false;
  for (const auto& s : FSaisies) FEstOK = FEstOK || s->EstOK();
  if (FAFaireSiChange) FAFaireSiChange();
}

void TTableauSaisiePourLesEtablissements::Activer(bool AActive) {
  FEstOK = true;
  for (const auto& s : FSaisies) s->Activer(AActive);
}

TTableauSaisieURLPourLesEtablissements::TTableauSaisieURLPourLesEtablissements(QWidget* AParent, int32_t AHauteur,
                                                                               IExportVelmoVersENT* AInfoExportENT,
                                                                               std::function<void()> AFaireSiChange)
    : TTableauSaisiePourLesEtablissements(AHauteur, AInfoExportENT, std::move(AFaireSiChange)) {
  Construire([&](uint32_t numero, const QString& nom, int32_t haut) -> std::unique_ptr<TSaisiePourUnEtablissement> {
    return std::make_unique<TSaisieURLPourUnEtablissement>(AParent, haut, numero, nom, QString(),
                                                           [this] { SurChangementLigne(); });
  });
}

void TTableauSaisieURLPourLesEtablissements::Initialiser(const TypeTableParamEtab& ATableParamEtab) {
  PourChaqueLigneConnue(ATableParamEtab, [](TSaisiePourUnEtablissement& s, const TypeExportationNewPourENT& e) {
    s.SetLaValeurSaisie(e.URL);
  });
}

void TTableauSaisieURLPourLesEtablissements::Finaliser(const QString& ASocleENT, bool AExportActif,
                                                       TypeTableParamEtab& ATableParamEtab) {
  Ecrire(ASocleENT, AExportActif, TypeExportDestination::URL, ATableParamEtab,
         [](const TSaisiePourUnEtablissement& s, TypeExportationNewPourENT& e) {
           e.URL = s.EstOK() ? s.GetLaValeurSaisie() : QString();
         });
}

TTableauSaisiePathPourLesEtablissements::TTableauSaisiePathPourLesEtablissements(QWidget* AParent, int32_t AHauteur,
                                                                                 IExportVelmoVersENT* AInfoExportENT,
                                                                                 std::function<void()> AFaireSiChange,
                                                                                 IGUIChoixRepertoire* AChoixRepertoire)
    : TTableauSaisiePourLesEtablissements(AHauteur, AInfoExportENT, std::move(AFaireSiChange)) {
  Construire([&](uint32_t numero, const QString& nom, int32_t haut) -> std::unique_ptr<TSaisiePourUnEtablissement> {
    return std::make_unique<TSaisiePathPourUnEtablissement>(
        AParent, haut, numero, nom, QString(), [this] { SurChangementLigne(); }, AChoixRepertoire);
  });
}

void TTableauSaisiePathPourLesEtablissements::Initialiser(const TypeTableParamEtab& ATableParamEtab) {
  PourChaqueLigneConnue(ATableParamEtab, [](TSaisiePourUnEtablissement& s, const TypeExportationNewPourENT& e) {
    s.SetLaValeurSaisie(e.Chemin);
  });
}

void TTableauSaisiePathPourLesEtablissements::Finaliser(const QString& ASocleENT, bool AExportActif,
                                                        TypeTableParamEtab& ATableParamEtab) {
  Ecrire(ASocleENT, AExportActif, TypeExportDestination::Chemin, ATableParamEtab,
         [](const TSaisiePourUnEtablissement& s, TypeExportationNewPourENT& e) {
           e.Chemin = s.EstOK() && s.Edit()->isEnabled() ? s.GetLaValeurSaisie() : QString();
         });
}

}  // namespace orvane
