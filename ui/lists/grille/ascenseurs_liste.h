// The list panel's two skinned bars: along its right edge the vertical bar
// (TOvAscenseurVListe), which carries the list's tool buttons, the grouping
// level buttons and the panel's extra buttons above its scroll bar; along
// its bottom edge the horizontal bar (TOvAscenseurHListe), which carries the
// extraction and selection labels and extra buttons before its scroll bar.
// Each scroll bar scrolls the grid cell by cell: a scroll code becomes a new
// first visible column or row, computed by the bar, whose pixel offset is
// written back as the scroll bar's position. Hidden rows (height 0) are
// never counted and never become the first visible row of a step.
//
// The bars reach their panel through IPanneauAscenseurs (the panel
// implements it), and scroll the panel's grid.
//
//   auto* barreV = new TOvAscenseurVListe(panneau);   // panneau: IPanneauAscenseurs
//   barreV->GetBouton(bRecherche)->show();
//   barreV->DisposerControles();
//   barreV->ActualiserParametres();
//
// Main thread only.
#pragma once

#include "ui/controls/controles_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

class TOrvaneListe;
class TOvSkinListeBoutonImage;

// The tool buttons of the vertical bar, in this order.
enum TypeBoutonInterne : uint8_t {
  bRecherche,
  bCle,
  bCrayon,
  bPlus,
  bPoubelle,
  bDeploiement,
  bStat,
  bCumulEnListe,
  bExport,
  bImport,
  bFlecheHaut,
  bFlecheBas
};
inline constexpr int32_t kNombreBoutonsInternes = bFlecheBas + 1;

// The name of a kind ("bRecherche"...); a button is named "_" and its kind's name.
QString NomBoutonInterne(TypeBoutonInterne genre);
// The hint of a grouping level (1 to 10: "Réduire / Déployer le 1er
// niveau"...), empty for any other level.
QString HintNiveau(int32_t niveau);

// The dynamic property that holds a bar button's tag (the arrows' step,
// a level button's slot).
inline constexpr char kProprieteTag[] = "Tag";

// What the bars ask of the list panel that owns them.
// What the bars ask of the list panel that owns them (all of it, so that
// the panel cannot miss one).
class IPanneauAscenseurs {
 public:
  virtual ~IPanneauAscenseurs() = default;
  // The panel as a widget: the owner of the bars' buttons.
  virtual QWidget* WidgetPanneau() = 0;
  // The grid that the bars scroll.
  virtual TOrvaneListe* Grille() = 0;
  // The panel's vertical bar width and horizontal bar height.
  virtual int32_t LargeurAscenseurV() const = 0;
  virtual int32_t HauteurAscenseurH() const = 0;
  // Whether the vertical and the horizontal bar are visible.
  virtual bool AscenseurVVisible() const = 0;
  virtual bool AscenseurHVisible() const = 0;
  // The room above the grid, the width of the panel's fixed right columns
  // and the height of its fixed bottom rows.
  virtual int32_t MargeHaut() const = 0;
  virtual int32_t LargeurColonnesFixesDroite() const = 0;
  virtual int32_t HauteurLignesFixesBas() const = 0;
  // The layout lock: while it is set a bar only asks for its refresh at
  // unlock (the panel's deferred-work bit 2).
  virtual bool DispositionBloquee() const = 0;
  virtual void DiffererMiseAJourAscenseurs() = 0;
  // The panel lays its parts out again.
  virtual void Disposer() = 0;
  // The begin-scroll and end-scroll notifications, the bar as sender.
  virtual void DebutDefilement(QObject* barre) = 0;
  virtual void FinDefilement(QObject* barre) = 0;

  // --- Tool buttons (the button as sender)
  // The panel's published event of that button's kind
  // (OnBoutonCleClick...); false when none is assigned.
  virtual bool EvenementBouton(TypeBoutonInterne genre, QObject* bouton) = 0;
  // The defaults when no event is assigned: the smart search opened, the
  // column customisation window, the list copied as CSV to the clipboard.
  virtual void OuvrirRecherche() = 0;
  virtual void PersonnaliserColonnes() = 0;
  virtual void CopierListeCSV() = 0;
  // The arrow handler with the button's tag (-1 up, +1 down).
  virtual void BoutonFlecheClick(int32_t tag) = 0;
  // The current grouping level, then OnBoutonNiveauClick.
  virtual void SetNiveauCourant(int32_t niveau) = 0;
  virtual void BoutonNiveauClick(QObject* bouton) = 0;
};

// The base of both bars: a skinned panel holding a skinned scroll bar and
// the panel's extra buttons. Its background is the skin's line colour, and
// its children sit one pixel inside their cells so that the colour shows
// as one-pixel lines between them.
class TOvAscenseurListe : public TOvCustomSkinPanel {
 public:
  ~TOvAscenseurListe() override;
  TOvAscenseurListe(const TOvAscenseurListe&) = delete;
  TOvAscenseurListe& operator=(const TOvAscenseurListe&) = delete;

  IPanneauAscenseurs* SkinListe() const { return FSkinListe; }
  TOrvaneListe* Grille() const { return FGrille; }
  TOvScrollBar* ScrollBar() const { return FScrollBar; }
  // The extra buttons that the panel adds (the bar lays them out in this order).
  std::vector<QPointer<TOvFlatBoutonImage>>& BoutonsSupplementaires() { return FBoutonsSupplementaires; }

  // Lays the children out.
  virtual void DisposerControles() = 0;
  // The scroll bar's step: code and position in and out (the pixel offset
  // of the first visible column or row).
  virtual void SurDefilement(QObject* sender, TScrollCode code, int32_t& position);
  // The size in pixels of a column (row); 0 outside 0 .. count - 1.
  virtual int32_t GetTailleElement(int32_t numero) const = 0;
  // The scroll range in pixels.
  virtual int32_t GetTailleTotale() const = 0;
  // Makes the column (row) the first visible scrolling one; ignored
  // outside the scrolling columns (rows).
  virtual void SetPremierVisible(int32_t numero) = 0;
  // The scroll bar's range and page from the grid: T the total size, P
  // the visible extent (each at least 1, P at most T); enabled when T > P,
  // and then given 0 .. T with page P, its position kept.
  virtual void ActualiserParametres();
  // The scroll bar's position from the grid's first visible cell.
  virtual void SynchroniserPosition() {}
  // Shows or hides the bar as its content asks (deferred while the panel's
  // layout is locked).
  virtual void MettreAJourVisibilite() = 0;

 protected:
  TOvAscenseurListe(IPanneauAscenseurs* skinListe, Qt::Orientation orientation);
  void paintEvent(QPaintEvent* evenement) override;
  // The wheel over the scroll bar: one line step per notch (the bar's own
  // wheel would move it by pixels, which the cell-by-cell walk takes back).
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void ApresCreateWnd() override;
  bool FenetreCreee() const { return FFenetreCreee; }
  // The visible extent that the grid scrolls in, in pixels.
  virtual int32_t EtendueVisible() const = 0;

  // The scroll axis that SurDefilement walks: prefix sums of the elements'
  // steps (size + line width, 0 for a size of 0) from element 0.
  class TAxe {
   public:
    virtual ~TAxe() = default;
    // The sum of the steps of elements 0 .. k - 1.
    virtual int64_t Prefixe(int32_t k) const = 0;
    // The smallest i with Prefixe(i + 1) > x (Nombre() when none).
    virtual int32_t PremierDepassant(int64_t x) const = 0;
    // The last element of size > 0 before k (-1 when none), the first at or after k (Nombre() when none).
    virtual int32_t VisibleAvant(int32_t k) const = 0;
    virtual int32_t VisibleDepuis(int32_t k) const = 0;
    virtual int32_t Nombre() const = 0;
  };
  struct TEtatAxe {
    int32_t Fixes = 0;    // F: the first scrolling element
    int32_t Premier = 0;  // L: the first visible one
    int32_t Etendue = 0;  // E: the grid's client extent
    int32_t Trait = 0;    // W: the line width on that axis
  };
  virtual std::unique_ptr<TAxe> CreerAxe() const = 0;
  virtual TEtatAxe EtatAxe() const = 0;
  // The scrolling element made first visible by a step (the vertical bar
  // moves past hidden rows).
  virtual int32_t PremierApresPas(int32_t numero) const { return numero; }

  IPanneauAscenseurs* FSkinListe;
  TOrvaneListe* FGrille;
  TOvScrollBar* FScrollBar;
  std::vector<QPointer<TOvFlatBoutonImage>> FBoutonsSupplementaires;

 private:
  bool FFenetreCreee = false;
  // Wheel angle not yet turned into whole notches.
  int32_t FCumulMolette = 0;
};

class TOvAscenseurHListe : public TOvAscenseurListe {
 public:
  explicit TOvAscenseurHListe(IPanneauAscenseurs* skinListe);

  TOvLabel* LabelExtraction() const { return FLabelExtraction; }
  TOvLabel* LabelSelection() const { return FLabelSelection; }
  // The smallest left edge of the scroll bar (under the scrolling columns).
  int32_t GaucheMinScrollBar() const { return FGaucheMinScrollBar; }
  void SetGaucheMinScrollBar(int32_t gauche) { FGaucheMinScrollBar = gauche; }
  // The scroll bar stops one pixel short of the bar's right edge.
  bool MargeDroite() const { return FMargeDroite; }
  void SetMargeDroite(bool marge) { FMargeDroite = marge; }

  // Labels (selection first) at their text's width plus 10; then the extra
  // buttons and the scroll bar, which keep their room and overlap the
  // labels when the bar is too narrow. Nothing before the bar's window exists.
  void DisposerControles() override;
  int32_t GetTailleElement(int32_t numero) const override;
  int32_t GetTailleTotale() const override;
  void SetPremierVisible(int32_t numero) override;
  void SynchroniserPosition() override;
  // Visible while the scroll bar or a label is.
  void MettreAJourVisibilite() override;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  int32_t EtendueVisible() const override;
  std::unique_ptr<TAxe> CreerAxe() const override;
  TEtatAxe EtatAxe() const override;

 private:
  TOvLabel* FLabelExtraction;
  TOvLabel* FLabelSelection;
  int32_t FGaucheMinScrollBar = 0;
  bool FMargeDroite = false;
};

class TOvAscenseurVListe : public TOvAscenseurListe {
 public:
  struct TBackupBouton {
    QPointer<TOvFlatBoutonImage> Flat;
    bool Enabled = false;
    bool Down = false;
  };
  static constexpr int32_t kNombreSlotsNiveaux = 10;
  static constexpr int32_t kSlotSansCumul = 9;

  explicit TOvAscenseurVListe(IPanneauAscenseurs* skinListe);

  // The button of that kind, made hidden on first request.
  TOvFlatBoutonImage* GetBouton(TypeBoutonInterne genre);
  bool ExisteBouton(TypeBoutonInterne genre) const { return FBoutons[genre] != nullptr; }
  // The button of a level slot (0 .. 8 the levels, 9 the no-grouping one); nil when none.
  TOvFlatBoutonImage* BoutonNiveau(int32_t slot) const;
  // Frees the ten slots, then makes the buttons of levels N .. 1 in slots
  // 0 .. N - 1 (N: the grid's NombreNiveaux), shown.
  void CreerBoutonsNiveaux();
  // Makes (at the first true, while there are levels), shows or hides the
  // no-grouping button, then MettreAJourVisibilite.
  void SetAvecBoutonSansCumul(bool valeur);
  // While the smart search is open: the search, key, plus, fold, statistics,
  // grouping and arrow buttons, the extra buttons and the level buttons
  // are disabled, their states kept; RestaurerBoutons gives them back
  // (down states without a click).
  void SuspendreBoutons();
  void RestaurerBoutons();
  bool BoutonsSuspendus() const { return FSauvegardes != nullptr; }

  // From the top, squares of the bar's width less 2 one pixel apart: tool
  // buttons, levels (no-grouping first), extra buttons, export, import,
  // arrows; the scroll bar takes the rest.
  void DisposerControles() override;
  int32_t GetTailleElement(int32_t numero) const override;
  int32_t GetTailleTotale() const override;
  void SetPremierVisible(int32_t numero) override;
  void SynchroniserPosition() override;
  // Visible while any child is.
  void MettreAJourVisibilite() override;
  // The running top of the last layout.
  int32_t PositionCourante() const { return FPositionCourante; }

 protected:
  int32_t EtendueVisible() const override;
  std::unique_ptr<TAxe> CreerAxe() const override;
  TEtatAxe EtatAxe() const override;
  int32_t PremierApresPas(int32_t numero) const override;

 private:
  void ClicBouton(TypeBoutonInterne genre, TOvFlatBoutonImage* bouton);
  void ClicNiveau(TOvFlatBoutonImage* bouton);
  TOvSkinListeBoutonImage* CreerBoutonBarre(const QString& nom, bool focusGrille);

  std::array<TOvSkinListeBoutonImage*, kNombreBoutonsInternes> FBoutons{};
  int32_t FPositionCourante = 1;
  std::array<QPointer<TOvFlatBoutonImage>, kNombreSlotsNiveaux> FBoutonsNiveaux;
  std::unique_ptr<std::vector<TBackupBouton>> FSauvegardes;
};

}  // namespace orvane
