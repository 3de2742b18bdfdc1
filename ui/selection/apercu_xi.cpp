/*
 * Shows a debug table in a window with one grid, a text column for each column name. The
 * constructor builds the columns, sorts the table and only then connects it to the grid. After
 * that the grid's sort, hint and typed search hooks are answered by the table. The window owns the
 * table, and once shown it resizes itself to fit the grid.
 */
#include "ui/selection/apercu_xi.h"

#include "ui/drawing/bases/curseurs.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// This starting size lasts only until ApresAffichage fits the window to the list.
constexpr int32_t kLargeurClient = 622;
constexpr int32_t kHauteurClient = 458;
constexpr int32_t kLargeurMinimale = 100;
constexpr int32_t kHauteurMinimale = 100;
constexpr int32_t kLargeurColonne = 100;
constexpr int32_t kLargeurMinColonne = 5;
constexpr TCursor kCurseurHint = 2;

// A column of field values: the text at its position in the line's article.
class TColonneValeurs : public TOvInfoColonneClientGraphique {
 public:
  TColonneValeurs(TXiTableAffDebug* table, int32_t position) : FTable(table), FPosition(position) {}
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infosCell) override {
    const TypeAffDebug* ligne = FTable->ArticleEnPlace(numero);
    // A number without an article gives no cell, whereas a line with too few values gives an empty
    // one: with two values, position 2 fails the test 2 < 2 and shows no text.
    if (!ligne) return false;
    const QString texte = FPosition < static_cast<int32_t>(ligne->ValeurChamps.size())
                              ? ligne->ValeurChamps[static_cast<size_t>(FPosition)]
                              : QString();
    infosCell = TypeInfosCell::CreateStd(texte, kAlignementGauche, QString());
    return true;
  }

 private:
  // Not owned: the window frees the table.
  TXiTableAffDebug* FTable;
  int32_t FPosition;
};

}  // namespace

TXiOverview::TXiOverview(QWidget* proprietaire, TXiTableAffDebug* table, int32_t slotSkin)
    : TOvSkinForm(proprietaire, slotSkin), FTable(table) {
  setObjectName(u"XiOverview"_qs);
  setWindowTitle(STitreApercuXi.Charger());
  SetResizeable(true);
  SetMaximiser(true);
  SetPosition(poMainFormCenter);
  setMinimumSize(kLargeurMinimale, kHauteurMinimale);
  resize(kLargeurClient, kHauteurClient);

  FListeValeurs = new TOvSkinListe(this);
  FListeValeurs->setObjectName(u"ListeValeurs"_qs);
  // Its size is the window's: the layout does not hold it to a minimum.
  FListeValeurs->setMinimumSize(1, 1);
  FListeValeurs->SetHintCursor(kCurseurHint);
  FListeValeurs->SetNormalCursor(crDefault);
  FListeValeurs->SetDefaultMinColWidth(kLargeurMinColonne);
  FListeValeurs->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goColMoving |
                            goThumbTracking);
  FListeValeurs->SetShowHintTitre(true);
  FListeValeurs->SetAvecBoutonRecherche(true);
  FListeValeurs->LibelleExtraction().SetAlignment(kAlignementCentre);
  FListeValeurs->LibelleSelection().SetAlignment(kAlignementCentre);
  const QStringList& noms = FTable->NomsColonnes();
  // The index c picks both the name and the value's position in ValeurChamps, so names and values
  // must be in the same order. The sort and the hints find a column by its name.
  for (int32_t c = 0; c < FTable->NombreColonnes(); ++c)
    TOvInfoColonneClientGraphique::CreateTitre<TColonneValeurs>(FListeValeurs, nullptr, noms[c], noms[c], noms[c],
                                                                kLargeurColonne, noms[c], false, nullptr, FTable, c);
  FListeValeurs->SetFixedCols(0);
  FListeValeurs->SetNombreTris(1);
  // Sort criteria are numbered from 1. The test keeps an empty table from indexing a name that
  // does not exist.
  if (!noms.isEmpty()) FListeValeurs->SetNomColonneTri(1, noms[FTable->ColonneTri()]);
  // Sorting before the interface is set means the grid reads lines that are already in order.
  FTable->Trier();
  FListeValeurs->SetInterfaceur(FTable->Interfaceur());
  FListeValeurs->SetNombreLignes(FTable->NombreLignes());

  FListeValeurs->SurTrierColonnes = [this](QObject*, TypeTrisChanges) { ListeValeursSurTrierColonnes(); };
  FListeValeurs->SurAccederHint = [this](QObject*, int32_t, int32_t ligne, const QString& nomColonne, int32_t&) {
    return ListeValeursSurAccederHint(ligne, nomColonne);
  };
  FListeValeurs->SurParseur = [this](QObject*, const QString& texte) { return ListeValeursSurParseur(texte); };

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(1, 1, 1, 1);
  disposition->addWidget(FListeValeurs);
}

TXiOverview::~TXiOverview() {
  // The list is a child widget, destroyed only after this body has run, so it outlives the table
  // and must let go of it first.
  FListeValeurs->SetInterfaceur(nullptr);
  FTable->Free();
}

void TXiOverview::Visualiser(TCustomXi*, QWidget*, TOvSkinData*) {}

void TXiOverview::ListeValeursSurTrierColonnes() {
  // Sorting moves lines without changing their number, so a repaint is enough, and only when the
  // table reports true.
  if (FTable->TrierSurColonne(FListeValeurs->GetNomColonneTri(1))) FListeValeurs->Invalidate();
}

QString TXiOverview::ListeValeursSurAccederHint(int32_t ligne, const QString& nomColonne) const {
  return FTable->TexteCellule(ligne, nomColonne);
}

int32_t TXiOverview::ListeValeursSurParseur(const QString& texte) { return FTable->LigneDeTexte(texte); }

QSize TXiOverview::TailleClientVoulue() const {
  // Each side is limited on its own: a total of 1200 by 400 gives 900 by 400.
  return {std::min(FListeValeurs->LargeurTotaleColonnes(), kLargeurMax),
          std::min(FListeValeurs->HauteurTotaleLignes(), kHauteurMax)};
}

void TXiOverview::ApresAffichage() {
  TOvSkinForm::ApresAffichage();
  // The margins are added so that the list itself gets the wanted size. The layout's 1 pixel on
  // each side turns a width of 300 into 302 before any margins of the window. The minimum size
  // still holds for a small list.
  const QMargins marges = contentsMargins() + layout()->contentsMargins();
  resize(TailleClientVoulue().grownBy(marges));
}

}  // namespace orvane
