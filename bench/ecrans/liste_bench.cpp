// The list grid over a display table of 10^5 and 10^6 lines: attaching the
// table, setting the line count and reading the article and the cell
// description of every row of one screen, beside a QTableView over a
// QAbstractTableModel of the same lines reset and laid out, then the same
// screen read through the model (the anchor: the platform's own virtual
// list). The grid's counters show that it keeps nothing per row: no height
// table, a bitmap of the window only.
//
// Then the grid's geometry at 10^5 and 10^6 rows, all of the default height
// or with a height table of varied heights and 10 % hidden rows: scrolling
// (1000 thumb positions end to end, 1000 line steps, 1000 page steps, each
// followed by the drawing geometry of the screen) and hit tests at random
// points, beside a QTableView over a model of the same rows with the same
// sizes, moved through its vertical scroll bar.
//
// Then selecting every line of 10^5 and 10^6 and selecting the same
// articles again after a permutation of the lines, against a
// QItemSelectionModel over the whole range kept through a model re-sort;
// a shift-click selecting every line of 10^5 then control-clicks, through
// the grid's mouse events, against a table view selecting rows;
// and folding and unfolding every group of a 10^5-article table in three
// levels, each followed by one screen, against QTreeView::collapseAll and
// expandAll over a QStandardItemModel of the same shape.
//
// Then one screen of 50 rows x 10 columns painted cell by cell into the
// grid's bitmap (text cells, then mixed glyph and picture cells) against a
// QTableView's QStyledItemDelegate painting each cell of a
// QAbstractTableModel of the same data, at the view's cell rectangles, into
// a picture of the same size and format; and the optimal width of one column of 10^5
// rows measured on the capturing canvas against QHeaderView's
// ResizeToContents with every row measured.
//
// Then a whole paint of a 1000 x 700 grid at the first, middle and last
// screen of 10^3, 10^5 and 10^6 lines against a QTableView without row
// numbers (the grid has none), both grabbed.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "testing/table_affichage_essai.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/image_png.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDate>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace orvane::bench {
namespace {

constexpr int32_t kLignesEcran = 40;
constexpr int32_t kColonnes = 3;

// One display table per size, made once (its making is not measured).
test::TTableAffichageEssai* Table(int32_t lignes) {
  static std::map<int32_t, test::TTableAffichageEssai*> tables;
  auto& table = tables[lignes];
  if (!table) table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(lignes));
  return table;
}

// The first date of the date columns (1 January 2020).
constexpr double kDateBase = 43831;

// A column that describes its cell from the article's record: its name (0), value (1) or a date (2).
class TColonneArticle : public TAbstractInfoColonne {
 public:
  TColonneArticle(test::TTableAffichageEssai* table, int32_t champ) : FTable(table), FChamp(champ) {}
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override {
    TLigneListeEssai a;
    if (!FTable->TryLireArticle(numero, a)) return false;
    if (FChamp == 2) {
      infos = TypeInfosCell::CreateDate(kDateBase + static_cast<int32_t>(a.Valeur) % 3650, dfAnnee4Digits);
    } else {
      infos = FChamp == 0 ? TypeInfosCell::CreateStd(a.Nom, kAlignementGauche, {})
                          : TypeInfosCell::CreateNombre(a.Valeur, 0);
    }
    return true;
  }

 private:
  test::TTableAffichageEssai* FTable;
  int32_t FChamp;
};

// The same lines as a table model: the article at each line of the display table.
class TModeleArticles : public QAbstractTableModel {
 public:
  explicit TModeleArticles(test::TTableAffichageEssai* table) : FTable(table) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FTable->NombreLignes(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FColonnes; }
  void SetColonnes(int colonnes) { FColonnes = colonnes; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    TLigneListeEssai a;
    if (!FTable->TryLireArticle(FTable->LigneEnNumero(index.row() + 1), a)) return {};
    if (index.column() >= kColonnes) {
      const int champ = index.column() % 3;
      if (champ == 2) return QDate(2020, 1, 1).addDays(static_cast<int32_t>(a.Valeur) % 3650);
      return champ == 0 ? QVariant(a.Nom) : QVariant(a.Valeur);
    }
    return index.column() == 0 ? QVariant(a.Nom) : QVariant(a.Valeur);
  }
  void Reinitialiser() {
    beginResetModel();
    endResetModel();
  }

 private:
  test::TTableAffichageEssai* FTable;
  int FColonnes = kColonnes;
};

void GrilleContreQTableView(benchmark::State& etat) {
  ApplicationGraphique();
  const auto lignes = static_cast<int32_t>(etat.range(0));
  test::TTableAffichageEssai* table = Table(lignes);

  TOrvaneListe liste;
  liste.resize(600, kLignesEcran * 18);
  for (int32_t c = 0; c < kColonnes; ++c) {
    auto* colonne = new TColonneArticle(table, c == 0 ? 0 : 1);
    colonne->CreateLargeur(u"C%1"_qs.arg(c), 120, {});
    liste.AjouterColonne(colonne);
  }
  TModeleArticles modele(table);
  QTableView vue;
  vue.resize(600, kLignesEcran * 18);
  vue.verticalHeader()->setDefaultSectionSize(18);
  vue.setModel(&modele);

  int64_t lus = 0;
  MesurerPaire(
      etat,
      [&] {
        liste.SetInterfaceur(table->Interfaceur());
        liste.SetNombreLignes(table->NombreLignes());
        const int32_t premiere = liste.LigneDeRow(liste.TopLeft().Y);
        for (int32_t l = premiere; l < premiere + kLignesEcran; ++l) {
          const Cardinal numero = liste.NumeroArticleDeLigne(l);
          for (int32_t c = 0; c < liste.ColCount(); ++c) {
            TListVelmoDrawState etatCellule = 0;
            TypeInfosCell infos;
            if (liste.GetColonneAffichee(c)->GetInfosCell(numero, etatCellule, infos)) lus += infos.ToString().size();
          }
        }
        liste.SetInterfaceur(nullptr);
        liste.SetNombreLignes(0);
      },
      [&] {
        modele.Reinitialiser();
        vue.doItemsLayout();
        const int premiere = std::max(vue.rowAt(0), 0);
        for (int r = premiere; r < premiere + kLignesEcran; ++r)
          for (int c = 0; c < kColonnes; ++c) lus += modele.data(modele.index(r, c), Qt::DisplayRole).toString().size();
      });
  benchmark::DoNotOptimize(lus);
  etat.counters["table_hauteurs"] = liste.AvecTableHauteurs() ? 1 : 0;
  etat.counters["octets_bitmap"] = static_cast<double>(liste.Bitmap().sizeInBytes());
}
BENCHMARK(GrilleContreQTableView)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

constexpr int32_t kPas = 1000;
constexpr int32_t kLargeurEcran = 600;
constexpr int32_t kHauteurEcran = kLignesEcran * 18;

// Rows numbered only: geometry reads no cell.
class TModeleLignes : public QAbstractTableModel {
 public:
  explicit TModeleLignes(int32_t lignes) : FLignes(lignes) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FLignes; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColonnes; }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
  }

 private:
  int32_t FLignes;
};

// The data rows' heights of a table: 10 % hidden, the others 12 to 40 high.
std::vector<int32_t> HauteursVariees(int32_t lignes) {
  std::mt19937 alea(5);
  std::vector<int32_t> hauteurs(static_cast<size_t>(lignes));
  for (int32_t& h : hauteurs) h = alea() % 10 == 0 ? 0 : static_cast<int32_t>(12 + alea() % 29);
  return hauteurs;
}

// The grid and the view over the same rows, with the same sizes.
struct TGrilleEtVue {
  TGrilleEtVue(int32_t lignes, bool avecTable) : modele(lignes) {
    liste.resize(kLargeurEcran, kHauteurEcran);
    liste.SetColCount(kColonnes + 1);
    liste.SetNombreLignes(lignes);
    vue.resize(kLargeurEcran, kHauteurEcran);
    vue.verticalHeader()->setMinimumSectionSize(1);
    vue.verticalHeader()->setDefaultSectionSize(18);
    vue.setModel(&modele);
    if (!avecTable) return;
    const std::vector<int32_t> hauteurs = HauteursVariees(lignes);
    liste.DebuterChangementsDifferes();
    for (int32_t l = 0; l < lignes; ++l) liste.SetRowHeights(liste.RowDeLigne(l + 1), hauteurs[static_cast<size_t>(l)]);
    liste.TerminerChangementsDifferes();
    QHeaderView* entete = vue.verticalHeader();
    for (int32_t l = 0; l < lignes; ++l) {
      const int32_t h = hauteurs[static_cast<size_t>(l)];
      if (h == 0)
        entete->setSectionHidden(l, true);
      else if (h != 18)
        entete->resizeSection(l, h);
    }
  }
  // The largest top row: the one that still shows the last shown row whole.
  int32_t HautMaximal() {
    TypeInfosDessinGrille infos;
    liste.CalculerInfosDessin(infos);
    int32_t derniere = liste.RowCount() - 1;
    while (derniere > liste.FixedRows() && liste.GetRowHeights(derniere) == 0) --derniere;
    return liste.CalcMaxTopLeft({liste.LeftCol(), derniere}, infos).Y;
  }

  TOrvaneListe liste;
  TModeleLignes modele;
  QTableView vue;
};

void DefilementGrilleContreQTableView(benchmark::State& etat) {
  ApplicationGraphique();
  TGrilleEtVue g(static_cast<int32_t>(etat.range(0)), etat.range(1) != 0);
  TOrvaneListe& liste = g.liste;
  const int32_t hautMaximal = g.HautMaximal();
  const int64_t debut = liste.PositionRow(liste.FixedRows());
  const int64_t fin = liste.PositionRow(hautMaximal);
  QScrollBar* barre = g.vue.verticalScrollBar();
  int64_t vus = 0;
  MesurerPaire(
      etat,
      [&] {
        TypeInfosDessinGrille infos;
        // The thumb from top to bottom: its pixel gives the top row.
        for (int32_t k = 0; k < kPas; ++k) {
          const int32_t haut = liste.RowAPosition(debut + (fin - debut) * k / (kPas - 1));
          liste.SetTopRow(std::min(haut, hautMaximal));
          liste.CalculerInfosDessin(infos);
          vus += infos.DerniereLigneEntiere;
        }
        liste.SetTopRow(liste.FixedRows());
        const QPoint p(100, 100);
        for (int32_t k = 0; k < kPas; ++k) {
          QWheelEvent cran(p, p, {}, {0, -QWheelEvent::DefaultDeltasPerStep}, Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
          QCoreApplication::sendEvent(&liste, &cran);
          liste.CalculerInfosDessin(infos);
          vus += infos.DerniereLigneEntiere;
        }
        for (int32_t k = 0; k < kPas; ++k) {
          liste.SetTopRow(std::min(infos.DerniereLigneEntiere + 1, hautMaximal));
          liste.CalculerInfosDessin(infos);
          vus += infos.DerniereLigneEntiere;
        }
        liste.SetTopRow(liste.FixedRows());
      },
      [&] {
        const int32_t haut = g.vue.viewport()->height();
        const auto derniere = [&] { vus += g.vue.rowAt(0) + g.vue.rowAt(haut - 1); };
        for (int32_t k = 0; k < kPas; ++k) {
          barre->setValue(barre->minimum() +
                          static_cast<int32_t>(int64_t{barre->maximum() - barre->minimum()} * k / (kPas - 1)));
          derniere();
        }
        barre->setValue(barre->minimum());
        for (int32_t k = 0; k < kPas; ++k) {
          barre->triggerAction(QAbstractSlider::SliderSingleStepAdd);
          derniere();
        }
        for (int32_t k = 0; k < kPas; ++k) {
          barre->triggerAction(QAbstractSlider::SliderPageStepAdd);
          derniere();
        }
        barre->setValue(barre->minimum());
      });
  benchmark::DoNotOptimize(vus);
  etat.counters["table_hauteurs"] = liste.AvecTableHauteurs() ? 1 : 0;
}
BENCHMARK(DefilementGrilleContreQTableView)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"lignes", "table"})
    ->Unit(benchmark::kMicrosecond);

void PointsVersCellulesContreQTableView(benchmark::State& etat) {
  ApplicationGraphique();
  TGrilleEtVue g(static_cast<int32_t>(etat.range(0)), etat.range(1) != 0);
  // Half way down, where a walk from the first row would cost the most.
  g.liste.SetTopRow(g.HautMaximal() / 2);
  QScrollBar* barre = g.vue.verticalScrollBar();
  barre->setValue((barre->minimum() + barre->maximum()) / 2);
  std::mt19937 alea(3);
  std::vector<QPoint> points(kPas);
  for (QPoint& p : points)
    p = {static_cast<int32_t>(alea() % kLargeurEcran), static_cast<int32_t>(alea() % kHauteurEcran)};
  int64_t trouves = 0;
  MesurerPaire(
      etat,
      [&] {
        for (const QPoint& p : points) trouves += g.liste.MouseCoord(p.x(), p.y()).Y;
      },
      [&] {
        for (const QPoint& p : points) trouves += g.vue.indexAt(p).row();
      });
  benchmark::DoNotOptimize(trouves);
}
BENCHMARK(PointsVersCellulesContreQTableView)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"lignes", "table"})
    ->Unit(benchmark::kMicrosecond);

// --- Selection and grouped lines

// The same articles as Table(lignes), ranked in reverse: the article of
// line l there at line lignes - l + 1 here (a permutation, made once).
test::TTableAffichageEssai* TableInversee(int32_t lignes) {
  static std::map<int32_t, test::TTableAffichageEssai*> tables;
  auto& table = tables[lignes];
  if (table) return table;
  table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(lignes));
  std::vector<Cardinal> numeros;
  for (int32_t ligne = 1; ligne <= lignes; ++ligne) numeros.push_back(table->LigneEnNumero(ligne));
  for (int32_t ligne = 1; ligne <= lignes; ++ligne) {
    TLigneListeEssai a;
    table->TryLireArticle(numeros[static_cast<size_t>(ligne - 1)], a);
    a.Rang = lignes - ligne + 1;
    table->EcrireArticle(numeros[static_cast<size_t>(ligne - 1)], a);
  }
  return table;
}

// A model whose rows can be re-sorted in reverse, moving its persistent
// indexes (the selection's) as a sorting model does.
class TModeleTriable : public QAbstractTableModel {
 public:
  explicit TModeleTriable(int32_t lignes) : FOrdre(static_cast<size_t>(lignes)) {
    for (size_t i = 0; i < FOrdre.size(); ++i) FOrdre[i] = static_cast<int32_t>(i + 1);
  }
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(FOrdre.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColonnes; }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::DisplayRole ? QVariant(FOrdre[static_cast<size_t>(index.row())]) : QVariant();
  }
  void Inverser() {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::reverse(FOrdre.begin(), FOrdre.end());
    const QModelIndexList avant = persistentIndexList();
    QModelIndexList apres;
    apres.reserve(avant.size());
    const int dernier = static_cast<int>(FOrdre.size()) - 1;
    for (const QModelIndex& i : avant) apres.append(index(dernier - i.row(), i.column()));
    changePersistentIndexList(avant, apres);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }

 private:
  std::vector<int32_t> FOrdre;
};

// Select every line, then select the same articles again after the table's
// lines were permuted (the permutation itself, the table's work, is not
// measured): the grid's line set and its re-reading by article number,
// against a QItemSelectionModel selecting the whole range of a table view
// and keeping it through the model's re-sort.
void SelectionnerToutContreQItemSelectionModel(benchmark::State& etat) {
  ApplicationGraphique();
  const auto lignes = static_cast<int32_t>(etat.range(0));
  test::TTableAffichageEssai* table = Table(lignes);
  test::TTableAffichageEssai* inversee = TableInversee(lignes);
  TOrvaneListe liste;
  liste.resize(kLargeurEcran, kHauteurEcran);
  liste.SetColCount(kColonnes);
  std::vector<int32_t> toutes(static_cast<size_t>(lignes));
  for (int32_t l = 0; l < lignes; ++l) toutes[static_cast<size_t>(l)] = l + 1;

  TModeleTriable modele(lignes);
  QTableView vue;
  vue.resize(kLargeurEcran, kHauteurEcran);
  vue.setModel(&modele);
  QItemSelectionModel* selection = vue.selectionModel();
  const QItemSelection tout(modele.index(0, 0), modele.index(lignes - 1, kColonnes - 1));

  int64_t selectionnes = 0;
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        liste.SetInterfaceur(table->Interfaceur());
        liste.SetNombreLignes(lignes);
        std::vector<Cardinal> numeros;
        chrono.Mesurer([&] {
          liste.SetLignesSelectionnees(toutes);
          numeros = liste.GetArticlesSelectionnes();
        });
        liste.SetInterfaceur(inversee->Interfaceur());
        chrono.Mesurer([&] { liste.SetArticlesSelectionnes(numeros); });
        selectionnes += liste.NombreLignesSelectionnees();
        liste.ViderSelection();
        liste.SetInterfaceur(nullptr);
      },
      [&](TChrono& chrono) {
        chrono.Mesurer([&] {
          selection->select(tout, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
          modele.Inverser();
        });
        selectionnes += selection->isRowSelected(lignes - 1, {}) ? lignes : 0;
        selection->clearSelection();
      });
  benchmark::DoNotOptimize(selectionnes);
}
BENCHMARK(SelectionnerToutContreQItemSelectionModel)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// A click of the left button with keys, as the window system sends it.
void CliquerDans(QWidget* widget, const QPoint& point, Qt::KeyboardModifiers touches) {
  const QPointF global = widget->mapToGlobal(QPointF(point));
  QMouseEvent appui(QEvent::MouseButtonPress, QPointF(point), global, Qt::LeftButton, Qt::LeftButton, touches);
  QCoreApplication::sendEvent(widget, &appui);
  QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(point), global, Qt::LeftButton, Qt::NoButton, touches);
  QCoreApplication::sendEvent(widget, &relache);
}

// A click on the first line, a shift-click on the last (the range of every
// line), then ten control-clicks on the last screen's lines, through the
// mouse events of the grid over a display table, against a table view over
// a model of the same lines, its selection model selecting rows.
void ClicsDeSelectionContreQTableView(benchmark::State& etat) {
  ApplicationGraphique();
  const auto lignes = static_cast<int32_t>(etat.range(0));
  test::TTableAffichageEssai* table = Table(lignes);
  TOrvaneListe liste;
  liste.resize(kLargeurEcran, kHauteurEcran);
  liste.SetColCount(kColonnes + 1);
  liste.SetVelmoOptions(AvecMultiSelec);
  liste.SetInterfaceur(table->Interfaceur());
  liste.SetNombreLignes(lignes);
  const QPoint premiere(100, liste.CellRect(1, liste.FixedRows(), false).center().y());

  TModeleLignes modele(lignes);
  QTableView vue;
  vue.resize(kLargeurEcran, kHauteurEcran);
  vue.verticalHeader()->setDefaultSectionSize(18);
  vue.setSelectionBehavior(QAbstractItemView::SelectRows);
  vue.setSelectionMode(QAbstractItemView::ExtendedSelection);
  vue.setModel(&modele);
  QWidget* zone = vue.viewport();

  int64_t selectionnes = 0;
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        liste.SetTopRow(liste.FixedRows());
        CliquerDans(&liste, premiere, Qt::NoModifier);
        liste.RendreVisible({1, liste.RowCount() - 1});
        const QRect derniere = liste.CellRect(1, liste.RowCount() - 1, false);
        chrono.Mesurer([&] {
          CliquerDans(&liste, {100, derniere.center().y()}, Qt::ShiftModifier);
          for (int32_t i = 1; i <= 10; ++i)
            CliquerDans(&liste, {100, derniere.center().y() - 18 * i}, Qt::ControlModifier);
        });
        selectionnes += liste.NombreLignesSelectionnees();
        liste.AnnulerSelection();
      },
      [&](TChrono& chrono) {
        vue.scrollToTop();
        CliquerDans(zone, vue.visualRect(modele.index(0, 1)).center(), Qt::NoModifier);
        vue.scrollToBottom();
        const QRect derniere = vue.visualRect(modele.index(lignes - 1, 1));
        chrono.Mesurer([&] {
          CliquerDans(zone, derniere.center(), Qt::ShiftModifier);
          for (int32_t i = 1; i <= 10; ++i)
            CliquerDans(zone, derniere.center() - QPoint(0, 18 * i), Qt::ControlModifier);
        });
        selectionnes += vue.selectionModel()->selectedRows().size();
        vue.selectionModel()->clearSelection();
      });
  liste.SetInterfaceur(nullptr);
  benchmark::DoNotOptimize(selectionnes);
}
BENCHMARK(ClicsDeSelectionContreQTableView)->Arg(100'000)->Unit(benchmark::kMillisecond);

// What painting one screen of grouped lines asks: the screen's geometry,
// each shown line's article and its group description with its
// indentation (the cell painters come with the painting pipeline).
int64_t LireEcranGroupe(TOrvaneListe& liste, IInterfaceurListe* interfaceur) {
  TypeInfosDessinGrille infos;
  liste.CalculerInfosDessin(infos);
  int64_t lus = 0;
  for (int32_t row = liste.TopLeft().Y; row <= infos.DerniereLigneEntiere; ++row) {
    const Cardinal numero = liste.NumeroArticleDeLigne(liste.LigneDeRow(row));
    TypeInfoCumul cumul;
    if (interfaceur->GetInfosCumul(numero, cumul)) lus += liste.IndentationCumul(cumul, true);
    lus += numero;
  }
  liste.repaint();
  return lus;
}

// Folding every group of a table of about 10^5 articles in three levels
// (100 groups of 10 groups of 99 members) then unfolding them all, each
// followed by one screen painted, against QTreeView::collapseAll and
// expandAll over a QStandardItemModel of the same shape.
void DeployerToutContreQTreeView(benchmark::State& etat) {
  ApplicationGraphique();
  static test::TTableCumulEssai* table = test::TTableCumulEssai::Creer({100, 10, 99});
  TOrvaneListe liste;
  liste.resize(kLargeurEcran, kHauteurEcran);
  liste.SetColCount(kColonnes);
  liste.SetInterfaceur(table->Interfaceur());
  liste.SetNombreLignes(table->NombreLignes());
  liste.show();

  QStandardItemModel modele;
  for (int32_t g = 0; g < 100; ++g) {
    auto* groupe = new QStandardItem(QString::number(g + 1));
    for (int32_t s = 0; s < 10; ++s) {
      auto* sousGroupe = new QStandardItem(QString::number(s + 1));
      for (int32_t m = 0; m < 99; ++m) sousGroupe->appendRow(new QStandardItem(QString::number(m + 1)));
      groupe->appendRow(sousGroupe);
    }
    modele.appendRow(groupe);
  }
  QTreeView vue;
  vue.resize(kLargeurEcran, kHauteurEcran);
  vue.setUniformRowHeights(true);
  vue.setModel(&modele);
  vue.expandAll();
  vue.show();

  int64_t lus = 0;
  MesurerPaire(
      etat,
      [&] {
        liste.DeployerTout(false);
        lus += LireEcranGroupe(liste, table->Interfaceur());
        liste.DeployerTout(true);
        lus += LireEcranGroupe(liste, table->Interfaceur());
      },
      [&] {
        vue.collapseAll();
        vue.repaint();
        vue.expandAll();
        vue.repaint();
        lus += vue.indexAt({10, 10}).row();
      });
  benchmark::DoNotOptimize(lus);
  etat.counters["lignes_deployees"] = liste.RowCount() - liste.FixedRows();
  liste.SetInterfaceur(nullptr);
}
BENCHMARK(DeployerToutContreQTreeView)->Unit(benchmark::kMillisecond);

constexpr int32_t kLignesPeintes = 50;
constexpr int32_t kColonnesPeintes = 10;

QString TexteCellule(int32_t r, int32_t c) { return u"Cellule %1 · %2"_qs.arg(r).arg(c); }

// The screen's data as a table model: a text, and with pictures a blue
// square on every other cell (the grid paints a glyph or a picture there).
class TModeleEcran : public QAbstractTableModel {
 public:
  explicit TModeleEcran(bool images) : FImages(images) {
    QPixmap carre(14, 14);
    carre.fill(Qt::blue);
    FIcone = QIcon(carre);
  }
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kLignesPeintes; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColonnesPeintes; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) return TexteCellule(index.row(), index.column());
    if (role == Qt::DecorationRole && FImages && (index.row() + index.column()) % 2 == 0) return FIcone;
    return {};
  }

 private:
  bool FImages;
  QIcon FIcone;
};

// A table view that paints its cells as its paint event does: each through
// its delegate, with the view's item options, at its cell rectangle.
class TVueCellules : public QTableView {
 public:
  void PeindreCellules(QPainter& peintre) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QAbstractItemDelegate* delegue = itemDelegate();
    for (int r = 0; r < model()->rowCount(); ++r)
      for (int c = 0; c < model()->columnCount(); ++c) {
        const QModelIndex index = model()->index(r, c);
        option.rect = visualRect(index);
        delegue->paint(&peintre, option, index);
      }
  }
};

void PeindreEcranContreQTableView(benchmark::State& etat) {
  ApplicationGraphique();
  const bool images = etat.range(0) != 0;
  TOrvaneListe liste;
  liste.SetColCount(kColonnesPeintes);
  liste.SetFixedCols(0);
  liste.SetRowCount(kLignesPeintes + 1);
  liste.SetDefaultColWidth(100);
  liste.resize(kColonnesPeintes * 101, (kLignesPeintes + 1) * 19);
  QImage carre(14, 14, QImage::Format_ARGB32);
  carre.fill(Qt::blue);
  const TGraphic image(carre);
  const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(C_icon_user, clNone, efsNormal, rNormal);
  std::vector<QString> textes;
  for (int32_t r = 0; r < kLignesPeintes; ++r)
    for (int32_t c = 0; c < kColonnesPeintes; ++c) textes.push_back(TexteCellule(r, c));

  TModeleEcran modele(images);
  TVueCellules vue;
  vue.verticalHeader()->setDefaultSectionSize(19);
  vue.horizontalHeader()->setDefaultSectionSize(100);
  vue.resize(liste.size());
  vue.setModel(&modele);
  QImage toile(liste.Bitmap().size(), liste.Bitmap().format());

  int64_t largeurs = 0;
  MesurerPaire(
      etat,
      [&] {
        for (int32_t r = 0; r < kLignesPeintes; ++r) {
          const int32_t row = r + liste.FixedRows();
          const TListVelmoDrawState e = liste.EtatAlterne(row, 0);
          for (int32_t c = 0; c < kColonnesPeintes; ++c) {
            const QRect cellule = liste.CellRect(c, row, true);
            const QString& texte = textes[static_cast<size_t>(r * kColonnesPeintes + c)];
            if (!images || (r + c) % 2 != 0) {
              largeurs += liste.DrawStdCell(cellule, texte, e).width();
            } else if (c % 4 == 0) {
              largeurs += liste
                              .DrawPicCell(cellule, &image, e, kAlignementGauche, kAlignementCentre, texte,
                                           kAlignementGauche, 0, clNone, bsSolid)
                              .Texte.width();
            } else {
              largeurs += liste
                              .DrawOrvaFontCell(cellule, glyphe, e, kAlignementGauche, kAlignementCentre, texte,
                                                kAlignementGauche, 0, clNone, bsSolid)
                              .Texte.width();
            }
          }
        }
        benchmark::DoNotOptimize(liste.Bitmap().constBits());
      },
      [&] {
        QPainter peintre(&toile);
        vue.PeindreCellules(peintre);
        largeurs += toile.width();
      });
  benchmark::DoNotOptimize(largeurs);
}
BENCHMARK(PeindreEcranContreQTableView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void LargeurOptimaleContreResizeToContents(benchmark::State& etat) {
  ApplicationGraphique();
  const auto lignes = static_cast<int32_t>(etat.range(0));
  test::TTableAffichageEssai* table = Table(lignes);
  TOrvaneListe liste;
  liste.resize(600, kLignesEcran * 18);
  auto* colonne = new TColonneArticle(table, 0);
  colonne->CreateLargeur(u"Nom"_qs, 120, {});
  liste.AjouterColonne(colonne);
  liste.SetFixedCols(0);
  liste.SetInterfaceur(table->Interfaceur());
  liste.SetNombreLignes(table->NombreLignes());

  TModeleArticles modele(table);
  QTableView vue;
  vue.resize(600, kLignesEcran * 18);
  vue.setModel(&modele);
  vue.horizontalHeader()->setResizeContentsPrecision(-1);

  int64_t largeurs = 0;
  MesurerPaire(
      etat, [&] { largeurs += liste.CalculerLargeurOptimale(0, false); },
      [&] {
        vue.horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
        largeurs += vue.columnWidth(0);
      });
  benchmark::DoNotOptimize(largeurs);
  liste.SetInterfaceur(nullptr);
}
BENCHMARK(LargeurOptimaleContreResizeToContents)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A whole paint of a 1000 x 700 grid of 10 columns (names, values and
// dates in turn) at the first, middle or last screen of the table, the
// window grabbed, against a QTableView over a model of the same lines
// grabbed at the same screen. The dispatch count of one paint shows that
// only the visible cells are painted.
void PeintureCompleteContreQTableView(benchmark::State& etat) {
  ApplicationGraphique();
  const auto lignes = static_cast<int32_t>(etat.range(0));
  const auto ecran = static_cast<int32_t>(etat.range(1));
  constexpr int32_t kColonnesGrille = 10;
  test::TTableAffichageEssai* table = Table(lignes);
  TOrvaneListe liste;
  liste.resize(1000, 700);
  for (int32_t c = 0; c < kColonnesGrille; ++c) {
    auto* colonne = new TColonneArticle(table, c % 3);
    colonne->CreateLargeur(u"C%1"_qs.arg(c), 99, {});
    liste.AjouterColonne(colonne);
  }
  liste.SetFixedCols(0);
  liste.SetInterfaceur(table->Interfaceur());
  liste.SetNombreLignes(table->NombreLignes());
  TypeInfosDessinGrille infos;
  liste.CalculerInfosDessin(infos);
  const int32_t page = liste.TaillePage(infos).Y;
  const int32_t derniere = liste.RowCount() - page;
  const int32_t haut = ecran == 0 ? liste.FixedRows() : ecran == 1 ? (liste.FixedRows() + derniere) / 2 : derniere;
  liste.SetTopRow(haut);

  TModeleArticles modele(table);
  modele.SetColonnes(kColonnesGrille);
  QTableView vue;
  vue.resize(1000, 700);
  vue.verticalHeader()->hide();
  vue.verticalHeader()->setDefaultSectionSize(19);
  vue.horizontalHeader()->setDefaultSectionSize(100);
  vue.setModel(&modele);
  vue.scrollTo(modele.index(haut - liste.FixedRows(), 0), QAbstractItemView::PositionAtTop);

  int64_t appels = 0;
  int64_t peintures = 0;
  int64_t pixels = 0;
  MesurerPaire(
      etat,
      [&] {
        const int64_t avant = liste.NombreDrawCell();
        pixels += liste.grab().width();
        appels += liste.NombreDrawCell() - avant;
        ++peintures;
      },
      [&] { pixels += vue.grab().width(); });
  benchmark::DoNotOptimize(pixels);
  etat.counters["drawcell_par_peinture"] = peintures > 0 ? static_cast<double>(appels) / peintures : 0;
  liste.SetInterfaceur(nullptr);
}
BENCHMARK(PeintureCompleteContreQTableView)
    ->ArgsProduct({{1'000, 100'000, 1'000'000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane::bench
