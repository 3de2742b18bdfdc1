// The two-list transfer panel: the elements not chosen on the left (the
// origin, kept in ascending order), the chosen ones on the right (the
// destination, in the user's order), four buttons between them (">>",
// "<<", "Tous >", "< Aucun"). Elements are plain numbers chosen by the
// owner, which draws each line with its own columns and decides through
// the events what may pass and how the destination is reordered; a request
// without handler counts as approved.
//
//   auto* transfert = new TOvSkinTransfert(fiche);
//   transfert->AjouterColonne(TypeListeSelection::Origine, colonneOrigine);
//   transfert->AjouterColonne(TypeListeSelection::Destination, colonneDestination);
//   for (Cardinal e : choisis) transfert->AjouterElement(e, true, false);
//   for (Cardinal e : autres) transfert->AjouterElement(e, false, false);
//   transfert->SurRequetePassage = [](QObject*, Cardinal e, TypeRequete) { return e != 0; };
//   transfert->Actualiser();
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/containers/ensemble.h"
#include "foundation/containers/liste.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/lists/panneau/skin_liste.h"
#include "ui/lists/elements/types_transfert.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(STransfertTous, "Tous >");
OV_TEXTE_RESSOURCE(STransfertAucun, "< Aucun");
OV_TEXTE_RESSOURCE(STransfertAjouterSelection, "Ajouter les lignes sélectionnées de la liste de gauche");
OV_TEXTE_RESSOURCE(STransfertAjoutImpossible, "Ces lignes ne peuvent pas être ajoutées");
OV_TEXTE_RESSOURCE(STransfertRetirerSelection, "Retirer les lignes sélectionnées de la liste de droite");
OV_TEXTE_RESSOURCE(STransfertRetraitImpossible, "Ces lignes ne peuvent pas être retirées de la liste de droite");
OV_TEXTE_RESSOURCE(STransfertLignesNonDeposables, "Ces lignes ne peuvent pas être déposées ici");
OV_TEXTE_RESSOURCE(STransfertLigneNonDeposable, "Cette ligne ne peut pas être déposée ici");
OV_TEXTE_RESSOURCE(STransfertLigneNonDeplacable, "Cette ligne ne peut pas être déplacée");

// The kind of transfer an element is asked about.
enum class TypeRequete : uint8_t { SelecVersOrig = 0, SelecVersDest = 1, ToutVersOrig = 2, ToutVersDest = 3 };
// A transfer of selected lines rather than of everything.
constexpr bool EstSelection(TypeRequete requete) {
  return requete == TypeRequete::SelecVersOrig || requete == TypeRequete::SelecVersDest;
}

// A reorder request: the first element is to take the place of the second.
using TTriEvent = std::function<void(QObject* sender, Cardinal nouvelElementInf, Cardinal nouvelElementSup)>;
// May the line at 0-based position ancienne go to nouvelle.
using TTriAcceptEvent = std::function<bool(QObject* sender, int32_t ancienne, int32_t nouvelle)>;
using TRequeteAutoriser = std::function<bool(QObject* sender)>;
// May this element pass.
using TRequetePassage = std::function<bool(QObject* sender, Cardinal element, TypeRequete requete)>;
// May the transfer go on with this many elements accepted out of this many asked.
using TRequeteTransfert = std::function<bool(QObject* sender, Cardinal demandes, Cardinal accordes)>;
// These elements have passed (ascending).
using TPassageEvent = std::function<void(QObject* sender, const std::vector<Cardinal>& elements)>;

class TOvSkinTransfert;

// How an owner drives a transfer panel without naming its class.
// Methods are declared in their slot order.
class ITransfertOrigineDestination : public virtual IInterface {
 public:
  OV_INTERFACE(ITransfertOrigineDestination, IInterface, "{1FDD3AB9-0B33-4F9B-A143-23041FC1C1DA}")
  virtual TypeEnsemble<Cardinal> GetElementsOrigine() = 0;
  virtual TypeListe<Cardinal> GetElementsDestination() = 0;
  // The destination's selected lines (1-based).
  virtual TypeEnsemble<Cardinal> GetSelectionDestination() = 0;
  // Moves the element at 0-based position1 to position2 (range error outside); no refresh.
  virtual void DeplacerDestination(int32_t position1, int32_t position2) = 0;
  // Sorts the destination with the comparison; no refresh.
  virtual void TrierDestination(const std::function<int(const Cardinal&, const Cardinal&)>& comparaison) = 0;
  // Appends without any check; no refresh.
  virtual void AjouterDestination(Cardinal element) = 0;
  // False when the origin holds it already; no refresh.
  virtual bool AjouterOrigine(Cardinal element) = 0;
  // Both sides, both selections and every column emptied.
  virtual void Vider() = 0;
  virtual void Actualiser() = 0;
  // To the destination unless it holds the element, else to the origin
  // unless it holds it; refreshes when something was added and asked to.
  virtual bool AjouterElement(Cardinal element, bool destination, bool actualiser) = 0;
  // No refresh.
  virtual void RetirerElement(Cardinal element) = 0;
  // Also shows the destination's arrow buttons while the event is set.
  virtual void SetOnMoveItem(const TTriEvent& evenement) = 0;
  virtual void SetLibellesBoutonsTout(const QString& tous, const QString& aucun) = 0;
  // Only a column information is taken (owned by the list); anything else is ignored.
  virtual void AjouterColonne(TypeListeSelection zone, TObject* colonne) = 0;
  virtual void SupprimerColonnes() = 0;
  // Each list of several columns shows them under one super-column
  // captioned with the first non-empty long title.
  virtual void RegrouperTitres() = 0;
  virtual TOvSkinTransfert* GetControle() = 0;
  virtual void SetOnListeChange(const TNotifyEvent& evenement) = 0;
  virtual void SetSurRequetePassage(const TRequetePassage& evenement) = 0;
  virtual void SetSurRequeteTransfert(const TRequeteTransfert& evenement) = 0;
  virtual void SetOnAcceptMove(const TTriAcceptEvent& evenement) = 0;
  virtual void SetSurInfoDragDestination(const TChaineEvent& evenement) = 0;
  virtual void SetSurInfoDragOrigine(const TChaineEvent& evenement) = 0;
  virtual void SetSurPassageVersOrigine(const TPassageEvent& evenement) = 0;
  virtual void SetSurPassageVersDestination(const TPassageEvent& evenement) = 0;
  virtual void SetSurAutoriserBoutonHaut(const TRequeteAutoriser& evenement) = 0;
  virtual void SetSurAutoriserBoutonBas(const TRequeteAutoriser& evenement) = 0;

 protected:
  ~ITransfertOrigineDestination() = default;
};

class TOvSkinTransfert : public TOvSkinPanel, public ITransfertOrigineDestination {
 public:
  explicit TOvSkinTransfert(QWidget* proprietaire = nullptr);
  ~TOvSkinTransfert() override;
  TOvSkinTransfert(const TOvSkinTransfert&) = delete;
  TOvSkinTransfert& operator=(const TOvSkinTransfert&) = delete;

  TOvSkinListe* ListeOrigine() const { return FListeOrigine; }
  TOvSkinListe* ListeDestination() const { return FListeDestination; }
  TOvSkinPanel* PanneauBoutons() const { return FPanneauBoutons; }
  TOvButton* BoutonSelecVersDest() const { return FBoutonSelecVersDest; }
  TOvButton* BoutonSelecVersOrig() const { return FBoutonSelecVersOrig; }
  TOvButton* BoutonToutVersDest() const { return FBoutonToutVersDest; }
  TOvButton* BoutonToutVersOrig() const { return FBoutonToutVersOrig; }
  const TypeEnsemble<Cardinal>& Origine() const { return FOrigine; }
  const TypeListe<Cardinal>& Destination() const { return FDestination; }

  bool ToutSelectionnerSurToutTransferer() const { return FToutSelectionnerSurToutTransferer; }
  void SetToutSelectionnerSurToutTransferer(bool valeur) { FToutSelectionnerSurToutTransferer = valeur; }
  // True while a double click on a list is handled.
  bool DoubleClic() const { return FDoubleClic; }

  // The first hint stored for an element wins.
  void AjouterHint(Cardinal element, const QString& hint);
  void ViderHints() { FHints.clear(); }

  // The transfers of the four buttons.
  void SelecVersDest();
  void SelecVersOrig();
  void ToutVersDest();
  void ToutVersOrig();
  // Moves the destination's selected lines by delta (< 0: up) through OnMoveItem.
  void DeplacerSelection(int32_t delta);
  // The buttons' enabled states.
  void MettreAJourBoutons();
  // The destination's arrow buttons: up from a first selected line of 2,
  // down before the last line, each then as its event says.
  void EtatFlechesDestination(bool& basActif, bool& hautActif);

  // --- Events (sender the panel unless said)
  TNotifyEvent OnListeChange;
  TTriEvent OnMoveItem;
  TTriAcceptEvent OnAcceptMove;
  TRequetePassage SurRequetePassage;
  TRequeteTransfert SurRequeteTransfert;
  TRequeteEvent SurAvancerOrigine, SurAvancerDestination, SurAccederAuPremierOrigine, SurAccederAuPremierDestination;
  TNotifyEvent SurSauverOrigine, SurRestaurerOrigine, SurSauverDestination, SurRestaurerDestination,
      SurSuppressionOrigine, SurSuppressionDestination, SurSelectionOrigine, SurSelectionDestination;
  // Sender the list; the row relative to the data lines.
  TChaineEvent SurInfoDragOrigine, SurInfoDragDestination;
  TPassageEvent SurPassageVersOrigine, SurPassageVersDestination;
  TRequeteAutoriser SurAutoriserBoutonHaut, SurAutoriserBoutonBas;
  // When set, replaces the default column widths.
  TNotifyEvent SurDimensionnerColonnes;

  // --- ITransfertOrigineDestination
  TypeEnsemble<Cardinal> GetElementsOrigine() override { return FOrigine; }
  TypeListe<Cardinal> GetElementsDestination() override { return FDestination; }
  TypeEnsemble<Cardinal> GetSelectionDestination() override { return FListeDestination->GetNumerosSelectionnes(); }
  void DeplacerDestination(int32_t position1, int32_t position2) override {
    FDestination.MovePos(position1, position2);
  }
  void TrierDestination(const std::function<int(const Cardinal&, const Cardinal&)>& comparaison) override {
    FDestination.SortInPlace(comparaison);
  }
  void AjouterDestination(Cardinal element) override { FDestination.Append(element); }
  bool AjouterOrigine(Cardinal element) override { return FOrigine.Add(element); }
  void Vider() override;
  void Actualiser() override;
  bool AjouterElement(Cardinal element, bool destination, bool actualiser) override;
  void RetirerElement(Cardinal element) override;
  void SetOnMoveItem(const TTriEvent& evenement) override;
  void SetLibellesBoutonsTout(const QString& tous, const QString& aucun) override;
  void AjouterColonne(TypeListeSelection zone, TObject* colonne) override;
  void SupprimerColonnes() override;
  void RegrouperTitres() override;
  TOvSkinTransfert* GetControle() override { return this; }
  void SetOnListeChange(const TNotifyEvent& evenement) override { OnListeChange = evenement; }
  void SetSurRequetePassage(const TRequetePassage& evenement) override { SurRequetePassage = evenement; }
  void SetSurRequeteTransfert(const TRequeteTransfert& evenement) override { SurRequeteTransfert = evenement; }
  void SetOnAcceptMove(const TTriAcceptEvent& evenement) override { OnAcceptMove = evenement; }
  void SetSurInfoDragDestination(const TChaineEvent& evenement) override { SurInfoDragDestination = evenement; }
  void SetSurInfoDragOrigine(const TChaineEvent& evenement) override { SurInfoDragOrigine = evenement; }
  void SetSurPassageVersOrigine(const TPassageEvent& evenement) override { SurPassageVersOrigine = evenement; }
  void SetSurPassageVersDestination(const TPassageEvent& evenement) override { SurPassageVersDestination = evenement; }
  void SetSurAutoriserBoutonHaut(const TRequeteAutoriser& evenement) override { SurAutoriserBoutonHaut = evenement; }
  void SetSurAutoriserBoutonBas(const TRequeteAutoriser& evenement) override { SurAutoriserBoutonBas = evenement; }

  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // Lays the lists and the buttons out, then the column widths.
  void DoPostResize() override;

  // --- The lists' events, handled by the panel
  void SelectionOrigineChangee();
  void SelectionDestinationChangee();
  // A press (false) or a double click (true) on a list; then the release.
  void SourisEnfoncee(TOvSkinListe* liste, bool doubleClic);
  void SourisRelachee(TOvSkinListe* liste);
  QString HintElement(TOvSkinListe* liste, int32_t row) const;
  void InfosGlisserOrigine(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                           const TListCoord& destination);
  void InfosGlisserDestination(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                               const TListCoord& destination);
  void DeposerOrigine(TDropTargetInfo cible);
  void DeposerDestination(TDropTargetInfo cible, const TListCoord& origine, const TListCoord& destination);

 private:
  TOvSkinListe* CreerListe(const QString& nom, bool origine);
  TOvButton* CreerBouton(const QString& caption, void (TOvSkinTransfert::*transfert)());
  void DimensionnerColonnes();
  // Splits the elements read at the lines into accepted and refused ones.
  template <class Lire>
  void Demander(int32_t demandes, Lire lire, TypeRequete requete, TypeEnsemble<Cardinal>& acceptes,
                TypeEnsemble<Cardinal>& refuses) const;
  bool Passe(Cardinal element, TypeRequete requete) const;
  bool TransfertAutorise(int32_t demandes, int32_t accordes);
  // Removes the first occurrence of each element from the destination.
  void RetirerDeDestination(const TypeEnsemble<Cardinal>& elements);
  void VersDestination(const TypeEnsemble<Cardinal>& acceptes, const TypeEnsemble<Cardinal>& refuses);
  void VersOrigine(const TypeEnsemble<Cardinal>& acceptes);
  void SelectionnerOrigine(const TypeEnsemble<Cardinal>& elements);
  void SelectionnerDestination(const TypeEnsemble<Cardinal>& elements);
  void NombresLignes();
  void ListeChange();
  // A selected line of the list whose element passes (the search ends at a
  // line beyond the side).
  template <class Cote>
  bool SelectionPasse(TOvSkinListe* liste, const Cote& cote, TypeRequete requete) const;
  template <class Cote>
  bool UnElementPasse(const Cote& cote, TypeRequete requete) const;
  void RetirerLigne(TOvSkinListe* liste, int32_t ligne);

  TOvButton* FBoutonToutVersDest = nullptr;
  TOvButton* FBoutonToutVersOrig = nullptr;
  TOvButton* FBoutonSelecVersDest = nullptr;
  TOvButton* FBoutonSelecVersOrig = nullptr;
  TOvSkinPanel* FPanneauBoutons = nullptr;
  bool FToutSelectionnerSurToutTransferer = false;
  bool FDoubleClic = false;
  QHash<Cardinal, QString> FHints;
  TypeEnsemble<Cardinal> FOrigine;
  TypeListe<Cardinal> FDestination;
  TOvSkinListe* FListeOrigine = nullptr;
  TOvSkinListe* FListeDestination = nullptr;
};

}  // namespace orvane
