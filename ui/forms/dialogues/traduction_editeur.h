// The translated message panel: a page of formatted text written per
// language by the translators and shipped in the language module as an HTML
// resource (kind 23) holding a small JSON description (the HTML body, a
// title, the kind of box, the text's width at 96 DPI, 800 by default, and
// the buttons, "&Fermer" by default). The panel reads the description, lays
// the HTML out in a viewer, at most 768 pixels high at 96 DPI, and builds
// the skinned box of that kind with itself as content: 1 the general box
// (its buttons and title), 2 an information, 3 a confirmation (its
// buttons), 4 an information sheet (its title). The box belongs to the
// dialog owner of the moment (FicheParentePourDialogue), not to the panel:
// whoever shows it frees it.
//
//   TOvTraductionEditeur panneau(ProprietairePourDialogue());
//   panneau.ChargerRessource(u"MFicheEnvoiBaseAssistance"_qs);
//   if (TOvCustomBoiteDeDialogue* b = panneau.Dialogue()) { b->Afficher(true); ... delete b; }
//
// LireDescriptionTraduction and the layout rule are plain logic. Main thread only.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/html/visionneuse_html.h"

#include <QIODevice>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SRessourceIntrouvable, "Ressource %s introuvable");

// The dialogs a description may ask for; any other kind builds none.
enum TypeDialogueTraduction : uint8_t {
  tdtAucun = 0,
  tdtBoiteDeDialogueGenerale = 1,
  tdtInformation = 2,
  tdtConfirmation = 3,
  tdtFiche = 4,
};

struct TypeDescriptionTraduction {
  QString Html;
  // At most 10000 characters.
  QString Titre;
  int32_t Type = 0;
  int32_t Largeur = kLargeurTraductionDefaut;
  int32_t Hauteur = 0;
  // The dialog layer's 32-bit button set; "&Fermer" when absent or not a
  // number in range.
  TOvBDBoutons Boutons = BD(OvBFermer);

  static constexpr int32_t kLargeurTraductionDefaut = 800;
};

// Reads a description; a text that is not a JSON object gives the defaults.
TypeDescriptionTraduction LireDescriptionTraduction(const QString& texte);
// The text of the HTML resource of that name in the attached language
// module (UTF-8 unless a byte-order mark says otherwise); raises
// EResNotFound when it is absent.
QString LireRessourceTraduction(const QString& nomRessource);
// The size of the dialog's content at that DPI: the width scaled plus the
// scroll bar's, the laid-out height capped at 768 pixels at 96 DPI, scaled.
QSize TailleContenuTraduction(int largeurMiseEnPage, qreal hauteurDocument, int dpi, int largeurBarreDefilement);

class TOvTraductionEditeur : public QWidget {
 public:
  explicit TOvTraductionEditeur(QWidget* proprietaire = nullptr);
  ~TOvTraductionEditeur() override;

  // Reads the HTML resource of that name from the attached language module;
  // raises EResNotFound when it is absent.
  void ChargerRessource(const QString& nomRessource);
  // Reads the description (UTF-8 unless a byte-order mark says otherwise)
  // and builds the viewer and the dialog.
  void ChargerDescription(QIODevice& flux);

  const QString& NomRessource() const { return FNomRessource; }
  uint8_t Genre() const { return FGenre; }
  const TypeDescriptionTraduction& Description() const { return FDescription; }
  TOvHTMLViewer* Visionneuse() const { return FVisionneuse; }
  // The built box (the dialog owner's); null when the kind is none of the four.
  TOvCustomBoiteDeDialogue* Dialogue() const { return FDialogue; }

 private:
  QString FNomRessource;
  uint8_t FGenre = 0;
  TypeDescriptionTraduction FDescription;
  QPointer<TOvHTMLViewer> FVisionneuse;
  QPointer<TOvCustomBoiteDeDialogue> FDialogue;
};

}  // namespace orvane
