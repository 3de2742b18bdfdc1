// The pop-up selection form: a small skinned window in which the user
// chooses among the lines of a selection list (TListeSelec), over a button
// bar with "Annuler", "Valider" and an optional custom button. It opens
// beside a protected rectangle (usually the control that asked), kept in
// the work area, or where its owner puts dialogs without one; it follows
// the size its list asks for, and may show a side control with the list.
// It is the container of its list: the list tells it when the choice
// changes, when a validation ends, when an edit runs and what size it needs.
// Shown, it answers how it was closed: 1 validated, 2 cancelled or closed,
// 3 the content refused or the application ends, 0 for a form that frees
// itself.
//
//   QStringList valeurs{u"Un"_qs, u"Deux"_qs};
//   TContenuSelecStrings contenu(&valeurs, u"Nombres"_qs);
//   TOvSelec selec(u"Choix"_qs, bouton);
//   const int32_t ligne = selec.ExecuterSimple(&contenu, valeurs.size(), 0, -1,
//                                              cSelecModale | cSelecResizeable, 0, 0);
//
// Without cSelecModale the call runs the application's wait loop until the
// form closes; a form that is not modal closes when it loses the focus
// unless cSelecResterSurPerteFocus. Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/selection/liste_selec.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SCaptionSelec, "Choix");
OV_TEXTE_RESSOURCE(SBoutonAnnulerSelec, "Annuler");
OV_TEXTE_RESSOURCE(SBoutonValiderSelec, "Valider");
OV_TEXTE_RESSOURCE(SBoutonFermerSelec, "Fermer");

// The options of the form, one bit each, in their order.
enum TypeOptionSelec : uint32_t {
  // Shown modally.
  cSelecModale = 1u << 0,
  // Stays open when it loses the focus.
  cSelecResterSurPerteFocus = 1u << 1,
  // Frees itself when closed; Executer answers 0 at once.
  cSelecAutodetruire = 1u << 2,
  // The form frees the list's content when it goes.
  cSelecDetruireContenu = 1u << 3,
  // The user may resize it.
  cSelecResizeable = 1u << 4,
  // "Fermer" instead of "Annuler" and "Valider".
  cSelecAvecBoutonFermer = 1u << 5,
  // The list keeps its height instead of the height it asks for.
  cSelecSansAdapterHauteurListe = 1u << 6,
};
using TypeOptionsSelec = uint32_t;

// The form's result when the content refused or the application ends.
inline constexpr int32_t kResultatSelecAbandon = 3;

// What the custom button's action asks of the list afterwards.
enum TypeResultatActionCustom : uint8_t { cActionNeutre, cActionMajGarderSelection, cActionMajOublierSelection };
// The custom button's action, given the client rectangle of the list's grid panel.
using TypeActionCustom = std::function<TypeResultatActionCustom(const QRect& rectangleListe)>;

// The lines are the strings of a list, which the content reads but does not
// own (it must outlive the content); one column, with a title.
class TContenuSelecStrings : public TContenuSelecSimple {
 public:
  TContenuSelecStrings(const QStringList* chaines, const QString& titre) : FStrings(chaines), FTitre(titre) {}
  ~TContenuSelecStrings() override { FStrings = nullptr; }

  QString GetTexte(TListeSelec* liste, int32_t colonne, int32_t ligne) override;
  QString GetTitre(TListeSelec* liste, int32_t colonne, TypeLigneTitre ligne) override;
  // State 1: none; states 0 and 2: every string; others: unchanged.
  bool GetLignesACocher(TListeSelec* liste, uint8_t etatGeneral, std::vector<int32_t>& lignes) override;
  // 0 when no line is checked, 1 when as many as the strings, 2 otherwise.
  uint8_t GetEtatCocheGenerale(TListeSelec* liste) override;

 private:
  const QStringList* FStrings;
  QString FTitre;
};

class TOvSelec : public TOvSkinForm {
 public:
  // On that owner with that skin data (null: the form's own), opening
  // beside the rectangle (empty: placed as dialogs are).
  TOvSelec(QWidget* proprietaire, const QString& titre, TOvSkinData* skinData, const QRect& rectangleProtege);
  // Owned by the dialog parent form, with the skin data of slot 1 of the
  // registered skin manager.
  TOvSelec(const QString& titre, const QRect& rectangleProtege);
  // Opens beside the control (its rectangle on the screen); none: placed
  // as dialogs are.
  explicit TOvSelec(const QString& titre, QWidget* controle = nullptr);
  // A side control parented but not owned by the form is given back (its
  // parent cleared); with cSelecDetruireContenu the content is detached and
  // freed.
  ~TOvSelec() override;

  // The same three on the heap, for a form that frees itself.
  static TOvSelec* CreateAvecProprietaire(QWidget* proprietaire, const QString& titre, TOvSkinData* skinData,
                                          const QRect& rectangleProtege) {
    return new TOvSelec(proprietaire, titre, skinData, rectangleProtege);
  }
  static TOvSelec* CreateAvecRectangle(const QString& titre, const QRect& rectangleProtege) {
    return new TOvSelec(titre, rectangleProtege);
  }
  static TOvSelec* Create(const QString& titre, QWidget* controle) { return new TOvSelec(titre, controle); }

  // Shows the content with the list's options; the form's result (3 at
  // once, the form closed, when the content refuses to fill the list).
  int32_t Executer(TContenuSelec* contenu, TypeOptionsSelec options, TypeOptionsListeSelec optionsListe);
  // The choice of one line among nombreLignes (ligneInitiale chosen at
  // first, -1 none): the line chosen, or annulation when cancelled or
  // nothing was chosen. A single column is made at least largeurMin wide
  // and as wide as the form's caption in bold with borders and an icon.
  // The form never frees itself nor stays open when it loses the focus.
  int32_t ExecuterSimple(TContenuSelecSimple* contenu, int32_t nombreLignes, int32_t ligneInitiale, int32_t annulation,
                         TypeOptionsSelec options, TypeOptionsListeSelec optionsListe, int32_t largeurMin);
  // Shows the form and waits for its result: modally, or in the
  // application's wait loop (3 when the application ends meanwhile, 2 when
  // the form was destroyed meanwhile); 0 at once for a form that frees itself.
  int32_t AfficherEtAttendre();
  // Closes the form with that result.
  void FermerAvec(int32_t resultat);

  // The custom button: shown exactly when the caption is not empty.
  void DefinirBoutonCustom(const QString& caption, TypeActionCustom action);
  // The side control (null: none) and where it sits beside the list
  // (alNone: wherever it is); it is parented to the form; laid out at once
  // with mettreEnPage.
  void DefinirControleAnnexe(QWidget* controle, TAlign alignement, bool mettreEnPage);

  // --- Layout
  // The form sized after its list: the side control laid out first with
  // annexe; the list's current height when forcer or with
  // cSelecSansAdapterHauteurListe, else the height it needs.
  void MettreEnPage(bool annexe, bool forcer);
  // The side control's size and margins taken as the form's extra size;
  // the list's minimum height not below a left or right side control's.
  void MiseEnPageAnnexe();
  // The form's client size besides the list: margins, the button bar, the side control.
  QSize TailleHorsListe() const;
  // The width the button bar needs.
  int32_t LargeurBoutons() const;
  // The client size for a list of that size, then AjusterHauteurEcran (hauteurMin).
  void RedimensionnerFiche(int32_t hauteurMin, int32_t largeur, int32_t hauteur);
  // A resizeable form once activated, shown with its list: a form whose
  // bottom passes the work area's shrinks its list (once the height was
  // fitted, down to hauteurMin) and otherwise moves up; true when it fits.
  bool AjusterHauteurEcran(int32_t hauteurMin);
  // The form beside its protected rectangle within the work area, which
  // empties the rectangle; nothing without one.
  void PlacerSousRectangle();
  // The work area of the form's monitor: its window's when it is embedded,
  // else the one nearest to the protected rectangle, else the dialog
  // parent form's.
  QRect MoniteurDeFiche() const;
  // The smallest size the user may give a resizeable form.
  QSize TailleMinimale() const;
  // A new size of a shown, laid-out form: a new height recounts the
  // visible lines; a change spreads the columns over the width.
  void SelecCanResize(const QSize& nouvelle, const QSize& ancienne);

  // Where a form of that size opens beside the protected rectangle, within
  // the work area: 5 pixels below and to the right, moved back left or up
  // when it does not fit, beside the rectangle when it fits neither way
  // (going left when wider than tall, up otherwise); never above the
  // area's top, its height then cut to no less than 20.
  static QRect PlacerSousRectangle(const QRect& protege, const QSize& taille, const QRect& zone);

  TListeSelec* Liste() const { return FListe; }
  TypeOptionsSelec Options() const { return FOptions; }
  TOvSkinPanel* PanelPrincipal() const { return FPanelPrincipal; }
  QWidget* PanelBoutons() const { return FPanelBoutons; }
  TOvButton* BoutonValider() const { return FValider; }
  TOvButton* BoutonFermer() const { return FFermer; }
  TOvButton* BoutonCustom() const { return FCustom; }
  const QRect& RectangleProtege() const { return FRectangleProtege; }
  QWidget* ControleAnnexe() const { return FControleAnnexe.data(); }
  TAlign AlignementAnnexe() const { return FAlignementAnnexe; }
  int32_t DerniereLargeur() const { return FDerniereLargeur; }
  bool Affichee() const { return FAffichee; }
  bool HauteurDejaAjustee() const { return FHauteurDejaAjustee; }

  // What the list tells its container.
  virtual void SurSelectionModifiee(IListeSelec* liste);
  virtual void SurValidation(IListeSelec* liste, TypeEtatValidation etat);
  virtual void SurListeModifiee(IListeSelec* liste, int32_t genre, int32_t ligne);
  virtual void SurEditionEnCours(IListeSelec* liste, bool enCours);
  virtual void AdapterTaille(IListeSelec* liste, int32_t largeur, int32_t hauteur);

  // Never moved back into the screen by the base form.
  uint8_t AjusterAEcran() override { return 0; }
  // Placed like a child of a modal parent exactly without a protected rectangle.
  bool ParentEstModale() const override { return FRectangleProtege.isEmpty(); }

 protected:
  void changeEvent(QEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  class TConteneur;
  void Construire(const QString& titre, TOvSkinData* skinData);
  // The captions, the form's width and its first place.
  void FormCreate();
  // At each show: the buttons, the size, the place and the focus.
  void OvSkinFormArrondieShow();
  // The panels laid out, the list as large as its panel.
  void OvSkinFormResize();
  void BoutonValiderClick();
  void BoutonFermerClick();
  void BoutonCustomClick();
  void OvSkinFormActivate();
  void OvSkinFormArrondieDeactivate();
  void MettreAJourBoutons(bool enEdition);
  // The side control is at the top or bottom.
  bool AnnexeEnHautOuEnBas() const;

  IPtr<IContainerListeSelec> FConteneur;
  TOvSkinPanel* FPanelPrincipal = nullptr;
  QWidget* FPanelBoutons = nullptr;
  TOvButton* FCustom = nullptr;
  TOvButton* FFermer = nullptr;
  TOvButton* FValider = nullptr;

  TListeSelec* FListe = nullptr;
  TypeOptionsSelec FOptions = 0;
  QRect FRectangleProtege;
  QPointer<QWidget> FControleAnnexe;
  TAlign FAlignementAnnexe = alNone;
  int32_t FLargeurAnnexe = 0;
  int32_t FHauteurAnnexe = 0;
  int32_t FLargeurEnPlus = 0;
  int32_t FHauteurEnPlus = 0;
  int32_t FDerniereLargeur = 0;
  bool FAffichee = false;
  bool FHauteurDejaAjustee = false;
  TypeActionCustom FActionCustom;

  // The side control was the form's child before it became the side control.
  bool FAnnexePossedee = false;
  // The can-resize and resize handlers are connected.
  bool FRedimensionnementConnecte = false;
  bool FDispositionConnectee = true;
};

}  // namespace orvane
