// Opening the list panel's smart search on a list of 10^5 lines and typing
// "a", "ab", "abc" (each key's filter run as the search edit queues it),
// against a QSortFilterProxyModel over a QAbstractTableModel of the same
// texts, its fixed-string filter given the same three texts (the anchor),
// shown in a QTableView (vue:1, the same work: the panel shows its list)
// or alone (vue:0); both in the same iteration, closing and tearing down
// not measured. The counters give the lines left shown on each side.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "testing/table_affichage_essai.h"
#include "ui/forms/choix/champ_recherche_intelligente.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/skin_liste.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace orvane::bench {
namespace {

constexpr const char* kSaisies[] = {"a", "ab", "abc"};

// Two lower-case words of 3 to 8 letters per line, made once per size.
struct TDonnees {
  std::vector<QString> Textes;
  test::TTableAffichageEssai* Table = nullptr;
};

const TDonnees& Donnees(int32_t lignes) {
  static std::map<int32_t, TDonnees> toutes;
  TDonnees& d = toutes[lignes];
  if (d.Table) return d;
  std::mt19937 alea(17);
  const auto mot = [&alea] {
    QString t;
    const int longueur = 3 + static_cast<int>(alea() % 6);
    for (int i = 0; i < longueur; ++i) t.append(QChar(u'a' + static_cast<char16_t>(alea() % 26)));
    return t;
  };
  d.Textes.resize(static_cast<size_t>(lignes));
  for (QString& t : d.Textes) t = mot() + u' ' + mot();
  d.Table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(lignes));
  return d;
}

// The line's text, by article (article n on line n).
class TColonneTexte : public TInfoColonne {
 public:
  explicit TColonneTexte(const TDonnees& donnees) : FDonnees(donnees) {}
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override {
    if (numero == 0 || numero > FDonnees.Textes.size()) return false;
    infos = TypeInfosCell::CreateStd(FDonnees.Textes[numero - 1], kAlignementGauche, {});
    return true;
  }

 private:
  const TDonnees& FDonnees;
};

void Traiter() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class TModeleTextes : public QAbstractTableModel {
 public:
  explicit TModeleTextes(const TDonnees& donnees) : FDonnees(donnees) {}
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(FDonnees.Textes.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return FDonnees.Textes[static_cast<size_t>(index.row())];
  }

 private:
  const TDonnees& FDonnees;
};

void OuvrirEtTaperContreProxy(benchmark::State& etat) {
  ApplicationGraphique();
  const auto lignes = static_cast<int32_t>(etat.range(0));
  const bool avecVue = etat.range(1) != 0;
  const TDonnees& d = Donnees(lignes);
  TOvCustomSkinListe panneau;
  TOrvaneListe* liste = panneau.Liste();
  auto colonne = std::make_unique<TColonneTexte>(d);
  colonne->CreateLargeur(u"Texte"_qs, 200, {});
  liste->AjouterColonne(colonne.release());
  liste->SetFixedCols(0);
  liste->SetInterfaceur(d.Table->Interfaceur());
  liste->SetNombreLignes(d.Table->NombreLignes());
  panneau.resize(400, 600);
  panneau.show();

  TModeleTextes modele(d);
  QTableView vue;
  vue.resize(400, 600);
  if (avecVue) vue.show();
  Traiter();
  int32_t montrees = 0;
  int32_t montreesProxy = 0;
  bool ouverte = true;
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        chrono.Mesurer([&] {
          ouverte = panneau.OuvrirRecherche();
          for (const char* texte : kSaisies) {
            panneau.ChampRecherche()->setText(QString::fromLatin1(texte));
            Traiter();
          }
        });
        montrees = 0;
        for (int32_t row = liste->FixedRows(); row < liste->RowCount(); ++row)
          montrees += liste->GetRowHeights(row) > 0;
        panneau.FermerRecherche(false);
        Traiter();
      },
      [&](TChrono& chrono) {
        auto proxy = std::make_unique<QSortFilterProxyModel>();
        chrono.Mesurer([&] {
          proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
          proxy->setFilterKeyColumn(-1);
          proxy->setSourceModel(&modele);
          if (avecVue) vue.setModel(proxy.get());
          for (const char* texte : kSaisies) {
            proxy->setFilterFixedString(QString::fromLatin1(texte));
            Traiter();
          }
        });
        montreesProxy = proxy->rowCount();
        vue.setModel(nullptr);
        proxy.reset();
        Traiter();
      });
  if (!ouverte) etat.SkipWithError("the search did not open");
  etat.counters["montrees"] = montrees;
  etat.counters["montrees_proxy"] = montreesProxy;
  liste->SetInterfaceur(nullptr);
}

BENCHMARK(OuvrirEtTaperContreProxy)
    ->ArgsProduct({{100'000}, {0, 1}})
    ->ArgNames({"lignes", "vue"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
