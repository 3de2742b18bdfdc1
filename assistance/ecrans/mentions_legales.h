// The legal-notices window (TFicheMentionsLegales): the outside components
// that the maker's applications use, each with its licence, as two columns
// of labels that open the component's page and the licence's page. The
// About box opens it through the assistance with the application's name and
// a selector that limits the list (4: the components this build holds).
//
//   TFicheMentionsLegales::Afficher(1, u"Console"_qs);
//
// The table, the selection, the sentence and the layout are plain functions
// (CreditsMentionsLegales, MasqueMentionsLegales,
// TexteExplicationMentionsLegales, CalculerDispositionMentionsLegales).
// Main thread only.
#pragma once

#include "application/messages/assistance_a_propos.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace orvane {

class TOvButton;
class TOvLabel;
class TOvSkinPanel;

OV_TEXTE_RESSOURCE(SCaptionMentionsLegales, "Mentions légales");
OV_TEXTE_RESSOURCE(SBoutonFermerMentionsLegales, "Fermer");
OV_TEXTE_RESSOURCE(SComposantSuivantApplications, "ORVANE utilise le composant suivant dans ses applications :");
OV_TEXTE_RESSOURCE(SComposantsSuivantsApplications, "ORVANE utilise les composants suivants dans ses applications :");
OV_TEXTE_RESSOURCE(SComposantSuivantDans, "Dans %s, ORVANE utilise le composant suivant :");
OV_TEXTE_RESSOURCE(SComposantsSuivantsDans, "Dans %s, ORVANE utilise les composants suivants :");

// A row of the credits table: the component's name and page, the licence
// text and page (a page may be empty).
struct TypeLigneCredit {
  const char16_t* Nom;
  const char16_t* PageNom;
  const char16_t* Licence;
  const char16_t* PageLicence;
};

// The components of the maker's applications come first; from
// kPremiereBibliothequeMentionsLegales on, the libraries this build links.
inline constexpr size_t kPremiereBibliothequeMentionsLegales = 25;
inline constexpr size_t kNombreCreditsMentionsLegales = 40;
// The row of ICU, which this build links too, and the QR Code trademark's
// (this build draws QR codes).
inline constexpr size_t kLigneIcuMentionsLegales = 2;
inline constexpr size_t kLigneMarqueQrCodeMentionsLegales = 8;
// The credits table, in the order shown.
const std::array<TypeLigneCredit, kNombreCreditsMentionsLegales>& CreditsMentionsLegales();

// The rows a selector shows, bit j + 1 for row j: 0, 2 and 3 every row of
// the maker's components, 1 rows 0 to 5, 4 (kModeMentionsLegalesCetteVersion)
// ICU, the QR Code trademark and the linked libraries, any other value none.
uint64_t MasqueMentionsLegales(int32_t selecteur);

// The sentence above the rows for that many credits and that name (empty: none given).
QString TexteExplicationMentionsLegales(size_t nombreCredits, const QString& nomApplication);

// What the layout knows; a label's height is its text's.
struct TypeMesuresMentionsLegales {
  QPoint Explication;                            // LabelExplication's position
  QSize TexteExplication;                        // its text's width and height
  QPoint Modele;                                 // LabelModele's position
  std::vector<std::pair<QSize, QSize>> Credits;  // each row's name and licence texts
  QSize TailleNecessaire;                        // the size needed so far
  int32_t HauteurPanelFermer = 28;
  int32_t Ecart = 4;          // around a placed text
  int32_t MargeBas = 16;      // between the rows and PanelFermer
  QSize MargesClient{20, 5};  // added to the needed size
};

struct TypeDispositionMentionsLegales {
  QRect Explication;
  std::vector<std::pair<QRect, QRect>> Credits;  // each row's name and licence labels
  QSize TailleNecessaire;
  QSize TailleClient;
};

TypeDispositionMentionsLegales CalculerDispositionMentionsLegales(const TypeMesuresMentionsLegales& m);

// One row of the window.
struct TypeCredit {
  TOvLabel* FLabel = nullptr;
  QString StrLabel;
  QString StrLabelLien;
  TOvLabel* FLabelInfo = nullptr;
  QString StrInfo;
  QString StrInfoLien;
};

class TFicheMentionsLegales : public TOvSkinForm {
 public:
  // Without owner: centred on the main form.
  TFicheMentionsLegales();

  // Creates the window, fills it, shows it modally and frees it.
  static void Afficher(int32_t selecteur, const QString& nomApplication);

  // Keeps the name and adds a row of labels for each credit that the
  // selector selects; a page makes its label clickable.
  void Remplir(int32_t selecteur, const QString& nomApplication);

  // The clicked label's Tag is its row: its page, when it has one, opens.
  void LabelModeleClick(QObject* sender);
  void LabelInfoModeleClick(QObject* sender);

  // How a page opens (LancerProcessus "open", raising its error, by default).
  std::function<void(const QString&)> OuvrirAdresse;

  const std::vector<TypeCredit>& Credits() const { return FCredits; }
  uint64_t Masque() const { return FMasque; }
  QSize TailleNecessaire() const { return FTailleNecessaire; }
  QString NomApplication() const { return FNomApplication; }
  bool Rempli() const { return FRempli; }
  TOvLabel* LabelExplication() const { return FLabelExplication; }
  TOvLabel* LabelModele() const { return FLabelModele; }
  TOvLabel* LabelInfoModele() const { return FLabelInfoModele; }
  TOvSkinPanel* PanelFermer() const { return FPanelFermer; }
  TOvButton* BtnFermer() const { return FBtnFermer; }
  // The row of a label made by Remplir (-1 for another).
  static int32_t Tag(const QObject* libelle);

 protected:
  void ApresAffichage() override;
  void showEvent(QShowEvent* evenement) override;

 private:
  TOvLabel* CopierLibelle(TOvLabel* modele, int32_t ligne, const QString& lien,
                          void (TFicheMentionsLegales::*clic)(QObject*));
  void Disposer();
  void Ouvrir(QObject* sender, QString TypeCredit::*lien);

  TOvLabel* FLabelExplication;
  TOvLabel* FLabelModele;
  TOvLabel* FLabelInfoModele;
  TOvSkinPanel* FPanelFermer;
  TOvButton* FBtnFermer;
  std::vector<TypeCredit> FCredits;
  uint64_t FMasque = 0;
  QSize FTailleNecessaire{0, 0};
  QString FNomApplication;
  bool FRempli = false;
};

}  // namespace orvane
