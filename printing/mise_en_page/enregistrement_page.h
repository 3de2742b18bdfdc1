// A page's drawing kept for replay: the commands a painter draws on this
// surface (state changes, shapes, pixmaps, images, texts), kept as Qt
// values and played again into any painter. It records what a QPicture
// records and plays it the same way, but keeps each text as its
// characters, its font and its baseline, written at replay by the
// painter's own drawText: a QPicture lays every text out again through a
// text layout each time it is played, which makes a report written to a
// PDF shape its texts three times. The surface measures as a QPicture of
// its size does (the screen's resolution), so that fonts resolve alike
// while drawing; a font sized in points is played at the size it had on
// the surface.
//
//   TEnregistrementPage page(QSize(2100, 2970));
//   {
//     QPainter peintre(&page);
//     peintre.drawText(QPointF(100, 100), u"Bonjour"_qs);
//   }
//   page.Jouer(peintreDuPDF);      // from the painter's transform
//   page.Vider();                  // plays blank from now on
//
// Not copyable. Main thread only; one painter at a time draws on it.
#pragma once

#include <QPaintDevice>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace orvane::impression {

class TEnregistrementPage : public QPaintDevice {
 public:
  explicit TEnregistrementPage(const QSize& taille = QSize());
  ~TEnregistrementPage() override;
  TEnregistrementPage(const TEnregistrementPage&) = delete;
  TEnregistrementPage& operator=(const TEnregistrementPage&) = delete;

  // Draws what was recorded from the painter's current transform; the
  // painter's state is given back.
  void Jouer(QPainter& peintre) const;
  // Drops what was recorded.
  void Vider();
  bool EstVide() const { return FCommandes.empty(); }
  // The commands kept (a text, a shape, a change of state each).
  size_t NombreCommandes() const { return FCommandes.size(); }
  QSize Taille() const { return FTaille; }

  QPaintEngine* paintEngine() const override;

  // The state of a replay that the commands share.
  struct TRejeu;
  using TCommande = std::function<void(TRejeu&)>;

 protected:
  int metric(PaintDeviceMetric m) const override;

 private:
  class TMoteur;

  QSize FTaille;
  std::vector<TCommande> FCommandes;
  std::unique_ptr<TMoteur> FMoteur;
};

}  // namespace orvane::impression
