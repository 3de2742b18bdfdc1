// Scrolling a list of 10^5 lines through the list panel's skinned vertical
// bar: 1000 line steps, 100 page steps, then the thumb dragged from one end
// to the other, the grid and its bar painted after each step, against a
// QTableView over a QAbstractTableModel of the same lines scrolled through
// its own scroll bar the same way and painted likewise (the anchor). The
// bars' owner here is a bare panel of the grid and its vertical bar.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "testing/table_affichage_essai.h"
#include "ui/lists/grille/ascenseurs_liste.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>

#include <cstdint>

namespace orvane::bench {
namespace {

constexpr int32_t kLargeur = 500;
constexpr int32_t kHauteur = 600;
constexpr int32_t kColonnes = 3;
constexpr int32_t kPasLigne = 1000;
constexpr int32_t kPasPage = 100;
constexpr int32_t kPasPouce = 500;

// A column that shows the article's name (0) or value (1).
class TColonneArticle : public TAbstractInfoColonne {
 public:
  TColonneArticle(test::TTableAffichageEssai* table, int32_t champ) : FTable(table), FChamp(champ) {}
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override {
    TLigneListeEssai a;
    if (!FTable->TryLireArticle(numero, a)) return false;
    infos =
        FChamp == 0 ? TypeInfosCell::CreateStd(a.Nom, kAlignementGauche, {}) : TypeInfosCell::CreateNombre(a.Valeur, 0);
    return true;
  }

 private:
  test::TTableAffichageEssai* FTable;
  int32_t FChamp;
};

class TModeleArticles : public QAbstractTableModel {
 public:
  explicit TModeleArticles(test::TTableAffichageEssai* table) : FTable(table) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FTable->NombreLignes(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColonnes; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    TLigneListeEssai a;
    if (!FTable->TryLireArticle(FTable->LigneEnNumero(index.row() + 1), a)) return {};
    return index.column() == 0 ? QVariant(a.Nom) : QVariant(a.Valeur);
  }

 private:
  test::TTableAffichageEssai* FTable;
};

// The grid at (1, 1) and the vertical bar at the right edge, as the list panel lays them out.
class TPanneauBench : public QWidget, public IPanneauAscenseurs {
 public:
  TPanneauBench() : FGrille(new TOrvaneListe(this)) { FBarre = new TOvAscenseurVListe(this); }
  QWidget* WidgetPanneau() override { return this; }
  TOrvaneListe* Grille() override { return FGrille; }
  int32_t LargeurAscenseurV() const override { return 19; }
  int32_t HauteurAscenseurH() const override { return 19; }
  bool AscenseurVVisible() const override { return true; }
  bool AscenseurHVisible() const override { return false; }
  int32_t MargeHaut() const override { return 0; }
  int32_t LargeurColonnesFixesDroite() const override { return 0; }
  int32_t HauteurLignesFixesBas() const override { return 0; }
  bool DispositionBloquee() const override { return false; }
  void DiffererMiseAJourAscenseurs() override {}
  void DebutDefilement(QObject*) override {}
  void FinDefilement(QObject*) override {}
  bool EvenementBouton(TypeBoutonInterne, QObject*) override { return false; }
  void OuvrirRecherche() override {}
  void PersonnaliserColonnes() override {}
  void CopierListeCSV() override {}
  void BoutonFlecheClick(int32_t) override {}
  void SetNiveauCourant(int32_t) override {}
  void BoutonNiveauClick(QObject*) override {}
  void Disposer() override {
    FGrille->setGeometry(1, 1, width() - LargeurAscenseurV() - 1, height() - 2);
    FBarre->setGeometry(width() - LargeurAscenseurV(), 0, LargeurAscenseurV(), height());
    FBarre->DisposerControles();
    FBarre->ActualiserParametres();
  }
  TOrvaneListe* FGrille;
  TOvAscenseurVListe* FBarre;
};

// Line steps, page steps, then the thumb from one end to the other, painting after each.
template <class Peindre>
void Defiler(QScrollBar& barre, Peindre&& peindre) {
  barre.setValue(barre.minimum());
  for (int32_t k = 0; k < kPasLigne; ++k) {
    barre.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    peindre();
  }
  for (int32_t k = 0; k < kPasPage; ++k) {
    barre.triggerAction(QAbstractSlider::SliderPageStepAdd);
    peindre();
  }
  barre.setSliderDown(true);
  for (int32_t k = 0; k < kPasPouce; ++k) {
    barre.setSliderPosition(barre.minimum() +
                            static_cast<int32_t>(int64_t{barre.maximum() - barre.minimum()} * k / (kPasPouce - 1)));
    peindre();
  }
  barre.setSliderDown(false);
  peindre();
  barre.triggerAction(QAbstractSlider::SliderToMinimum);
}

void DefilementParAscenseurContreQTableView(benchmark::State& etat) {
  ApplicationGraphique();
  const auto lignes = static_cast<int32_t>(etat.range(0));
  test::TTableAffichageEssai* table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(lignes));

  TPanneauBench panneau;
  TOrvaneListe& liste = *panneau.FGrille;
  for (int32_t c = 0; c < kColonnes; ++c) {
    auto* colonne = new TColonneArticle(table, c == 0 ? 0 : 1);
    colonne->CreateLargeur(u"C%1"_qs.arg(c), 150, {});
    liste.AjouterColonne(colonne);
  }
  liste.SetFixedCols(0);
  liste.SetInterfaceur(table->Interfaceur());
  liste.SetNombreLignes(table->NombreLignes());
  panneau.resize(kLargeur, kHauteur);
  panneau.show();
  panneau.Disposer();
  panneau.FBarre->ScrollBar()->show();
  panneau.Disposer();

  TModeleArticles modele(table);
  QTableView vue;
  vue.resize(kLargeur, kHauteur);
  vue.verticalHeader()->hide();
  vue.verticalHeader()->setDefaultSectionSize(liste.DefaultRowHeight() + 1);
  vue.horizontalHeader()->setDefaultSectionSize(150);
  vue.setModel(&modele);
  vue.show();
  QCoreApplication::processEvents();

  QImage image(kLargeur, kHauteur, QImage::Format_ARGB32_Premultiplied);
  int64_t hautsListe = 0;
  int64_t hautsVue = 0;
  MesurerPaire(
      etat,
      [&] {
        Defiler(*panneau.FBarre->ScrollBar(), [&] {
          panneau.render(&image);
          hautsListe += liste.TopRow();
        });
      },
      [&] {
        Defiler(*vue.verticalScrollBar(), [&] {
          vue.render(&image);
          hautsVue += vue.rowAt(0);
        });
      });
  benchmark::DoNotOptimize(hautsListe);
  benchmark::DoNotOptimize(hautsVue);
  // The mean first line shown per paint on each side: the same scrolling.
  const double peintures = static_cast<double>(etat.iterations()) * (kPasLigne + kPasPage + kPasPouce + 1);
  etat.counters["haut_moyen_grille"] = static_cast<double>(hautsListe) / peintures;
  etat.counters["haut_moyen_vue"] = static_cast<double>(hautsVue) / peintures;
  liste.SetInterfaceur(nullptr);
  table->Free();
}
BENCHMARK(DefilementParAscenseurContreQTableView)->Arg(100'000)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
