/*
 * Asks the user for one value of an enumeration in a pop-up form, and supplies that form's list
 * with its lines. TSaisieStd wraps the caller's arrays in a TContenuSelecEnum, opens a TOvSelec
 * beside the protected rectangle, has the content measure the width it needs and runs the form.
 * The list then calls back into the content for captions, pictures, hints and check states. Once
 * the form has closed, its final position is turned into a new protected rectangle for the next
 * input.
 */
#include "ui/selection/saisie_std.h"

#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <algorithm>
#include <memory>

namespace orvane {

namespace {

// The gap after a picture and the margin of the text, at 96 DPI.
constexpr int32_t kEcartTexte = 10;
// The gap the form keeps from its protected rectangle.
constexpr int32_t kEcartFiche = 5;

// The lines states 0 and 2 check: all of them.
void LignesACocher(uint8_t etatGeneral, int32_t nombre, std::vector<int32_t>& lignes) {
  // States above 2 return before clear(), so the caller's lines stay as they were.
  if (etatGeneral > 2) return;
  lignes.clear();
  if (etatGeneral == 1) return;
  for (int32_t l = 0; l < nombre; ++l) lignes.push_back(l);
}

}  // namespace

TContenuSelecEnum::TContenuSelecEnum(const QStringList& labels, const QStringList& hints,
                                     const std::vector<TGraphic*>& graphics, const std::vector<TypeInfoChar>& orvaFonts,
                                     const QString& titre)
    : FLabels(labels), FHints(hints), FGraphics(graphics), FOrvaFonts(orvaFonts), FTitre(titre) {
  for (qsizetype l = 0; l < FLabels.size(); ++l) {
    const auto i = static_cast<size_t>(l);
    const bool sansImage = i >= FGraphics.size() || !FGraphics[i];
    const bool sansGlyphe = i >= FOrvaFonts.size() || FOrvaFonts[i].FCodeChar == 0;
    if (sansImage && sansGlyphe) {
      FImagesADroite = true;
      break;
    }
  }
}

// Only the pointers are dropped; the pictures stay with their owner.
TContenuSelecEnum::~TContenuSelecEnum() { FGraphics.clear(); }

// value() gives an empty string for a line out of range.
QString TContenuSelecEnum::GetTexte(TListeSelec*, int32_t, int32_t ligne) { return FLabels.value(ligne); }

TGraphic* TContenuSelecEnum::GetImage(TListeSelec*, int32_t, int32_t ligne, TypeOptionsAffichageImageCellule& options) {
  // Without a picture the options are left untouched, so the list keeps its own alignment.
  if (ligne < 0 || static_cast<size_t>(ligne) >= FGraphics.size() || !FGraphics[static_cast<size_t>(ligne)])
    return nullptr;
  options.HAlign = FImagesADroite ? kAlignementDroite : kAlignementGauche;
  return FGraphics[static_cast<size_t>(ligne)];
}

TypeInfoChar TContenuSelecEnum::GetOrvaFont(TListeSelec*, int32_t, int32_t ligne,
                                            TypeOptionsAffichageImageCellule& options) {
  if (ligne < 0 || static_cast<size_t>(ligne) >= FOrvaFonts.size()) return {};
  options.HAlign = FImagesADroite ? kAlignementDroite : kAlignementGauche;
  return FOrvaFonts[static_cast<size_t>(ligne)];
}

QString TContenuSelecEnum::GetHint(TListeSelec*, int32_t, int32_t ligne, bool& forcer) {
  // Past the hints, forcer keeps the value the caller gave it.
  if (ligne < 0 || ligne >= FHints.size()) return {};
  forcer = true;
  return FHints[ligne];
}

QString TContenuSelecEnum::GetTitre(TListeSelec*, int32_t, TypeLigneTitre) { return FTitre; }

bool TContenuSelecEnum::GetLignesACocher(TListeSelec*, uint8_t etatGeneral, std::vector<int32_t>& lignes) {
  LignesACocher(etatGeneral, static_cast<int32_t>(FLabels.size()), lignes);
  return true;
}

uint8_t TContenuSelecEnum::GetEtatCocheGenerale(TListeSelec* liste) {
  const std::vector<int32_t> cochees = liste ? liste->GetLignesCochees() : std::vector<int32_t>{};
  if (cochees.empty()) return 0;
  if (cochees.size() == static_cast<size_t>(FLabels.size())) return 1;
  for (int32_t l = 0; l < FLabels.size(); ++l)
    if (std::find(cochees.begin(), cochees.end(), l) == cochees.end() && !EstCocheFigee(l)) return 2;
  return 1;
}

int32_t TContenuSelecEnum::LargeurNecessaire(const TListeSelec* liste) const {
  int32_t largeur = 0;
  for (qsizetype l = 0; l < FLabels.size(); ++l) {
    const auto i = static_cast<size_t>(l);
    const int32_t image =
        i < FGraphics.size() && FGraphics[i] ? FGraphics[i]->Largeur() + MettreAEchelle(kEcartTexte) : 0;
    // A label counts for its widest text line, not for its full length, and the picture's width is
    // added to each.
    for (const QString& texte : FLabels[l].split(u"\r\n"_qs))
      largeur = std::max(largeur, liste->MesurerTexte(texte).width() + image);
  }
  return largeur + MettreAEchelle(kEcartTexte) + liste->LargeurHorsColonnes();
}

int32_t TSaisieStd::SaisirEnumeration(const QString& titre, const QStringList& labels, const QStringList& hints,
                                      const std::vector<TGraphic*>& graphics,
                                      const std::vector<TypeInfoChar>& orvaFonts, int32_t defaut, int32_t annulation,
                                      TypeOptionsSelec optionsFiche, TypeOptionsListeSelec optionsListe,
                                      const QRect& rectProtege, QWidget* controleParallele) {
  // The called method overwrites its rectangle, so it works on a copy and the caller's stays as it
  // was.
  QRect rectangle = rectProtege;
  return SaisirEnumerationAvecRetourPosition(titre, labels, hints, graphics, orvaFonts, defaut, annulation,
                                             optionsFiche, optionsListe, rectangle, controleParallele);
}

int32_t TSaisieStd::SaisirEnumerationAvecRetourPosition(
    const QString& titre, const QStringList& labels, const QStringList& hints, const std::vector<TGraphic*>& graphics,
    const std::vector<TypeInfoChar>& orvaFonts, int32_t defaut, int32_t annulation, TypeOptionsSelec optionsFiche,
    TypeOptionsListeSelec optionsListe, QRect& rectProtege, QWidget* controleParallele) {
  const IPtr<TContenuSelecEnum> contenu(Creer<TContenuSelecEnum>(labels, hints, graphics, orvaFonts, QString()));
  // Freed before the content, also on an exception.
  const std::unique_ptr<TOvSelec> fiche(TOvSelec::CreateAvecRectangle(titre, rectProtege));
  if (controleParallele) fiche->DefinirControleAnnexe(controleParallele, alTop, true);
  // Measured through the form's own list, so the form has to exist first.
  const int32_t largeur = contenu->LargeurNecessaire(fiche->Liste());
  // The content is held by the IPtr above. The destroy flag is masked out because the form's
  // destructor would otherwise release the content as well.
  const int32_t resultat = fiche->ExecuterSimple(contenu.get(), static_cast<int32_t>(labels.size()), defaut, annulation,
                                                 optionsFiche & ~cSelecDetruireContenu, optionsListe, largeur);
  // From the top-left of the main form's monitor to just above and left of the form.
  const IFournisseurEcrans& ecrans = Ecrans();
  const std::vector<QRect> moniteurs = ecrans.Moniteurs();
  const QWidget* principale = FichePrincipale();
  const int indice = principale ? ecrans.IndiceMoniteurLePlusProche(principale->geometry().center()) : 0;
  // The index is raised to 0 when it is negative, so the first monitor is used then.
  const QRect moniteur = moniteurs.empty() ? QRect() : moniteurs[static_cast<size_t>(std::max(0, indice))];
  const QRect place = fiche->geometry();
  // The next form opens at this rectangle's bottom-right corner plus the gap. With the monitor at
  // (0, 0) and the form at (400, 300), the size is 395 x 295, and 395 + 5 leads back to 400.
  // kEcartFiche must therefore equal the gap that TOvSelec adds.
  rectProtege =
      QRect(moniteur.topLeft(), QSize(place.x() - kEcartFiche - moniteur.x(), place.y() - kEcartFiche - moniteur.y()));
  return resultat;
}

}  // namespace orvane
