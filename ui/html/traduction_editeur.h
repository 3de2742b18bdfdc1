// The translated message panel: a page of formatted text written per
// language by the translators and shipped in the language module as an HTML
// resource (kind 23) holding a small JSON description (the HTML body, a
// title, the kind of dialog, the text's width at 96 DPI and the buttons).
// The panel reads the description, lays the HTML out in a viewer, at most
// 768 pixels high at 96 DPI, and builds the dialog of that kind around it.
//
//   TOvTraductionEditeur panneau;
//   panneau.ChargerRessource(u"AIDE_PREMIER_LANCEMENT"_qs);
//   if (QDialog* d = panneau.Dialogue()) d->exec();
//
// LireDescriptionTraduction and the layout rule are plain logic. Main thread only.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"

#include <QDialog>
#include <QIODevice>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SRessourceIntrouvable, "Ressource %s introuvable");

class TOvHTMLViewer;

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
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  // The dialog layer's 32-bit button set; 0 when absent or not a number in range.
  uint32_t Boutons = 0;
};

// Reads a description; a text that is not a JSON object gives empty members.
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
  explicit TOvTraductionEditeur(QWidget* parent = nullptr);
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
  // The built dialog; null when the kind is none of the four.
  QDialog* Dialogue() const { return FDialogue; }

 private:
  QString FNomRessource;
  uint8_t FGenre = 0;
  TypeDescriptionTraduction FDescription;
  QPointer<TOvHTMLViewer> FVisionneuse;
  QPointer<QDialog> FDialogue;
};

}  // namespace orvane
