// The skinned one-line field on which every text input is built: a fixed
// height (20 at 96 DPI, scaled to its own resolution) that no form changes,
// the bold default font, a background that follows the read-only state, a
// placeholder painted while the field is empty, an optional button inside
// its right end (an icon-font glyph or a picture, in a strip kept out of the
// text by the text margins) and an information tip beside it that explains
// a refused keystroke. Enter asks OnModalResult; a triple click selects all.
//
//   auto* recherche = new TOvEdit(page);
//   recherche->SetTexteIndicatif(u"Rechercher"_qs);
//   recherche->DefinirBouton(QString(QChar(0xF002)), clNone);
//   recherche->OnButtonUp = [&](QObject*) { recherche->clear(); };
//
// One timer per field (100-ms ticks, injectable for tests) serves the two
// timed states: the tip shown, which ends after 5 s, when the form moves or
// the field hides; the button held, released after 5 s or when the pointer
// leaves the double-click distance. Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/source_compteur.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/image_png.h"

#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

OV_TEXTE_RESSOURCE(SChampNonModifiable, "Ce champ ne peut pas être modifié");
OV_TEXTE_RESSOURCE(SCollageTronque,
                   "Le nombre de caractères étant limité, seuls les %d premiers ont été pris en compte");

// The modal result that Enter asks for: it starts at kResultatOk (1);
// kResultatAucun stops the key in the field.
inline constexpr int32_t kResultatAucun = 0;
using TModalResultProc = std::function<void(QObject* sender, int32_t& modalResult)>;
using TNotifyEvent = std::function<void(QObject* sender)>;

// The height of a one-line field at the control's resolution: 20 at 96 DPI.
int32_t HauteurSaisieControle(const QWidget* controle);
// Escape, Enter (either key) and Tab.
bool EstToucheValidation(int touche);
// DonnerFocusSiPossible.
bool DonnerFocus(QWidget* controle);
// The text trimmed of every character up to the blank at both ends.
QString TexteInfoBulle(const QString& texte);

// Where a tip of that size goes when asked at the anchor: there, unless it
// passes the monitor's right edge; then above the anchor when that stays
// below the monitor's top, else below by the tip's current height. x is
// never changed.
QPoint PositionInfoBulle(const QSize& taille, const QRect& moniteur, const QPoint& ancre, int32_t hauteurCourante);

// The white tip beside a field: a frameless tool-tip window that never takes
// the focus. Owned by the field it serves.
class TInfoTipWindow : public QLabel {
 public:
  explicit TInfoTipWindow(QWidget* edit);
  QWidget* Edit() const { return FEdit; }
  // Shows the text (wrapped at 250 at 96 DPI) at the position, moved as
  // PositionInfoBulle says; answers its client origin on the screen.
  QPoint DisplayHint(const QString& texte, const QRect& moniteur, const QPoint& position);

 private:
  QWidget* FEdit;
};

// The skinned edit. The four virtual operations, in the order descendants
// override them: BoutonEnfonce, BoutonRelache, BoutonActif, AfficherInfoBulle.
class TOvCustomEdit : public QLineEdit {
 public:
  // The timer and the clock default to a Qt timer and the tick counter.
  explicit TOvCustomEdit(QWidget* parent = nullptr, std::unique_ptr<IMinuterie> minuterie = nullptr,
                         TSourceCompteur horloge = SourceCompteurSysteme());
  ~TOvCustomEdit() override;

  QString Text() const { return text(); }
  void SetText(const QString& texte) { setText(texte); }
  // 0: no limit.
  int32_t MaxLength() const;
  void SetMaxLength(int32_t longueur);
  // Read-only with the matching input background.
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool valeur);
  // Painted in grey italic while the text is empty.
  QString TexteIndicatif() const { return FTexteIndicatif; }
  void SetTexteIndicatif(const QString& texte);
  bool IndicatifAffiche() const;

  // The button: icon-font characters in a colour (clNone: the text colour),
  // or a picture; either replaces the other.
  void DefinirBouton(const QString& glyphe, TColor couleur);
  void DefinirImageBouton(const TGraphic& image);
  void SupprimerBouton();
  bool AvecBouton() const;
  // The button's rectangle and the width of the strip kept for it, in the
  // field's coordinates (empty, 0 without a button).
  QRect RectangleBouton() const;
  int32_t LargeurBande() const;
  // The frame's width: 2 with a border, else 0.
  int32_t LargeurCadre() const { return hasFrame() ? 2 : 0; }
  TColor CouleurCadre() const { return FCouleurCadre; }
  void SetCouleurCadre(TColor couleur);

  // Turns the field, once, into a read-only label 3 pixels lower.
  void AfficherCommeLibelle();
  bool AfficheCommeLibelle() const { return FCommeLibelle; }
  // Between entering and leaving the field.
  bool AFocus() const { return FAFocus; }
  // The timed states.
  bool InfoBulleAffichee() const { return (FEtats & kEtatInfoBulle) != 0; }
  bool BoutonEstEnfonce() const { return (FEtats & kEtatBouton) != 0; }
  TInfoTipWindow* InfoBulle() const { return FInfoBulle.get(); }
  QPoint PointEnfonce() const { return FPointEnfonce; }
  // The resolution went from d to m DPI: the height follows.
  void ChangeScale(int32_t m, int32_t d);

  virtual void BoutonEnfonce();
  virtual void BoutonRelache();
  virtual bool BoutonActif() const;
  // Shows the trimmed text beside the focused field; a blank text hides it.
  virtual void AfficherInfoBulle(const QString& texte);

  TModalResultProc OnModalResult;
  TNotifyEvent OnButtonDown;
  TNotifyEvent OnButtonUp;
  TNotifyEvent OnKillFocus;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  static constexpr int32_t kHauteurConception = 20;
  static constexpr int32_t kPeriode = 100;
  static constexpr int32_t kLimite = 5000;

 protected:
  // How a variant differs from the plain field (the masked edit's).
  struct TVariante {
    bool CouleurSaisie = true;       // input background by read-only state
    int32_t EpaisseurFocus = 1;      // the focus frame's width
    bool FocusAuRelachement = true;  // releasing the button focuses the field
    bool Indicatif = true;           // placeholder painting
    bool MessagesTouches = true;     // refused keystrokes explained
  };
  TOvCustomEdit(QWidget* parent, std::unique_ptr<IMinuterie> minuterie, TSourceCompteur horloge,
                const TVariante& variante);
  // The tip's anchor on the screen, from the field's client origin.
  virtual QPoint AncreInfoBulle(const QPoint& origine) const;
  // Runs when Enter is let through with the result kResultatOk.
  virtual void SortieParEntree();
  // An in-place field takes any height its owner gives it.
  void LibererHauteur();
  // The field's client origin on the screen (inside its frame).
  QPoint OrigineClient() const;

  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void keyReleaseEvent(QKeyEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void focusInEvent(QFocusEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  static constexpr uint8_t kEtatInfoBulle = 1;
  static constexpr uint8_t kEtatBouton = 2;
  void Construire();
  void AppliquerHauteur();
  void MettreAJourBande();
  bool DansBande(const QPoint& point) const;
  void CommencerEtat(uint8_t etat);
  void TerminerEtat(uint8_t etat);
  void Tic();
  void TraiterEntree(QKeyEvent* evenement);

  TVariante FVariante;
  std::unique_ptr<IMinuterie> FMinuterie;
  TSourceCompteur FHorloge;
  TypeInstantCompteur FDernierDoubleClic = 0;
  QString FTexteIndicatif;
  int32_t FEcoule = 0;
  QPoint FDecalageInfoBulle;
  QPoint FPointEnfonce;
  uint8_t FEtats = 0;
  std::unique_ptr<TInfoTipWindow> FInfoBulle;
  bool FCommeLibelle = false;
  bool FAFocus = false;
  bool FPressionBouton = false;
  bool FHauteurLibre = false;
  std::optional<TGraphic> FImageBouton;
  QString FGlyphe;
  TColor FCouleurGlyphe = clNone;
  TColor FCouleurCadre = clHighlight;
  int32_t FLargeurBande = 0;
  int32_t FDPI = 0;
};

// The field placed on forms.
class TOvEdit : public TOvCustomEdit {
 public:
  using TOvCustomEdit::TOvCustomEdit;
};

// The masked password field with its eye: held down in a focused,
// non-empty field, it shows the password in clear; released, dragged away,
// after the time limit or on leaving, the text is masked again with the
// caret at the end. Copying and dragging stay off while masked.
class TOvEditPassword : public TOvEdit {
 public:
  explicit TOvEditPassword(QWidget* parent = nullptr, std::unique_ptr<IMinuterie> minuterie = nullptr,
                           TSourceCompteur horloge = SourceCompteurSysteme());
  // The masking character kept while the password shows; #0 masks with "*".
  void SetCaractereMasque(QChar caractere);
  QChar CaractereMasque() const { return FCaractereMasque; }
  // The character in use: #0 while the password shows.
  QChar PasswordChar() const { return FPasswordChar; }
  bool MotDePasseAffiche() const { return FPasswordChar.isNull(); }

  void BoutonEnfonce() override;
  void BoutonRelache() override;
  bool BoutonActif() const override;

  static constexpr char16_t kGlypheOeil = 0xF06E;

 private:
  void AppliquerPasswordChar(QChar caractere);
  void Afficher();
  void Masquer();
  QChar FCaractereMasque = u'*';
  QChar FPasswordChar = u'*';
};

}  // namespace orvane
