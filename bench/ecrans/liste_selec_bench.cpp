// A selection list of 10^5 lines with check boxes and two columns: binding
// the content (SetContenu: the display rebuilt, each line's initial check
// state asked once) then refilling it keeping the selection (Actualiser),
// beside a QTableView over a QAbstractTableModel answering the same texts
// and a check-state role, reset twice, each reset taking every line's
// check state into the model's own states, as a model that keeps the user's
// ticks must (the anchor: the platform's own view rebuilt from its model).
// Each iteration proposes fresh checked lines.
//
// Then the line heights of 5 000 lines of four HTML cells adapted to their
// texts (AdapterHauteursLignes with cSelecAdapterHauteurLignes) beside one
// QTextDocument per cell laid out at the same widths (the anchor); each
// iteration gives the cells fresh texts.
//
// Then a screen of 40 lines of 10^5 painted by the grid's pass, at the top,
// the middle and the bottom: a check column and six content columns (a
// glyph with its text, a picture with its text, two plain texts, two HTML
// texts), every cell drawn by the list's columns from the content; beside a
// QTableView with a QStyledItemDelegate over a model answering the same
// texts, decorations and check states, after the same scrolls (the
// anchor); both sides render their whole widget into the same pixmap.
//
// Then 1000 incremental searches in ordered mode (RechercherLigne) over
// 10^5 sorted lines, beside std::lower_bound over the same texts' sort keys
// (QCollatorSortKey, case ignored) made beforehand (the anchor). The list
// makes its keys at its first search after a filling: one search before
// the measure makes them, as the anchor's are made before.
//
// Then checking all the lines of a content over a typed table, 10^5 rows
// of 10^3 kinds, with a comparison method that lets only rows of one kind
// be checked together (GetLignesACocher: in the sort order each row
// unchecks those of another kind, so the last kind stays; the content
// names the field the method reads, the one the anchor reads), beside
// the same rows as a hand-written list holds them (the records in the order
// they were added, a line's record found through an index) whose kinds
// are read line by line into (line, kind) keys, one std::stable_sort of
// the keys and a linear walk that keeps the rows of the last kind met,
// each row's check state written (the anchor): both sides read every
// row's record and leave a state per row.
// Rows of a kind are neighbours in the sort order, where a pass over the
// checked rows at each row would be quadratic.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/image_png.h"
#include "ui/lists/grille/orvane_liste.h"
#include "tables/noeud_arbre_contrat.h"
#include "ui/selection/contenu_selec_aff.h"
#include "ui/selection/liste_selec.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QCollator>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace orvane {
namespace {

constexpr int32_t kLignes = 100000;

// Every seventh line (from a varying start) starts checked.
class TContenuBench : public TContenuSelec {
 public:
  int32_t Depart = 0;
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    nbLignes = kLignes;
    return false;
  }
  QString GetTexte(TListeSelec*, int32_t colonne, int32_t ligne) override {
    return QString::number(colonne * kLignes + ligne);
  }
  TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t ligne) override {
    return (ligne + Depart) % 7 == 0 ? cEtatCoche : cEtatDecoche;
  }
};

class TModeleBench : public QAbstractTableModel {
 public:
  int32_t Depart = 0;
  std::vector<Qt::CheckState> Etats;
  void Reinitialiser() {
    beginResetModel();
    Etats.resize(kLignes);
    for (int32_t l = 0; l < kLignes; ++l) Etats[size_t(l)] = (l + Depart) % 7 == 0 ? Qt::Checked : Qt::Unchecked;
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kLignes; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) return QString::number(index.column() * kLignes + index.row());
    if (role == Qt::CheckStateRole && index.column() == 0) return Etats[size_t(index.row())];
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return QAbstractTableModel::flags(index) | Qt::ItemIsUserCheckable;
  }
};

void BM_LierEtActualiser(benchmark::State& etat) {
  bench::ApplicationGraphique();
  TContenuBench contenu;
  TListeSelec liste(nullptr, nullptr);
  liste.resize(600, 400);
  liste.DefinirColonnes({0, 1}, {1, 1});
  TModeleBench modele;
  QTableView vue;
  vue.resize(600, 400);
  vue.setModel(&modele);
  std::mt19937 alea(3);
  int64_t somme = 0;
  bench::MesurerPaire(
      etat,
      [&](bench::TChrono& chrono) {
        contenu.Depart = static_cast<int32_t>(alea() % 7);
        liste.SetContenu(nullptr, 0);
        chrono.Mesurer([&] {
          liste.SetContenu(&contenu, OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecSupprPoubelle));
          liste.SelectionnerLignes({kLignes / 2});
          liste.Actualiser(true);
          somme += liste.GetEtatCoche(kLignes / 2);
        });
      },
      [&](bench::TChrono& chrono) {
        modele.Depart = static_cast<int32_t>(alea() % 7);
        chrono.Mesurer([&] {
          modele.Reinitialiser();
          vue.selectRow(kLignes / 2);
          modele.Reinitialiser();
          vue.selectRow(kLignes / 2);
          somme += modele.data(modele.index(kLignes / 2, 0), Qt::CheckStateRole).toInt();
        });
      });
  benchmark::DoNotOptimize(somme);
}
BENCHMARK(BM_LierEtActualiser)->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr int32_t kLignesHtml = 5000;
constexpr int32_t kColonnesHtml = 4;

// A short HTML text of a few words, varied by the line, the column and the round.
QString TexteHtml(int32_t ligne, int32_t colonne, int32_t tour) {
  const int32_t mots = 2 + (ligne * 7 + colonne * 3 + tour) % 9;
  QString t = u"<b>"_qs + QString::number(ligne) + u"</b> "_qs;
  for (int32_t m = 0; m < mots; ++m) t += u"mot"_qs + QString::number(m) + u' ';
  return t;
}

class TContenuHtml : public TContenuSelec {
 public:
  int32_t Tour = 0;
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    nbLignes = kLignesHtml;
    return false;
  }
  QString GetTexte(TListeSelec*, int32_t colonne, int32_t ligne) override { return TexteHtml(ligne, colonne, Tour); }
  bool GetOptionsAffichageCellule(TListeSelec*, int32_t, int32_t, TypeOptionsAffichageCellule& options) override {
    options.AfficherHtml(true);
    return true;
  }
};

void BM_HauteursLignesHtml(benchmark::State& etat) {
  bench::ApplicationGraphique();
  TContenuHtml contenu;
  TListeSelec liste(nullptr, nullptr);
  liste.resize(800, 400);
  liste.DefinirColonnes({0, 1, 2, 3}, {-120, -120, -120, -120});
  liste.SetContenu(&contenu, OptionSelec(cSelecAdapterHauteurLignes) | OptionSelec(cSansAjusterLargeurAuto));
  const QFont police = liste.ListeChoix()->Liste()->CanvasDessin().Font();
  int32_t tour = 0;
  int64_t somme = 0;
  bench::MesurerPaire(
      etat,
      [&](bench::TChrono& chrono) {
        contenu.Tour = ++tour;
        chrono.Mesurer([&] {
          liste.AdapterHauteursLignes();
          somme += liste.ListeChoix()->Liste()->GetRowHeights(liste.LigneEnLigneListe(kLignesHtml / 2));
        });
      },
      [&](bench::TChrono& chrono) {
        ++tour;
        chrono.Mesurer([&] {
          for (int32_t l = 0; l < kLignesHtml; ++l) {
            double h = 0;
            for (int32_t c = 0; c < kColonnesHtml; ++c) {
              QTextDocument document;
              document.setDefaultFont(police);
              document.setHtml(TexteHtml(l, c, tour));
              document.setTextWidth(120);
              h = std::max(h, document.size().height());
            }
            somme += static_cast<int64_t>(h);
          }
        });
      });
  benchmark::DoNotOptimize(somme);
}
BENCHMARK(BM_HauteursLignesHtml)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int32_t kLignesEcran = 40;
constexpr int32_t kColonnesEcran = 6;

// Column 0 a glyph and its text, 1 a picture and its text, 2 and 3 texts,
// 4 and 5 HTML texts; every third line checked.
QString TexteEcran(int32_t colonne, int32_t ligne) {
  if (colonne >= 4) return u"<b>"_qs + QString::number(ligne) + u"</b> <i>ligne</i>"_qs;
  return u"Cellule "_qs + QString::number(colonne) + u'.' + QString::number(ligne);
}

class TContenuEcran : public TContenuSelec {
 public:
  TGraphic Image;
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    nbLignes = kLignes;
    return false;
  }
  QString GetTexte(TListeSelec*, int32_t colonne, int32_t ligne) override { return TexteEcran(colonne, ligne); }
  TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t ligne) override {
    return ligne % 3 == 0 ? cEtatCoche : cEtatDecoche;
  }
  bool GetOptionsAffichageCellule(TListeSelec*, int32_t colonne, int32_t,
                                  TypeOptionsAffichageCellule& options) override {
    if (colonne >= 4) options.AfficherHtml(false);
    return true;
  }
  TGraphic* GetImage(TListeSelec*, int32_t colonne, int32_t, TypeOptionsAffichageImageCellule& options) override {
    options.HAlign = kAlignementGauche;
    return colonne == 1 ? &Image : nullptr;
  }
  TypeInfoChar GetOrvaFont(TListeSelec*, int32_t colonne, int32_t, TypeOptionsAffichageImageCellule& options) override {
    options.HAlign = kAlignementGauche;
    return colonne == 0 ? TypeInfoChar::CreateBasic(C_icon_plus, clBlue, efsNormal, rNormal) : TypeInfoChar();
  }
};

class TModeleEcran : public QAbstractTableModel {
 public:
  QPixmap Image;
  QIcon Glyphe;
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kLignes; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColonnesEcran + 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    const int32_t colonne = index.column() - 1;
    if (colonne < 0) {
      if (role == Qt::CheckStateRole) return index.row() % 3 == 0 ? Qt::Checked : Qt::Unchecked;
      return {};
    }
    if (role == Qt::DisplayRole) return TexteEcran(colonne, index.row());
    if (role == Qt::DecorationRole && colonne == 0) return Glyphe;
    if (role == Qt::DecorationRole && colonne == 1) return Image;
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return QAbstractTableModel::flags(index) | Qt::ItemIsUserCheckable;
  }
};

void BM_PeindreEcran(benchmark::State& etat) {
  bench::ApplicationGraphique();
  // The check boxes are pictures of the image cache.
  IPtr<IGestionCacheImages> cache = Creer<TGestionCacheImages>();
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionCacheImages::IID, cache);
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::darkGreen);
  TContenuEcran contenu;
  contenu.Image = TGraphic(image);
  TListeSelec liste(nullptr, nullptr);
  liste.DefinirColonnes({0, 1, 2, 3, 4, 5}, {-110, -110, -90, -90, -120, -120});
  liste.SetContenu(
      &contenu, OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecSupprPoubelle) | OptionSelec(cSansAjusterLargeurAuto));
  TOrvaneListe* grille = liste.ListeChoix()->Liste();
  const int32_t hauteurLigne = grille->DefaultRowHeight() + grille->ListLineWidth();
  liste.resize(liste.LargeurNecessaire(), grille->FixedRows() * hauteurLigne + kLignesEcran * hauteurLigne + 40);
  liste.show();
  TModeleEcran modele;
  modele.Image = QPixmap::fromImage(image);
  QPixmap glyphe(16, 16);
  glyphe.fill(Qt::blue);
  modele.Glyphe = QIcon(glyphe);
  QTableView vue;
  QStyledItemDelegate delegue;
  vue.setItemDelegate(&delegue);
  vue.setModel(&modele);
  vue.verticalHeader()->setDefaultSectionSize(hauteurLigne);
  vue.verticalHeader()->hide();
  vue.resize(grille->size());
  for (int32_t c = 0; c <= kColonnesEcran; ++c) vue.setColumnWidth(c, grille->GetColWidths(c));
  vue.show();
  const std::vector<int32_t> hauts = {0, kLignes / 2, kLignes - kLignesEcran};
  // Both sides paint their whole widget into the same pixmap.
  QPixmap ecran(grille->size());
  int64_t somme = 0;
  bench::MesurerPaire(
      etat,
      [&](bench::TChrono& chrono) {
        chrono.Mesurer([&] {
          for (const int32_t haut : hauts) {
            grille->SetTopRow(haut + grille->FixedRows());
            grille->render(&ecran);
          }
        });
        somme += ecran.toImage().pixel(5, 5);
      },
      [&](bench::TChrono& chrono) {
        chrono.Mesurer([&] {
          for (const int32_t haut : hauts) {
            vue.scrollTo(modele.index(haut, 0), QAbstractItemView::PositionAtTop);
            vue.render(&ecran);
          }
        });
        somme += ecran.toImage().pixel(5, 5);
      });
  benchmark::DoNotOptimize(somme);
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
}
BENCHMARK(BM_PeindreEcran)->Unit(benchmark::kMillisecond)->Iterations(20);

// Sorted texts: a word of letters from the line's rank in base 26, accented every third line.
class TContenuTrie : public TContenuSelec {
 public:
  TContenuTrie() {
    Textes.reserve(kLignes);
    for (int32_t l = 0; l < kLignes; ++l) {
      QString t;
      for (int32_t n = l, i = 0; i < 4; ++i, n /= 26) t.prepend(QChar(u'a' + n % 26));
      if (l % 3 == 0) t.replace(u'e', u'é');
      Textes << t;
    }
  }
  QStringList Textes;
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    nbLignes = kLignes;
    return false;
  }
  QString GetTexte(TListeSelec*, int32_t, int32_t ligne) override { return Textes.at(ligne); }
};

void BM_RechercheOrdonnee(benchmark::State& etat) {
  bench::ApplicationGraphique();
  TContenuTrie contenu;
  TListeSelec liste(nullptr, nullptr);
  liste.SetContenu(&contenu, 0);
  QCollator collateur;
  collateur.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<QCollatorSortKey> cles;
  cles.reserve(kLignes);
  for (const QString& t : contenu.Textes) cles.push_back(collateur.sortKey(t));
  std::mt19937 alea(5);
  std::vector<QString> cherches;
  for (int32_t i = 0; i < 1000; ++i) cherches.push_back(contenu.Textes.at(int32_t(alea() % kLignes)).left(3));
  int64_t somme = liste.RechercherLigne(cherches.front(), true, 0, 0, nullptr);
  bench::MesurerPaire(
      etat,
      [&] {
        for (const QString& t : cherches) somme += liste.RechercherLigne(t, true, 0, 0, nullptr);
      },
      [&] {
        for (const QString& t : cherches) {
          const QCollatorSortKey cle = collateur.sortKey(t);
          const auto i =
              std::lower_bound(cles.begin(), cles.end(), cle,
                               [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
          somme += i - cles.begin();
        }
      });
  benchmark::DoNotOptimize(somme);
}
BENCHMARK(BM_RechercheOrdonnee)->Unit(benchmark::kMillisecond)->Iterations(20);

constexpr int32_t kGenres = 1000;

// Rows named "<kind>-<rank>", sorted by name: a kind's rows are neighbours.
class TTableGenres : public TTableAff<TypeTreeNode> {
 public:
  TTableGenres() : TTableAff(u"ChampTri"_qs, u"Visible"_qs, {}, {}, {}, {}) {}
  int32_t ComparerArticles(const TypeTreeNode& a, const TypeTreeNode& b, int32_t) override {
    return QString::compare(a.Caption, b.Caption);
  }
  QString GetTexteChampStd(Cardinal, const TypeTreeNode& n, int32_t) override { return n.Caption; }
};

void BM_ToutCocherParGenre(benchmark::State& etat) {
  bench::ApplicationGraphique();
  auto* table = new TTableGenres;
  std::vector<int32_t> ordre(kLignes);
  std::iota(ordre.begin(), ordre.end(), 0);
  std::shuffle(ordre.begin(), ordre.end(), std::mt19937(7));
  for (const int32_t i : ordre) {
    TypeTreeNode n{};
    n.Tag = i % kGenres;
    n.Caption = u"%1-%2"_qs.arg(n.Tag, 4, 10, QChar(u'0')).arg(i / kGenres, 3, 10, QChar(u'0'));
    table->AjouterArticle(n);
  }
  table->MajVisibilitesEtTri();
  // The anchor's rows: the records in the order added, and each line's record.
  std::vector<TypeTreeNode> enregistrements;
  enregistrements.reserve(kLignes);
  for (Cardinal n = 1; n <= Cardinal(kLignes); ++n) enregistrements.push_back(table->LireArticle(n));
  std::vector<int32_t> parLigne(kLignes);
  for (int32_t l = 0; l < kLignes; ++l) parLigne[size_t(l)] = int32_t(table->LigneEnNumero(l)) - 1;
  TContenuSelecAff<TypeTreeNode> contenu(table);
  contenu.SetMethodeComparaison([](const TypeTreeNode& a, const TypeTreeNode& b) { return a.Tag == b.Tag; },
                                {u"Tag"_qs});
  TListeSelec liste(nullptr, nullptr);
  liste.SetContenu(&contenu, OptionSelec(cSelecAvecCheck));
  std::vector<uint8_t> etats(kLignes, 0);
  std::vector<int32_t> lignes;
  int64_t somme = 0;
  bench::MesurerPaire(
      etat,
      [&](bench::TChrono& chrono) {
        contenu.GetLignesACocher(&liste, 1, lignes);
        chrono.Mesurer([&] {
          contenu.GetLignesACocher(&liste, 0, lignes);
          somme += static_cast<int64_t>(lignes.size());
        });
      },
      [&](bench::TChrono& chrono) {
        std::fill(etats.begin(), etats.end(), 0);
        chrono.Mesurer([&] {
          std::vector<std::pair<int32_t, int32_t>> cles;
          cles.reserve(kLignes);
          for (int32_t l = 0; l < kLignes; ++l) cles.emplace_back(l, enregistrements[size_t(parLigne[size_t(l)])].Tag);
          std::stable_sort(cles.begin(), cles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
          std::vector<int32_t> coches;
          int32_t genre = -1;
          for (const auto& [ligne, g] : cles) {
            if (g != genre) {
              for (const int32_t c : coches) etats[size_t(c)] = 0;
              coches.clear();
              genre = g;
            }
            etats[size_t(ligne)] = 1;
            coches.push_back(ligne);
          }
          somme += static_cast<int64_t>(coches.size());
        });
      });
  benchmark::DoNotOptimize(somme);
}
BENCHMARK(BM_ToutCocherParGenre)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace orvane
