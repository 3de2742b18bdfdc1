// The multi-line field of the forms: plain text only, its maximum length
// enforced on typing, on paste and on text set by program (the reason shown
// in a tip beside the caret), a footer with the character counter, the
// overtype indicator, a line-break hint and the settings button, an
// optional caption bar, a height that can follow its lines, and its own
// context menu. A paste inserts the clipboard's plain text cut to the room
// left; drops and objects never enter.
//
//   auto* memo = new TOvSpellRichEdit(fiche);
//   memo->SetMaxLength(500);
//   memo->ChargerTexte(commentaire);        // no OnChange, not edited
//   memo->OnEndEdit = [](QObject*) { ... };  // once per edit, on focus loss
//
// Main thread only.
#pragma once

#include "platform/dossiers/correcteur_orthographique.h"
#include "ui/controls/edit.h"
#include "ui/forms/orthographe/dictionnaires_personnalises.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMimeData;

namespace orvane {

class IMinuterie;
class TDrawButton;
class TOvPopupMenu;
class TSurveillantModeAnnule;

// The colours of the counter, painted in the skin's colours.
enum class TypeMemoFontColor : uint8_t { mfcDefault, mfcRed, mfcGreen, mfcBlue, mfcOrange, mfcGrayed };
TColor CouleurMemo(TypeMemoFontColor couleur);

// The counter: characters counted, its text and its colour.
struct TCountCharInfo {
  int32_t FTxtLength = 0;
  QString FCaption;
  TypeMemoFontColor FCaptionClr = TypeMemoFontColor::mfcGrayed;
};

// Lets the owner rewrite the counter (the text as GetTexte returns it).
using TOnCountCharProc = std::function<void(QObject* sender, const QString& text, TCountCharInfo& infos)>;

// The counter for a length and a limit (0: none): "%d" without limit, else
// "%d/%d", red above nine tenths of the limit; Reserve: the text whose
// width is kept for the caret position ("%d - " of the limit), or empty.
struct TCompteurMemo {
  TCountCharInfo Infos;
  QString Reserve;
};
TCompteurMemo CompteurMemo(int32_t longueur, int32_t limite);

// The frame's parts for a control of that size: the margins of the text
// (border, caption bar above, footer below) and whether the footer shows
// (the counter wanted and three line heights less than the height).
struct TCadreMemo {
  int32_t Gauche = 0;
  int32_t Haut = 0;
  int32_t Droite = 0;
  int32_t Bas = 0;
  int32_t HauteurPied = 0;
  int32_t HauteurLegende = 0;
};
TCadreMemo CadreMemo(int32_t hauteur, bool bordure, bool compteur, bool legende, int32_t hauteurLigne,
                     int32_t hauteurTitre);

// The automatic height: lines (plus one for a trailing line feed) capped by
// MaxVisibleLines when positive, plus the extra line when not read-only,
// capped again; 4 (with border) + max(3, lines) line heights, plus a
// caption height with the counter and another with a caption.
struct TParametresHauteurMemo {
  int32_t Lignes = 1;
  bool FinLigne = false;
  int32_t MaxVisibleLines = 0;
  bool LigneEnPlus = false;
  bool LectureSeule = false;
  bool Bordure = true;
  bool Compteur = true;
  bool AvecCaption = false;
  int32_t HauteurLigne = 13;
  int32_t HauteurTitre = 17;
};
int32_t HauteurMemo(const TParametresHauteurMemo& p);

// Whether the line-break hint fits beside the counter in that width.
bool IndiceSautDeLigneTient(int32_t largeur, int32_t largeurIndice, int32_t largeurCompteur);

// The http, https or mailto address written around that position of the
// text (between blanks), or empty.
QString LienALaPosition(const QString& texte, qsizetype position);

// The start-up probe: without any dictionary of the engine, spell checking
// is marked unavailable in the restrictions record (no field checks).
void SonderCorrecteurOrthographique();

class TOvSpellRichEdit : public QPlainTextEdit {
 public:
  // The height timer (50 ms) and the tip timer (100-ms ticks) default to Qt
  // timers.
  explicit TOvSpellRichEdit(QWidget* parent = nullptr, std::unique_ptr<IMinuterie> minuterieHauteur = nullptr,
                            std::unique_ptr<IMinuterie> minuterieBulle = nullptr,
                            std::unique_ptr<IMinuterie> minuterieVerification = nullptr);
  ~TOvSpellRichEdit() override;

  // The text, trimmed with AutoTrim; setting it remembers it.
  QString GetTexte() const;
  void SetTexte(const QString& texte);
  QString Text() const { return GetTexte(); }
  void SetText(const QString& texte) { SetTexte(texte); }
  // SetTexte without OnChange; the field is then not edited.
  void ChargerTexte(const QString& texte);
  // GetTexte cut to LimiteAffichee when positive.
  QString TexteLimite() const;
  // Replaces a non-empty selection by the word and the selection's trailing
  // blanks, without OnChange; the caret kept at the selection's start on
  // request. False without selection.
  bool RemplacerSelection(const QString& mot, bool garderCurseur);

  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t longueur);
  bool AutoTrim() const { return FAutoTrim; }
  void SetAutoTrim(bool valeur);
  bool SpellCheckingOrvane() const { return FSpellCheckingOrvane; }
  // Stored with CorrectionOrthographiqueActive; the settings button follows.
  void SetSpellCheckingOrvane(bool valeur);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& texte);
  int32_t MaxVisibleLines() const { return FMaxVisibleLines; }
  void SetMaxVisibleLines(int32_t lignes);
  bool ShowBorder() const { return FShowBorder; }
  void SetShowBorder(bool valeur);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool valeur);
  bool ShowCharCount() const { return FShowCharCount; }
  void SetShowCharCount(bool valeur);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool valeur) { FShowHint = valeur; }
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool valeur);
  bool WantTabs() const { return !tabChangesFocus(); }
  void SetWantTabs(bool valeur) { setTabChangesFocus(!valeur); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool valeur) { setReadOnly(valeur); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool valeur);
  bool HideScrollBars() const { return FHideScrollBars; }
  bool EnableURLs() const { return FEnableURLs; }
  void SetEnableURLs(bool valeur);

  int32_t LimiteAffichee() const { return FLimiteAffichee; }
  void SetLimiteAffichee(int32_t limite);
  bool CorrecteurAvanceAutorise() const { return FCorrecteurAvanceAutorise; }
  void SetCorrecteurAvanceAutorise(bool valeur) { FCorrecteurAvanceAutorise = valeur; }
  // 0 not edited, 1 edited since the last end of edit, 2 end reported.
  int32_t EtatEdition() const { return FEtatEdition; }
  bool ModeRemplacement() const { return FModeRemplacement; }

  TOnCountCharProc OnCountChar;
  TNotifyEvent OnKillFocus;
  TNotifyEvent OnEndEdit;
  TNotifyEvent OnChange;
  // Asked for a new height (the control, the height wanted).
  std::function<void(TOvSpellRichEdit* controle, int32_t hauteur)> OnDemandeHauteur;
  // Where the paste's text comes from (defaults to the clipboard's plain text).
  std::function<QString()> TextePressePapiers;
  // Opens a link of the text (defaults to OuvrirLien).
  std::function<bool(const QString& lien)> OuvrirUnLien;

  // The counter, the frame and the height.
  const TCountCharInfo& Compteur() const { return FCompteur; }
  void CompterCaracteres();
  const TCadreMemo& Cadre() const { return FCadre; }
  bool PiedVisible() const { return FCadre.HauteurPied > 0; }
  int32_t HauteurLigne() const { return FHauteurLigne; }
  int32_t HauteurTitre() const;
  void AjusterHauteur(bool ligneEnPlus);
  int32_t HauteurCalculee() const { return FHauteurCalculee; }
  // Whether the footer draws the line-break hint at its width.
  bool IndiceSautDeLigneAffiche() const;
  // The settings button, in the control's coordinates.
  QRect RectangleBoutonOptions() const;

  // Limits: true (with the message in the tip) when nothing is selected and
  // the text is at MaxLength; else the tip hides.
  bool LimiteAtteinte();
  void AppliquerLimite();
  // The paste of the clipboard's plain text within the room.
  void Coller();

  // The tip beside the caret; a blank text hides it.
  void AfficherBulle(const QString& texte);
  void MasquerBulle() { AfficherBulle(QString()); }
  bool BulleAffichee() const { return FBulle != nullptr; }
  QString TexteBulle() const;

  // The context menu and its fourteen permanent entries; the settings menu.
  TOvPopupMenu* MenuContextuel() const { return FMenu; }
  TOvPopupMenu* MenuOptions() const { return FMenuOptions; }
  QAction* EntreeMenu(int32_t numero) const;
  // Steps 2 to 4 of the opening: temporary entries removed, the spelling
  // entries hidden, the edit entries enabled.
  // A mouse request gives its point (viewport coordinates): the word under
  // it is looked up; a keyboard request looks at the caret.
  void PreparerMenuContextuel(std::optional<QPoint> point = std::nullopt);
  // The word range at the caret (start, end), separators, punctuation (the
  // soft hyphen too) and blanks taken off both ends; false without a word.
  bool MotSousCurseur(int32_t& debut, int32_t& fin) const;
  // Where a keyboard request shows the menu: below the caret.
  QPoint PointMenuClavier() const;

  // Spell checking. An error of the last check: its range in the text, its
  // corrective action and its word.
  struct TSpellingErrorRec {
    uint32_t Start = 0;
    uint32_t Length = 0;
    plateforme::TActionCorrective CorrectiveAction = plateforme::TActionCorrective::Aucune;
    QString Word;
  };
  // Once, when the field is first shown on a parent (or on request): the
  // options entries ("Dictionnaires personnalisés", "Paramètres de Langues",
  // "Dictionnaire actif" with one radio entry per dictionary), the starting
  // dictionary (the language last chosen, else the default one, else the
  // first preferred language, whose folder and file are then made), and a
  // check. Nothing when the engine is unavailable.
  void PreparerCorrecteur();
  // A checker for the dictionary's language (its custom dictionary's words
  // known); on failure none remains and the message (HTML) says why. A new
  // check follows. False without a prepared engine.
  bool ChoisirDictionnaire(const TFileDicObj& dictionnaire, QString& message);
  bool AUnCorrecteur() const { return FCorrecteur != nullptr; }
  // The display name of the dictionary in use.
  QString DictionnaireCourant() const { return FDictionnaireCourant; }
  const TListeDictionnaires& Dictionnaires() const { return FDictionnaires; }
  // The options entries, in order ("Dictionnaire actif" last when present).
  const QList<QAction*>& EntreesOptions() const { return FEntreesOptions; }
  QAction* EntreeDictionnaireActif() const { return FEntreeDictionnaireActif; }
  // Moves the options entries into the settings button's menu (with the
  // counter; entry 3 hidden) or under entry 3 (shown with spell checking).
  void PlacerEntreesOptions();
  // The custom-dictionary editor, then a check.
  void OuvrirDictionnairesPersonnalises();
  // What to install for the current language, then a check.
  void OuvrirParametresLangues();
  // The correction dialog on the text, just right of the field (OnEndEdit
  // detached meanwhile); the text replaced when it gives one back.
  void OuvrirCorrecteurAvance();
  // The check timer restarted (only with a checker and spell checking on).
  void RelancerVerification();
  // Checks the whole text now and underlines its errors (extra selections:
  // the document, its undo history and textChanged untouched); true when
  // errors were listed.
  bool VerifierTexte();
  const std::vector<TSpellingErrorRec>& Erreurs() const { return FErreurs; }
  // A new check, then the first error at or after the caret (the first one
  // when the caret is at 0 or none lies after it); false without error.
  bool ErreurSuivante(TSpellingErrorRec& erreur);
  // The checker's suggestions; false without any.
  bool SuggestionsMot(const QString& mot, QStringList& suggestions) const;
  // The suggestions and action of the error that the selection covers exactly
  // (its trimmed text); none and action 0 otherwise.
  void SuggestionsSelection(QStringList& suggestions, plateforme::TActionCorrective& action) const;
  // Ignored by the checker; kept for the next checker while there is none.
  void IgnorerMots(const QStringList& mots);
  // Added to the language's custom dictionary, then a new check.
  void AjouterAuDictionnaire(const QString& mot);
  static constexpr int32_t kDelaiVerification = 500;

  static constexpr int32_t kDelaiHauteur = 50;
  static constexpr int32_t kPeriodeBulle = 100;
  static constexpr int32_t kDureeBulle = 3000;

 protected:
  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void keyReleaseEvent(QKeyEvent* evenement) override;
  void focusInEvent(QFocusEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void dragEnterEvent(QDragEnterEvent* evenement) override;
  void dragMoveEvent(QDragMoveEvent* evenement) override;
  void dropEvent(QDropEvent* evenement) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  class TSurligneurLiens;
  void Construire();
  void CreerMenu();
  void Change();
  void EtapeOrthographe(std::optional<QPoint> point);
  void TerminerEdition(bool avecKillFocus);
  void RecalculerCadre();
  void AjusterBarres();
  void DemarrerMinuterieHauteur();
  void MettreAJourPolice();
  void AppliquerFond();
  void PeindreCadre();
  bool SourisCadre(QEvent* evenement);
  void TicBulle();
  void ClicBoutonOptions();
  void ChoisirDictionnaireMenu(QAction* entree, const TFileDicObj* dictionnaire);
  void CreerMenuDictionnaireActif();
  qsizetype LongueurTexte() const;
  void InsererSautDeLigne();
  bool CurseurEnFinDeLigne() const;

  std::unique_ptr<IMinuterie> FMinuterieHauteur;
  std::unique_ptr<IMinuterie> FMinuterieBulle;
  std::unique_ptr<IMinuterie> FMinuterieVerification;
  std::unique_ptr<plateforme::TCorrecteurOrthographique> FCorrecteur;
  std::vector<TSpellingErrorRec> FErreurs;
  QStringList FIgnoresEnAttente;
  TListeDictionnaires FDictionnaires;
  QString FDictionnaireCourant;
  QList<QAction*> FEntreesOptions;
  QAction* FEntreeDictionnaireActif = nullptr;
  bool FFabrique = false;
  QString FMotSousMenu;
  std::unique_ptr<TInfoTipWindow> FBulle;
  std::unique_ptr<TDrawButton> FBoutonOptions;
  TOvPopupMenu* FMenu = nullptr;
  TOvPopupMenu* FMenuOptions = nullptr;
  TSurligneurLiens* FSurligneur = nullptr;
  TSurveillantModeAnnule* FSurveillant = nullptr;
  QList<QAction*> FEntrees;
  TCountCharInfo FCompteur;
  bool FCompteurChangeParProprietaire = false;
  QString FReserveCompteur;
  TCadreMemo FCadre;
  QString FCaption;
  QString FDernierTexte;
  int32_t FMaxLength = 0;
  int32_t FMaxVisibleLines = 0;
  int32_t FLimiteAffichee = 0;
  int32_t FEtatEdition = 0;
  int32_t FHauteurLigne = 13;
  int32_t FHauteurCalculee = 0;
  int32_t FEcouleBulle = 0;
  int32_t FSuspensionChange = 0;
  // The word under the menu (set by the spelling step), -1 without one.
  int32_t FDebutMotSousMenu = -1;
  int32_t FFinMotSousMenu = -1;
  QPoint FDecalageBulle;
  bool FAutoTrim = true;
  bool FSpellCheckingOrvane = true;
  bool FShowBorder = true;
  bool FShowCaption = false;
  bool FShowCharCount = true;
  bool FShowHint = true;
  bool FWantReturns = true;
  bool FAutoSize = false;
  bool FHideScrollBars = false;
  bool FEnableURLs = true;
  bool FCorrecteurAvanceAutorise = true;
  bool FModeRemplacement = false;
  bool FAjustementEnCours = false;
  bool FConstruit = false;
  bool FAjustementBarres = false;
  QPoint FPointPression;
};

}  // namespace orvane
