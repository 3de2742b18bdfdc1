// The list grid's clipboard copy and hover, each beside its anchor:
//
// - copying 10^5 lines x 10 columns to the clipboard (every cell as its
//   painter shows it, quoted, TAB-joined, CR LF after each line) against
//   the same copy made from a QTableView's QAbstractTableModel by reading
//   every cell's display text and joining it with the same quoting;
// - 10^4 synthetic mouse moves across the cells of a shown grid, each
//   followed by the paints it asks for, against a QTableView with mouse
//   tracking and a delegate that highlights the hovered row;
// - spreading a list panel's width over its 10 columns in proportion to
//   their contents, every one of 10^5 lines measured through the capture
//   (CalculerLargeursMin, then AjusterLargeursColonnes, as it runs when the
//   minimums are not known), against a QTableView's header sizing its
//   sections to their contents over every row.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "testing/table_affichage_essai.h"
#include "ui/lists/elements/canvas_export_csv.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/skin_liste.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace orvane::bench {
namespace {

constexpr int32_t kColonnesCopie = 10;
constexpr int32_t kLignesCopie = 100'000;
constexpr int32_t kDeplacements = 10'000;
// The first date of the date columns (1 January 2020).
constexpr double kDateBase = 43831;

test::TTableAffichageEssai* Table(int32_t lignes) {
  static test::TTableAffichageEssai* table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(lignes));
  return table;
}

// A column whose cell the article's record gives through a function.
class TColonneChamp : public TAbstractInfoColonne {
 public:
  using TChamp = std::function<TypeInfosCell(const TLigneListeEssai&)>;
  TColonneChamp(test::TTableAffichageEssai* table, TChamp champ) : FTable(table), FChamp(std::move(champ)) {}
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override {
    TLigneListeEssai ligne;
    const bool lue = FTable->TryLireArticle(numero, ligne);
    if (lue) infos = FChamp(ligne);
    return lue;
  }

 private:
  test::TTableAffichageEssai* FTable;
  TChamp FChamp;
};

// The name, the value, or a date, by column.
TColonneChamp::TChamp Champ(int32_t c) {
  switch (c % 3) {
    case 0: return [](const TLigneListeEssai& l) { return TypeInfosCell::CreateStd(l.Nom, kAlignementGauche, {}); };
    case 1: return [](const TLigneListeEssai& l) { return TypeInfosCell::CreateNombre(l.Valeur, 0); };
    default:
      return [](const TLigneListeEssai& l) {
        return TypeInfosCell::CreateDate(kDateBase + static_cast<int32_t>(l.Valeur) % 3650, dfAnnee4Digits);
      };
  }
}

// The same lines as a table model, field by column as the grid's.
class TModeleArticles : public QAbstractTableModel {
 public:
  explicit TModeleArticles(test::TTableAffichageEssai* table) : FTable(table) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FTable->NombreLignes(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColonnesCopie; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    TLigneListeEssai a;
    if (!FTable->TryLireArticle(FTable->LigneEnNumero(index.row() + 1), a)) return {};
    const int champ = index.column() % 3;
    if (champ == 2)
      return QLocale().toString(QDate(2020, 1, 1).addDays(static_cast<int32_t>(a.Valeur) % 3650), u"dd/MM/yyyy"_qs);
    return champ == 0 ? QVariant(a.Nom) : QVariant(QString::number(a.Valeur, 'f', 0));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return orientation == Qt::Horizontal ? QVariant(u"Colonne %1"_qs.arg(section)) : QVariant(section + 1);
  }

 private:
  test::TTableAffichageEssai* FTable;
};

// A grid of ten columns over the lines, with a title row.
std::unique_ptr<TOrvaneListe> Grille(test::TTableAffichageEssai* table) {
  auto liste = std::make_unique<TOrvaneListe>();
  for (int32_t c = 0; c < kColonnesCopie; ++c) {
    auto* colonne = new TColonneChamp(table, Champ(c));
    colonne->CreateLargeur(u"Colonne %1"_qs.arg(c), 80, QString());
    liste->AjouterColonne(colonne);
  }
  liste->SetFixedCols(0);
  liste->SetInterfaceur(table->Interfaceur());
  liste->SetNombreLignes(table->NombreLignes());
  liste->resize(900, 600);
  return liste;
}

void CopieContreQTableView(benchmark::State& etat) {
  ApplicationGraphique();
  test::TTableAffichageEssai* table = Table(kLignesCopie);
  std::unique_ptr<TOrvaneListe> liste = Grille(table);
  TModeleArticles modele(table);
  QTableView vue;
  vue.setModel(&modele);
  int64_t tailleGrille = 0;
  int64_t tailleVue = 0;
  MesurerPaire(
      etat,
      [&] {
        liste->CopierListe(nullptr, {});
        tailleGrille = QGuiApplication::clipboard()->text().size();
      },
      [&] {
        const QAbstractItemModel* m = vue.model();
        QString texte;
        QStringList champs;
        const int colonnes = m->columnCount();
        champs.reserve(colonnes);
        champs.clear();
        for (int c = 0; c < colonnes; ++c) champs.append(m->headerData(c, Qt::Horizontal).toString());
        texte += TexteDelimite(champs, u'\t') + u"\r\n"_qs;
        for (int r = 0, n = m->rowCount(); r < n; ++r) {
          champs.clear();
          for (int c = 0; c < colonnes; ++c) champs.append(m->data(m->index(r, c)).toString());
          texte += TexteDelimite(champs, u'\t') + u"\r\n"_qs;
        }
        QGuiApplication::clipboard()->setText(texte);
        tailleVue = QGuiApplication::clipboard()->text().size();
      });
  etat.counters["caracteres_grille"] = static_cast<double>(tailleGrille);
  etat.counters["caracteres_vue"] = static_cast<double>(tailleVue);
}
BENCHMARK(CopieContreQTableView)->Unit(benchmark::kMillisecond)->Iterations(4);

// Highlights the hovered row in the view's selection colour at alpha 30.
class TDelegueSurvol : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(peintre, option, index);
    if (!(option.state & QStyle::State_MouseOver)) return;
    QColor teinte = option.palette.color(QPalette::Highlight);
    teinte.setAlpha(30);
    peintre->fillRect(option.rect, teinte);
  }
};

// A path across the cells: rows down and back, moving 7 pixels at a time.
std::vector<QPoint> Trajet(const QSize& taille) {
  std::vector<QPoint> points;
  points.reserve(kDeplacements);
  int x = 5;
  int y = 30;
  int dx = 7;
  while (static_cast<int32_t>(points.size()) < kDeplacements) {
    points.emplace_back(x, y);
    x += dx;
    if (x >= taille.width() - 5 || x < 5) {
      dx = -dx;
      x += 2 * dx;
      y += 11;
      if (y >= taille.height() - 5) y = 30;
    }
  }
  return points;
}

void SurvolContreQTableView(benchmark::State& etat) {
  ApplicationGraphique();
  test::TTableAffichageEssai* table = Table(kLignesCopie);
  std::unique_ptr<TOrvaneListe> liste = Grille(table);
  liste->show();
  TModeleArticles modele(table);
  QTableView vue;
  vue.setModel(&modele);
  vue.setMouseTracking(true);
  vue.setSelectionBehavior(QAbstractItemView::SelectRows);
  TDelegueSurvol delegue;
  vue.setItemDelegate(&delegue);
  vue.verticalHeader()->setDefaultSectionSize(liste->DefaultRowHeight());
  vue.horizontalHeader()->setDefaultSectionSize(80);
  vue.resize(liste->size());
  vue.show();
  QCoreApplication::processEvents();
  const std::vector<QPoint> trajet = Trajet(liste->size());
  QWidget* zoneVue = vue.viewport();
  MesurerPaire(
      etat,
      [&] {
        for (const QPoint& p : trajet) {
          QTest::mouseMove(liste.get(), p);
          QCoreApplication::processEvents();
        }
      },
      [&] {
        for (const QPoint& p : trajet) {
          QTest::mouseMove(zoneVue, p);
          QCoreApplication::processEvents();
        }
      });
  etat.counters["cellules_peintes"] = static_cast<double>(liste->NombreDrawCell());
}
BENCHMARK(SurvolContreQTableView)->Unit(benchmark::kMillisecond)->Iterations(4);

void AjustementContreQTableView(benchmark::State& etat) {
  ApplicationGraphique();
  test::TTableAffichageEssai* table = Table(kLignesCopie);
  TOvSkinListe panneau;
  for (int32_t c = 0; c < kColonnesCopie; ++c) {
    auto* colonne = new TColonneChamp(table, Champ(c));
    colonne->CreateLargeur(u"Colonne %1"_qs.arg(c), 80, QString());
    panneau.Liste()->AjouterColonne(colonne);
  }
  panneau.Liste()->SetFixedCols(0);
  panneau.SetInterfaceur(table->Interfaceur());
  panneau.SetNombreLignes(table->NombreLignes());
  panneau.resize(1200, 600);
  TModeleArticles modele(table);
  QTableView vue;
  vue.setModel(&modele);
  vue.horizontalHeader()->setResizeContentsPrecision(-1);
  vue.resize(panneau.size());
  int64_t largeurGrille = 0;
  int64_t largeurVue = 0;
  MesurerPaire(
      etat,
      [&] {
        panneau.CalculerLargeursMin();
        panneau.AjusterLargeursColonnes();
        largeurGrille = std::accumulate(panneau.LargeursColonnesMin().begin(), panneau.LargeursColonnesMin().end(), 0);
      },
      [&] {
        vue.horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
        largeurVue = vue.horizontalHeader()->length();
      });
  etat.counters["largeurs_grille"] = static_cast<double>(largeurGrille);
  etat.counters["largeurs_vue"] = static_cast<double>(largeurVue);
}
BENCHMARK(AjustementContreQTableView)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace orvane::bench
