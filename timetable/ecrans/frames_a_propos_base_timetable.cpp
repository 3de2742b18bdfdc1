/*
 * Builds three panels about a timetable base: the history of its operations, its grid structure
 * and its counts. The history fetches a cell from the source when the list asks for it, while the
 * structure is copied into labels once, at construction. The counts go from one table per group
 * into a content, then into a selection list, and the lists are aligned on the largest sizes
 * found. The history frame holds its source by raw pointer, so the source must outlive it. A
 * factory at the end makes the frames for callers that know only its interface.
 */
#include "timetable/ecrans/frames_a_propos_base_timetable.h"

#include "timetable/carte_identite.h"
#include "timetable/donnees_quantitatives_base.h"
#include "timetable/info_structure_grille.h"
#include "timetable/operations_base.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

TFrameKelInformationBase::TFrameKelInformationBase(QWidget* parent, IGestionAProposBaseTremline* gestion,
                                                   const QString& titre)
    : QWidget(parent), FSource(gestion) {
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  FTitre = new TOvLabel(this);
  FTitre->SetCaption(titre);
  disposition->addWidget(FTitre);
  FListe = new TOvSkinListe(this);
  FListe->setObjectName(u"ListeOperations"_qs);
  FListe->SetAvecBoutonExportCSV(false);
  FListe->SetAvecBoutonRecherche(true);
  FListe->SetScrollBars(ssVertical);
  FListe->SetShowHintTitre(true);
  FListe->SetDefaultMinColWidth(5);
  FListe->SetVelmoOptions(SansSelection);
  disposition->addWidget(FListe, 1);
  // Each column object receives this frame and its own index, from which it works out its cells. A
  // column without a title hint shows its title as the hint instead.
  for (int32_t c = 0; c < kNombreColonnesOperations; ++c) {
    const TypeColonneOperation d = ColonneOperation(c);
    TOvInfoColonneClientGraphique::CreateTitre<TInfoColonneListeOperations>(
        FListe, nullptr, d.Nom, d.Titre, d.HintTitre.isEmpty() ? d.Titre : d.HintTitre, d.Largeur, d.HintTitre, false,
        nullptr, this, c);
  }
  FListe->SetFixedCols(0);
  FListe->SetFixedRows(1);
  FListe->SurAccederHint = [this](QObject*, int32_t, int32_t ligne, const QString& nomCol, int32_t&) {
    return HintCellule(ligne, nomCol);
  };
  FListe->SurForcerHint = [this](QObject*, int32_t ligne, const QString& nomCol) { return HintForce(ligne, nomCol); };
  // The number of lines is set once, here; a negative count from the source gives an empty list.
  FListe->SetNombreLignes(std::max(0, gestion->GetNombreEvenements()));
}

namespace {

// The list names a column by its text while HintCelluleOperation takes an index; -1 means that no
// column has this name.
int32_t ColonneOperationDeNom(const QString& nom) {
  for (int32_t c = 0; c < kNombreColonnesOperations; ++c)
    if (ColonneOperation(c).Nom == nom) return c;
  return -1;
}

}  // namespace

QString TFrameKelInformationBase::HintCellule(int32_t operation, const QString& nomColonne) const {
  if (operation < 1 || operation > FSource->GetNombreEvenements()) return {};
  return HintCelluleOperation(FSource, operation, ColonneOperationDeNom(nomColonne)).Texte;
}

bool TFrameKelInformationBase::HintForce(int32_t operation, const QString& nomColonne) const {
  if (operation < 1 || operation > FSource->GetNombreEvenements()) return false;
  return HintCelluleOperation(FSource, operation, ColonneOperationDeNom(nomColonne)).Force;
}

// The label column takes the width the others leave. With four columns, a grid 600 pixels wide and
// 200 for the other three, it gets 600 - 200 - 4 = 396, one pixel being set aside per column. When
// less than the scaled minimum remains, the minimum wins and the columns may together be wider
// than the grid.
void TFrameKelInformationBase::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  const TVueGrille grille = FListe->Vue();
  // The indexes used below fit only the full set of history columns, so any other grid is left as
  // it is.
  if (grille.ColCount() != kNombreColonnesOperations) return;
  int32_t autres = 0;
  for (int32_t c = 0; c < kNombreColonnesOperations; ++c)
    if (c != kColonneLibelleOperation) autres += grille.GetColWidths(c);
  const int32_t reste = grille.Widget()->width() - autres - kNombreColonnesOperations;
  FListe->SetColWidths(kColonneLibelleOperation, std::max(reste, MettreAEchelle(kLargeurMinLibelleOperation)));
}

TypeCelluleLigne TInfoColonneListeOperations::CelluleLigne(int32_t ligne) {
  TypeCelluleLigne cellule;
  IGestionAProposBaseTremline* source = FFrame->Source();
  const int32_t operation = ligne + 1;
  if (operation < 1 || operation > source->GetNombreEvenements()) {
    cellule.Infos = TypeInfosCell::CreateStd(QString(), kAlignementGauche, QString());
    return cellule;
  }
  const QString hint = HintCelluleOperation(source, operation, FColonne).Texte;
  QString image;
  switch (FColonne) {
    case kColonneDateOperation:
      cellule.Infos = TypeInfosCell::CreateStd(source->EvenementDate(operation), kAlignementGauche, hint);
      return cellule;
    case kColonneLibelleOperation:
      cellule.Infos = TypeInfosCell::CreateStd(source->EvenementLibelle(operation), kAlignementGauche, hint);
      return cellule;
    case kColonneApplicationOperation: image = IconeApplicationOperation(source, operation); break;
    case kColonneModeOperation: image = IconeModeOperation(source->EvenementAutomatique(operation)); break;
    default: break;
  }
  // Without a picture the cell stays blank but keeps its hint.
  cellule.Infos = image.isEmpty() ? TypeInfosCell::CreateStd(QString(), kAlignementGauche, hint)
                                  : TypeInfosCell::CreateImage(image, kAlignementCentre, hint, kAlignementCentre,
                                                               QString(), kAlignementGauche);
  return cellule;
}

// A title spans both columns and has no value label; the null stored in its pair is how Lignes
// tells it from a row with a value.
TFrameInfoStructureGrille::TFrameInfoStructureGrille(QWidget* parent, IGestionAProposBaseTremline* gestion)
    : QWidget(parent) {
  auto* disposition = new QGridLayout(this);
  QFont gras = font();
  gras.setBold(true);
  int rang = 0;
  for (const TypeLigneStructureGrille& ligne : LignesInfoStructureGrille(gestion->GetInfoParametresGrille())) {
    auto* l = new TOvLabel(this);
    l->SetCaption(ligne.Libelle);
    TOvLabel* v = nullptr;
    if (ligne.Titre) {
      l->setFont(gras);
      disposition->addWidget(l, rang, 0, 1, 2);
    } else {
      v = new TOvLabel(this);
      v->SetCaption(ligne.Valeur);
      v->setFont(gras);
      disposition->addWidget(l, rang, 0);
      disposition->addWidget(v, rang, 1);
    }
    FLignes.emplace_back(l, v);
    ++rang;
  }
  disposition->setColumnStretch(1, 1);
  // rang is now one past the last row, so this empty row takes the spare height and the lines stay
  // packed at the top.
  disposition->setRowStretch(rang, 1);
}

QStringList TFrameInfoStructureGrille::Lignes() const {
  QStringList lignes;
  for (const auto& [l, v] : FLignes) lignes << (v ? l->Caption() + u' ' + v->Caption() : l->Caption());
  return lignes;
}

QString TContenuAffKelDonneesQuantitatives::GetTitre(TListeSelec*, int32_t colonne, TypeLigneTitre) {
  return colonne == kColonneNomDonneeQuantitative ? Table()->Libelle() : QString();
}

// The container each list is built with. Its handlers are empty: a selection, a validation or a
// change of size in a list has no effect on the frame.
class TFrameDonneesQuantitatives::TConteneur : public TObjetInterfacable, public IContainerListeSelec {
 public:
  TConteneur() : TObjetInterfacable(true) {}
  void SurSelectionModifiee(IListeSelec*) override {}
  void SurValidation(IListeSelec*, TypeEtatValidation) override {}
  void SurListeModifiee(IListeSelec*, int32_t, int32_t) override {}
  void SurEditionEnCours(IListeSelec*, bool) override {}
  void AdapterTaille(IListeSelec*, int32_t, int32_t) override {}

 protected:
  // Answers for the container interface first and leaves other identifiers to the base class;
  // without this override the container interface could not be obtained by identifier.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IContainerListeSelec>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

namespace {

// Between lists and above them, at 96 DPI.
constexpr int32_t kMargeListesDonnees = 3;

}  // namespace

TFrameDonneesQuantitatives::TFrameDonneesQuantitatives(QWidget* parent,
                                                       IFournisseurDonneesQuantitativesBaseKel* donnees,
                                                       IInformationApplication* application, bool depuisCarteIdentite)
    : QWidget(parent) {
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  FPanelDonnees = new QWidget(this);
  FPanelDonnees->setObjectName(u"PanelDonnees"_qs);
  disposition->addWidget(FPanelDonnees);
  Initialiser(donnees, application, depuisCarteIdentite);
}

// C++ frees the members before the QWidget base deletes its children, so without this loop the
// contents would go while the lists still existed. A list is detached from the panel, then
// deleted, and only then are the contents released.
TFrameDonneesQuantitatives::~TFrameDonneesQuantitatives() {
  // The lists first: nothing they do while they go reaches a freed content.
  for (TListeSelec* liste : FListes) {
    liste->setParent(nullptr);
    delete liste;
  }
  FListes.clear();
  FContenus.clear();
}

// Meant to run once, from the constructor, since it installs the panel's layout. The container
// comes first because each list receives it.
void TFrameDonneesQuantitatives::Initialiser(IFournisseurDonneesQuantitativesBaseKel* donnees,
                                             IInformationApplication* application, bool depuisCarteIdentite) {
  FConteneur = Creer<TConteneur>();
  auto* rangee = new QHBoxLayout(FPanelDonnees);
  const int32_t marge = MettreAEchelle(kMargeListesDonnees);
  rangee->setContentsMargins(0, marge, 0, 0);
  rangee->setSpacing(marge);
  for (int32_t r = 0; r < kNombreRegroupementsDonneesQuantitativesKel; ++r) {
    // The loop index doubles as the group's enum value, so the values must run from 0 without a
    // gap. Object names keep that number when a group is skipped: with group 1 empty, they end in
    // 0 and 2.
    auto table = std::make_unique<TTableAffKelDonneesQuantitatives>(
        static_cast<TypeRegroupementDonneesQuantitativesKel>(r), donnees, application, depuisCarteIdentite);
    if (table->NombreLignes() == 0) continue;
    // The content becomes the table's owner, hence the release; FContenus then keeps the content
    // alive for its list.
    auto contenu = std::make_unique<TContenuAffKelDonneesQuantitatives>(table.release());
    auto* liste = new TListeSelec(FPanelDonnees, FConteneur.get());
    liste->setObjectName(u"ListeDonnees%1"_qs.arg(r));
    liste->DefinirColonnes({kColonneNomDonneeQuantitative, kColonneDonneeQuantitative}, {1, -60});
    liste->DefinirLignesTitre({1.0});
    liste->SetAvecBoutonExportCSV(false);
    liste->SetContenu(contenu.get(), 0);
    rangee->addWidget(liste, 0, Qt::AlignLeft | Qt::AlignTop);
    // Each list is measured once its content is set. The maxima are final only after the loop,
    // which is why widths and heights are fixed there and not here.
    FLargeurMax = std::max(FLargeurMax, liste->LargeurNecessaire());
    FHauteurMax = std::max(FHauteurMax, liste->HauteurNecessaire());
    FListes.push_back(liste);
    FContenus.push_back(std::move(contenu));
  }
  rangee->addStretch(1);
  AjusterLargeurListes();
  for (TListeSelec* liste : FListes) liste->setFixedHeight(FHauteurMax);
}

// The total covers the lists and the gaps between them, not the stretch on the right: three lists
// of 200 pixels at 96 DPI give 600 + 3 * 2 = 606. Without a list the result is 0, which avoids
// counting a gap of -1.
int32_t TFrameDonneesQuantitatives::AjusterLargeurListes() {
  for (TListeSelec* liste : FListes) liste->setFixedWidth(FLargeurMax);
  const auto n = static_cast<int32_t>(FListes.size());
  return n == 0 ? 0 : FLargeurMax * n + MettreAEchelle(kMargeListesDonnees) * (n - 1);
}

// The pointers are borrowed: the frame keeps ownership and they die with it.
std::vector<TContenuAffKelDonneesQuantitatives*> TFrameDonneesQuantitatives::Contenus() const {
  std::vector<TContenuAffKelDonneesQuantitatives*> contenus;
  for (const auto& c : FContenus) contenus.push_back(c.get());
  return contenus;
}

// The parent widget owns the new frame, as in the two methods below; with a null parent, deleting
// it falls to the caller.
QWidget* TFabriqueFramesAProposBase::CreerFrameInformationBase(QWidget* parent, IGestionAProposBaseTremline* gestion,
                                                               const QString& titre) {
  return new TFrameKelInformationBase(parent, gestion, titre);
}

QWidget* TFabriqueFramesAProposBase::CreerFrameInfoStructureGrille(QWidget* parent,
                                                                   IGestionAProposBaseTremline* gestion) {
  return new TFrameInfoStructureGrille(parent, gestion);
}

QWidget* TFabriqueFramesAProposBase::CreerFrameDonneesQuantitatives(QWidget* parent,
                                                                    IFournisseurDonneesQuantitativesBaseKel* donnees,
                                                                    IInformationApplication* application) {
  // The interface has no argument saying where the counts come from, so the provider's actual
  // class decides: an identity card gives true, another provider false.
  return new TFrameDonneesQuantitatives(parent, donnees, application,
                                        dynamic_cast<TCarteIdentiteKel*>(donnees) != nullptr);
}

bool TFabriqueFramesAProposBase::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFabriqueFramesAProposBase>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
