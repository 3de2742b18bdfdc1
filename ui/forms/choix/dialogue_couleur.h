// The console's colour dialog. TOvColorDialog is the component a screen
// keeps: the colour (red at creation), the sixteen custom colours as lines
// "ColorA=00BBGGRR" .. "ColorP=..." and the options; Execute opens the
// skinned picker, TOvPickColorDialog, and answers true after OK with the
// chosen colour and the custom colours in place. The picker offers a
// honeycomb palette of 61 fixed colours, the sixteen custom slots and,
// once widened, a hue/saturation map with a luminance strip and six
// numeric fields (hue, saturation, luminance 0..240; red, green, blue
// 0..255) kept in step.
//
//   TOvColorDialog dialogue;
//   dialogue.SetColor(couleur);
//   if (dialogue.Execute()) couleur = dialogue.Color();
//
// The custom colours are kept between uses in the user's settings: a new
// component reads them, an OK writes them back. A stored line whose value
// is not hexadecimal reads as an empty slot. Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/skin/utilitaires_couleur.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QWheelEvent;

namespace orvane {

class TOvButton;
class TOvLabel;
class TOvNumericEdit;
class TOvSkinPanel;

inline constexpr int32_t kNombreCouleursPersonnalisees = 16;
using TCouleursPersonnalisees = std::array<TColor, kNombreCouleursPersonnalisees>;

// The slots filled from custom colour lines: the first sixteen lines, in
// order; the value after the first "=" read as hexadecimal (digits only,
// within 32 bits), white when the "=" is missing, first or the value
// unreadable; a
// value already in a slot (white included) skipped, the others filling the
// slots from the first, with no gap.
TCouleursPersonnalisees LireCouleursPersonnalisees(const QStringList& lignes);
// One line per slot, "ColorA=" .. "ColorP=" and eight upper-case
// hexadecimal digits.
QStringList EcrireCouleursPersonnalisees(const TCouleursPersonnalisees& couleurs);

// The custom colour lines kept in the user's settings (none stored: empty).
QStringList CouleursPersonnaliseesMemorisees();
void MemoriserCouleursPersonnalisees(const QStringList& lignes);

// A system colour as the theme paints it; any other colour unchanged.
TColor ColorToRGB(TColor couleur);

// A picture shown stretched over the widget; the mouse reported in the
// widget's coordinates.
class TOvImageEtiree : public QWidget {
 public:
  using TEvenementSouris = std::function<void(int32_t x, int32_t y, Qt::MouseButtons boutons)>;
  explicit TOvImageEtiree(QWidget* parent = nullptr) : QWidget(parent) {}
  const QImage& Picture() const { return FPicture; }
  void SetPicture(const QImage& picture);
  TEvenementSouris OnMouseMove;  // buttons held
  TEvenementSouris OnMouseUp;    // the button released
  std::function<void()> OnDblClick;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;

 private:
  QImage FPicture;
};

// A plain coloured area with a centred caption (the old and new colours),
// or a custom slot: a lowered bevel around its colour, a sunken frame
// inside when marked.
class TOvCaseCouleur : public QWidget {
 public:
  explicit TOvCaseCouleur(QWidget* parent = nullptr) : QWidget(parent) {}
  TColor Color() const { return FColor; }
  void SetColor(TColor couleur);
  TColor CouleurPolice() const { return FCouleurPolice; }
  void SetCouleurPolice(TColor couleur);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  // The lowered bevel of a slot.
  void SetBiseau(bool biseau) { FBiseau = biseau; }
  // The slot marking: the slot holds the new colour.
  bool Marquee() const { return FMarquee; }
  void SetMarquee(bool marquee);
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;

 private:
  TColor FColor = clWhite;
  TColor FCouleurPolice = clBlack;
  QString FCaption;
  bool FBiseau = false;
  bool FMarquee = false;
};

// The picker form. Made for one Execute; usable alone in tests.
class TOvPickColorDialog : public TOvSkinForm {
 public:
  struct TPolygon {
    std::vector<QPoint> FPoints;  // eight
    TColor FColor = clNone;
  };
  // Sizes of the pictures, in their own pixels.
  static constexpr int32_t kLargeurPalette = 234;
  static constexpr int32_t kHauteurPalette = 196;
  static constexpr int32_t kCoteMire = 240;
  static constexpr int32_t kLargeurDegrade = 13;
  static constexpr int32_t kHauteurDegrade = 240;
  // The palette's colours, row by row (#RRGGBB).
  static const std::array<uint32_t, 61> kCouleursPalette;

  explicit TOvPickColorDialog(QWidget* proprietaire = nullptr);
  ~TOvPickColorDialog() override;

  // The old colour, the new colour and every field.
  void SetCouleur(TColor couleur);
  // The new colour.
  TColor GetCouleur() const;

  // Handlers, in the order the form wires them.
  void SetNouvelleCouleur(TColor couleur);
  // Flag 1: the HSL fields from the current colour; flag 2: the RGB fields.
  void MettreAJourChamps(int32_t drapeaux);
  void RafraichirAffichage();
  void EdHSLChange();
  void EdRGBChange();
  // A point of ImgPolygon or ImgMireHSL, in the image's coordinates.
  void ChoisirDansImage(TOvImageEtiree* image, int32_t x, int32_t y);
  // A point of PanelArrow.
  void ChoisirLuminance(int32_t y);
  // The wheel at that client point: handled over the strip and the arrow.
  bool FormMouseWheel(const QPoint& client, int32_t delta);
  void PnlClrClick(int32_t indice);
  void PnlClr1DblClick();
  void BtnAddPersoClick();
  void BtnOpenPersoClick();

  // State and parts, for Execute and tests.
  const TypeCouleurHLS& HLS() const { return FHLS; }
  const std::vector<TPolygon>& Polygons() const { return FPolygons; }
  const QImage& Palette() const { return FPalette; }
  const QImage& MireHSL() const { return FMireHSL; }
  const QImage& DegradeL() const { return FDegradeL; }
  // The arrow's top in PanelArrow.
  int32_t PositionFleche() const;
  // The palette cell outlined now (-1: none).
  int32_t CelluleMarquee() const { return FCelluleMarquee; }
  TOvImageEtiree* ImgPolygon() const { return FImgPolygon; }
  TOvImageEtiree* ImgMireHSL() const { return FImgMireHSL; }
  TOvSkinPanel* PanelDegradeL() const { return FPanelDegradeL; }
  TOvSkinPanel* PanelArrow() const { return FPanelArrow; }
  TOvSkinPanel* PanelPerso() const { return FPanelPerso; }
  TOvCaseCouleur* LblOldClr() const { return FLblOldClr; }
  TOvCaseCouleur* LblNewClr() const { return FLblNewClr; }
  TOvNumericEdit* EdH() const { return FEdH; }
  TOvNumericEdit* EdS() const { return FEdS; }
  TOvNumericEdit* EdL() const { return FEdL; }
  TOvNumericEdit* EdR() const { return FEdR; }
  TOvNumericEdit* EdG() const { return FEdG; }
  TOvNumericEdit* EdB() const { return FEdB; }
  TOvLabel* Label(int32_t indice) const { return FLabels.at(static_cast<size_t>(indice)); }  // H S L R G B Perso
  // Slot 1 to 16.
  TOvCaseCouleur* PnlClr(int32_t numero) const { return FSlots.at(static_cast<size_t>(numero - 1)); }
  TOvButton* BtnOpenPerso() const { return FBtnOpenPerso; }
  TOvButton* BtnOK() const { return FBtnOK; }
  TOvButton* BtnCancel() const { return FBtnCancel; }
  TOvButton* BtnHelp() const { return FBtnHelp; }
  TOvButton* BtnAddPerso() const { return FBtnAddPerso; }

 protected:
  void wheelEvent(QWheelEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void ConstruirePalette();
  void ConstruireControles();
  void DessinerDegrade();
  void DessinerMarques();
  void PanelDegradeLPaint();
  void PanelArrowPaint();
  // The colour's components into EdR, EdG, EdB, with or without their change handler.
  void EcrireRGB(TColor couleur, bool avecEvenement);
  TColor CouleurDesChampsRGB() const;

  QImage FDegradeL;
  QImage FMireHSL;
  QImage FPalette;
  std::vector<TPolygon> FPolygons;
  TypeCouleurHLS FHLS;
  int32_t FCelluleMarquee = -1;

  TOvImageEtiree* FImgPolygon = nullptr;
  TOvImageEtiree* FImgMireHSL = nullptr;
  TOvSkinPanel* FPanelDegradeL = nullptr;
  TOvSkinPanel* FPanelArrow = nullptr;
  QWidget* FPanelColor = nullptr;
  TOvCaseCouleur* FLblOldClr = nullptr;
  TOvCaseCouleur* FLblNewClr = nullptr;
  std::array<TOvLabel*, 7> FLabels{};
  TOvNumericEdit* FEdH = nullptr;
  TOvNumericEdit* FEdS = nullptr;
  TOvNumericEdit* FEdL = nullptr;
  TOvNumericEdit* FEdR = nullptr;
  TOvNumericEdit* FEdG = nullptr;
  TOvNumericEdit* FEdB = nullptr;
  TOvSkinPanel* FPanelPerso = nullptr;
  std::array<TOvCaseCouleur*, kNombreCouleursPersonnalisees> FSlots{};
  TOvButton* FBtnOpenPerso = nullptr;
  TOvButton* FBtnOK = nullptr;
  TOvButton* FBtnCancel = nullptr;
  TOvButton* FBtnHelp = nullptr;
  TOvButton* FBtnAddPerso = nullptr;
};

// The options that act: open widened, never widened, show the help button.
enum TColorDialogOption : uint8_t {
  cdFullOpen = 0x01,
  cdPreventFullOpen = 0x02,
  cdShowHelp = 0x04,
  cdSolidColor = 0x08,
  cdAnyColor = 0x10
};
using TColorDialogOptions = uint8_t;

class TOvColorDialog {
 public:
  // Red; the custom colours kept in the user's settings.
  TOvColorDialog();

  TColor Color() const { return FColor; }
  void SetColor(TColor couleur) { FColor = couleur; }
  TColorDialogOptions Options() const { return FOptions; }
  void SetOptions(TColorDialogOptions options) { FOptions = options; }
  const QStringList& CustomColors() const { return FCustomColors; }
  void SetCustomColors(const QStringList& lignes) { FCustomColors = lignes; }

  // Opens the picker over the form that owns dialogs; true after OK, with
  // Color and CustomColors in place (and the custom colours kept); nothing
  // changes otherwise. The window handle is accepted and not used.
  bool Execute(uintptr_t fenetreParente = 0);

 private:
  TColor FColor = clRed;
  TColorDialogOptions FOptions = 0;
  QStringList FCustomColors;
};

}  // namespace orvane
