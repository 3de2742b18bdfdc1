// The base form: what every window of the console shares (the form look, a
// minimum size, placement near the pointer or over the form that owns the
// screen, kept inside the work area with scroll bars when it is larger,
// one notice after a run of resizes, Escape to close, a caption painted in
// the client area, a help button, and a switch that closes without asking).
// The skinned form (fiche_skin.h) derives from it.
//
//   class TMaFiche : public TOvSkinForm { ... void ApresAffichage() override; };
//   fiche.SetPosition(poOwnerFormCenter);
//   fiche.SurPostResize = [&] { ... };           // once after a burst of resizes
//   fiche.exec();                                // pushed on the modal stack meanwhile
//
// The toolkit keeps its forms in show order and a stack of the ones shown
// modally; other parts reach a form through IIEForm without its class.
// Main thread only.
#pragma once

#include "foundation/base/guid.h"
#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/aides_affichage.h"
#include "ui/forms/fiches/placement_fiche.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class QScrollBar;

namespace orvane {

class TOvFlatBoutonImage;

// A form as other parts see it: whether it closes without asking, whether
// it is shown modally. Found on a widget by dynamic_cast.
class IIEForm {
 public:
  static constexpr TGUID IID = TGUID::Parse("{03E9A891-8013-42E0-913E-59E69AA3D2CE}");
  virtual ~IIEForm() = default;
  virtual void SetFermetureSansQuestion(bool valeur) = 0;
  virtual bool GetFermetureSansQuestion() const = 0;
  virtual bool EstModale() const = 0;
};

// The cancel-mode notification: sent to a form and its controls before it
// is closed by force, so that a control ends what it was doing (a drag, a
// drop-down).
extern const QEvent::Type kEvenementAnnulationMode;
// Closes the active pop-up and sends the notification to the widget and its descendants.
void EnvoyerAnnulationMode(QWidget* fiche);

// A form's scroll event: (the form, the scroll bar's action, in/out position).
using TEvenementDefilement = std::function<void(QWidget* fiche, int32_t code, int32_t& position)>;

class TOvCustomForm : public QDialog, public IIEForm, public IConteneurDefilant {
 public:
  // A form without owner takes the main form as its popup parent (the form
  // it is placed over); it is not parented to it, so that a form on the
  // stack is never freed twice.
  explicit TOvCustomForm(QWidget* proprietaire = nullptr);
  ~TOvCustomForm() override;

  // The creation end: the minimum size (100 scaled, both ways), then
  // ApresCreation and SurCreation; run at the first show when a descendant
  // did not call it at the end of its constructor. Runs once.
  void TerminerCreation();

  std::function<void()> SurCreation;
  std::function<void()> SurPostResize;
  std::function<bool()> SurCloseQuery;  // false keeps the form open
  std::function<void(QWidget* bouton)> OnBoutonAideTitreClick;
  TEvenementDefilement OnDefilementHorizontal;
  TEvenementDefilement OnDefilementVertical;

  TPosition Position() const { return FPosition; }
  void SetPosition(int32_t position) { FPosition = PositionRetenue(position, FPosition); }
  bool Resizeable() const { return FResizeable; }
  void SetResizeable(bool valeur);
  bool SansBordure() const { return FSansBordure; }
  void SetSansBordure(bool valeur);
  bool Maximiser() const { return FMaximiser; }
  void SetMaximiser(bool valeur);

  const QString& ShowCaption() const { return FShowCaption; }
  void SetShowCaption(const QString& texte);
  TypePCaptionFormat ShowCaptionFormat() const { return FShowCaptionFormat; }
  void SetShowCaptionFormat(TypePCaptionFormat format);
  // 0 left or top, 1 right or bottom, 2 centred (the default both ways).
  int32_t ShowCaptionHAlign() const { return FShowCaptionHAlign; }
  void SetShowCaptionHAlign(int32_t alignement);
  int32_t ShowCaptionVAlign() const { return FShowCaptionVAlign; }
  void SetShowCaptionVAlign(int32_t alignement);
  // Where the caption was last painted (empty when none).
  QRect RectangleCaption() const { return FRectangleCaption; }

  bool DejaPlace() const { return FDejaPlace; }
  QPoint PointDemande() const { return FPointDemande; }
  bool PositionDemandee() const { return FPositionDemandee; }
  TPosition PositionMemorisee() const { return FPositionMemorisee; }
  QWidget* ParentPourDialogue() const { return FParentPourDialogue.data(); }
  QWidget* PopupParent() const { return FPopupParent.data(); }
  void SetPopupParent(QWidget* fiche) { FPopupParent = fiche; }
  bool DefilementStyle() const { return FDefilementStyle; }
  const QString& IdentifiantAide() const { return FIdentifiantAide; }

  // Embeds the form in a container as a plain control: no border, no
  // placement, no minimum size, at 0, 0. Every placement rule skips it.
  void Incorporer(QWidget* parent);
  bool EstIncorporee() const { return !isWindow(); }

  // Asks for the form's top-left: at once when placed, else at the first
  // show. Nothing when maximised.
  void PlacerSelonRectangle(const QPoint& point);
  // Moves the top-left there inside the work area; false for (0, 0).
  bool PlacerAuPoint(const QPoint& point);
  // Centres on the form, or with null on the visible main form, else in its work area.
  void CentrerSur(QWidget* fiche);
  // The client at that width (its layout's minimum at least) and at the
  // height its layout needs there: wrapped texts whole.
  void AjusterHauteurADisposition(int largeur);
  void CentrerSurParentPopup() { CentrerSur(PopupParent()); }

  // The help identifier; a given button becomes the help button.
  void SetAide(const QString& identifiant, TOvFlatBoutonImage* bouton);
  // With the left button: the window follows the pointer (a form without caption dragged by its client area).
  void DeplacerAvecSouris(Qt::MouseButton bouton);

  // The virtual operations, in slot order. Descendants override
  // ApresAffichage and ApresCreation (and may override EstModale).
  // Fires SurPostResize.
  virtual void ExecuterPostResize();
  // Keeps the form inside its reference work area; the kAjuste… flags of what changed.
  virtual uint8_t AjusterAEcran();
  // AjusterAEcran later, from the event loop.
  virtual void DemanderAjustement();
  // The defaults of a new form (the base's, run by its constructor).
  virtual void InitialiserProprietes();
  // Each time the form is about to become visible.
  virtual void ApresAffichage() {}
  // At the creation end.
  virtual void ApresCreation() {}
  // Where the form goes at its first show.
  virtual void PlacerALAffichage();
  // Scroll bars about to be added: a styled border gives way to wheel scrolling.
  virtual void PreparerDefilement();
  virtual bool ParentEstModale() const;
  bool EstModale() const override;
  // False when maximised.
  virtual void PeutAjuster(bool& peut) const;

  void SetFermetureSansQuestion(bool valeur) override { FFermetureSansQuestion = valeur; }
  bool GetFermetureSansQuestion() const override { return FFermetureSansQuestion; }
  // True when closing may go on.
  bool CloseQuery();
  // Whether the form handles its keys (Escape closing it) before its
  // controls: true unless an in-place input suspended it
  // (kProprieteKeyPreview).
  bool KeyPreview() const;

  // The form's scroll bars (state: shown, range, position).
  TBarreDefilement BarreHorizontale() const;
  TBarreDefilement BarreVerticale() const;
  QScrollBar* ScrollBarVerticale() const { return FBarreV; }
  // Moves the form's scroll bars so that the child comes into view (its
  // top-left corner first when it is larger than the client area).
  void RendreVisibleDansConteneur(QWidget* enfant) override;

  int exec() override;
  void setVisible(bool visible) override;

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void keyReleaseEvent(QKeyEvent* evenement) override;
  // Between an Escape's press that reached the form and its release: sees
  // the release first wherever it goes, as the form's key preview.
  bool eventFilter(QObject* cible, QEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void wheelEvent(QWheelEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  // The constructor of forms without description: no owner substitution.
  friend class TOvSkinForm;
  struct SansSubstitution {};
  TOvCustomForm(QWidget* proprietaire, SansSubstitution);

  void MemoriserPlacement();
  void BornerDansZoneCourante();
  QRect ZoneReference() const;
  QSize TailleClient() const;
  void AppliquerBordure();
  QScrollBar* Barre(Qt::Orientation orientation);
  void AppliquerBarre(Qt::Orientation orientation, const TBarreDefilement& etat);
  void RafraichirBarres();
  void DefilerContenu(Qt::Orientation orientation, int32_t valeur);

  TPosition FPosition = poDesigned;
  TPosition FPositionMemorisee = poDesigned;
  bool FResizeable = false;
  bool FSansBordure = false;
  bool FMaximiser = false;
  bool FDejaPlace = false;
  bool FPositionDemandee = false;
  // Escape closes on its release only when its press reached the form.
  bool FEchapEnfonce = false;
  bool FFermetureSansQuestion = false;
  bool FDefilementStyle = false;
  bool FCreationTerminee = false;
  QPoint FPointDemande;
  QPointer<QWidget> FParentPourDialogue;
  QPointer<QWidget> FPopupParent;
  QString FShowCaption;
  TypePCaptionFormat FShowCaptionFormat = pcfDefault;
  int32_t FShowCaptionHAlign = 2;
  int32_t FShowCaptionVAlign = 2;
  QRect FRectangleCaption;
  QString FIdentifiantAide;
  QTimer FMinuteriePostResize;
  QScrollBar* FBarreH = nullptr;
  QScrollBar* FBarreV = nullptr;
  int32_t FPlageH = 0;  // the scroll bars' ranges: the content's size
  int32_t FPlageV = 0;
  QPoint FDefilement;  // how far the content is scrolled
  bool FDeplacementManuel = false;
  QPoint FDecalageDeplacement;
};

// The toolkit's forms, in show order (the last shown last).
std::vector<TOvCustomForm*> FichesToolkit();
// The forms shown modally, the innermost last.
std::vector<TOvCustomForm*> PileFichesModales();
// Whether a window is shown modally: IIEForm when it has it, else Qt's modality.
bool EstFicheModale(const QWidget* fiche);
// The first live form whose object name equals the name without regard to case; null when none.
TOvCustomForm* TrouverFicheParNom(const QString& nom);

}  // namespace orvane
