/*
 * A plain-text field that draws its own caption bar, border and footer, counts characters against
 * a limit, works out its height, checks spelling and opens links. An edit reaches Change, which
 * applies the limit, restarts the height and checking timers and recounts; the timers then lead to
 * AjusterHauteur and VerifierTexte. RecalculerCadre turns the options and the line height into
 * FCadre, which painting and scroll bar placement share. The checker is prepared once the field is
 * visible with a parent, and the errors kept in FErreurs serve the context menu. FEtatEdition
 * decides whether leaving the field calls OnEndEdit.
 */
#include "ui/forms/orthographe/memo_orthographe.h"

#include "application/messages/message_simple.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/text/collage_texte.h"
#include "platform/dossiers/dictionnaire_personnel.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/skin/style_standard.h"
#include "ui/forms/orthographe/dialogue_correcteur.h"
#include "ui/forms/orthographe/fiche_dictionnaires_personnalises.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/menus/menu_contextuel.h"
#include "ui/forms/choix/surveillant_mode_annule.h"
#include "ui/html/ouvrir_lien.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

const QString kTexteSautDeLigne = u"Saut de ligne : Maj+Entrée"_qs;
const QString kTexteRemplacement = u"Remplacement"_qs;

QString MessageLimite(int32_t limite) { return u"Le nombre de caractères est limité à %1"_qs.arg(limite); }

// The menu's entries: caption, or empty for a separator.
const std::array<QString, 14> kEntreesMenu = {u"Ajouter au dictionnaire"_qs,
                                              u"Effacer mot dupliqué"_qs,
                                              u"Paramètres des dictionnaires"_qs,
                                              QString(),
                                              u"Annuler"_qs,
                                              QString(),
                                              u"Couper"_qs,
                                              u"Copier"_qs,
                                              u"Coller"_qs,
                                              u"Supprimer"_qs,
                                              QString(),
                                              u"Sélectionner tout"_qs,
                                              QString(),
                                              u"Afficher le correcteur avancé"_qs};

// QChar::isSpace also accepts the paragraph separator that QTextCursor::selectedText puts between
// blocks, so line breaks in a selection count as blanks too.
bool EstBlanc(QChar c) { return c.isSpace(); }

// Compares without regard to case, so "fr-FR" equals "fr-fr"; "fr_FR" is a different name here,
// since the separator is not converted.
bool MemeLangue(const QString& a, const QString& b) {
  const QLocale locale;
  return locale.toUpper(a) == locale.toUpper(b);
}

QIcon IconeOption(TypeCodeChar glyphe) {
  return QIcon(TOvPopupMenu::CreerBitmapItem(TypeInfoChar::CreateBasic(glyphe, clNone, efsNormal, rNormal)));
}

// Signs that a sentence may put around an address. LienALaPosition strips them from both ends, so
// an address in brackets followed by a full stop loses all three signs.
bool EstPonctuationBord(QChar c) { return QStringView(u".,;:!?()[]{}<>\"'").contains(c); }

}  // namespace

// Underlines the web and mail addresses of the text in the link colour, in
// the formats of the blocks' layouts (the text stays plain). Only the blocks
// of a change are looked at, and only those that may hold an address or
// held one get a layout: a long text is not laid out block by block.
class TOvSpellRichEdit::TSurligneurLiens : public QObject {
 public:
  // contentsChange gives a position, the count removed and the count added. The removed characters
  // are gone from the document, so the range to look at is the position plus what was added.
  explicit TSurligneurLiens(TOvSpellRichEdit* memo) : QObject(memo), FMemo(memo) {
    connect(memo->document(), &QTextDocument::contentsChange, this,
            [this](int debut, int, int ajoutes) { Souligner(debut, debut + ajoutes); });
  }
  // Every block again (after the links are turned on or off).
  void ToutSouligner() { Souligner(0, FMemo->document()->characterCount()); }

 private:
  // The block state of a block whose layout holds link formats.
  static constexpr int kEtatLiens = 0x4C49454E;

  void Souligner(int debut, int fin) {
    QTextDocument* document = FMemo->document();
    // characterCount includes the separator of the last block, so the last valid position is one
    // less: "abc" counts 4 and ends at position 3. ToutSouligner passes the full count and relies
    // on this clamp.
    fin = std::clamp(fin, debut, std::max(debut, document->characterCount() - 1));
    const bool liens = FMemo->EnableURLs();
    const QTextBlock dernier = document->findBlock(fin);
    for (QTextBlock bloc = document->findBlock(debut); bloc.isValid(); bloc = bloc.next()) {
      const bool souligne = bloc.userState() == kEtatLiens;
      if (liens || souligne) {
        // With links turned off the text is left empty, so a block marked earlier gets an empty
        // list of ranges, which removes its underlines and its mark.
        const QString texte = liens ? bloc.text() : QString();
        const bool candidat = liens && PeutContenirLien(texte);
        if (candidat || souligne) Appliquer(bloc, candidat ? Liens(texte) : QList<QTextLayout::FormatRange>());
      }
      if (bloc == dernier) break;
    }
  }

  // Every address start holds a colon, followed by "//" or after "mailto".
  static bool PeutContenirLien(QStringView texte) {
    for (qsizetype deux = texte.indexOf(u':'); deux >= 0; deux = texte.indexOf(u':', deux + 1)) {
      if (texte.mid(deux + 1).startsWith(u"//") ||
          (deux >= 6 && texte.mid(deux - 6, 6).compare(u"mailto", Qt::CaseInsensitive) == 0))
        return true;
    }
    return false;
  }

  // The ranges of the addresses of a block's text.
  static QList<QTextLayout::FormatRange> Liens(const QString& texte) {
    static const QRegularExpression kDebut(u"(?:https?://|mailto:)"_qs, QRegularExpression::CaseInsensitiveOption);
    QList<QTextLayout::FormatRange> plages;
    for (auto it = kDebut.globalMatch(texte); it.hasNext();) {
      const QRegularExpressionMatch trouve = it.next();
      const QString lien = LienALaPosition(texte, trouve.capturedStart());
      if (lien.isEmpty()) continue;
      // The link found must begin where the match does. When two addresses are joined by a comma
      // in one word, the second match returns the whole word again, which can't be found from the
      // second start on, so no overlapping range is added.
      const qsizetype debut = texte.indexOf(lien, trouve.capturedStart());
      if (debut != trouve.capturedStart()) continue;
      QTextLayout::FormatRange plage;
      plage.start = static_cast<int>(debut);
      plage.length = static_cast<int>(lien.size());
      plage.format.setFontUnderline(true);
      plage.format.setForeground(CouleurQt(CouleurLien()));
      plages.append(plage);
    }
    return plages;
  }

  // The formats go into the block's layout and not into the document, so the undo history doesn't
  // record them. State -1 is Qt's value for a block without state. Equal formats return early,
  // which spares a new layout of the block at each keystroke.
  void Appliquer(QTextBlock& bloc, const QList<QTextLayout::FormatRange>& plages) {
    bloc.setUserState(plages.isEmpty() ? -1 : kEtatLiens);
    QTextLayout* disposition = bloc.layout();
    if (disposition->formats() == plages) return;
    disposition->setFormats(plages);
    FMemo->document()->markContentsDirty(bloc.position(), bloc.length());
  }

  TOvSpellRichEdit* FMemo;
};

TColor CouleurMemo(TypeMemoFontColor couleur) {
  switch (couleur) {
    case TypeMemoFontColor::mfcDefault: return CouleurTexte(true);
    case TypeMemoFontColor::mfcRed: return CouleurRouge(false);
    case TypeMemoFontColor::mfcGreen: return CouleurVerte(false);
    case TypeMemoFontColor::mfcBlue: return CouleurBleue(false);
    case TypeMemoFontColor::mfcOrange: return CouleurOrange(false);
    case TypeMemoFontColor::mfcGrayed: return CouleurTexte(false);
  }
  return CouleurTexte(true);
}

// Builds the footer's caption: "45" without a limit, "45/100" with one. Reserve stays empty when
// there is no limit, and PeindreCadre reads that as a reason not to show the caret position.
TCompteurMemo CompteurMemo(int32_t longueur, int32_t limite) {
  TCompteurMemo compteur;
  compteur.Infos.FTxtLength = longueur;
  compteur.Infos.FCaptionClr = TypeMemoFontColor::mfcGrayed;
  if (limite <= 0) {
    compteur.Infos.FCaption = QString::number(longueur);
    return compteur;
  }
  compteur.Infos.FCaption = u"%1/%2"_qs.arg(longueur).arg(limite);
  // Red starts beyond nine tenths of the limit: with 100, a length of 90 stays grey and 91 turns
  // red. The products are taken in 64 bits because a length times 10 could overflow 32.
  if (int64_t{longueur} * 10 > int64_t{limite} * 9) compteur.Infos.FCaptionClr = TypeMemoFontColor::mfcRed;
  compteur.Reserve = u"%1 - "_qs.arg(limite);
  return compteur;
}

// Shares the height between caption bar, text and footer. With a height of 100, a border, both
// bars, lines of 15 and titles of 19, the caption takes 19, the footer 19, and Haut and Bas are
// both 20. The max with 0 keeps a very small field from giving negative heights.
TCadreMemo CadreMemo(int32_t hauteur, bool bordure, bool compteur, bool legende, int32_t hauteurLigne,
                     int32_t hauteurTitre) {
  TCadreMemo cadre;
  const int32_t b = bordure ? 1 : 0;
  cadre.HauteurLegende = legende ? std::min(hauteurTitre, std::max(0, hauteur - 2 * b)) : 0;
  // The footer appears when the field is higher than three lines: with lines of 15, a height of 45
  // has none and 46 has one.
  if (compteur && 3 * hauteurLigne < hauteur)
    cadre.HauteurPied = std::min(hauteurTitre, std::max(0, hauteur - 2 * b - cadre.HauteurLegende));
  cadre.Gauche = b;
  cadre.Droite = b;
  cadre.Haut = b + cadre.HauteurLegende;
  cadre.Bas = b + cadre.HauteurPied;
  return cadre;
}

// The result in pixels covers the lines, the border and the two bars. Two lines plus a final line
// break count 3; with a border, a counter, lines of 15 and titles of 19 this gives 4 + 45 + 19 =
// 68. LigneEnPlus reserves one more line, still capped by MaxVisibleLines.
int32_t HauteurMemo(const TParametresHauteurMemo& p) {
  int32_t lignes = p.Lignes + (p.FinLigne ? 1 : 0);
  if (p.MaxVisibleLines > 0) lignes = std::min(lignes, p.MaxVisibleLines);
  if (p.LigneEnPlus && !p.LectureSeule) {
    ++lignes;
    if (p.MaxVisibleLines > 0) lignes = std::min(lignes, p.MaxVisibleLines);
  }
  // The floor of three lines wins over the cap: a MaxVisibleLines of 2 still gives the height of
  // three lines.
  int32_t hauteur = (p.Bordure ? 4 : 0) + std::max(3, lignes) * p.HauteurLigne;
  if (p.Compteur) hauteur += p.HauteurTitre;
  if (p.AvecCaption) hauteur += p.HauteurTitre;
  return hauteur;
}

// 8 pixels are kept free beside the two texts: a hint of 90 and a counter of 50 need a width of
// 148, and at 147 the hint is left out.
bool IndiceSautDeLigneTient(int32_t largeur, int32_t largeurIndice, int32_t largeurCompteur) {
  return largeurIndice + largeurCompteur + 8 <= largeur;
}

// Widens the position to the blanks on both sides, strips edge punctuation, then keeps the word if
// it starts with a known prefix. A position equal to the text's size is accepted, since a caret
// can stand there; one outside the text gives an empty string. The address is returned in its own
// letter case.
QString LienALaPosition(const QString& texte, qsizetype position) {
  if (position < 0 || position > texte.size()) return {};
  qsizetype debut = position;
  while (debut > 0 && !EstBlanc(texte.at(debut - 1))) --debut;
  qsizetype fin = position;
  while (fin < texte.size() && !EstBlanc(texte.at(fin))) ++fin;
  while (debut < fin && EstPonctuationBord(texte.at(debut))) ++debut;
  while (fin > debut && EstPonctuationBord(texte.at(fin - 1))) --fin;
  const QString mot = texte.mid(debut, fin - debut);
  // The strict size comparison refuses a prefix with nothing after it.
  for (const QStringView prefixe : {QStringView(u"http://"), QStringView(u"https://"), QStringView(u"mailto:")})
    if (mot.size() > prefixe.size() && mot.startsWith(prefixe, Qt::CaseInsensitive)) return mot;
  return {};
}

// A timer passed in takes the place of the one made by CreerMinuterie, so a caller can drive the
// three delays itself.
TOvSpellRichEdit::TOvSpellRichEdit(QWidget* parent, std::unique_ptr<IMinuterie> minuterieHauteur,
                                   std::unique_ptr<IMinuterie> minuterieBulle,
                                   std::unique_ptr<IMinuterie> minuterieVerification)
    : QPlainTextEdit(parent),
      FMinuterieHauteur(minuterieHauteur ? std::move(minuterieHauteur) : CreerMinuterie(this)),
      FMinuterieBulle(minuterieBulle ? std::move(minuterieBulle) : CreerMinuterie(this)),
      FMinuterieVerification(minuterieVerification ? std::move(minuterieVerification) : CreerMinuterie(this)) {
  Construire();
  FMinuterieVerification->SurExpiration = [this] { VerifierTexte(); };
}

// The callbacks capture this, so the timers are stopped and their callbacks dropped before the
// members they use are destroyed. The watcher is disarmed for the same reason: its callback reads
// the two menus.
TOvSpellRichEdit::~TOvSpellRichEdit() {
  FMinuterieVerification->Arreter();
  FMinuterieVerification->SurExpiration = nullptr;
  FMinuterieHauteur->Arreter();
  FMinuterieHauteur->SurExpiration = nullptr;
  FMinuterieBulle->Arreter();
  FMinuterieBulle->SurExpiration = nullptr;
  FSurveillant->Armer(false);
  FBulle.reset();
}

// FConstruit stays false during this setup. RecalculerCadre returns at once until then, so setters
// and events triggered here can't lay out a half-built field, and SetSpellCheckingOrvane doesn't
// prepare the checker yet.
void TOvSpellRichEdit::Construire() {
  FCaption.clear();
  AppliquerStyleStandard(this, kStyleElementsSaisie);
  FMenuOptions = new TOvPopupMenu(this);
  FBoutonOptions = std::make_unique<TDrawButton>(this);
  FBoutonOptions->SetGlyph(C_icon_cog, 12);
  FBoutonOptions->OnClick = [this](TDrawControl*) { ClicBoutonOptions(); };
  SetSpellCheckingOrvane(true);
  FShowCaption = false;
  FWantReturns = true;
  setTabChangesFocus(true);
  // A bar that is shown permanently keeps the text width the same whether the text overflows or
  // not; SetAutoSize changes this policy.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FShowCharCount = true;
  FShowHint = true;
  FCorrecteurAvanceAutorise = true;
  FEnableURLs = true;
  setFocusPolicy(Qt::StrongFocus);
  document()->setDocumentMargin(2);
  FAutoTrim = true;
  FShowBorder = true;
  setFrameShape(QFrame::NoFrame);
  setGeometry(x(), y(), 60, 20);
  QFont police(u"Noto Sans"_qs);
  police.setFamilies({u"Noto Sans"_qs, u"Noto Color Emoji"_qs});
  police.setPointSize(8);
  setFont(police);
  OuvrirUnLien = [](const QString& lien) { return OuvrirLien(lien); };
  TextePressePapiers = [] { return QGuiApplication::clipboard()->text(); };
  CreerMenu();
  FSurligneur = new TSurligneurLiens(this);
  // A menu or a modal window shown elsewhere while the field has the focus
  // ends the edit as a focus loss would (without OnKillFocus).
  FSurveillant = new TSurveillantModeAnnule(this, [this] {
    // The field's own two menus are left out, otherwise opening one of them would end the edit.
    if (!FMenu->isVisible() && !FMenuOptions->isVisible()) TerminerEdition(false);
  });
  setMouseTracking(true);
  // The scroll area keeps its bars in container widgets and places those itself. Filtering their
  // move and resize events lets eventFilter call AjusterBarres after such a placement.
  for (QScrollBar* barre : {verticalScrollBar(), horizontalScrollBar()})
    if (barre->parentWidget() && barre->parentWidget() != this) barre->parentWidget()->installEventFilter(this);
  FMinuterieHauteur->SurExpiration = [this] { AjusterHauteur(false); };
  FMinuterieBulle->SurExpiration = [this] { TicBulle(); };
  connect(this, &QPlainTextEdit::textChanged, this, [this] { Change(); });
  // The footer shows the caret position, so a move of the caret alone must repaint it.
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (PiedVisible()) update();
  });
  // From here RecalculerCadre takes effect. The font is measured next because the frame is
  // computed from FHauteurLigne, and the count comes after the frame because it repaints when
  // there is a footer.
  FConstruit = true;
  AppliquerFond();
  MettreAJourPolice();
  CompterCaracteres();
}

void TOvSpellRichEdit::CreerMenu() {
  FMenu = new TOvPopupMenu(this);
  // FEntrees follows the order of kEntreesMenu, separators included, and the code uses its indexes
  // directly: 0 adds a word, 1 removes a repeated one, 2 holds the options and 13 opens the
  // advanced corrector. Inserting a caption shifts the indexes after it.
  for (const QString& titre : kEntreesMenu) {
    QAction* entree = titre.isEmpty() ? FMenu->addSeparator() : FMenu->addAction(titre);
    FEntrees.append(entree);
  }
  // Filled by PlacerEntreesOptions when the character count, and with it the footer's button, is
  // turned off.
  FEntrees[2]->setMenu(new QMenu(FMenu));
  connect(FEntrees[0], &QAction::triggered, this, [this] { AjouterAuDictionnaire(FMotSousMenu); });
  connect(FEntrees[1], &QAction::triggered, this, [this] {
    // -1 means that no word was recorded when the menu opened. Otherwise the range stored by
    // EtapeOrthographe is removed through a cursor, which keeps the step undoable.
    if (FDebutMotSousMenu < 0) return;
    QTextCursor curseur = textCursor();
    curseur.setPosition(FDebutMotSousMenu);
    curseur.setPosition(FFinMotSousMenu, QTextCursor::KeepAnchor);
    curseur.removeSelectedText();
  });
  connect(FEntrees[4], &QAction::triggered, this, [this] { undo(); });
  connect(FEntrees[6], &QAction::triggered, this, [this] { cut(); });
  connect(FEntrees[7], &QAction::triggered, this, [this] { copy(); });
  // Goes through Coller and not through QPlainTextEdit::paste, so that the maximum length is taken
  // into account before anything is inserted.
  connect(FEntrees[8], &QAction::triggered, this, [this] { Coller(); });
  connect(FEntrees[9], &QAction::triggered, this, [this] { textCursor().removeSelectedText(); });
  connect(FEntrees[11], &QAction::triggered, this, [this] { selectAll(); });
  connect(FEntrees[13], &QAction::triggered, this, [this] { OuvrirCorrecteurAvance(); });
}

// numero counts from 1, separators included: 1 gives FEntrees[0], 14 the last entry, and 0 or 15
// give null.
QAction* TOvSpellRichEdit::EntreeMenu(int32_t numero) const {
  if (numero < 1 || numero > FEntrees.size()) return nullptr;
  return FEntrees[numero - 1];
}

// characterCount includes the separator of the last block, hence the minus one: "abc" gives 3 and
// an empty field 0. The unit is the UTF-16 code unit, so an emoji outside the basic plane counts
// 2.
qsizetype TOvSpellRichEdit::LongueurTexte() const { return document()->characterCount() - 1; }

// Trims a copy and leaves the document alone, so the result can be shorter than the footer's
// count: " a " is counted as 3 while one character is returned.
QString TOvSpellRichEdit::GetTexte() const {
  const QString texte = toPlainText();
  return FAutoTrim ? texte.trimmed() : texte;
}

void TOvSpellRichEdit::SetTexte(const QString& texte) { setPlainText(FAutoTrim ? texte.trimmed() : texte); }

// The suspension is a counter so that nested loads work. Change still runs and sets FEtatEdition
// to 1, which is why the state is reset after the text: leaving the field right after a load must
// not call OnEndEdit.
void TOvSpellRichEdit::ChargerTexte(const QString& texte) {
  ++FSuspensionChange;
  SetTexte(texte);
  --FSuspensionChange;
  FEtatEdition = 0;
}

QString TOvSpellRichEdit::TexteLimite() const { return TexteLimiteA(GetTexte(), FLimiteAffichee); }

// Blanks at the end of the selection are kept: replacing "mot  " by "mots" gives "mots  ".
// OnChange is suspended during the insertion. The start is read beforehand because insertText
// moves the cursor behind the new text; garderCurseur puts the caret back there.
bool TOvSpellRichEdit::RemplacerSelection(const QString& mot, bool garderCurseur) {
  QTextCursor curseur = textCursor();
  if (!curseur.hasSelection()) return false;
  const QString selection = curseur.selectedText();
  qsizetype fin = selection.size();
  while (fin > 0 && EstBlanc(selection.at(fin - 1))) --fin;
  const int debut = curseur.selectionStart();
  ++FSuspensionChange;
  curseur.insertText(mot + selection.mid(fin));
  --FSuspensionChange;
  if (garderCurseur) curseur.setPosition(debut);
  setTextCursor(curseur);
  return true;
}

// Zero, or a negative value brought to zero, means no limit. A text that is already too long is
// cut right away.
void TOvSpellRichEdit::SetMaxLength(int32_t longueur) {
  FMaxLength = std::max(0, longueur);
  AppliquerLimite();
  CompterCaracteres();
}

// Turning it on rewrites the document through setPlainText, which also clears the undo history.
void TOvSpellRichEdit::SetAutoTrim(bool valeur) {
  FAutoTrim = valeur;
  if (valeur) SetTexte(toPlainText());
}

// The shared switch CorrectionOrthographiqueActive can overrule the request. If the field is not
// visible yet, preparing the checker is left to showEvent.
void TOvSpellRichEdit::SetSpellCheckingOrvane(bool valeur) {
  FSpellCheckingOrvane = valeur && CorrectionOrthographiqueActive;
  RecalculerCadre();
  if (FSpellCheckingOrvane && !FFabrique && FConstruit && isVisible() && parentWidget()) PreparerCorrecteur();
}

void TOvSpellRichEdit::SetCaption(const QString& texte) {
  if (texte == FCaption) return;
  FCaption = texte;
  RecalculerCadre();
}

void TOvSpellRichEdit::SetMaxVisibleLines(int32_t lignes) {
  FMaxVisibleLines = lignes;
  RecalculerCadre();
  AjusterHauteur(false);
}

void TOvSpellRichEdit::SetShowBorder(bool valeur) {
  if (valeur != FShowBorder) FShowBorder = valeur;
  RecalculerCadre();
  AjusterHauteur(false);
}

void TOvSpellRichEdit::SetShowCaption(bool valeur) {
  if (valeur != FShowCaption) FShowCaption = valeur;
  RecalculerCadre();
  AjusterHauteur(false);
}

void TOvSpellRichEdit::SetShowCharCount(bool valeur) {
  if (valeur != FShowCharCount) {
    FShowCharCount = valeur;
    if (valeur) FShowHint = true;
  }
  RecalculerCadre();
  AjusterHauteur(false);
}

void TOvSpellRichEdit::SetWantReturns(bool valeur) {
  FWantReturns = valeur;
  update();
}

void TOvSpellRichEdit::SetAutoSize(bool valeur) {
  FAutoSize = valeur;
  if (!valeur) return;
  FHideScrollBars = true;
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  if (isVisible()) AjusterHauteur(false);
}

void TOvSpellRichEdit::SetEnableURLs(bool valeur) {
  if (valeur == FEnableURLs) return;
  FEnableURLs = valeur;
  FSurligneur->ToutSouligner();
}

void TOvSpellRichEdit::SetLimiteAffichee(int32_t limite) {
  FLimiteAffichee = std::max(0, limite);
  CompterCaracteres();
}

int32_t TOvSpellRichEdit::HauteurTitre() const { return FHauteurLigne + 4; }

// FHauteurLigne is the unit for the frame, the footer and the requested height, so it is measured
// before the frame is computed.
void TOvSpellRichEdit::MettreAJourPolice() {
  FHauteurLigne = QFontMetrics(font()).height();
  if (FBulle) {
    QFont police = FBulle->font();
    police.setPixelSize(std::max(1, QFontMetrics(font()).ascent()));
    FBulle->setFont(police);
  }
  RecalculerCadre();
}

void TOvSpellRichEdit::AppliquerFond() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, CouleurQt(CouleurFondSaisie(isReadOnly())));
  palette.setColor(QPalette::Text, CouleurQt(CouleurTexte(isEnabled())));
  // Gives the selection the same colours in an inactive window, so that it stays as visible when
  // another window comes to the front.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(palette);
}

// --- Counter, frame and height

void TOvSpellRichEdit::CompterCaracteres() {
  const auto longueur = static_cast<int32_t>(LongueurTexte());
  // The enforced maximum takes precedence; the displayed limit serves when there is none.
  const int32_t limite = FMaxLength > 0 ? FMaxLength : FLimiteAffichee;
  TCompteurMemo compteur = CompteurMemo(longueur, limite);
  FReserveCompteur = compteur.Reserve;
  FCompteurChangeParProprietaire = false;
  if (OnCountChar) {
    OnCountChar(this, GetTexte(), compteur.Infos);
    // A different length means that the owner counts in its own way. The caret position would no
    // longer match that count, so PeindreCadre leaves it out.
    FCompteurChangeParProprietaire = compteur.Infos.FTxtLength != longueur;
  }
  FCompteur = compteur.Infos;
  if (PiedVisible()) update();
}

// Must run after a change of size, font, border or bar. The options button is a square as high as
// the footer: with a width of 300, a border and a footer of 19, it spans 277 to 296. Without a
// footer its side is 0 and it is hidden.
void TOvSpellRichEdit::RecalculerCadre() {
  if (!FConstruit) return;
  FCadre = CadreMemo(height(), FShowBorder, FShowCharCount, FShowCaption, FHauteurLigne, HauteurTitre());
  setViewportMargins(FCadre.Gauche, FCadre.Haut, FCadre.Droite, FCadre.Bas);
  // Changing the viewport margins makes the scroll area place its bars again, so they are
  // corrected afterwards.
  AjusterBarres();
  const int32_t droite = width() - (FShowBorder ? 4 : 2);
  const int32_t cote = FCadre.HauteurPied;
  FBoutonOptions->SetBounds(QRect(droite - cote, height() - FCadre.Bas, cote, cote));
  FBoutonOptions->SetVisible(cote > 0 && FSpellCheckingOrvane);
  update();
}

// The scroll area lays its bars out over the whole height: they are brought
// back between the caption bar and the footer, inside the border.
void TOvSpellRichEdit::AjusterBarres() {
  // Moving a container sends the very events that eventFilter listens to; this flag stops the call
  // from coming back into itself.
  if (FAjustementBarres) return;
  FAjustementBarres = true;
  const int32_t haut = FCadre.Haut;
  const int32_t bas = height() - FCadre.Bas;
  const int32_t droite = width() - FCadre.Droite;
  if (QWidget* verticale = verticalScrollBar()->parentWidget(); verticale && verticale != this) {
    const QRect g = verticale->geometry();
    const QRect voulu(std::min(g.left(), droite - g.width()), haut, g.width(), std::max(0, bas - haut));
    if (g != voulu) verticale->setGeometry(voulu);
  }
  if (QWidget* horizontale = horizontalScrollBar()->parentWidget(); horizontale && horizontale != this) {
    const QRect g = horizontale->geometry();
    // The horizontal bar is raised until it ends above the footer: with the footer starting at 80
    // and a bar 12 high, its top is at most 68.
    const QRect voulu(std::max(g.left(), FCadre.Gauche), std::min(g.top(), bas - g.height()),
                      std::min(g.width(), droite - std::max(g.left(), FCadre.Gauche)), g.height());
    if (g != voulu) horizontale->setGeometry(voulu);
  }
  FAjustementBarres = false;
}

bool TOvSpellRichEdit::eventFilter(QObject* objet, QEvent* evenement) {
  if ((evenement->type() == QEvent::Resize || evenement->type() == QEvent::Move) && FConstruit) AjusterBarres();
  return QPlainTextEdit::eventFilter(objet, evenement);
}

QRect TOvSpellRichEdit::RectangleBoutonOptions() const {
  return FBoutonOptions->GetVisible() ? FBoutonOptions->GetBoundsRect() : QRect();
}

bool TOvSpellRichEdit::IndiceSautDeLigneAffiche() const {
  if (FWantReturns || !PiedVisible()) return false;
  const QFontMetrics mesure(font());
  return IndiceSautDeLigneTient(width(), mesure.horizontalAdvance(kTexteSautDeLigne),
                                mesure.horizontalAdvance(FCompteur.FCaption));
}

void TOvSpellRichEdit::AjusterHauteur(bool ligneEnPlus) {
  // Nothing is measured unless someone can use the result. The flag covers the resize made below,
  // whose resizeEvent would otherwise start the height timer again.
  if (FAjustementEnCours || (!OnDemandeHauteur && !FAutoSize)) return;
  const QString texte = toPlainText();
  TParametresHauteurMemo p;
  p.FinLigne = texte.endsWith(u'\n');
  // A final line break leaves an empty block that blockCount includes: "a" followed by a break has
  // 2 blocks, so Lignes is 1 and FinLigne adds the other in HauteurMemo. An empty text has one
  // block but counts 0 lines.
  p.Lignes = texte.isEmpty() ? 0 : document()->blockCount() - (p.FinLigne ? 1 : 0);
  p.MaxVisibleLines = FMaxVisibleLines;
  p.LigneEnPlus = ligneEnPlus;
  p.LectureSeule = isReadOnly();
  p.Bordure = FShowBorder;
  p.Compteur = FShowCharCount;
  p.AvecCaption = !FCaption.isEmpty();
  p.HauteurLigne = FHauteurLigne;
  p.HauteurTitre = HauteurTitre();
  FHauteurCalculee = HauteurMemo(p);
  if (FHauteurCalculee == height()) return;
  FAjustementEnCours = true;
  if (OnDemandeHauteur) OnDemandeHauteur(this, FHauteurCalculee);
  if (FAutoSize) resize(width(), FHauteurCalculee);
  FAjustementEnCours = false;
}

void TOvSpellRichEdit::DemarrerMinuterieHauteur() {
  if (FAjustementEnCours || (!OnDemandeHauteur && !FAutoSize)) return;
  // Stopping before starting makes the delay count from the last change, so a burst of typing
  // leads to one measurement.
  FMinuterieHauteur->Arreter();
  FMinuterieHauteur->Demarrer(kDelaiHauteur);
}

// --- Limits, paste and changes

bool TOvSpellRichEdit::LimiteAtteinte() {
  // With a selection, the next character replaces it, so there is room even in a full field. The
  // call also acts on the tip: it shows the limit message when full and hides the tip otherwise.
  if (!textCursor().hasSelection() && FMaxLength > 0 && LongueurTexte() >= FMaxLength) {
    AfficherBulle(MessageLimite(FMaxLength));
    return true;
  }
  MasquerBulle();
  return false;
}

// Cuts a text that got past the limit by another way than the keyboard or Coller, such as
// setPlainText. ChargerTexte enters Change again, but the shortened text then passes the first
// test, so the recursion ends there.
void TOvSpellRichEdit::AppliquerLimite() {
  if (FMaxLength <= 0 || LongueurTexte() <= FMaxLength) return;
  const int position = textCursor().position();
  AfficherBulle(MessageLimite(FMaxLength));
  ChargerTexte(CouperSansScinder(toPlainText(), FMaxLength));
  QTextCursor curseur = textCursor();
  // The caret was read before the load, which puts it back to the start. With a limit of 10 and a
  // caret at 12 it returns to 10, or to the end of the text if the cut left fewer characters.
  curseur.setPosition(static_cast<int>(std::min<qsizetype>({FMaxLength, position, LongueurTexte()})));
  setTextCursor(curseur);
  CompterCaracteres();
}

void TOvSpellRichEdit::Coller() {
  if (isReadOnly()) return;
  const QString source = TextePressePapiers ? TextePressePapiers() : QString();
  // No text on the clipboard: the selection stays.
  if (source.isEmpty()) return;
  QTextCursor curseur = textCursor();
  // The length of the selection is passed along because the paste will replace it and so frees
  // that much room.
  const TPartCollage part =
      PartACollerTexte(source, FMaxLength, LongueurTexte(), curseur.selectionEnd() - curseur.selectionStart());
  if (part.Limite) AfficherBulle(MessageLimite(FMaxLength));
  // When nothing fits, returning here keeps the selection, which an insertion of empty text would
  // delete.
  if (part.Texte.isEmpty()) return;
  curseur.insertText(part.Texte);
  setTextCursor(curseur);
  ensureCursorVisible();
}

bool TOvSpellRichEdit::canInsertFromMimeData(const QMimeData* source) const {
  return !isReadOnly() && source && source->hasText();
}

// The data handed over by Qt is set aside: Coller reads the text again through TextePressePapiers,
// so this way in obeys the limit as well.
void TOvSpellRichEdit::insertFromMimeData(const QMimeData*) { Coller(); }

// The three drag handlers refuse drops. A drop accepted by the base class would end in
// insertFromMimeData, which pastes the clipboard and not the dragged text.
void TOvSpellRichEdit::dragEnterEvent(QDragEnterEvent* evenement) { evenement->ignore(); }

void TOvSpellRichEdit::dragMoveEvent(QDragMoveEvent* evenement) { evenement->ignore(); }

void TOvSpellRichEdit::dropEvent(QDropEvent* evenement) { evenement->ignore(); }

// OnChange comes first, so it may see a text that AppliquerLimite is about to cut. The nested call
// made by that cut stores FDernierTexte, and the outer call then stops at the comparison. The
// comparison also filters out textChanged signals that bring no new text.
void TOvSpellRichEdit::Change() {
  if (FSuspensionChange == 0 && OnChange) OnChange(this);
  AppliquerLimite();
  const QString texte = toPlainText();
  if (texte == FDernierTexte) return;
  DemarrerMinuterieHauteur();
  FEtatEdition = 1;
  RelancerVerification();
  CompterCaracteres();
  if (isVisible()) update();
  FDernierTexte = texte;
}

// --- Spell checking

void SonderCorrecteurOrthographique() {
  // Records in the shared restrictions that no engine is available; PreparerCorrecteur reads this
  // and then creates neither entries nor a checker. Once recorded, the test is not repeated.
  TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  if (restrictions.SpellCheckerFactoryNonRecense || plateforme::MoteurDisponible()) return;
  restrictions.SpellCheckerFactoryNonRecense = true;
  restrictions.SpellCheckerFactoryErreurCOM = true;
}

// Runs once per field: FFabrique marks it as done. It lists the dictionaries, picks a starting
// one, then builds the menu from the final list, which may have gained an entry for the preferred
// language.
void TOvSpellRichEdit::PreparerCorrecteur() {
  if (FFabrique) return;
  for (QAction* entree : std::as_const(FEntreesOptions)) {
    // QAction::setMenu doesn't take ownership of the menu, so it is deleted apart from its action.
    delete entree->menu();
    delete entree;
  }
  FEntreesOptions.clear();
  FEntreeDictionnaireActif = nullptr;
  // Returns before FFabrique is set, so a later showing of the field tries again.
  if (RestrictionsApiWindows().SpellCheckerFactoryNonRecense) return;
  FFabrique = true;
  FDictionnaires = ListerDictionnairesPersonnalises(kDictionnaireDefautEnTete);
  auto* dictionnaires = new QAction(IconeOption(C_icon_editeur), u"Dictionnaires personnalisés"_qs, this);
  connect(dictionnaires, &QAction::triggered, this, [this] { OuvrirDictionnairesPersonnalises(); });
  auto* langues = new QAction(IconeOption(C_icon_globe), u"Paramètres de Langues"_qs, this);
  connect(langues, &QAction::triggered, this, [this] { OuvrirParametresLangues(); });
  FEntreesOptions = {dictionnaires, langues};
  // The language last chosen in any field, else the default dictionary.
  const TFileDicObj* depart = nullptr;
  if (!LangueCorrecteurCourante.isEmpty())
    for (const auto& d : FDictionnaires)
      if (MemeLangue(d->DictLangName, LangueCorrecteurCourante)) {
        depart = d.get();
        break;
      }
  if (!depart)
    for (const auto& d : FDictionnaires)
      if (d->Default) {
        depart = d.get();
        break;
      }
  QString message;
  if (depart) ChoisirDictionnaire(*depart, message);
  // Else the first preferred language, whose dictionary is made once it checks.
  const QString preferee = LangueInterfacePreferee();
  // Reached without a checker when no starting dictionary was found or when its choice failed. The
  // message is not shown, so that merely displaying a field opens no window.
  if (!FCorrecteur && !preferee.isEmpty()) {
    auto transitoire = std::make_unique<TFileDicObj>();
    transitoire->DictLangName = preferee;
    transitoire->UIName = NomAfficheLangue(preferee);
    if (transitoire->UIName.isEmpty()) transitoire->UIName = preferee;
    transitoire->Default = true;
    // The temporary dictionary has no path yet, so ChoisirDictionnaire derives one from the
    // language. If the file can be prepared, the object joins FDictionnaires; if not, the shared
    // language is cleared while this field keeps its checker.
    if (ChoisirDictionnaire(*transitoire, message)) {
      QString chemin;
      if (PreparerDictionnaireLangue(preferee, chemin)) {
        transitoire->FilePath = chemin;
        FDictionnaires.push_back(std::move(transitoire));
      } else {
        LangueCorrecteurCourante.clear();
      }
    }
  }
  CreerMenuDictionnaireActif();
  RelancerVerification();
}

void TOvSpellRichEdit::CreerMenuDictionnaireActif() {
  if (FDictionnaires.empty()) return;
  FEntreeDictionnaireActif = new QAction(u"Dictionnaire actif"_qs, this);
  auto* menu = new QMenu(this);
  FEntreeDictionnaireActif->setMenu(menu);
  auto* groupe = new QActionGroup(menu);
  // ExclusiveOptional allows the group to have no checked entry, which is needed when a failed
  // choice leaves no checker; a strictly exclusive group would not let its checked entry be
  // unchecked.
  groupe->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const auto& d : FDictionnaires) {
    QAction* entree = menu->addAction(d->Default ? d->UIName + u" "_qs + u"(par défaut)"_qs : d->UIName);
    entree->setCheckable(true);
    entree->setData(d->DictLangName);
    groupe->addAction(entree);
    entree->setChecked(LangueCorrecteurCourante.isEmpty() ? d->Default
                                                          : MemeLangue(d->DictLangName, LangueCorrecteurCourante));
    // The raw pointer stays good as long as FDictionnaires owns the object. PreparerCorrecteur
    // deletes the old entries before it fills the list again.
    const TFileDicObj* dictionnaire = d.get();
    connect(entree, &QAction::triggered, this,
            [this, entree, dictionnaire] { ChoisirDictionnaireMenu(entree, dictionnaire); });
  }
  FEntreesOptions.append(FEntreeDictionnaireActif);
}

void TOvSpellRichEdit::ChoisirDictionnaireMenu(QAction* entree, const TFileDicObj* dictionnaire) {
  if (!FEntreeDictionnaireActif) return;
  QString message;
  if (ChoisirDictionnaire(*dictionnaire, message)) {
    // Clicking the entry that is already checked unchecks it in an optional group; this puts the
    // mark back.
    entree->setChecked(true);
    RelancerVerification();
    return;
  }
  // The entry of the checker that remains, if any, stays checked.
  for (QAction* autre : FEntreeDictionnaireActif->menu()->actions())
    autre->setChecked(FCorrecteur && MemeLangue(autre->data().toString(), LangueCorrecteurCourante));
  AfficherInformation(message, QString(), kOptionMessageHTML);
}

// The options live in one of two menus: that of the footer's button when the count is shown, else
// the context menu's submenu. They are taken out of both first, which is harmless where they are
// absent, and added again in order. The actions belong to the field, so removing them doesn't
// delete them.
void TOvSpellRichEdit::PlacerEntreesOptions() {
  QMenu* sousMenu = FEntrees[2]->menu();
  QMenu* cible = FShowCharCount ? static_cast<QMenu*>(FMenuOptions) : sousMenu;
  for (QAction* entree : std::as_const(FEntreesOptions)) {
    FMenuOptions->removeAction(entree);
    sousMenu->removeAction(entree);
    cible->addAction(entree);
  }
  FEntrees[2]->setVisible(!FShowCharCount && FSpellCheckingOrvane && !FEntreesOptions.isEmpty());
}

void TOvSpellRichEdit::OuvrirDictionnairesPersonnalises() {
  {
    TFormEditCustomDicts editeur(FicheParentePourDialogue());
    editeur.ExecuterModal();
  }
  VerifierTexte();
}

void TOvSpellRichEdit::OuvrirParametresLangues() {
  QString texte =
      u"Les langues du correcteur orthographique s'installent avec les paquets Debian de dictionnaires "
      u"Hunspell."_qs;
  if (!LangueCorrecteurCourante.isEmpty())
    texte += u" Langue en cours « %1 » : %2."_qs.arg(FDictionnaireCourant,
                                                     PaquetDictionnaireLangue(LangueCorrecteurCourante));
  AfficherInformation(texte, QString());
  VerifierTexte();
}

void TOvSpellRichEdit::OuvrirCorrecteurAvance() {
  if (!InstanciateurCorrecteur) return;
  // The dialog takes the focus, which would call OnEndEdit in the middle of the correction. The
  // callback is set aside for that time and put back on both ways out, the exception included.
  const TNotifyEvent finEdition = std::exchange(OnEndEdit, nullptr);
  const QRect rectangle(mapToGlobal(QPoint(width(), 0)), size());
  QString corrige;
  bool ok = false;
  try {
    ok = InstanciateurCorrecteur->OuvrirDialogueCorrection(this, FMaxLength, rectangle, 0, 2, toPlainText(), corrige,
                                                           OnCountChar, {}, {}, true);
  } catch (...) {
    OnEndEdit = finEdition;
    throw;
  }
  OnEndEdit = finEdition;
  // SetTexte and not ChargerTexte: an accepted correction is an edit and must reach OnChange.
  if (ok) SetTexte(corrige);
}

// Support is tested before the current checker is dropped, so an unsupported language leaves the
// field checking as before. If the creation itself fails, no checker remains, and
// ChoisirDictionnaireMenu then unchecks the entries. The shared language changes on success alone,
// and message is filled on those two failures.
bool TOvSpellRichEdit::ChoisirDictionnaire(const TFileDicObj& dictionnaire, QString& message) {
  message.clear();
  if (!FFabrique) return false;
  const QString langue = dictionnaire.DictLangName;
  const QString nom = dictionnaire.UIName.isEmpty() ? langue : dictionnaire.UIName;
  const QString echec = TGenHTML::SpellCheckerNotSupported(nom, PaquetDictionnaireLangue(langue));
  if (!plateforme::TCorrecteurOrthographique::EstSupportee(langue)) {
    message = echec;
    return false;
  }
  FCorrecteur.reset();
  const QString personnel =
      dictionnaire.FilePath.isEmpty() ? plateforme::CheminDictionnairePersonnel(langue) : dictionnaire.FilePath;
  FCorrecteur = plateforme::TCorrecteurOrthographique::Creer(langue, personnel);
  if (!FCorrecteur) {
    message = echec;
    return false;
  }
  FDictionnaireCourant = nom;
  LangueCorrecteurCourante = langue;
  for (const QString& mot : std::as_const(FIgnoresEnAttente)) FCorrecteur->Ignorer(mot);
  FIgnoresEnAttente.clear();
  RelancerVerification();
  return true;
}

// Does nothing without a checker or with checking turned off. Restarting the delay makes a run of
// keystrokes end in a single check.
void TOvSpellRichEdit::RelancerVerification() {
  if (!FCorrecteur || !FSpellCheckingOrvane) return;
  FMinuterieVerification->Arreter();
  FMinuterieVerification->Demarrer(kDelaiVerification);
}

// Checks at once and cancels a pending check. FErreurs is cleared first, so a read-only or
// disabled field, or one without a checker, has no errors recorded. The result is true even when
// the errors found ask for no correction.
bool TOvSpellRichEdit::VerifierTexte() {
  FMinuterieVerification->Arreter();
  FErreurs.clear();
  const QString texte = toPlainText();
  if (!FCorrecteur || !isEnabled() || isReadOnly()) return false;
  QList<QTextEdit::ExtraSelection> soulignes;
  for (const plateforme::TErreurOrthographe& e : FCorrecteur->VerificationComplete(texte)) {
    // Offsets in toPlainText are also document positions, since a block break is one character in
    // both. An error with the action Aucune is recorded here but not underlined.
    FErreurs.push_back({e.Debut, e.Longueur, e.Action, texte.mid(e.Debut, e.Longueur).trimmed()});
    if (e.Action == plateforme::TActionCorrective::Aucune) continue;
    QTextEdit::ExtraSelection souligne;
    souligne.cursor = QTextCursor(document());
    souligne.cursor.setPosition(static_cast<int>(e.Debut));
    souligne.cursor.setPosition(static_cast<int>(e.Debut + e.Longueur), QTextCursor::KeepAnchor);
    // A repeated word gets a dotted magenta line, the other errors a red wave.
    const bool repete = e.Action == plateforme::TActionCorrective::Supprimer;
    souligne.format.setUnderlineStyle(repete ? QTextCharFormat::DotLine : QTextCharFormat::WaveUnderline);
    souligne.format.setUnderlineColor(repete ? Qt::magenta : Qt::red);
    soulignes.append(souligne);
  }
  setExtraSelections(soulignes);
  return !FErreurs.empty();
}

// Checks again first so that the offsets match the present text. The first error is the fallback,
// which makes the search wrap: with errors at 5, 20 and 40, a caret at 25 gives 40 and a caret at
// 45 gives 5. This relies on the errors being in text order.
bool TOvSpellRichEdit::ErreurSuivante(TSpellingErrorRec& erreur) {
  if (!VerifierTexte()) return false;
  const uint32_t curseur = static_cast<uint32_t>(textCursor().selectionStart());
  erreur = FErreurs.front();
  if (curseur == 0) return true;
  for (const TSpellingErrorRec& e : FErreurs)
    if (e.Start >= curseur) {
      erreur = e;
      break;
    }
  return true;
}

bool TOvSpellRichEdit::SuggestionsMot(const QString& mot, QStringList& suggestions) const {
  suggestions = FCorrecteur ? FCorrecteur->Suggerer(mot) : QStringList();
  return !suggestions.isEmpty();
}

// Looks for an error that covers exactly the selection. The length is taken without outer blanks,
// so "mot " selected from position 10 matches an error at 10 of length 3. It reads the errors of
// the last check and doesn't start a new one.
void TOvSpellRichEdit::SuggestionsSelection(QStringList& suggestions, plateforme::TActionCorrective& action) const {
  suggestions.clear();
  action = plateforme::TActionCorrective::Aucune;
  const QTextCursor curseur = textCursor();
  if (!curseur.hasSelection()) return;
  const auto debut = static_cast<uint32_t>(curseur.selectionStart());
  const auto longueur = static_cast<uint32_t>(curseur.selectedText().trimmed().size());
  for (const TSpellingErrorRec& e : FErreurs) {
    if (e.Start != debut || e.Length != longueur) continue;
    action = e.CorrectiveAction;
    SuggestionsMot(e.Word, suggestions);
    return;
  }
}

void TOvSpellRichEdit::IgnorerMots(const QStringList& mots) {
  if (!FCorrecteur) {
    // The words wait here until ChoisirDictionnaire creates a checker, which receives them and
    // empties the list.
    FIgnoresEnAttente.append(mots);
    return;
  }
  for (const QString& mot : mots) FCorrecteur->Ignorer(mot);
}

void TOvSpellRichEdit::AjouterAuDictionnaire(const QString& mot) {
  if (!FCorrecteur) return;
  FCorrecteur->Ajouter(mot);
  RelancerVerification();
}

// Finds the limits of the word at the caret, end excluded, and returns false between words. In "un
// mot", a caret at 3 follows a space, moves on to 4 and gives 3 to 6. A caret at 6 stands at the
// end of the text, so the lookup is repeated from 5 and gives the same word.
bool TOvSpellRichEdit::MotSousCurseur(int32_t& debut, int32_t& fin) const {
  const QString texte = toPlainText();
  qsizetype position = textCursor().position();
  if (position > 0 && position < texte.size() && texte.at(position - 1).isSpace()) ++position;
  QTextBoundaryFinder mots(QTextBoundaryFinder::Word, texte);
  // The segment between the word boundaries around q.
  const auto segment = [&](qsizetype q, qsizetype& d, qsizetype& f) {
    mots.setPosition(q);
    d = mots.isAtBoundary() ? q : mots.toPreviousBoundary();
    // toPreviousBoundary has moved the finder, so the position is set again before looking
    // forward. Qt returns -1 when there is no boundary, which the next lines turn into the start
    // or the end of the text.
    mots.setPosition(q);
    f = q >= texte.size() ? texte.size() : mots.toNextBoundary();
    d = std::max<qsizetype>(d, 0);
    if (f < 0) f = texte.size();
  };
  // Applied to the ends of the segment alone, so a sign inside a word stays. The soft hyphen is
  // named apart because it is neither a space nor punctuation.
  const auto horsMot = [](QChar c) { return c.isSpace() || c.isPunct() || c == QChar(0x00AD); };
  qsizetype d = 0;
  qsizetype f = 0;
  segment(position, d, f);
  // A caret just after a word looks at that word.
  if ((d >= f || horsMot(texte.at(d))) && position > 0) segment(position - 1, d, f);
  while (d < f && horsMot(texte.at(d))) ++d;
  while (f > d && horsMot(texte.at(f - 1))) --f;
  if (d >= f) return false;
  debut = static_cast<int32_t>(d);
  fin = static_cast<int32_t>(f);
  return true;
}

// Selects the word under the mouse, or at the caret for the keyboard, then shows the entries and
// suggestions that suit it. Must follow the hiding of entries 0 and 1 in PreparerMenuContextuel,
// since it just shows them.
void TOvSpellRichEdit::EtapeOrthographe(std::optional<QPoint> point) {
  QTextCursor curseur = textCursor();
  if (curseur.hasSelection()) {
    const QString choisi = curseur.selectedText();
    // A selection of several words is left alone. The last character is not tested, so a word
    // selected with its trailing space is still handled.
    for (qsizetype i = 0; i + 1 < choisi.size(); ++i)
      if (choisi.at(i).isSpace() || choisi.at(i) == QChar::ParagraphSeparator) return;
  }
  if (point) {
    curseur = cursorForPosition(*point);
  } else if (curseur.hasSelection()) {
    curseur.setPosition(curseur.selectionStart());
  }
  setTextCursor(curseur);
  int32_t debut = -1;
  int32_t fin = -1;
  if (!MotSousCurseur(debut, fin)) return;
  // Kept for the menu's own entries, which run later: the range serves to remove a repeated word,
  // the text to add it to the dictionary.
  FDebutMotSousMenu = debut;
  FFinMotSousMenu = fin;
  curseur.setPosition(debut);
  curseur.setPosition(fin, QTextCursor::KeepAnchor);
  setTextCursor(curseur);
  FMotSousMenu = curseur.selectedText();
  for (const TSpellingErrorRec& e : FErreurs) {
    if (static_cast<int32_t>(e.Start) != debut || static_cast<int32_t>(e.Length) != fin - debut) continue;
    if (e.CorrectiveAction == plateforme::TActionCorrective::Supprimer)
      FEntrees[1]->setVisible(true);
    else if (e.CorrectiveAction != plateforme::TActionCorrective::Aucune)
      FEntrees[0]->setVisible(true);
  }
  QStringList suggestions;
  if (!SuggestionsMot(FMotSousMenu, suggestions)) return;
  // This separator and the suggestions are not in FEntrees, which is how the next opening
  // recognises and removes them.
  FMenu->addSeparator();
  for (const QString& suggestion : suggestions) {
    QAction* entree = FMenu->addAction(suggestion);
    // The range is captured by value, as found when the menu opened, so the replacement doesn't
    // depend on the selection at the time of the click.
    connect(entree, &QAction::triggered, this, [this, debut, fin, suggestion] {
      QTextCursor c = textCursor();
      c.setPosition(debut);
      c.setPosition(fin, QTextCursor::KeepAnchor);
      c.insertText(suggestion);
      setTextCursor(c);
    });
  }
}

// --- Keys

bool TOvSpellRichEdit::CurseurEnFinDeLigne() const { return textCursor().atBlockEnd(); }

void TOvSpellRichEdit::InsererSautDeLigne() {
  QTextCursor curseur = textCursor();
  // QTextCursor turns a line feed into a new block. The base class would answer Shift+Enter with a
  // line separator inside the same block, which the block count in AjusterHauteur would miss.
  curseur.insertText(u"\n"_qs);
  setTextCursor(curseur);
  ensureCursorVisible();
}

// Handles the keys that the limit or the form concerns before the base class sees them. Accepting
// the event without inserting anything refuses the key; ignoring it passes it on to the parent.
void TOvSpellRichEdit::keyPressEvent(QKeyEvent* evenement) {
  const int touche = evenement->key();
  const Qt::KeyboardModifiers modificateurs = evenement->modifiers() & ~Qt::KeypadModifier;
  const bool maj = (modificateurs & Qt::ShiftModifier) != 0;
  if (touche == Qt::Key_Tab && WantTabs() && !isReadOnly() && LimiteAtteinte()) {
    evenement->accept();
    return;
  }
  if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
    // Without WantReturns, Enter belongs to the form.
    if (!FWantReturns && !maj) {
      evenement->ignore();
      return;
    }
    evenement->accept();
    if (isReadOnly() || LimiteAtteinte()) return;
    InsererSautDeLigne();
    // Makes room for one more line at once, without waiting for the height timer.
    AjusterHauteur(true);
    return;
  }
  if (touche == Qt::Key_Insert && modificateurs == Qt::NoModifier) {
    FModeRemplacement = !FModeRemplacement;
    setOverwriteMode(FModeRemplacement);
    update();
    evenement->accept();
    return;
  }
  if (evenement->matches(QKeySequence::Paste)) {
    Coller();
    evenement->accept();
    return;
  }
  const QString texte = evenement->text();
  const bool commande = (modificateurs & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
  // Tells text from commands. Surrogates are accepted because an emoji outside the basic plane
  // arrives as a pair whose halves are not printable alone. Backspace brings a control character,
  // so it still works in a full field.
  const bool caractere =
      !commande && !texte.isEmpty() && (texte.at(0).isPrint() || texte.at(0).isSurrogate() || texte.at(0) == u'\t');
  if (caractere && !isReadOnly()) {
    // In overtype, a letter inside a line replaces one: only the end refuses.
    const bool refuse = FModeRemplacement ? CurseurEnFinDeLigne() && LimiteAtteinte() : LimiteAtteinte();
    if (refuse) {
      evenement->accept();
      return;
    }
  } else if (!commande) {
    MasquerBulle();
  }
  QPlainTextEdit::keyPressEvent(evenement);
  switch (touche) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: update(); break;
    default: break;
  }
}

void TOvSpellRichEdit::keyReleaseEvent(QKeyEvent* evenement) {
  QPlainTextEdit::keyReleaseEvent(evenement);
  if (PiedVisible()) update();
}

// --- Focus, showing and events

void TOvSpellRichEdit::TerminerEdition(bool avecKillFocus) {
  if (avecKillFocus && OnKillFocus) OnKillFocus(this);
  MasquerBulle();
  // States: 0 for a loaded text, 1 for an edited one, 2 for an edit already reported. Typing,
  // leaving, coming back and leaving again thus calls OnEndEdit once. The state changes before the
  // callback, so a window opened by the callback can't report the same edit twice.
  if (FEtatEdition != 1) return;
  FEtatEdition = 2;
  if (OnEndEdit) OnEndEdit(this);
}

void TOvSpellRichEdit::focusInEvent(QFocusEvent* evenement) {
  FSurveillant->Armer(true);
  QPlainTextEdit::focusInEvent(evenement);
}

void TOvSpellRichEdit::focusOutEvent(QFocusEvent* evenement) {
  if (evenement->reason() != Qt::PopupFocusReason) FSurveillant->Armer(false);
  // The context menu's own focus is no end of edit.
  if (evenement->reason() != Qt::PopupFocusReason) TerminerEdition(true);
  QPlainTextEdit::focusOutEvent(evenement);
}

void TOvSpellRichEdit::resizeEvent(QResizeEvent* evenement) {
  QPlainTextEdit::resizeEvent(evenement);
  RecalculerCadre();
  DemarrerMinuterieHauteur();
}

void TOvSpellRichEdit::showEvent(QShowEvent* evenement) {
  QPlainTextEdit::showEvent(evenement);
  // The checker is prepared at the first showing; if that stopped early, the next showing tries
  // again.
  if (!FFabrique && FSpellCheckingOrvane && parentWidget()) PreparerCorrecteur();
  QTextCursor curseur = textCursor();
  curseur.setPosition(0);
  setTextCursor(curseur);
  RecalculerCadre();
}

void TOvSpellRichEdit::hideEvent(QHideEvent* evenement) {
  MasquerBulle();
  QPlainTextEdit::hideEvent(evenement);
}

void TOvSpellRichEdit::changeEvent(QEvent* evenement) {
  QPlainTextEdit::changeEvent(evenement);
  switch (evenement->type()) {
    case QEvent::ReadOnlyChange:
    case QEvent::EnabledChange: AppliquerFond(); break;
    case QEvent::FontChange: MettreAJourPolice(); break;
    default: break;
  }
}

bool TOvSpellRichEdit::event(QEvent* evenement) {
  switch (evenement->type()) {
    case QEvent::Paint: {
      // The base class paints first so that the caption bar, the border and the footer are drawn
      // over its frame area.
      const bool resultat = QPlainTextEdit::event(evenement);
      PeindreCadre();
      return resultat;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Leave:
      // Mouse events over the text go to the viewport; those arriving here concern the frame
      // around it, where the options button is drawn.
      if (SourisCadre(evenement)) return true;
      break;
    default: break;
  }
  return QPlainTextEdit::event(evenement);
}

// Returns true to consume the event. Leave returns false so that the base class handles it as
// well, after the button's hot and pressed states have been undone.
bool TOvSpellRichEdit::SourisCadre(QEvent* evenement) {
  if (evenement->type() == QEvent::Leave) {
    if (FBoutonOptions->Hot() || FBoutonOptions->Pressed()) {
      FBoutonOptions->SetMouseOver(false, FBoutonOptions->CharSize());
      FBoutonOptions->Release();
      update();
    }
    return false;
  }
  const auto* souris = static_cast<QMouseEvent*>(evenement);
  const QPoint point = souris->position().toPoint();
  bool change = false;
  switch (evenement->type()) {
    case QEvent::MouseMove: {
      // The footer's button is a drawn control: hot while the mouse is over it.
      const bool dessus = FBoutonOptions->ContainsPoint(point);
      change = dessus != FBoutonOptions->Hot();
      if (change) FBoutonOptions->SetMouseOver(dessus, FBoutonOptions->CharSize());
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      MasquerBulle();
      if (souris->button() == Qt::LeftButton && FBoutonOptions->ContainsPoint(point)) {
        FBoutonOptions->MouseDown(point.x(), point.y());
        change = true;
      }
      break;
    case QEvent::MouseButtonRelease:
      if (souris->button() == Qt::LeftButton && FBoutonOptions->Pressed()) {
        // The click counts if the mouse is released over the button; dragging off it first
        // cancels. Pressed is asked again afterwards because Click may have released the button
        // already.
        if (FBoutonOptions->ContainsPoint(point)) FBoutonOptions->Click();
        if (FBoutonOptions->Pressed()) FBoutonOptions->Release();
        change = true;
      }
      break;
    default: break;
  }
  if (change) update();
  return true;
}

void TOvSpellRichEdit::ClicBoutonOptions() {
  PlacerEntreesOptions();
  if (FMenuOptions->actions().isEmpty()) return;
  FMenuOptions->Popup(mapToGlobal(RectangleBoutonOptions().topRight()));
}

// Paints what surrounds the text, from the FCadre last computed. The footer is filled from right
// to left, x being the right edge still free: a button starting at 277 gives 275, a hint of 90
// pixels then brings it to 181, and a counter of 40 to 141.
void TOvSpellRichEdit::PeindreCadre() {
  QPainter peintre(this);
  peintre.setFont(font());
  const QFontMetrics mesure(font());
  const int32_t b = FShowBorder ? 1 : 0;
  const int32_t largeur = width();
  const int32_t hauteur = height();
  // Caption bar.
  if (FShowCaption && FCadre.HauteurLegende > 0) {
    const QRect barre(0, 0, largeur, FCadre.HauteurLegende);
    peintre.fillRect(barre, CouleurQt(CouleurFondPanneau()));
    peintre.setPen(CouleurQt(CouleurTexte(isEnabled())));
    peintre.drawText(barre.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, FCaption);
  }
  // Footer background and its line.
  const int32_t hautPied = hauteur - FCadre.Bas;
  if (FCadre.HauteurPied > 0) {
    peintre.fillRect(QRect(b, hautPied, largeur - 2 * b, FCadre.HauteurPied), CouleurQt(CouleurFondNeutre()));
    peintre.setPen(CouleurQt(CouleurTrait()));
    peintre.drawLine(1, hautPied, largeur - 2, hautPied);
  }
  // Border.
  if (FShowBorder) {
    peintre.setPen(CouleurQt(CouleurBordureSaisie()));
    peintre.drawRect(QRect(0, FCadre.HauteurLegende, largeur - 1, hauteur - FCadre.HauteurLegende - 1));
  }
  if (FCadre.HauteurPied <= 0) return;
  // The footer's content, from the right.
  const QRect ligne(0, hautPied + 1, 0, FCadre.HauteurPied - 1);
  TCanvas canvas(peintre);
  // The button paints on the footer in its state, then lets the canvas go.
  FBoutonOptions->SetCanvases(&canvas, &canvas);
  FBoutonOptions->SetColors(TCtrlColors::CreateMulti(CouleurTexte(true), CouleurFondNeutre(), clNone));
  if (FBoutonOptions->Hot()) {
    FBoutonOptions->PaintBackground();
    FBoutonOptions->SetMouseOver(true, FBoutonOptions->CharSize());
  } else {
    FBoutonOptions->Paint();
  }
  FBoutonOptions->SetCanvases(nullptr, nullptr);
  int32_t x = FBoutonOptions->GetBoundsRect().left() - 2;
  if (IndiceSautDeLigneAffiche()) {
    const int32_t l = mesure.horizontalAdvance(kTexteSautDeLigne);
    peintre.setPen(CouleurQt(CouleurGrise(false)));
    peintre.drawText(QRect(x - l, ligne.top(), l, ligne.height()), Qt::AlignRight | Qt::AlignVCenter,
                     kTexteSautDeLigne);
    x -= l + 4;
  }
  const int32_t lc = mesure.horizontalAdvance(FCompteur.FCaption);
  peintre.setPen(CouleurQt(CouleurMemo(FCompteur.FCaptionClr)));
  peintre.drawText(QRect(x - lc, ligne.top(), lc, ligne.height()), Qt::AlignRight | Qt::AlignVCenter,
                   FCompteur.FCaption);
  x -= lc;
  const int position = textCursor().position();
  // Shown for a caret past the start, with a limit, and unless the owner has its own count: a
  // caret at 12 reads "12 -" in front of "45/100".
  if (!FCompteurChangeParProprietaire && !FReserveCompteur.isEmpty() && position > 0) {
    const QString texte = u"%1 -"_qs.arg(position);
    const int32_t lp = mesure.horizontalAdvance(texte) + 4;
    const QRect zone(x - lp, ligne.top(), lp, ligne.height());
    // The displayed limit doesn't stop typing, so the caret can pass it: with 100, the position
    // turns to a red background from 101 on.
    if (FLimiteAffichee > 0 && FLimiteAffichee < position) {
      peintre.fillRect(zone, CouleurQt(CouleurRouge(false)));
      peintre.setPen(CouleurQt(CouleurFond()));
    } else {
      peintre.setPen(CouleurQt(CouleurTexte(false)));
    }
    peintre.drawText(zone, Qt::AlignCenter, texte);
  }
  if (FModeRemplacement) {
    peintre.setPen(CouleurQt(CouleurTexte(true)));
    peintre.drawText(QRect(b + 2, ligne.top(), largeur / 2, ligne.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     kTexteRemplacement);
  }
}

// --- Tip

QString TOvSpellRichEdit::TexteBulle() const { return FBulle ? FBulle->text() : QString(); }

void TOvSpellRichEdit::AfficherBulle(const QString& texte) {
  const QString propre = TexteInfoBulle(texte);
  // An empty message serves as a request to remove the tip.
  if (propre.isEmpty()) {
    FMinuterieBulle->Arreter();
    FBulle.reset();
    return;
  }
  const QWidget* fiche = window();
  // Without the focus there is no caret to point at, so no tip is shown.
  if (!hasFocus() || !fiche || !fiche->isVisible()) return;
  const int32_t h = QFontMetrics(font()).height();
  const QPoint caret = viewport()->mapToGlobal(cursorRect().topLeft());
  const IFournisseurEcrans& ecrans = Ecrans();
  const std::vector<QRect> moniteurs = ecrans.Moniteurs();
  int indice = ecrans.IndiceMoniteurContenant(caret);
  // The caret can lie outside the monitors when the window is partly off screen; the nearest one
  // is used then.
  if (indice < 0) indice = ecrans.IndiceMoniteurLePlusProche(caret);
  if (indice < 0 || static_cast<size_t>(indice) >= moniteurs.size()) return;
  const bool dejaAffichee = FBulle != nullptr;
  if (!FBulle) {
    FBulle = std::make_unique<TInfoTipWindow>(this);
    QFont police = FBulle->font();
    police.setPixelSize(std::max(1, h));
    FBulle->setFont(police);
  }
  const QPoint origine =
      FBulle->DisplayHint(propre, moniteurs[static_cast<size_t>(indice)], caret + QPoint(h / 2, -2 * h));
  // Keeps the distance between the field and its tip. TicBulle compares it with the present one to
  // notice that the field has moved.
  FDecalageBulle = mapToGlobal(QPoint(0, 0)) - origine;
  // A second message keeps the first one's deadline.
  if (dejaAffichee) return;
  FEcouleBulle = 0;
  FMinuterieBulle->Arreter();
  FMinuterieBulle->Demarrer(kPeriodeBulle);
}

// Closes the tip when its time is over, when the field has moved away from it or when the field is
// hidden; otherwise it starts the timer for another period.
void TOvSpellRichEdit::TicBulle() {
  FEcouleBulle += kPeriodeBulle;
  if (!FBulle || FEcouleBulle >= kDureeBulle || mapToGlobal(QPoint(0, 0)) - FBulle->pos() != FDecalageBulle ||
      !isVisible()) {
    MasquerBulle();
    return;
  }
  FMinuterieBulle->Demarrer(kPeriodeBulle);
}

// --- Context menu and links

void TOvSpellRichEdit::PreparerMenuContextuel(std::optional<QPoint> point) {
  // Entries added for one opening go.
  for (QAction* entree : FMenu->actions()) {
    if (FEntrees.contains(entree)) continue;
    FMenu->removeAction(entree);
    // Entries owned by the menu are deleted; those belonging to another object are just taken out.
    if (entree->parent() == FMenu) delete entree;
  }
  FDebutMotSousMenu = -1;
  FFinMotSousMenu = -1;
  // Hidden at each opening; EtapeOrthographe shows one again if the word has a matching error.
  FEntrees[0]->setVisible(false);
  FEntrees[1]->setVisible(false);
  FEntrees[13]->setVisible(false);
  FMotSousMenu.clear();
  PlacerEntreesOptions();
  if (FSpellCheckingOrvane) FEntrees[13]->setVisible(FCorrecteurAvanceAutorise && !OnCountChar);
  if (FSpellCheckingOrvane && FCorrecteur) EtapeOrthographe(point);
  const QTextCursor curseur = textCursor();
  const bool selection = curseur.hasSelection();
  const bool lectureSeule = isReadOnly();
  FEntrees[4]->setEnabled(document()->isUndoAvailable());
  FEntrees[6]->setEnabled(selection && !lectureSeule);
  FEntrees[7]->setEnabled(selection);
  FEntrees[8]->setEnabled(!lectureSeule && TextePressePapiers && !TextePressePapiers().isEmpty());
  FEntrees[9]->setEnabled(selection && !lectureSeule);
  QString choisi = curseur.selectedText();
  // selectedText separates blocks with a paragraph separator where GetTexte has a line feed.
  // Without this replacement, a fully selected text of several lines would look different and
  // "select all" would stay enabled.
  choisi.replace(QChar::ParagraphSeparator, u'\n');
  FEntrees[11]->setEnabled(choisi != GetTexte());
}

QPoint TOvSpellRichEdit::PointMenuClavier() const {
  QTextCursor curseur = textCursor();
  curseur.setPosition(curseur.selectionEnd());
  return viewport()->mapToGlobal(cursorRect(curseur).bottomLeft());
}

void TOvSpellRichEdit::contextMenuEvent(QContextMenuEvent* evenement) {
  MasquerBulle();
  // A read-only or disabled field gets the base class's standard menu, since this one is made for
  // editing.
  if (isReadOnly() || !isEnabled()) {
    QPlainTextEdit::contextMenuEvent(evenement);
    return;
  }
  const bool clavier = evenement->reason() == QContextMenuEvent::Keyboard;
  PreparerMenuContextuel(clavier ? std::nullopt
                                 : std::optional<QPoint>(viewport()->mapFromGlobal(evenement->globalPos())));
  // Computed after the menu is prepared, because EtapeOrthographe may have selected the word whose
  // end gives the position.
  const QPoint point = clavier ? PointMenuClavier() : evenement->globalPos();
  FMenu->Popup(point);
}

void TOvSpellRichEdit::mousePressEvent(QMouseEvent* evenement) {
  FPointPression = evenement->position().toPoint();
  QPlainTextEdit::mousePressEvent(evenement);
}

void TOvSpellRichEdit::mouseReleaseEvent(QMouseEvent* evenement) {
  QPlainTextEdit::mouseReleaseEvent(evenement);
  // A link opens on a plain left click; a selection means that the user was marking text.
  if (!FEnableURLs || evenement->button() != Qt::LeftButton || textCursor().hasSelection()) return;
  const QPoint point = evenement->position().toPoint();
  // Tells a click from a drag by the distance since the press, horizontal plus vertical: a move of
  // 1 and 1 gives 2 and still counts, 2 and 1 gives 3 and doesn't.
  if ((point - FPointPression).manhattanLength() > 2) return;
  const QString lien = LienALaPosition(toPlainText(), cursorForPosition(point).position());
  if (!lien.isEmpty() && OuvrirUnLien) OuvrirUnLien(lien);
}

}  // namespace orvane
