// The smart-search field: the user types words and a pop-up list under the
// field shows the entries that match them best (TRechercheIntelligente:
// exact matches, then entries holding the text, then entries holding all
// the words), the matched characters highlighted. Choosing a row puts its
// text in the field and fires OnItemSelected. A reset button inside the
// field empties it.
//
//   auto* recherche = new TOvSmartSearch(page);
//   recherche->DebutMiseAJour();
//   for (const Commune& c : communes) recherche->Ajouter(c.Nom, QVariant::fromValue(c.Id));
//   recherche->FinMiseAJour();
//   recherche->OnItemSelected = [&](QObject*) { Ouvrir(recherche->ObjetSelectionne()); };
//
// The pop-up (TOvListBoxForm) is a frameless tool window that never takes
// the activation nor the keyboard: the field keeps the focus and drives the
// list with its keys. A search is always a queued call, so that fast typing
// runs one search per change, in order, each on the text of its time. The
// list closes on Escape, Return, Up from its first row, a focus that leaves
// both, a menu or a modal window opening, and the application's
// deactivation. Main thread only.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/text/recherche_intelligente.h"
#include "ui/controls/edit.h"
#include "ui/controls/list_box.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvane {

class TOvSmartSearch;
class TSurveillantModeAnnule;

// What the owner of a search list may do with it, through the registry of
// the field's interfaces.
class IAccesSmartSearch : public virtual IInterface {
 public:
  OV_INTERFACE(IAccesSmartSearch, IInterface, "{631A5D0C-99B4-4BAD-A32A-D970F1812098}")
  virtual void DebutMiseAJour() = 0;
  virtual void Vider() = 0;
  virtual void FinMiseAJour() = 0;
  virtual void Ajouter(const QString& text, const QVariant& object) = 0;
  virtual void LancerRecherche() = 0;

 protected:
  ~IAccesSmartSearch() = default;
};

// Where the pop-up goes, all sizes already scaled.
struct TParametresPositionListe {
  QRect Champ;     // the field on the screen
  QRect Moniteur;  // the monitor nearest the field
  int32_t Lignes = 0;
  int32_t HauteurLigne = 16;
  // The widest row's text (an added-entry row's icon counted in).
  int32_t LargeurTexteMax = 0;
  bool AutosizeListWidth = true;
  int32_t MaxResults = 8;
  int32_t LargeurAscenseur = 0;
  // A previewer beside the list: its panel's width, the height it asks
  // (its margins counted in), and whether it stands at the right.
  bool Previsualisation = false;
  int32_t LargeurPreview = 0;
  int32_t HauteurPreview = 0;
  bool PreviewADroite = false;
};
// The pop-up's window rectangle: under the field, one pixel over its lower
// edge and 2 left of it, as wide as the field or its longest row (plus a
// scroll bar when there are more rows than MaxResults, plus the preview);
// no higher than the larger space above or below the field; above the
// field when it does not fit below; kept inside the monitor.
QRect PositionListe(const TParametresPositionListe& p);

// The pop-up list of the search field: a skinned panel shown as a frameless
// tool window, holding the owner-drawn list and an optional preview.
class TOvListBoxForm : public TOvSkinPanel {
 public:
  explicit TOvListBoxForm(TOvSmartSearch* champ);
  ~TOvListBoxForm() override;

  TOvListBox* ListBox() const { return FListe; }
  TOvSkinPanel* Preview() const { return FPreview; }
  TRechercheIntelligente& Moteur() { return FMoteur; }
  const TSearchResults& Resultats() const { return FMoteur.Resultats(); }
  // The text last searched.
  const QString& Texte() const { return FMoteur.Texte(); }
  // The previewer passed to OnDropDownChange; its presence turns the
  // preview panel and the hot tracking on.
  QWidget* Previsualiseur() const { return FPrevisualiseur; }
  void SetPrevisualiseur(QWidget* previsualiseur);
  // Set while a mouse button is down in the list.
  bool SourisEnfoncee() const { return FSourisEnfoncee; }
  void SetSourisEnfoncee(bool valeur) { FSourisEnfoncee = valeur; }

  // Runs a search of the text and shows, fills or hides the list. A field
  // that never drops down (AcceptDropDown off) leaves the rows out of the
  // list until it may drop down again.
  void Rechercher(const QString& texte);
  // The rows a search left out of the list put in it.
  void RemplirSiEnAttente();
  // Queues the choice of row i (-1 none; -2 none, and the field told).
  void SelectionnerLigne(int32_t i);
  void OuvrirListe();
  void MasquerListe();
  // With AcceptDropDown: an empty list is hidden, another opened.
  void AfficherOuMasquer();
  void ValiderChoix();
  void PositionnerListe();
  // The scaled height of a row.
  int32_t HauteurLigne() const;
  // Forgets the results and empties the list.
  void ViderResultats();
  // The highlighted runs of a row of the list.
  std::vector<TPlageSurlignee> PlagesLigne(int32_t ligne) const;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;

 private:
  friend class TDelegueRechercheIntelligente;
  void RecevoirSelection(int32_t wParam, int32_t i);
  void RemplirListe();
  void SuivreFocus(QWidget* nouveau);

  TOvSmartSearch* FChamp;
  TOvListBox* FListe;
  TOvSkinPanel* FPreview;
  QPointer<QWidget> FPrevisualiseur;
  TRechercheIntelligente FMoteur;
  TSurveillantModeAnnule* FSurveillant;
  bool FSourisEnfoncee = false;
  // The engine's rows are not in the list yet.
  bool FLignesEnAttente = false;
};

// The search field.
class TOvSmartSearch : public TOvEdit, public IAccesSmartSearch {
 public:
  using TypeSearchDepth = orvane::TypeSearchDepth;
  using TUpdateValueEvent = std::function<void(QObject* sender, const QString& text)>;
  using TDropDownChangeEvent =
      std::function<void(QObject* sender, const QString& itemString, const QVariant& itemObject, QWidget* previewer,
                         int32_t& previewHeight)>;
  using TDropDownDrawItemEvent =
      std::function<void(QObject* sender, TCanvas& cnvs, int32_t index, const QString& itemString,
                         const QVariant& itemObject, const QRect& txtRect, bool selected,
                         std::optional<TGraphic>& itemGraphic, TypeInfoChar& orvaFontInfo, bool& defaultDrawing)>;
  using TAddNewEntryEvent = std::function<bool(QObject* sender, const QString& newEntry)>;
  using TSearchDoneEvent =
      std::function<void(QObject* sender, const QString& text, const TSearchResults& searchResults)>;

  explicit TOvSmartSearch(QWidget* parent = nullptr);
  ~TOvSmartSearch() override;

  // Published properties with their defaults.
  static constexpr int32_t kDropDownItemHeightMin = 16;
  static constexpr int32_t kMaxResultsDefaut = 8;
  int32_t DropDownItemHeight() const { return FDropDownItemHeight; }
  // Never below 16.
  void SetDropDownItemHeight(int32_t hauteur);
  int32_t MaxResults() const { return FMaxResults; }
  void SetMaxResults(int32_t nombre) { FMaxResults = nombre; }
  bool AutosizeListWidth() const { return FAutosizeListWidth; }
  void SetAutosizeListWidth(bool valeur) { FAutosizeListWidth = valeur; }
  TypeSearchDepth SearchDepth() const { return FSearchDepth; }
  void SetSearchDepth(TypeSearchDepth profondeur) { FSearchDepth = profondeur; }
  bool AcceptDropDown() const { return FAcceptDropDown; }
  void SetAcceptDropDown(bool valeur) { FAcceptDropDown = valeur; }
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool valeur) { FAutoComplete = valeur; }
  // Either set to true installs the reset button; set to false removes it.
  bool ShowResetButton() const { return FShowResetButton; }
  void SetShowResetButton(bool valeur);
  bool AlwaysShowButton() const { return FAlwaysShowButton; }
  void SetAlwaysShowButton(bool valeur);
  bool HighLightWords() const { return FHighLightWords; }
  void SetHighLightWords(bool valeur) { FHighLightWords = valeur; }
  int32_t MinSearchLength() const { return FMinSearchLength; }
  void SetMinSearchLength(int32_t longueur) { FMinSearchLength = longueur; }
  // Rows under the pointer get selected (with their hint) while on.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool valeur) { FShowHint = valeur; }

  TUpdateValueEvent OnUpdateValueNeeded;
  TNotifyEvent OnItemSelected;
  TDropDownChangeEvent OnDropDownChange;
  TDropDownDrawItemEvent OnDropDownDrawItem;
  TAddNewEntryEvent OnAddNewEntry;
  TSearchDoneEvent OnSearchDone;
  // Each change of the text, except those the field writes itself.
  TNotifyEvent OnChange;

  TOvListBoxForm* ListBoxForm() const { return FListe; }
  // The entries; the normalised cache is rebuilt at the next search.
  QList<TElementRecherche>& Elements();
  const QString& ElementSelectionne() const { return FElementSelectionne; }
  const QVariant& ObjetSelectionne() const { return FObjetSelectionne; }
  const QString& DernierTexteRecherche() const { return FDernierTexte; }
  // Writes the text without a search nor OnChange.
  void SetTextSansRecherche(const QString& texte);
  // The selected row into the field (unless AutoComplete), then OnItemSelected.
  void SelectionnerElement();
  // The pop-up's rows changed (i >= 0), or none is selected (-1, -2).
  void ElementChange(int32_t wParam, int32_t i);

  // IAccesSmartSearch
  void DebutMiseAJour() override { ++FMiseAJour; }
  void Vider() override;
  void FinMiseAJour() override;
  void Ajouter(const QString& text, const QVariant& object = {}) override;
  // Queues a search of the current text; the reset button follows the text.
  void LancerRecherche() override;
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  virtual void FermerListe(bool valider);

  bool BoutonActif() const override;
  void BoutonEnfonce() override;

  static constexpr char16_t kGlypheReset = static_cast<char16_t>(C_icon_fermeture_widget);

 protected:
  // The queued search.
  virtual void RechercheDifferee();
  void keyPressEvent(QKeyEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

 private:
  void TexteChange();
  void MettreAJourBoutonReset();
  void PerteFocusDifferee();
  void DeplacerSelection(int32_t decalage);

  TOvListBoxForm* FListe = nullptr;
  int32_t FDropDownItemHeight = kDropDownItemHeightMin;
  int32_t FMaxResults = kMaxResultsDefaut;
  bool FAutosizeListWidth = true;
  TypeSearchDepth FSearchDepth = sdPosIndependant;
  bool FAcceptDropDown = true;
  bool FAutoComplete = false;
  bool FShowResetButton = true;
  bool FAlwaysShowButton = false;
  bool FHighLightWords = true;
  int32_t FMinSearchLength = 2;
  bool FShowHint = false;
  int32_t FMiseAJour = 0;
  QString FDernierTexte;
  QString FElementSelectionne;
  QVariant FObjetSelectionne;
  bool FSansRecherche = false;
};

}  // namespace orvane
