// One layout of a title bar holding 30 docked controls beside a QHBoxLayout
// of the same widgets (the anchor), and the second display of an unchanged
// HTML hint beside its first (the first parses and lays the text out; the
// second finds it laid out already).
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "foundation/text/texte_html.h"
#include "ui/forms/fiches/gestion_hints.h"
#include "ui/forms/fiches/panel_titre.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace orvane::bench {
namespace {

constexpr int kControles = 30;

void BandeauContreQHBoxLayout(benchmark::State& etat) {
  ApplicationGraphique();
  QWidget fiche;
  auto* titre = new TOvPanelTitre(&fiche);
  titre->SetCaption(QStringLiteral("Serveurs administrés"));
  QWidget reference;
  auto* disposition = new QHBoxLayout(&reference);
  disposition->setSpacing(5);
  disposition->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < kControles; ++i) {
    auto* a = new QLabel(QStringLiteral("C%1").arg(i));
    a->resize(40, 18);
    titre->AjouterControle(a, i % 3, 5);
    disposition->addWidget(new QLabel(QStringLiteral("C%1").arg(i)));
  }
  int taille = 1600;
  MesurerPaire(
      etat,
      [&] {
        taille = taille == 1600 ? 1601 : 1600;
        titre->resize(taille, titre->height());
        titre->ForcerMiseEnPage();
      },
      [&] {
        reference.resize(taille, 26);
        disposition->setGeometry(QRect(0, 0, taille, 26));
      });
}
BENCHMARK(BandeauContreQHBoxLayout);

void HintHtmlInchangeContrePremier(benchmark::State& etat) {
  ApplicationGraphique();
  QWidget fiche;
  fiche.show();
  QApplication::setActiveWindow(&fiche);
  TOvHintCommun fenetre;
  const QString source = QStringLiteral(
      "<b>Serveur</b> de l'établissement<br/>état : <i>en service</i><table><tr><td>a</td><td>b</td>"
      "</tr></table>");
  int n = 0;
  MesurerPaire(
      etat,
      [&](TChrono& c) {
        const QString hint = MarquerTexteHTML(source + QString::number(n++), 300);
        fenetre.CalcHintRect(0, hint);
        c.Mesurer([&] { benchmark::DoNotOptimize(fenetre.CalcHintRect(0, hint)); });
      },
      [&] {
        const QString hint = MarquerTexteHTML(source + QString::number(n++), 300);
        benchmark::DoNotOptimize(fenetre.CalcHintRect(0, hint));
      });
}
BENCHMARK(HintHtmlInchangeContrePremier);

}  // namespace
}  // namespace orvane::bench
