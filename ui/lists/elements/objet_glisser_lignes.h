// The row drag object: what a list hands to the in-process drag when its
// lines are dragged (inside the list to change their rank, onto another
// list, into the bin, into a tree node). The drop target sets, at each
// drag-over, the action a drop would perform, whether it is accepted and
// where the drop line goes; the object turns that into the feedback beside
// the cursor: a framed title (what is dragged) over a framed hint with a
// glyph ("Déplacer au-dessus", "Impossible de retirer" ...).
//
//   auto drag = std::make_unique<TDragControlOrvane>(liste, dlaChangerPosition);
//   drag->Title = u"3 lignes"_qs;
//   // in a target's DragOver:
//   drag->SetLookDragAction(dlaDeplacement);
//   drag->SetAcceptDrag(true);
//   drag->RecreateImgDrag(this, etat);
//
// The drawing of the drop line and overlay over the target grid is the
// grid's; this object only stores them. Main thread only.
#pragma once

#include "ui/drawing/aides_affichage.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/bases/objet_glisser.h"

#include "foundation/base/textes_ressources.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

namespace orvane {

class TDictionnaireExtensions;
class THtmlDocument;

OV_TEXTE_RESSOURCE(SGlisserSupprimerSelection, "Supprimer la sélection");
OV_TEXTE_RESSOURCE(SGlisserDeplacement, "Déplacement");
OV_TEXTE_RESSOURCE(SGlisserDeplacementImpossible, "Ce déplacement ne peut pas être effectué");
OV_TEXTE_RESSOURCE(SGlisserInsererAuRang, "Insérer au rang");
OV_TEXTE_RESSOURCE(SGlisserInsertionImpossible, "L'insertion à ce rang n'est pas possible");
OV_TEXTE_RESSOURCE(SGlisserChangerDeRang, "Changer de rang");
OV_TEXTE_RESSOURCE(SGlisserDeplacerEnDessous, "Déplacer en-dessous");
OV_TEXTE_RESSOURCE(SGlisserDeplacerAuDessus, "Déplacer au-dessus");
OV_TEXTE_RESSOURCE(SGlisserRangReserve, "Ce rang est réservé");
OV_TEXTE_RESSOURCE(SGlisserDeposerDedans, "Déposer dedans");
OV_TEXTE_RESSOURCE(SGlisserAjoutImpossible, "Impossible d'ajouter ici");
OV_TEXTE_RESSOURCE(SGlisserRetirer, "Retirer");
OV_TEXTE_RESSOURCE(SGlisserRetraitImpossible, "Impossible de retirer");

// What a drop would do.
enum TDragAction : uint8_t {
  dlaSuppression,
  dlaChangerPosition,
  dlaDeplacement,
  dlaInsererDedans,
  dlaExtraire,
  dlaAucun,
};

// The row drag object.
class TDragControlOrvane : public TDragControlObjectEx {
 public:
  // Where the drop line goes on the target.
  enum TDropLinePosition : uint8_t { dlpNone, dlpBottom, dlpTop, dlpInside };

  // The drag of the control's lines with that default action: the
  // extension dictionary (empty), the HTML document; DefaultWidth 240,
  // LookDragAction dlaAucun, the drag image shown, the control the first
  // target, no glyph.
  TDragControlOrvane(QWidget* controle, TDragAction actionParDefaut);
  ~TDragControlOrvane() override;

  // --- Where the cursor is (the control under it, the drag's target)
  // Over the dragged control.
  bool OnOrigin() const;
  // Over no control.
  bool NoWhere() const;
  // Over another control.
  bool SomeWhereElse() const;

  // --- What the target decided (plain stores)
  TDragAction DefaultAction() const { return FDefaultAction; }
  TDragAction LookDragAction() const { return FDragAction; }
  void SetLookDragAction(TDragAction action) { FDragAction = action; }
  bool AcceptDrag() const { return FAcceptDrag; }
  void SetAcceptDrag(bool accepte) { FAcceptDrag = accepte; }
  // The glyph of the hint frame; a target that sets it keeps it (FCustomImg).
  const TypeInfoChar& Icone() const { return FIcone; }
  void SetIcone(const TypeInfoChar& icone);
  // The control over which the feedback was last built.
  QWidget* Target() const { return FTarget; }
  // Where the drag's creator registers interfaces for the targets (owned).
  TDictionnaireExtensions& DicoExtensions() const { return *FDicoExtensions; }
  // Fired when the cursor reaches another control.
  TNotifyEvent OnNotifyTargetChange;

  // The hint text follows the action again.
  void HintParDefaut() { Hint.clear(); }
  // Once, as the cursor leaves the origin: keeps Title and DefaultWidth; then Reinitialiser.
  void Backup();
  // As the cursor comes back to the origin: Title and DefaultWidth as kept; then Reinitialiser.
  void Restore();
  // The target's decision forgotten: the default action, no hint, not
  // accepted, no glyph.
  void Reinitialiser();

  // The feedback kind, 0 to 11, from the action, the acceptance and the
  // place of the cursor.
  int32_t CalculerRetour() const;
  // The text of a kind (empty: none); kind 6 by OverlayLine.
  QString TexteRetour(int32_t retour) const;
  // The glyph of a kind (no code: none).
  static TypeInfoChar IconeRetour(int32_t retour);

  // Builds the feedback (the framed title over the framed hint) for the
  // control under the cursor; nothing when Title is empty.
  void RecreateImgDrag(QWidget* sender, TDragState etat);
  // The last composed feedback (null: none built) and the text of its hint
  // frame (empty: none).
  const QImage& ImageRetour() const { return FImageRetour; }
  const QString& TexteIndice() const { return FTexteIndice; }

  // Checks, at each step, whether the cursor reached another control: it
  // keeps or gives back the title, rebuilds the feedback and fires
  // OnNotifyTargetChange. The default cursor, or where drag images are not
  // shown the program's cursor of the feedback kind.
  int32_t GetDragCursor(bool accepte, int32_t x, int32_t y) override;
  // The cursor of a feedback kind where drag images are not shown.
  static int32_t CurseurRetour(int32_t retour);

  // A hint forced by the target (empty: the action's text).
  QString Hint;
  // What is dragged: plain text or HTML (with the HTML marker).
  QString Title;
  // The target's area to highlight.
  QRect OverlayRect;
  TDropLinePosition OverlayLine = dlpNone;
  // The text width at 96 DPI.
  int32_t DefaultWidth = 240;
  // The default font size of HTML layout.
  int32_t FontSize = 8;

 private:
  struct TypeBloc;
  TypeBloc MesurerBloc(const QString& texte, bool glyphe, bool gras, int32_t largeur, int32_t marge);
  void PeindreBloc(QPainter& peintre, const TypeBloc& bloc, const QRect& cadre, bool gras, int32_t marge);
  // A target that composes its own feedback (a list) passes here instead
  // of through GetDragCursor: the title over the origin is kept, kept as
  // the backup when the cursor leaves it, and given back when it returns.
  void SuivreOrigine(QWidget* sender);

  TypeInfoChar FIcone;
  bool FCustomImg = false;
  QPointer<QWidget> FTarget;
  std::unique_ptr<THtmlDocument> FHtmlDoc;
  QImage FImageRetour;
  QString FTexteIndice;
  TDragAction FDefaultAction;
  TDragAction FDragAction = dlaAucun;
  bool FAcceptDrag = false;
  bool FBkp = false;
  int32_t FBkpDefaultWidth = 0;
  QString FBkpTitle;
  QString FTitreOrigine;
  int32_t FLargeurOrigine = 0;
  bool FOrigineConnue = false;
  std::unique_ptr<TDictionnaireExtensions> FDicoExtensions;
};

}  // namespace orvane
