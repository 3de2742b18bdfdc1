// The month calendar: a full paint (the grid's HTML rebuilt and laid out),
// and a hover over a cell, which draws its frame over the zone's buffered
// picture, against repainting the whole document at each move (the anchor).
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/forms/choix/calendrier_mois.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <vector>

namespace orvane::bench {
namespace {

// The centres of the day cells of the grid, once laid out.
std::vector<QPoint> CentresCellules(TOvCustomMonthCalendar& calendrier) {
  calendrier.Zone()->grab();
  std::vector<QPoint> centres;
  for (const THtmlContent* noeud : calendrier.Document().FlatChildNodes())
    if (THtmlDocument::TestBlockType(noeud, {hbTd}) && !noeud->Id.isEmpty())
      centres.push_back(noeud->ZoneRect().center());
  return centres;
}

void PeintureComplete(benchmark::State& etat) {
  ApplicationGraphique();
  TOvMonthCalendar calendrier;
  calendrier.SetDate(EncodeDate(2026, 2, 11));
  calendrier.AjouterJourInterdit(0);
  calendrier.Disposer();
  TOvDrawingZone* zone = calendrier.Zone();
  QImage image(zone->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : etat) {
    zone->Repeindre();
    QPainter peintre(&image);
    zone->render(&peintre);
  }
}
BENCHMARK(PeintureComplete);

void SurvolContreDocumentRepeint(benchmark::State& etat) {
  ApplicationGraphique();
  TOvMonthCalendar calendrier;
  calendrier.SetDate(EncodeDate(2026, 2, 11));
  calendrier.Disposer();
  TOvDrawingZone* zone = calendrier.Zone();
  const std::vector<QPoint> centres = CentresCellules(calendrier);
  QImage image(zone->size(), QImage::Format_ARGB32_Premultiplied);
  std::size_t i = 0;
  MesurerPaire(
      etat,
      [&] {
        calendrier.Survoler(centres[i++ % centres.size()]);
        QPainter peintre(&image);
        zone->render(&peintre);
      },
      [&] {
        zone->Repeindre();
        QPainter peintre(&image);
        zone->render(&peintre);
      });
}
BENCHMARK(SurvolContreDocumentRepeint);

}  // namespace
}  // namespace orvane::bench
