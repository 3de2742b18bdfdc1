// The pop-up selection form: a small skinned window in which the user
// chooses among the lines of a selection list (TListeSelec), over a button
// bar with "Annuler", "Valider" and an optional custom button. It opens
// beside a protected rectangle (usually the control that asked), kept in
// the work area, or where its owner puts dialogs without one; it follows
// the size its list asks for. It is the container of its list: the list
// tells it when the choice changes, when a validation ends, when an edit
// runs and what size it needs. Shown, it answers how it was closed: 1
// validated, 2 cancelled or closed, 3 the content refused or the
// application ends, 0 for a form that frees itself.
//
//   QStringList valeurs{u"Un"_qs, u"Deux"_qs};
//   TContenuSelecStrings contenu(valeurs, u"Nombres"_qs);
//   TOvSelec selec(u"Choix"_qs, bouton);
//   const int32_t ligne = selec.ExecuterSimple(&contenu, valeurs.size(), 0, -1,
//                                              cSelecModale | cSelecResizeable, 0, 0);
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/selection/liste_selec.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QPushButton;

namespace orvane {

OV_TEXTE_RESSOURCE(SCaptionSelec, "Choix");
OV_TEXTE_RESSOURCE(SBoutonAnnulerSelec, "Annuler");
OV_TEXTE_RESSOURCE(SBoutonValiderSelec, "Valider");
OV_TEXTE_RESSOURCE(SBoutonFermerSelec, "Fermer");

// The options of the form, one bit each.
enum TypeOptionSelec : uint32_t {
  cSelecModale = 1u << 0,
  cSelecResterSurPerteFocus = 1u << 1,
  cSelecAutodetruire = 1u << 2,
  cSelecDetruireContenu = 1u << 3,
  cSelecResizeable = 1u << 4,
  cSelecAvecBoutonFermer = 1u << 5,
  cSelecSansAdapterHauteurListe = 1u << 6,
};
using TypeOptionsSelec = uint32_t;

// What the custom button's action asks of the list afterwards.
enum TypeResultatActionCustom : uint8_t { cActionNeutre, cActionMajGarderSelection, cActionMajOublierSelection };
// The custom button's action, given the list's rectangle.
using TypeActionCustom = std::function<TypeResultatActionCustom(const QRect& rectangleListe)>;

// The lines are the strings of a list; one column, with a title.
class TContenuSelecStrings : public TContenuSelecSimple {
 public:
  TContenuSelecStrings(const QStringList& chaines, const QString& titre) : FChaines(chaines), FTitre(titre) {
    SetNombreLignes(static_cast<int32_t>(chaines.size()));
  }
  QString GetTexte(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t ligne) override {
    return FChaines.value(ligne);
  }
  QString GetTitre(TListeSelec* /*liste*/, int32_t /*colonne*/, TypeLigneTitre /*ligne*/) override { return FTitre; }

 private:
  QStringList FChaines;
  QString FTitre;
};

class TOvSelec : public TOvSkinForm {
 public:
  // Opens beside the control (its rectangle on the screen); none: placed
  // as dialogs are.
  TOvSelec(const QString& titre, QWidget* controle = nullptr);
  // Opens beside that rectangle of the screen (empty: placed as dialogs are).
  TOvSelec(const QString& titre, const QRect& rectangleProtege);
  ~TOvSelec() override;

  // Shows the content with the list's options; the form's result.
  int32_t Executer(TContenuSelec* contenu, TypeOptionsSelec options, TypeOptionsListeSelec optionsListe);
  // The choice of one line among nombreLignes (ligneInitiale chosen at
  // first, -1 none): the line chosen, or annulation when cancelled or
  // nothing was chosen. One column is made at least largeurMin wide and as
  // wide as the caption.
  int32_t ExecuterSimple(TContenuSelecSimple* contenu, int32_t nombreLignes, int32_t ligneInitiale, int32_t annulation,
                         TypeOptionsSelec options, TypeOptionsListeSelec optionsListe, int32_t largeurMin);
  // The custom button: shown exactly when the caption is not empty.
  void DefinirBoutonCustom(const QString& caption, TypeActionCustom action);

  TListeSelec* Liste() const { return FListe; }
  TypeOptionsSelec Options() const { return FOptions; }
  QPushButton* BoutonValider() const { return FValider; }
  QPushButton* BoutonFermer() const { return FFermer; }
  QPushButton* BoutonCustom() const { return FCustom; }
  const QRect& RectangleProtege() const { return FRectangleProtege; }

  // What the list tells its container.
  virtual void SurSelectionModifiee(IListeSelec* liste);
  virtual void SurValidation(IListeSelec* liste, TypeEtatValidation etat);
  virtual void SurListeModifiee(IListeSelec* liste, int32_t genre, int32_t ligne);
  virtual void SurEditionEnCours(IListeSelec* liste, bool enCours);
  virtual void AdapterTaille(IListeSelec* liste, int32_t largeur, int32_t hauteur);

  // Where a form of that size opens beside the protected rectangle, within
  // the work area: below and to the right, moved back left or up when it
  // does not fit, beside the rectangle when it fits neither way (going
  // left when wider than tall, up otherwise); never above the area's top,
  // its height then cut to no less than 20.
  static QRect PlacerSousRectangle(const QRect& protege, const QSize& taille, const QRect& zone);

 protected:
  void changeEvent(QEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;

 private:
  class TConteneur;
  void Construire(const QString& titre);
  int32_t AfficherEtAttendre();
  void FermerAvec(int32_t resultat);
  void MettreAJourBoutons(bool enEdition);
  int32_t LargeurBoutons() const;
  int32_t HauteurHorsListe() const;

  QRect FRectangleProtege;
  IPtr<IContainerListeSelec> FConteneur;
  TListeSelec* FListe = nullptr;
  QPushButton* FCustom = nullptr;
  QPushButton* FFermer = nullptr;
  QPushButton* FValider = nullptr;
  TypeOptionsSelec FOptions = 0;
  TypeActionCustom FActionCustom;
  int32_t FDerniereLargeur = 0;
  bool FAffichee = false;
};

}  // namespace orvane
