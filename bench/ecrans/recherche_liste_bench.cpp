// Typing "a", "ab", "abc" in a list of 10^5 and 10^6 lines sorted on a
// text, a number or a date column: the grid's incremental search, with the
// column's descriptions kept from a previous search and collected again
// after a data change, against QAbstractItemView::keyboardSearch on a
// QTableView over a QAbstractTableModel of the same data (the anchor), both
// in the same iteration; collecting again is not measured.
#include "bench/ecrans/application_graphique.h"
#include "bench/ecrans/panneau_liste_bench.h"
#include "bench/paire.h"
#include "testing/table_affichage_essai.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QDate>
#include <QTableView>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace orvane::bench {
namespace {

// The sorted values of the three columns, made once per size.
struct TDonnees {
  std::vector<QString> Textes;
  std::vector<double> Nombres;
  std::vector<QDate> Dates;
  test::TTableAffichageEssai* Table = nullptr;
};

const TDonnees& Donnees(int32_t lignes) {
  static std::map<int32_t, TDonnees> toutes;
  TDonnees& d = toutes[lignes];
  if (d.Table) return d;
  std::mt19937 alea(11);
  d.Textes.resize(static_cast<size_t>(lignes));
  for (QString& t : d.Textes) {
    const int longueur = 3 + static_cast<int>(alea() % 6);
    for (int i = 0; i < longueur; ++i) t.append(QChar(u'a' + static_cast<char16_t>(alea() % 26)));
  }
  std::sort(d.Textes.begin(), d.Textes.end());
  d.Nombres.resize(static_cast<size_t>(lignes));
  for (size_t i = 0; i < d.Nombres.size(); ++i) d.Nombres[i] = static_cast<double>(i) * 1.5;
  d.Dates.resize(static_cast<size_t>(lignes));
  for (size_t i = 0; i < d.Dates.size(); ++i) d.Dates[i] = QDate(1900, 1, 1).addDays(static_cast<int64_t>(i / 4));
  d.Table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(lignes));
  return d;
}

// Column 0 texts, 1 numbers, 2 dates, described by article (article n on line n).
class TColonneDonnees : public TInfoColonne {
 public:
  TColonneDonnees(const TDonnees& donnees, int32_t genre) : FDonnees(donnees), FGenre(genre) {}
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override {
    const size_t i = numero - 1;
    if (numero == 0 || i >= FDonnees.Textes.size()) return false;
    if (FGenre == 0)
      infos = TypeInfosCell::CreateStd(FDonnees.Textes[i], kAlignementGauche, {});
    else if (FGenre == 1)
      infos = TypeInfosCell::CreateNombre(FDonnees.Nombres[i], 1);
    else
      infos = TypeInfosCell::CreateDate(
          EncodeDate(FDonnees.Dates[i].year(), FDonnees.Dates[i].month(), FDonnees.Dates[i].day()), dfAnnee4Digits);
    return true;
  }
  // The kind without the description, as a column reading its data can tell it.
  bool GetGenreCell(Cardinal numero, TypeInfosCell::TypeDrawCell& genre, bool& vide) override {
    const size_t i = numero - 1;
    if (numero == 0 || i >= FDonnees.Textes.size()) return false;
    static constexpr TypeInfosCell::TypeDrawCell kGenres[] = {TypeInfosCell::dwTexte, TypeInfosCell::dwNombre,
                                                              TypeInfosCell::dwDate};
    genre = kGenres[FGenre];
    vide = FGenre == 0 && FDonnees.Textes[i].isEmpty();
    return true;
  }

 private:
  const TDonnees& FDonnees;
  int32_t FGenre;
};

// A panel that sorts on one column and grants every request.
class TPanneauRecherche : public TPanneauListeBench {
 public:
  QString Colonne;
  int32_t CritereTri(const QString& nom) override { return nom == Colonne ? 1 : -1; }
  int32_t NombreTris() override { return 1; }
};

constexpr const char16_t* kNoms[] = {u"Texte", u"Nombre", u"Date"};

class TModeleDonnees : public QAbstractTableModel {
 public:
  explicit TModeleDonnees(const TDonnees& donnees) : FDonnees(donnees) {}
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(FDonnees.Textes.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const auto i = static_cast<size_t>(index.row());
    switch (index.column()) {
      case 0: return FDonnees.Textes[i];
      case 1: return FDonnees.Nombres[i];
      default: return FDonnees.Dates[i];
    }
  }

 private:
  const TDonnees& FDonnees;
};

void TaperABCContreKeyboardSearch(benchmark::State& etat) {
  ApplicationGraphique();
  const auto lignes = static_cast<int32_t>(etat.range(0));
  const auto genre = static_cast<int32_t>(etat.range(1));
  const bool collecter = etat.range(2) != 0;
  const TDonnees& d = Donnees(lignes);
  TPanneauRecherche panneau;
  panneau.Colonne = QString::fromUtf16(kNoms[genre]);
  TOrvaneListe liste(nullptr, &panneau);
  for (int32_t g = 0; g < 3; ++g) {
    auto colonne = std::make_unique<TColonneDonnees>(d, g);
    colonne->CreateLargeur(QString::fromUtf16(kNoms[g]), 100, {});
    liste.AjouterColonne(colonne.release());
  }
  liste.SetFixedCols(0);
  liste.SetInterfaceur(d.Table->Interfaceur());
  liste.SetNombreLignes(d.Table->NombreLignes());
  liste.resize(400, 600);
  // The descriptions collected once before (not measured) unless asked.
  liste.CaractereSaisi(u'a', {});

  TModeleDonnees modele(d);
  QTableView vue;
  vue.setModel(&modele);
  vue.resize(400, 600);
  // Every call searches its whole text from the current row, as the grid does for each key.
  QApplication::setKeyboardInputInterval(-1);
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        if (collecter) liste.ActualiserColonnes();
        chrono.Mesurer([&] {
          liste.ReinitialiserRecherche();
          for (const char16_t c : {u'a', u'b', u'c'}) liste.CaractereSaisi(QChar(c), {});
        });
        benchmark::DoNotOptimize(liste.Current());
      },
      [&] {
        vue.setCurrentIndex(modele.index(0, genre));
        for (const char* texte : {"a", "ab", "abc"}) vue.keyboardSearch(QString::fromLatin1(texte));
        benchmark::DoNotOptimize(vue.currentIndex());
      });
  liste.SetInterfaceur(nullptr);
}
BENCHMARK(TaperABCContreKeyboardSearch)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1, 2}, {0, 1}})
    ->ArgNames({"lignes", "colonne", "collecte"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
