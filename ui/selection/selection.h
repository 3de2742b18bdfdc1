// The pop-up selection form: a small skinned window in which the user
// chooses one line of a list, over "Annuler" and "Valider". It opens beside
// a protected rectangle (usually the control that asked), or centred on the
// form that owns dialogs without one. Here its content is a list of strings
// (TContenuSelecStrings); the form shown modally answers the chosen index,
// or a negative value when cancelled.
//
//   QStringList valeurs{u"Un"_qs, u"Deux"_qs};
//   TContenuSelecStrings contenu(valeurs, u"Choix"_qs);
//   TOvSelec selec(u"Choix"_qs, bouton);
//   const int32_t ligne = selec.ExecuterSimple(contenu, 0, cSelecModale | cSelecResizeable);
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiche_skin.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>

class QListWidget;
class QPushButton;

namespace orvane {

OV_TEXTE_RESSOURCE(SCaptionSelec, "Choix");
OV_TEXTE_RESSOURCE(SBoutonAnnulerSelec, "Annuler");
OV_TEXTE_RESSOURCE(SBoutonValiderSelec, "Valider");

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

// A content of one column: the strings of a list, and a title.
class TContenuSelecStrings {
 public:
  TContenuSelecStrings(const QStringList& chaines, const QString& titre) : FChaines(chaines), FTitre(titre) {}
  int32_t NombreLignes() const { return static_cast<int32_t>(FChaines.size()); }
  QString Texte(int32_t ligne) const { return FChaines.value(ligne); }
  const QString& Titre() const { return FTitre; }

 private:
  QStringList FChaines;
  QString FTitre;
};

class TOvSelec : public TOvSkinForm {
 public:
  // Opens beside the control (its rectangle on the screen); none: centred.
  TOvSelec(const QString& titre, QWidget* controle = nullptr);
  // Opens beside that rectangle of the screen.
  TOvSelec(const QString& titre, const QRect& rectangleProtege);

  // Shows the content with that line chosen at first; modally with
  // cSelecModale: the chosen line, or -1 when cancelled (also without
  // cSelecModale, which this form does not offer yet).
  int32_t ExecuterSimple(const TContenuSelecStrings& contenu, int32_t ligneInitiale, TypeOptionsSelec options);

  QListWidget* Liste() const { return FListe; }
  QPushButton* BoutonValider() const { return FValider; }
  QPushButton* BoutonAnnuler() const { return FAnnuler; }
  const QRect& RectangleProtege() const { return FRectangleProtege; }
  // Where the form of that size goes: below the protected rectangle, or
  // above it when there is no room below, kept within the screen.
  static QPoint PositionPres(const QRect& protege, const QSize& taille, const QRect& ecran);

 private:
  void Construire(const QString& titre);

  QRect FRectangleProtege;
  QListWidget* FListe = nullptr;
  QPushButton* FValider = nullptr;
  QPushButton* FAnnuler = nullptr;
};

}  // namespace orvane
