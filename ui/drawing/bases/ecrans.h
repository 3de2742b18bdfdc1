// The screens as the toolkit sees them: the work areas of the monitors, the
// desktop rectangle, the pointer's position and the mouse buttons held,
// behind one provider that tests replace to give work areas and input of
// their own.
//
//   const QRect zone = Ecrans().ZoneTravailEn(fiche->geometry().topLeft());
//
//   TEcransFixes ecrans({QRect(0, 0, 1920, 1040)});   // a test's screens, for its lifetime
//
// Main thread only.
#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>

#include <vector>

class QWidget;

namespace orvane {

class IFournisseurEcrans {
 public:
  virtual ~IFournisseurEcrans() = default;
  // The work areas of the monitors, the primary one first (never empty).
  virtual std::vector<QRect> ZonesTravail() const = 0;
  // The monitors' full rectangles, in the same order.
  virtual std::vector<QRect> Moniteurs() const = 0;
  // The pointer's position; false when it cannot be read.
  virtual bool PositionSouris(QPoint& position) const = 0;
  // The mouse buttons held, as the toolkit last saw them.
  virtual Qt::MouseButtons BoutonsSouris() const = 0;

  // The union of the monitors.
  QRect RectangleBureau() const;
  // The index of the monitor that contains the point, -1 when none does.
  int IndiceMoniteurContenant(const QPoint& point) const;
  // The index of the monitor nearest to the point (the one containing it first).
  int IndiceMoniteurLePlusProche(const QPoint& point) const;
  // The work area of the monitor nearest to the point.
  QRect ZoneTravailEn(const QPoint& point) const;
  // The work area of the monitor holding the widget's window (its centre).
  QRect ZoneTravailDe(const QWidget* controle) const;
  QRect ZoneTravailPrincipale() const { return ZonesTravail().front(); }
};

// The provider in use: the one a test installed, else Qt's screens, their
// work areas ending on whole device pixels.
const IFournisseurEcrans& Ecrans();

// Fixed screens for tests: installed while it lives. The monitors default
// to the work areas; the pointer is where SetPositionSouris put it.
class TEcransFixes : public IFournisseurEcrans {
 public:
  explicit TEcransFixes(std::vector<QRect> zones, std::vector<QRect> moniteurs = {});
  ~TEcransFixes() override;
  TEcransFixes(const TEcransFixes&) = delete;
  TEcransFixes& operator=(const TEcransFixes&) = delete;

  std::vector<QRect> ZonesTravail() const override { return FZones; }
  std::vector<QRect> Moniteurs() const override { return FMoniteurs; }
  bool PositionSouris(QPoint& position) const override;
  // Without a position (the default) the pointer cannot be read.
  void SetPositionSouris(const QPoint& position) { FSouris = position, FAvecSouris = true; }
  Qt::MouseButtons BoutonsSouris() const override { return FBoutons; }
  // No button is held until this says otherwise.
  void SetBoutonsSouris(Qt::MouseButtons boutons) { FBoutons = boutons; }

 private:
  std::vector<QRect> FZones;
  std::vector<QRect> FMoniteurs;
  QPoint FSouris;
  bool FAvecSouris = false;
  Qt::MouseButtons FBoutons;
  const IFournisseurEcrans* FPrecedent;
};

}  // namespace orvane
