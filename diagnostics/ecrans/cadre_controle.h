// The structure spy's overlay: a frameless, translucent (alpha 150) tool
// window that never takes input, moved over the control selected in the
// spy's tree and painted from a picture of its own. By the drawing type it
// frames the control with its direct children and their tab order, its
// margins and padding, its client area, or every control of the same class
// in its form, frame or scroll area (or in the tree's root window), with a
// red frame and arrows where the control overflows its parent. A control
// that does not show is drawn on dark orange.
//
//   TWCtrlFrameRect cadre;
//   cadre.SetArbre(&arbre);                    // for the two search types
//   cadre.DrawControl(widget, TWCtrlFrameRect::dtControls);
//   cadre.show();
//
// The translucency needs a compositor. Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/containers/liste.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SDrawingControls, "Ctrl + (Fils directs avec leur TabOrder)");
OV_TEXTE_RESSOURCE(SDrawingMargins, "Ctrl + Margins/Padding");
OV_TEXTE_RESSOURCE(SDrawingControl, "Zone cliente et non cliente du Ctrl");
OV_TEXTE_RESSOURCE(SDrawingFindFormControls, "Voir tous les ctrl identiques de la fiche/frame/scrollbox");
OV_TEXTE_RESSOURCE(SDrawingFindTVControls, "Voir tous les ctrl identiques de la treeview");
OV_TEXTE_RESSOURCE(SDrawingNone, "Sans surimpression");
OV_TEXTE_RESSOURCE(SControlesTrouves, "%d %s trouvé(s)");

// The spy's tree as the overlay reads it: nodes by number, 0 for none.
class IArbreControles {
 public:
  virtual ~IArbreControles() = default;
  virtual Cardinal NoeudDeControle(const QWidget* controle) const = 0;
  virtual Cardinal PremierNoeud() const = 0;
  virtual Cardinal PereDe(Cardinal noeud) const = 0;
  virtual QWidget* ControleDe(Cardinal noeud) const = 0;
  virtual std::vector<Cardinal> FilsDe(Cardinal noeud) const = 0;
};

// Where a widget comes in its parent's tab chain among its siblings; -1
// when it takes no part.
int32_t OrdreTabulation(const QWidget* controle);
// A form, a frame or a scroll area: what the search types look in.
bool EstConteneurDefilant(const QWidget* controle);

class TWCtrlFrameRect : public QWidget {
 public:
  enum TDrawingType : uint8_t { dtControls, dtMargins, dtControl, dtFindFormControls, dtFindTVControls, dtNone };
  static constexpr int32_t kNombreDrawingTypes = dtNone + 1;
  static QString Libelle(TDrawingType type);

  TWCtrlFrameRect();

  void SetArbre(const IArbreControles* arbre) { FArbre = arbre; }
  // Bounds and picture for the control by the type (never dtNone: the spy
  // hides the overlay instead).
  void DrawControl(QWidget* controle, TDrawingType type);
  const QImage& Bitmap() const { return FBitmap; }
  QColor Couleur() const { return FCouleur; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  // The same-class controls under the start node's scrolling container;
  // false when there is none (nothing is drawn then).
  bool ChercherIdentiques(QWidget* controle, TDrawingType type, QRect& cadre, std::vector<QRect>& trouves) const;
  void DessinerRecherche(const QWidget* controle, std::vector<QRect> trouves);
  void DessinerControle(const QWidget* controle, TDrawingType type, const QRect& r, const QRect& f);

  const IArbreControles* FArbre = nullptr;
  QImage FBitmap;
  QColor FCouleur;
};

}  // namespace orvane
