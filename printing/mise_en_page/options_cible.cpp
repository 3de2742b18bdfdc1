/*
 * Holds what each kind of output target can be set to, and moves it by two separate routes.
 * LireProps and EcrireProps exchange the lasting settings with a property tree, each level calling
 * its parent's first and then handling its own keys. Assign copies from another options object:
 * Source checks the class before any field is written, so a mismatch throws and leaves the
 * destination as it was. The two routes do not cover the same fields, so a new field has to be
 * considered for both. TRenduImage turns a format or a custom pixel size into page dimensions
 * through the unit converter.
 */
#include "printing/mise_en_page/options_cible.h"

#include "foundation/base/exceptions.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane::impression {

namespace {

// The formats' sizes in millimetres, portrait.
constexpr std::array<QSize, 3> kFormatsMillimetres = {QSize(148, 210), QSize(210, 297), QSize(297, 420)};

// Rounds to the nearest integer, ties to even in the default rounding mode, so 2.5 gives 2.
// Clamping comes before the cast because converting an out-of-range double to int32_t is
// undefined; NaN, the one value unequal to itself, gives 0.
int32_t Arrondi(double valeur) {
  const double arrondi = std::nearbyint(valeur);
  if (!(arrondi == arrondi)) return 0;
  return static_cast<int32_t>(std::clamp(arrondi, -2147483648.0, 2147483647.0));
}

const QString kPDFMdP = u"PDFMdP"_qs;

}  // namespace

QSize TRenduImage::TailleDocumentPixel() const {
  // The custom format has no row in the three-row table, so it must leave here before
  // FFormatDocument serves as an index.
  if (FFormatDocument >= impPersonnalise) return FTailleDocumentPersonnalise;
  const TConvertisseurUnitesImp convertisseur(ghcImprimante);
  const QSize mm = kFormatsMillimetres[FFormatDocument];
  return {convertisseur.MillimetresEnPixelsEcranX(mm.width()), convertisseur.MillimetresEnPixelsEcranY(mm.height())};
}

QSize TRenduImage::TailleDocumentMM() const {
  if (FFormatDocument >= impPersonnalise) return TailleDocumentPersonnaliseMM();
  return kFormatsMillimetres[FFormatDocument] * 10;
}

QSize TRenduImage::TailleDocumentPersonnaliseMM() const {
  const TConvertisseurUnitesImp convertisseur(ghcImprimante);
  // Multiplied by 10 before rounding so that the tenth survives: 27.09 mm gives 270.9, then 271.
  return {Arrondi(convertisseur.PixelsEcranXEnMillimetres(FTailleDocumentPersonnalise.width()) * 10),
          Arrondi(convertisseur.PixelsEcranYEnMillimetres(FTailleDocumentPersonnalise.height()) * 10)};
}

// With the default bounds, 5000 is stored as 3000 and 50 as 100. The lower bound is applied last,
// so it wins if the two ever cross. The bounds act only at this moment: changing them later leaves
// a stored size alone.
void TRenduImage::SetTailleDocumentPersonnaliseX(int32_t valeur) {
  FTailleDocumentPersonnalise.setWidth(std::max(FTailleMinDocPerso, std::min(FTailleMaxDocPerso, valeur)));
}

void TRenduImage::SetTailleDocumentPersonnaliseY(int32_t valeur) {
  FTailleDocumentPersonnalise.setHeight(std::max(FTailleMinDocPerso, std::min(FTailleMaxDocPerso, valeur)));
}

void TRenduImage::Assign(const TRenduImage& source) {
  FFormatDocument = source.FFormatDocument;
  FTailleDocumentPersonnalise = source.FTailleDocumentPersonnalise;
  FUniteDocumentPersonnalise = source.FUniteDocumentPersonnalise;
}

template <class T>
const T& TOptionsCible::Source(const TOptionsCible& sourceParam) {
  const auto* source = dynamic_cast<const T*>(&sourceParam);
  if (!source) throw EInvalidCast(STranstypageIncorrect);
  return *source;
}

void TOptionsCible::LireProps(TProprietes& props) {
  props.Lier(u"UnDocumentParRessource"_qs, FUnDocumentParRessource, TProprietes::sLire);
}

void TOptionsCible::EcrireProps(TProprietes& props) const {
  props.Ajouter(u"UnDocumentParRessource"_qs, FUnDocumentParRessource);
}

void TOptionsCible::Assign(const TOptionsCible& sourceParam) {
  const auto& source = Source<TOptionsCible>(sourceParam);
  FMargesNonImprimable.Assign(source.FMargesNonImprimable);
  FUnDocumentParRessource = source.FUnDocumentParRessource;
  FDeclencherAlerteCible = source.FDeclencherAlerteCible;
  FLimiteAlerteCible = source.FLimiteAlerteCible;
}

TOptionsCibleImprimante::TOptionsCibleImprimante() { CalculerMargesNonImprimable(); }

void TOptionsCibleImprimante::CalculerMargesNonImprimable() {
  TMarges& marges = MargesNonImprimable();
  marges.SetUnite(impCentimetre);
  const TConvertisseurUnitesImp convertisseur(ghcImprimante);
  double gauche = 0;
  double haut = 0;
  IFournisseurImprimantes* imprimantes = Imprimantes();
  if (imprimantes && TConvertisseurUnitesImp::GetPrinterHandle()) {
    const QPoint decalage = imprimantes->DecalagePhysique();
    // The division follows the rounding up, so a converted offset of 42.3 becomes 43 and then 0.43
    // cm.
    gauche = std::ceil(convertisseur.PixelsEnMillimetresX(decalage.x())) / 100;
    haut = std::ceil(convertisseur.PixelsEnMillimetresY(decalage.y())) / 100;
  }
  marges.SetGauche(gauche);
  marges.SetHaut(haut);
  marges.SetDroite(gauche);
  marges.SetBas(haut);
}

// Copies, quality and the list of available papers are not in the tree; they pass from one options
// object to another through Assign.
void TOptionsCibleImprimante::LireProps(TProprietes& props) {
  TOptionsCible::LireProps(props);
  props.Lier(u"CopiesTriees"_qs, FCopiesTriees, TProprietes::sLire);
  // The tree exchanges the paper number as an int32_t, hence the local variable around the int16_t
  // field; it starts from the current number.
  int32_t format = FFormatPapier;
  props.Lier(u"FormatPapier"_qs, format, TProprietes::sLire);
  FFormatPapier = static_cast<int16_t>(format);
  props.Lier(u"NoirEtBlanc"_qs, FNoirEtBlanc, TProprietes::sLire);
  props.Lier(u"LisibiliteNoirEtBlanc"_qs, FLisibiliteNoirEtBlanc, TProprietes::sLire);
}

void TOptionsCibleImprimante::EcrireProps(TProprietes& props) const {
  TOptionsCible::EcrireProps(props);
  props.Ajouter(u"CopiesTriees"_qs, FCopiesTriees);
  props.Ajouter(u"FormatPapier"_qs, static_cast<int32_t>(FFormatPapier));
  props.Ajouter(u"NoirEtBlanc"_qs, FNoirEtBlanc);
  props.Ajouter(u"LisibiliteNoirEtBlanc"_qs, FLisibiliteNoirEtBlanc);
}

void TOptionsCibleImprimante::Assign(const TOptionsCible& sourceParam) {
  const auto& source = Source<TOptionsCibleImprimante>(sourceParam);
  TOptionsCible::Assign(source);
  FFormatPapierDisponible = source.FFormatPapierDisponible;
  FNbCopies = source.FNbCopies;
  FFormatPapier = source.FFormatPapier;
  FCopiesTriees = source.FCopiesTriees;
  FQualite = source.FQualite;
  FNoirEtBlanc = source.FNoirEtBlanc;
}

void TOptionsCibleImage::LireProps(TProprietes& props) {
  TOptionsCible::LireProps(props);
  TProprietes* image = SousArbre(props, u"ImageHTML"_qs);
  // One tree supplies all the image keys: a key missing from the sub-tree is not looked for in
  // props.
  TProprietes& source = image ? *image : props;
  int32_t format = FRenduImage.FormatDocument();
  source.Lier(u"FormatDocument"_qs, format, TProprietes::sLire);
  // Checked before the cast because TRenduImage uses the format as a table index; a stored 7
  // leaves the current format in place.
  if (format >= impA5 && format <= impPersonnalise)
    FRenduImage.SetFormatDocument(static_cast<TypeFormatDocument>(format));
  int32_t largeur = FRenduImage.TailleDocumentPersonnaliseX();
  // Without the key the setter is not called, so the current size is not bounded again; with it, a
  // value of 5000 is brought down to the maximum, 3000 by default.
  if (source.ProprieteExiste(u"TailleDocumentPersonnaliseX"_qs)) {
    source.Lier(u"TailleDocumentPersonnaliseX"_qs, largeur, TProprietes::sLire);
    FRenduImage.SetTailleDocumentPersonnaliseX(largeur);
  }
  int32_t hauteur = FRenduImage.TailleDocumentPersonnaliseY();
  if (source.ProprieteExiste(u"TailleDocumentPersonnaliseY"_qs)) {
    source.Lier(u"TailleDocumentPersonnaliseY"_qs, hauteur, TProprietes::sLire);
    FRenduImage.SetTailleDocumentPersonnaliseY(hauteur);
  }
  int32_t unite = FRenduImage.UniteDocumentPersonnalise();
  source.Lier(u"UniteDocumentPersonnalise"_qs, unite, TProprietes::sLire);
  if (unite == imgMillimetre || unite == imgPixel)
    FRenduImage.SetUniteDocumentPersonnalise(static_cast<TypeUniteImageImp>(unite));
}

void TOptionsCibleImage::EcrireProps(TProprietes& props) const {
  TOptionsCible::EcrireProps(props);
  props.Ajouter(u"FormatDocument"_qs, static_cast<int32_t>(FRenduImage.FormatDocument()));
  props.Ajouter(u"TailleDocumentPersonnaliseX"_qs, FRenduImage.TailleDocumentPersonnaliseX());
  props.Ajouter(u"TailleDocumentPersonnaliseY"_qs, FRenduImage.TailleDocumentPersonnaliseY());
  props.Ajouter(u"UniteDocumentPersonnalise"_qs, static_cast<int32_t>(FRenduImage.UniteDocumentPersonnalise()));
}

QString TOptionsCibleAvecProtectionPDF::PDFMotDePasse() const { return FPDFMdp.EnClair(); }

void TOptionsCibleAvecProtectionPDF::LireProps(TProprietes& props) {
  TOptionsCibleImage::LireProps(props);
  props.Lier(u"PDFModifiable"_qs, FPDFModifiable, TProprietes::sLire);
  props.Lier(u"PDFImprimable"_qs, FPDFImprimable, TProprietes::sLire);
  props.Lier(u"PDFProtegeParMdp"_qs, FPDFProtegeParMdp, TProprietes::sLire);
  if (TProprietes::TypeValeurProp valeur; props.Chercher(kPDFMdP, valeur)) {
    const QString texte = valeur.AsString();
    // Decoding is the test of the stored form: EnClair is called for the exception it may throw,
    // and FPDFMdp is replaced only once it has passed.
    try {
      TypeMotDePasseChiffre lu = TypeMotDePasseChiffre::CreateHexa(texte);
      lu.EnClair();
      FPDFMdp = lu;
    } catch (const Exception&) {
      // A clear value of an older tree: kept enciphered, in the tree too.
      FPDFMdp = TypeMotDePasseChiffre::Create(texte);
      // Writes the same form as EcrireProps, so that the next reading of this tree takes the first
      // path.
      props.Affecter(kPDFMdP, FPDFMdp.EnChaine());
    }
  }
  props.Lier(u"InclurePolices"_qs, FInclurePolices, TProprietes::sLire);
}

void TOptionsCibleAvecProtectionPDF::EcrireProps(TProprietes& props) const {
  TOptionsCibleImage::EcrireProps(props);
  props.Ajouter(u"PDFModifiable"_qs, FPDFModifiable);
  props.Ajouter(u"PDFImprimable"_qs, FPDFImprimable);
  props.Ajouter(u"PDFProtegeParMdp"_qs, FPDFProtegeParMdp);
  props.Ajouter(kPDFMdP, FPDFMdp.EnChaine());
  props.Ajouter(u"InclurePolices"_qs, FInclurePolices);
}

void TOptionsCibleAvecProtectionPDF::Assign(const TOptionsCible& sourceParam) {
  const auto& source = Source<TOptionsCibleAvecProtectionPDF>(sourceParam);
  TOptionsCible::Assign(source);
  FPDFModifiable = source.FPDFModifiable;
  FPDFImprimable = source.FPDFImprimable;
  FPDFProtegeParMdp = source.FPDFProtegeParMdp;
  // Travels by Assign only; LireProps and EcrireProps leave it out.
  FAutorisePDFImprimable = source.FAutorisePDFImprimable;
  FPDFMdp = source.FPDFMdp.Dupliquer();
  FInclurePolices = source.FInclurePolices;
}

void TOptionsCiblePDF::LireProps(TProprietes& props) {
  TOptionsCibleAvecProtectionPDF::LireProps(props);
  props.Lier(u"OuvertureDossier"_qs, FOuvertureDossier, TProprietes::sLire);
}

// The folder, its confirmation and the opening of the file stay out of the tree.
void TOptionsCiblePDF::EcrireProps(TProprietes& props) const {
  TOptionsCibleAvecProtectionPDF::EcrireProps(props);
  props.Ajouter(u"OuvertureDossier"_qs, FOuvertureDossier);
}

void TOptionsCiblePDF::Assign(const TOptionsCible& sourceParam) {
  const auto& source = Source<TOptionsCiblePDF>(sourceParam);
  TOptionsCibleAvecProtectionPDF::Assign(source);
  // The Assign called above does not carry the image rendering, so it is copied here.
  RenduImage().Assign(source.RenduImage());
  FRepertoire = source.FRepertoire;
  SetUnDocumentParRessource(source.UnDocumentParRessource());
  FOuvertureDossier = source.FOuvertureDossier;
  FConfirmationRepertoire = source.FConfirmationRepertoire;
}

}  // namespace orvane::impression
