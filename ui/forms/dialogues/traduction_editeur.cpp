/*
 * Builds a translated message panel from a JSON description kept in an HTML resource.
 * ChargerRessource fetches the bytes and hands them to ChargerDescription, which decodes and
 * parses the text, lays the HTML out in a viewer, and creates the box of the requested kind with
 * the panel as its content. The box is sized last, from the height measured in the viewer. Parsing
 * and the size rule are free functions that touch no widget, and LireRessourceTraduction stops at
 * the decoded text.
 */
#include "ui/forms/dialogues/traduction_editeur.h"

#include "application/langues/changement_de_langue.h"
#include "foundation/text/flux_texte.h"
#include "serialisation/xml/utilitaire_json.h"
#include "ui/forms/dialogues/boites_message.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/html/visionneuse_html.h"

#include <QBuffer>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

constexpr int kHauteurMax96Dpi = 768;
constexpr int32_t kTailleMaxTitre = 10000;

// Rounds to the nearest pixel: 800 at 120 DPI gives 1000, and 768 at 144 DPI gives 1152.
int Echelle(int valeur, int dpi) { return static_cast<int>(std::lround(valeur * static_cast<double>(dpi) / 96.0)); }

}  // namespace

TypeDescriptionTraduction LireDescriptionTraduction(const QString& texte) {
  TypeDescriptionTraduction d;
  const std::unique_ptr<TJSONObject> json = TJSONUtilitaire::Parse(texte);
  if (!json) return d;
  TJSONUtilitaire::GetStringBrute(json.get(), u"html"_qs, d.Html);
  TJSONUtilitaire::GetString(json.get(), u"titre"_qs, d.Titre, kTailleMaxTitre);
  TJSONUtilitaire::GetInteger(json.get(), u"type"_qs, d.Type);
  // Read through a local so that the 800 default is replaced only when the getter reports success.
  if (int32_t largeur = 0; TJSONUtilitaire::GetInteger(json.get(), u"width"_qs, largeur)) d.Largeur = largeur;
  TJSONUtilitaire::GetInteger(json.get(), u"height"_qs, d.Hauteur);
  QString boutons;
  if (TJSONUtilitaire::GetVariable(json.get(), u"boutons"_qs, TypeHttpVariable::TypeHttpSetOf_MrFiche, boutons)) {
    bool ok = false;
    // Parsed as 64 bits so that the range can be checked before narrowing: 4294967295 is accepted,
    // while 4294967296 parses but leaves the default button in place.
    const qulonglong valeur = boutons.trimmed().toULongLong(&ok);
    if (ok && valeur <= 0xFFFFFFFFull) d.Boutons = static_cast<TOvBDBoutons>(valeur);
  }
  return d;
}

QSize TailleContenuTraduction(int largeurMiseEnPage, qreal hauteurDocument, int dpi, int largeurBarreDefilement) {
  // The height is rounded up so that no part of a pixel row is cut. At 96 DPI, a width of 800 with
  // a 17-pixel scroll bar and a document 300.4 high gives 817 x 301; a document 900 high is capped
  // at 768.
  const int hauteur = std::min(static_cast<int>(std::ceil(hauteurDocument)), Echelle(kHauteurMax96Dpi, dpi));
  return QSize(largeurMiseEnPage + largeurBarreDefilement, hauteur);
}

TOvTraductionEditeur::TOvTraductionEditeur(QWidget* proprietaire) : QWidget(proprietaire) {
  auto* colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(0, 0, 0, 0);
}

// The box is its owner's: it lets go of this panel (its content) when it goes first.
TOvTraductionEditeur::~TOvTraductionEditeur() = default;

namespace {

// The bytes of the HTML resource of that name; raises EResNotFound when absent.
QByteArray DonneesRessource(const QString& nomRessource) {
  // Held until the bytes are copied out, because donnees points to data found through the module.
  const std::shared_ptr<const plateforme::TypeModuleRessources> module = ModuleDeRessourcesAttache();
  const QByteArray* donnees = module ? module->ChercherToutesLangues(plateforme::kTypeHtml, nomRessource) : nullptr;
  if (!donnees) throw EResNotFound(SRessourceIntrouvable, {nomRessource});
  return *donnees;
}

}  // namespace

QString LireRessourceTraduction(const QString& nomRessource) {
  // QBuffer works directly on this array, so the array is declared first and outlives it.
  QByteArray copie = DonneesRessource(nomRessource);
  QBuffer flux(&copie);
  flux.open(QIODevice::ReadOnly);
  QString texte;
  const TEncodage* detecte = nullptr;
  LireTexteFlux(flux, texte, TEncodage::UTF8(), detecte);
  return texte;
}

void TOvTraductionEditeur::ChargerRessource(const QString& nomRessource) {
  FNomRessource = nomRessource;
  QByteArray copie = DonneesRessource(nomRessource);
  QBuffer flux(&copie);
  flux.open(QIODevice::ReadOnly);
  ChargerDescription(flux);
}

void TOvTraductionEditeur::ChargerDescription(QIODevice& flux) {
  QString texte;
  const TEncodage* detecte = nullptr;
  LireTexteFlux(flux, texte, TEncodage::UTF8(), detecte);
  // An empty text leaves the previous description, viewer and box as they were.
  if (texte.isEmpty()) return;
  FDescription = LireDescriptionTraduction(texte);
  FGenre = static_cast<uint8_t>(FDescription.Type);

  // Deleting the old viewer also takes it out of the layout; on the first load the pointer is null
  // and nothing happens.
  delete FVisionneuse.data();
  FVisionneuse = new TOvHTMLViewer(this);
  layout()->addWidget(FVisionneuse);
  FVisionneuse->SetEspacementLignes(lsTiny);
  FVisionneuse->SetTexteHTML(FDescription.Html);
  // A resolution of zero would scale every size to nothing, so 96 stands in for it.
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  const int largeur = Echelle(FDescription.Largeur, dpi);
  // Measured after the spacing and the text are set, since the height depends on both. The scroll
  // bar's width is added later, outside this width, so the text keeps the width it was laid out
  // for.
  const QSizeF document = FVisionneuse->TailleDocument(largeur);

  QWidget* proprietaire = FicheParentePourDialogue();
  TOvCustomBoiteDeDialogue* boite = nullptr;
  switch (FDescription.Type) {
    case tdtBoiteDeDialogueGenerale:
      boite = new TOvBoiteDeDialogueGenerale(proprietaire, FDescription.Boutons, FDescription.Titre, this);
      break;
    case tdtInformation: boite = new TOvInformation(proprietaire, this); break;
    case tdtConfirmation: boite = new TOvConfirmation(proprietaire, FDescription.Boutons, this); break;
    case tdtFiche: boite = new TOvMrFiche(proprietaire, FDescription.Titre, this); break;
    default: return;
  }
  FDialogue = boite;
  const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QSize taille = TailleContenuTraduction(largeur, document.height(), dpi, barre);
  boite->SetTailleContenu(taille.width(), taille.height());
}

}  // namespace orvane
