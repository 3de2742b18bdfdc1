// The phone-numbers editor: up to four numbers of a person (fixed line,
// mobile, office, fax), one row per kind in kind order, each with its
// country code, its number and, on the mobile row only, an "SMS" box that
// says whether the number takes text messages. Only the kinds of
// GenreTelephones show; the editor sizes itself to its visible rows.
//
//   auto* telephones = new TOvTelephonesEdit(fiche);
//   telephones->SetGestionSMS(true);
//   telephones->DefinirNumero(TGTMobile, u"06 12 34 56 78"_qs);
//   telephones->NumeroDuGenreChanged = [](TypeGenreTelephone genre, const QString& numero) { ... };
//
// The events report what the user types; values set by code fire none.
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/values/telephone.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace orvane {

class TOvCheckBox;
class TOvEditMask;
class TOvLabel;

OV_TEXTE_RESSOURCE(STitreTelephones, "Téléphones");
OV_TEXTE_RESSOURCE(SCaseSMS, "SMS");

// The mask of a country code.
inline constexpr char16_t kMasqueIndicatif[] = u"!\\+\\ 999;0; ";

// The icon-font glyph of a kind of number.
char16_t GlypheGenreTelephone(TypeGenreTelephone genre);
inline bool ContientGenre(TypeGenresTelephones genres, TypeGenreTelephone genre) {
  return (genres & (1u << genre)) != 0;
}

// One row of the editor: the kind's glyph, the country code, the number and
// the SMS box.
class TPanelTelephoneEdition : public TOvCustomSkinPanel {
 public:
  using TEvenementLigne = std::function<void(TPanelTelephoneEdition* ligne)>;

  TPanelTelephoneEdition(QWidget* parent, TypeGenreTelephone genre);

  TypeGenreTelephone Genre() const { return FGenre; }
  const QString& Numero() const { return FNumero; }
  const QString& Indicatif() const { return FIndicatif; }
  bool GestionSMS() const { return FGestionSMS; }
  bool AccepteSMS() const { return FAccepteSMS; }
  // Store the text only; the edits follow at the next MettreAJour.
  void SetNumero(const QString& numero) { FNumero = numero; }
  void SetIndicatif(const QString& indicatif) { FIndicatif = indicatif; }
  // Store the flag and refresh the row.
  void SetGestionSMS(bool valeur);
  void SetAccepteSMS(bool valeur);
  // The edits take the stored texts; the SMS box shows on the mobile row
  // with GestionSMS, enabled and checked by the stored choice only while
  // there is a number.
  void MettreAJour();
  // The row's height, and once its window exists, the edits' widths.
  void AjusterTailles();
  // The number edit's right edge, plus the SMS box's width when it shows.
  int32_t LargeurContenu() const;

  TOvEditMask* EditIndicatif() const { return FEditIndicatif; }
  TOvEditMask* EditNumero() const { return FEditNumero; }
  TOvCheckBox* CaseSMS() const { return FCaseSMS; }

  TEvenementLigne OnSMSChange;
  TEvenementLigne OnNumeroChange;
  TEvenementLigne OnIndicatifChange;

  void ApresCreateWnd() override {
    FFenetreCree = true;
    AjusterTailles();
  }

 protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void NumeroEdite();
  void IndicatifEdite();
  void CaseCliquee();

  TOvEditMask* FEditIndicatif;
  TOvEditMask* FEditNumero;
  TOvCheckBox* FCaseSMS;
  QString FNumero;
  QString FIndicatif;
  TypeGenreTelephone FGenre;
  bool FGestionSMS = false;
  bool FAccepteSMS = false;
  bool FFenetreCree = false;
  int32_t FDPI = 0;
  // Set while the row writes its own edits: no event then.
  bool FEcriture = false;
};

class TOvTelephonesEdit : public TOvCustomSkinPanel {
 public:
  using TProcedureNumeroDuGenreChanged = std::function<void(TypeGenreTelephone genre, const QString& valeur)>;
  using TProcedureIndicatifDuGenreChanged = std::function<void(TypeGenreTelephone genre, const QString& valeur)>;
  using TProcedureAccepteSMSChanged = std::function<void(bool accepteSMS)>;

  static constexpr TypeGenresTelephones kGenresParDefaut = (1u << TGTFixe) | (1u << TGTMobile) | (1u << TGTBureau);

  explicit TOvTelephonesEdit(QWidget* parent = nullptr);

  TypeGenresTelephones GenreTelephones() const { return FGenreTelephones; }
  void SetGenreTelephones(TypeGenresTelephones genres);
  bool GestionSMS() const { return FGestionSMS; }
  void SetGestionSMS(bool valeur);
  bool AccepteSMS() const { return FAccepteSMS; }
  void SetAccepteSMS(bool valeur);

  // The digits of that kind's number and country code.
  QString GetNumero(TypeGenreTelephone genre) const { return FTelephones[genre].GetNumero(); }
  QString GetIndicatif(TypeGenreTelephone genre) const { return FTelephones[genre].GetIndicatif(); }
  // Store the value when its digits change what is stored (at most the
  // last 12 of a number); a change asks for a new layout. True on a change.
  bool DefinirNumero(TypeGenreTelephone genre, const QString& valeur);
  bool DefinirIndicatif(TypeGenreTelephone genre, const QString& valeur);

  // Marks the layout as needed; it is done once the event loop runs again
  // (and when the editor shows).
  void Invalider();
  bool MiseEnPageNecessaire() const { return FMiseEnPageNecessaire; }
  // The rows take the stored values and show by GenreTelephones; then the
  // editor takes the size of its visible rows (the height aligned top or
  // bottom, the width aligned left or right, both unaligned).
  void MiseEnPage();

  TOvLabel* Titre() const { return FTitre; }
  TPanelTelephoneEdition* Ligne(TypeGenreTelephone genre) const { return FLignes[genre]; }

  TProcedureNumeroDuGenreChanged NumeroDuGenreChanged;
  TProcedureIndicatifDuGenreChanged IndicatifDuGenreChanged;
  TProcedureAccepteSMSChanged AccepteSMSChanged;

  // The resolution went from d to m DPI: the rows are sized and laid out again.
  void ChangeScale(int32_t m, int32_t d);

  // What the visible rows need, for the layout that holds the editor.
  QSize sizeHint() const override { return FTailleContenu; }
  QSize minimumSizeHint() const override { return FTailleContenu; }

 protected:
  bool event(QEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;

 private:
  bool SetNumero(TypeGenreTelephone genre, const QString& valeur);
  bool SetIndicatif(TypeGenreTelephone genre, const QString& valeur);
  void Redimensionner();

  bool FGestionSMS = false;
  bool FAccepteSMS = false;
  TOvLabel* FTitre;
  bool FEnMiseEnPage = false;
  std::array<TypeTelephone, 4> FTelephones;
  bool FMiseEnPageNecessaire = true;
  bool FMiseEnPageDemandee = false;
  std::array<TPanelTelephoneEdition*, 4> FLignes{};
  TypeGenresTelephones FGenreTelephones = kGenresParDefaut;
  int32_t FDPI = 0;
  QSize FTailleContenu;
};

}  // namespace orvane
