/*
 * Builds one entry row per establishment, for a URL or a folder, and checks it as the user types.
 * A text change runs the row's Verifier, whose Afficher stores the result, colours the label and
 * calls back the table; SurChangementLigne then recomputes the table's state and tells its owner.
 * Initialiser loads the rows from the parameter table and Finaliser writes them back, both
 * matching by establishment number.
 */
#include "timetable/ecrans/saisie_pour_un_etablissement.h"

#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QWidget>

namespace orvane {

namespace {

inline constexpr int32_t kHauteurLigne = 40;
// Used as the margin on both sides of the edit; the folder button of a path row sits in the
// right-hand one.
inline constexpr int32_t kGaucheLigne = 40;

// Control characters count as blanks too, including ones such as NUL that QString::trimmed would
// keep.
bool BlancOuControle(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }

QString SansBlancsAuxBords(const QString& texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && BlancOuControle(texte[debut])) ++debut;
  while (fin > debut && BlancOuControle(texte[fin - 1])) --fin;
  // For a text of blanks only, debut has reached fin and the result is empty. Blanks between other
  // characters are kept.
  return texte.mid(debut, fin - debut);
}

}  // namespace

// ---- Rows

TSaisiePourUnEtablissement::TSaisiePourUnEtablissement(QWidget* parent, int32_t top, uint32_t numeroEtablissement,
                                                       const QString& etablissement, const QString& valeurInitiale,
                                                       std::function<void()> faireSurModification)
    : FEtab(numeroEtablissement),
      FPanel(new TOvSkinPanel(parent)),
      FLabel(new TOvLabel(FPanel)),
      FEdit(new TOvEdit(FPanel)),
      FAFaire(std::move(faireSurModification)) {
  // The layout is computed once from the parent's width; without a parent the width is 0, and the
  // edit's width is held at 0 instead of going negative.
  const int32_t largeur = parent ? parent->width() : 0;
  FPanel->setGeometry(0, top, largeur, kHauteurLigne);
  FLabel->SetCaption(etablissement);
  FLabel->SetCouleurPolice(clBlack);
  // The label must have its final size before haut is computed, since the edit is placed right
  // under it.
  FLabel->adjustSize();
  FLabel->move(kGaucheLigne, 0);
  const int32_t haut = FLabel->y() + FLabel->height() + FLabel->contentsMargins().bottom();
  FEdit->setGeometry(kGaucheLigne, haut, std::max(0, largeur - 2 * kGaucheLigne), FEdit->sizeHint().height());
  // Set before the connection below, so no check runs during construction, when the derived row
  // that supplies Verifier does not exist yet.
  SetLaValeurSaisie(valeurInitiale);
  // Connected once built: each change of the text is checked.
  QObject::connect(FEdit, &QLineEdit::textChanged, FPanel, [this] { Verifier(); });
  FPanel->show();
}

// The label and the edit are children of the panel and go with it, as does a path row's button.
// The connections end too, so no lambda holding this can run afterwards.
TSaisiePourUnEtablissement::~TSaisiePourUnEtablissement() { delete FPanel; }

QString TSaisiePourUnEtablissement::GetLaValeurSaisie() const { return SansBlancsAuxBords(FEdit->Text()); }

void TSaisiePourUnEtablissement::SetLaValeurSaisie(const QString& valeur) {
  // Once the row is built, a text that differs from the present one goes through textChanged and
  // so runs Verifier.
  FEdit->SetText(SansBlancsAuxBords(valeur));
}

int32_t TSaisiePourUnEtablissement::GetHauteur() const { return FPanel->height(); }

void TSaisiePourUnEtablissement::Activer(bool active) {
  FPanel->setEnabled(active);
  FEdit->setEnabled(active);
  // Enabling or disabling changes no text and so sends no textChanged, yet the result depends on
  // it. The check is run by hand, after the edit has its new state because Verifier reads it.
  Verifier();
}

// Callers may pass a message in both cases, as it is dropped when ok is true.
void TSaisiePourUnEtablissement::Afficher(bool ok, const QString& hint) {
  FEstOK = ok;
  FLabel->SetCouleurPolice(ok ? clBlack : clRed);
  FLabel->SetHint(ok ? QString() : hint);
  // Called last because the table's callback reads the state of the rows, including the one just
  // stored.
  if (FAFaire) FAFaire();
}

bool TSaisieURLPourUnEtablissement::EstUneURLValide(const QString& urlParam) {
  // Only the beginning of the text is tested, in lower case: an upper-case scheme passes, while a
  // text with another scheme or none fails.
  const QString url = urlParam.toLower();
  return !url.isEmpty() && (url.startsWith(u"https://") || url.startsWith(u"http://"));
}

void TSaisieURLPourUnEtablissement::Verifier() {
  const QString valeur = GetLaValeurSaisie();
  // A disabled row counts as OK whatever it contains, so it is not shown in red.
  const bool ok = !FEdit->isEnabled() || EstUneURLValide(valeur);
  Afficher(ok, valeur.isEmpty() ? SUrlObligatoireEtablissement.Charger() : SUrlMalFormee.Charger());
}

TSaisiePathPourUnEtablissement::TSaisiePathPourUnEtablissement(
    QWidget* parent, int32_t top, uint32_t numeroEtablissement, const QString& etablissement,
    const QString& valeurInitiale, std::function<void()> faireSurModification, IGUIChoixRepertoire* choixDir)
    : TSaisiePourUnEtablissement(parent, top, numeroEtablissement, etablissement, valeurInitiale,
                                 std::move(faireSurModification)),
      FBouton(new TOvFlatBoutonImage(FPanel)),
      FChoixDir(choixDir) {
  FBouton->SetThreeDots();
  const int32_t hauteur = FEdit->height();
  // QRect::right() is the last column inside the edit, hence the + 1. With a parent 600 wide the
  // edit covers 40 to 559 and the button starts at 560 plus the edit's right margin. It is a
  // square of the edit's height.
  FBouton->setGeometry(FEdit->geometry().right() + 1 + FEdit->contentsMargins().right(), FEdit->y(), hauteur, hauteur);
  QObject::connect(FBouton, &QAbstractButton::clicked, FPanel, [this] { Choisir(); });
}

void TSaisiePathPourUnEtablissement::Choisir() {
  // The choice starts from the present text. A false result leaves the edit as it was; a new
  // folder set in it is checked through textChanged.
  QString repertoire = FEdit->Text();
  if (FChoixDir && FChoixDir->ChoisirRepertoire(repertoire, false, SExporterDans.Charger(), QString()))
    FEdit->SetText(repertoire);
}

void TSaisiePathPourUnEtablissement::Verifier() {
  const QString valeur = GetLaValeurSaisie();
  // The folder is looked up only for an enabled row with a text and a chooser. Without a chooser,
  // an enabled row is not OK.
  const bool ok =
      !FEdit->isEnabled() || (!valeur.isEmpty() && FChoixDir && FChoixDir->RepertoireAccessible(FEdit->Text(), true));
  Afficher(ok, valeur.isEmpty() ? SRepertoireObligatoireEtablissement.Charger() : SRepertoireInaccessible.Charger());
}

void TSaisiePathPourUnEtablissement::Activer(bool active) {
  FBouton->setEnabled(active);
  TSaisiePourUnEtablissement::Activer(active);
}

// ---- Tables

TTableauSaisiePourLesEtablissements::TTableauSaisiePourLesEtablissements(int32_t hauteur,
                                                                         IExportVelmoVersENT* infoExportENT,
                                                                         std::function<void()> faireSiChange)
    : FInfoExportENT(infoExportENT), FHauteur(hauteur), FAFaireSiChange(std::move(faireSiChange)) {}

TTableauSaisiePourLesEtablissements::~TTableauSaisiePourLesEtablissements() = default;

// The derived constructors call this with the function that makes their kind of row. FHauteur is
// the top of the next row: three rows of 40 starting at 100 are placed at 100, 140 and 180, and it
// ends at 220. FInfoExportENT and each row returned must be non-null.
void TTableauSaisiePourLesEtablissements::Construire(
    const std::function<std::unique_ptr<TSaisiePourUnEtablissement>(uint32_t, const QString&, int32_t)>& creerLigne) {
  for (const uint32_t numero : FInfoExportENT->LireListeNumerosEtablissements()) {
    FSaisies.push_back(creerLigne(numero, FInfoExportENT->LireNomEtablissement(numero), FHauteur));
    FHauteur += FSaisies.back()->GetHauteur();
  }
}

void TTableauSaisiePourLesEtablissements::PourChaqueLigneConnue(
    const TypeTableParamEtab& tableParamEtab,
    const std::function<void(TSaisiePourUnEtablissement&, const TypeExportationNewPourENT&)>& action) {
  // A row whose number is not in the table is passed over and keeps its text.
  for (const auto& s : FSaisies)
    if (const auto it = tableParamEtab.find(s->Etab()); it != tableParamEtab.end()) action(*s, it->second);
}

void TTableauSaisiePourLesEtablissements::Ecrire(
    const QString& socleENT, bool exportActif, TypeExportDestination destination, TypeTableParamEtab& tableParamEtab,
    const std::function<void(const TSaisiePourUnEtablissement&, TypeExportationNewPourENT&)>& valeur) {
  for (const auto& s : FSaisies) {
    const auto it = tableParamEtab.find(s->Etab());
    // The lookup uses find so that a row without an entry adds none; entries without a row are
    // left unchanged.
    if (it == tableParamEtab.end()) continue;
    TypeExportationNewPourENT& e = it->second;
    e.Partenaire = socleENT;
    e.TousEtabsEnsembles = false;
    e.ExportActif = exportActif;
    e.Destination = destination;
    // The caller's function fills the one field that depends on the kind of table, URL or Chemin;
    // the other keeps its value.
    valeur(*s, e);
  }
}

void TTableauSaisiePourLesEtablissements::SurChangementLigne() {
  FEstOK = false;
  // One row that is OK is enough: with three rows and one valid, the table is OK. Starting from
  // false makes a table without rows not OK here.
  for (const auto& s : FSaisies) FEstOK = FEstOK || s->EstOK();
  if (FAFaireSiChange) FAFaireSiChange();
}

void TTableauSaisiePourLesEtablissements::Activer(bool active) {
  // This value lasts only when there are no rows. Otherwise each row's Activer runs its check and
  // calls SurChangementLigne, which recomputes it and notifies the owner once per row.
  FEstOK = true;
  for (const auto& s : FSaisies) s->Activer(active);
}

TTableauSaisieURLPourLesEtablissements::TTableauSaisieURLPourLesEtablissements(QWidget* parent, int32_t hauteur,
                                                                               IExportVelmoVersENT* infoExportENT,
                                                                               std::function<void()> faireSiChange)
    : TTableauSaisiePourLesEtablissements(hauteur, infoExportENT, std::move(faireSiChange)) {
  // Rows start empty and get their values in Initialiser. Their callbacks keep this, so the table
  // must stay at the same address while they live.
  Construire([&](uint32_t numero, const QString& nom, int32_t haut) -> std::unique_ptr<TSaisiePourUnEtablissement> {
    return std::make_unique<TSaisieURLPourUnEtablissement>(parent, haut, numero, nom, QString(),
                                                           [this] { SurChangementLigne(); });
  });
}

void TTableauSaisieURLPourLesEtablissements::Initialiser(const TypeTableParamEtab& tableParamEtab) {
  PourChaqueLigneConnue(tableParamEtab, [](TSaisiePourUnEtablissement& s, const TypeExportationNewPourENT& e) {
    s.SetLaValeurSaisie(e.URL);
  });
}

void TTableauSaisieURLPourLesEtablissements::Finaliser(const QString& socleENT, bool exportActif,
                                                       TypeTableParamEtab& tableParamEtab) {
  Ecrire(socleENT, exportActif, TypeExportDestination::URL, tableParamEtab,
         [](const TSaisiePourUnEtablissement& s, TypeExportationNewPourENT& e) {
           // A row that is not OK erases the stored URL. A disabled row is OK, so its text is
           // written as it stands.
           e.URL = s.EstOK() ? s.GetLaValeurSaisie() : QString();
         });
}

TTableauSaisiePathPourLesEtablissements::TTableauSaisiePathPourLesEtablissements(QWidget* parent, int32_t hauteur,
                                                                                 IExportVelmoVersENT* infoExportENT,
                                                                                 std::function<void()> faireSiChange,
                                                                                 IGUIChoixRepertoire* choixRepertoire)
    : TTableauSaisiePourLesEtablissements(hauteur, infoExportENT, std::move(faireSiChange)) {
  Construire([&](uint32_t numero, const QString& nom, int32_t haut) -> std::unique_ptr<TSaisiePourUnEtablissement> {
    // All the rows use the same chooser, both to pick a folder and to check access to it.
    return std::make_unique<TSaisiePathPourUnEtablissement>(
        parent, haut, numero, nom, QString(), [this] { SurChangementLigne(); }, choixRepertoire);
  });
}

void TTableauSaisiePathPourLesEtablissements::Initialiser(const TypeTableParamEtab& tableParamEtab) {
  PourChaqueLigneConnue(tableParamEtab, [](TSaisiePourUnEtablissement& s, const TypeExportationNewPourENT& e) {
    s.SetLaValeurSaisie(e.Chemin);
  });
}

void TTableauSaisiePathPourLesEtablissements::Finaliser(const QString& socleENT, bool exportActif,
                                                        TypeTableParamEtab& tableParamEtab) {
  Ecrire(socleENT, exportActif, TypeExportDestination::Chemin, tableParamEtab,
         [](const TSaisiePourUnEtablissement& s, TypeExportationNewPourENT& e) {
           // Unlike the URL table, a disabled row writes an empty path here, whatever its edit
           // contains.
           e.Chemin = s.EstOK() && s.Edit()->isEnabled() ? s.GetLaValeurSaisie() : QString();
         });
}

}  // namespace orvane
