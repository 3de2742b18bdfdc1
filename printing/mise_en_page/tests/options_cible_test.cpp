/*
 * Checks the options attached to an output target (printer, image, PDF): which values survive a
 * write to a property tree and its XML form, which ones Assign copies, and how sizes and margins
 * are converted. The usual path is setters, EcrireProps, XML text, a second tree, then LireProps
 * on a new object, so a value that was not written shows up as a default. The margins depend on
 * the printer supplier currently installed, which a scoped test class puts in place and removes.
 */
#include "printing/mise_en_page/options_cible.h"

#include "foundation/base/exceptions.h"
#include "testing/proprietes_xml_essai.h"
#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

// A printer at 600 pixels per inch whose printable area begins at that offset.
class TImprimanteEssai : public IFournisseurImprimantes {
 public:
  // QImage keeps its resolution in dots per metre: 600 / 0.0254 = 23622.05, stored as 23622. The
  // object registers itself and must stay alive while options query it.
  explicit TImprimanteEssai(QPoint decalage) : FPage(4, 4, QImage::Format_RGB32), FDecalage(decalage) {
    FPage.setDotsPerMeterX(qRound(600 / 0.0254));
    FPage.setDotsPerMeterY(qRound(600 / 0.0254));
    FPrecedent = InstallerImprimantes(this);
  }
  // Puts the former supplier back, otherwise the installed pointer would refer to a destroyed
  // object. Nested instances must therefore end in reverse order of creation.
  ~TImprimanteEssai() override { InstallerImprimantes(FPrecedent); }
  QPaintDevice* ImprimanteCourante() override { return &FPage; }
  void ChoisirImprimanteParDefaut() override {}
  QPoint DecalagePhysique() override { return FDecalage; }

 private:
  QImage FPage;
  QPoint FDecalage;
  IFournisseurImprimantes* FPrecedent;
};

// The options written to a tree saved as XML, read back into relues.
void AllerRetour(const TOptionsCible& options, TProprietes& relues) {
  // The detour through XML text also checks that values get their kind back, since LireProps can
  // refuse a key of another kind.
  TProprietes props;
  options.EcrireProps(props);
  test::ProprietesDepuisXml(test::ProprietesEnXml(props), relues);
}

TEST(OptionsCible, AllerRetourParClasse) {
  {
    TOptionsCibleImprimante ecrites;
    ecrites.SetUnDocumentParRessource(true);
    ecrites.SetCopiesTriees(true);
    ecrites.SetFormatPapier(9);
    ecrites.SetNoirEtBlanc(true);
    ecrites.SetLisibiliteNoirEtBlanc(true);
    ecrites.SetNbCopies(3);
    TProprietes props;
    AllerRetour(ecrites, props);
    TOptionsCibleImprimante lues;
    lues.LireProps(props);
    EXPECT_TRUE(lues.UnDocumentParRessource());
    EXPECT_TRUE(lues.CopiesTriees());
    EXPECT_EQ(lues.FormatPapier(), 9);
    EXPECT_TRUE(lues.NoirEtBlanc());
    EXPECT_TRUE(lues.LisibiliteNoirEtBlanc());
    EXPECT_EQ(lues.NbCopies(), 1) << "the copies are not persisted";
  }
  {
    TOptionsCibleImage ecrites;
    ecrites.RenduImage().SetFormatDocument(impA3);
    // 800 and 600 lie inside the 100 to 3000 range applied on reading, so they come back
    // unchanged.
    ecrites.RenduImage().SetTailleDocumentPersonnaliseX(800);
    ecrites.RenduImage().SetTailleDocumentPersonnaliseY(600);
    ecrites.RenduImage().SetUniteDocumentPersonnalise(imgMillimetre);
    TProprietes props;
    AllerRetour(ecrites, props);
    TOptionsCibleImage lues;
    lues.LireProps(props);
    EXPECT_EQ(lues.RenduImage().FormatDocument(), impA3);
    EXPECT_EQ(lues.RenduImage().TailleDocumentPersonnaliseX(), 800);
    EXPECT_EQ(lues.RenduImage().TailleDocumentPersonnaliseY(), 600);
    EXPECT_EQ(lues.RenduImage().UniteDocumentPersonnalise(), imgMillimetre);
  }
  {
    TOptionsCiblePDF ecrites;
    ecrites.SetPDFModifiable(true);
    ecrites.SetPDFImprimable(false);
    ecrites.SetPDFProtegeParMdp(true);
    ecrites.SetPDFMotDePasse(u"Secret-Emploi-42"_qs);
    ecrites.SetInclurePolices(true);
    ecrites.SetOuvertureDossier(true);
    // The directory is set so that the empty one read back proves it is left out of the tree.
    ecrites.SetRepertoire(u"/tmp/non-persiste"_qs);
    TProprietes props;
    AllerRetour(ecrites, props);
    TOptionsCiblePDF lues;
    lues.LireProps(props);
    EXPECT_TRUE(lues.PDFModifiable());
    EXPECT_FALSE(lues.PDFImprimable());
    EXPECT_TRUE(lues.PDFProtegeParMdp());
    EXPECT_EQ(lues.PDFMotDePasse(), u"Secret-Emploi-42"_qs);
    EXPECT_TRUE(lues.InclurePolices());
    EXPECT_TRUE(lues.OuvertureDossier());
    EXPECT_TRUE(lues.Repertoire().isEmpty());
    EXPECT_EQ(lues.RenduImage().FormatDocument(), impA4);
  }
}

TEST(OptionsCible, MotDePasseJamaisEnClair) {
  const QString motDePasse = u"Secret-Emploi-42"_qs;
  TOptionsCiblePDF options;
  options.SetPDFMotDePasse(motDePasse);
  TProprietes props;
  options.EcrireProps(props);
  const QString xml = test::ProprietesEnXml(props);
  EXPECT_FALSE(xml.contains(motDePasse));
  // The key must be there, or the clear password could be absent merely because nothing was
  // written.
  EXPECT_TRUE(xml.contains(u"PDFMdP"_qs));

  // A clear value of an older tree is read, then kept enciphered in the tree.
  TProprietes ancien;
  ancien.Ajouter(u"PDFMdP"_qs, motDePasse);
  TOptionsCiblePDF lues;
  lues.LireProps(ancien);
  EXPECT_EQ(lues.PDFMotDePasse(), motDePasse);
  // LireProps rewrote the entry in the caller's own tree, so reading has a side effect: saving
  // this tree afterwards writes the enciphered text.
  const QString reecrit = ancien.GetAvecException(u"PDFMdP"_qs).AsString();
  EXPECT_NE(reecrit, motDePasse);
  EXPECT_EQ(TypeMotDePasseChiffre::CreateHexa(reecrit).EnClair(), motDePasse);
  EXPECT_FALSE(test::ProprietesEnXml(ancien).contains(motDePasse));
}

TEST(OptionsCible, ImageHtmlEtLectureParUneAutreSorte) {
  // The sub-tree "ImageHTML" is preferred for the image keys.
  TProprietes props;
  props.Ajouter(u"FormatDocument"_qs, static_cast<int32_t>(impA5));
  props.Ajouter(u"ImageHTML.FormatDocument"_qs, static_cast<int32_t>(impA3));
  props.Ajouter(u"ImageHTML.TailleDocumentPersonnaliseX"_qs, 5000);
  TOptionsCibleImage image;
  image.LireProps(props);
  EXPECT_EQ(image.RenduImage().FormatDocument(), impA3);
  EXPECT_EQ(image.RenduImage().TailleDocumentPersonnaliseX(), 3000);

  // A tree written by image options gives PDF options the image keys; their PDF fields stay.
  TOptionsCibleImage ecrites;
  // Image options write the format under a key that PDF options also read. The PDF fields have no
  // key in this tree and keep their defaults: printable, not modifiable, no password.
  ecrites.RenduImage().SetFormatDocument(impA5);
  ecrites.SetUnDocumentParRessource(true);
  TProprietes arbre;
  AllerRetour(ecrites, arbre);
  TOptionsCiblePDF pdf;
  pdf.LireProps(arbre);
  EXPECT_EQ(pdf.RenduImage().FormatDocument(), impA5);
  EXPECT_TRUE(pdf.UnDocumentParRessource());
  EXPECT_TRUE(pdf.PDFImprimable());
  EXPECT_FALSE(pdf.PDFModifiable());
  EXPECT_TRUE(pdf.PDFMotDePasse().isEmpty());

  // A key of another kind raises the tree's type mismatch.
  TProprietes faux;
  // An integer 1 is not taken as true: the flag must be stored as a boolean.
  faux.Ajouter(u"NoirEtBlanc"_qs, 1);
  TOptionsCibleImprimante imprimante;
  EXPECT_THROW(imprimante.LireProps(faux), EExceptionProprieteTypeMismatch);
}

TEST(OptionsCible, BornesDeLaTaillePersonnalisee) {
  struct Cas {
    std::string nom;
    int32_t largeur;
    int32_t hauteur;
    int32_t largeurAttendue;
    int32_t hauteurAttendue;
  };
  // The range is 100 to 3000 on both axes. Sizes outside it, negative ones included, are brought
  // to the nearest bound rather than refused.
  const std::vector<Cas> cas = {
      {"trop grandes", 5000, 5000, 3000, 3000},
      {"trop petites", 50, 50, 100, 100},
      {"dans les bornes", 800, 1200, 800, 1200},
      {"negatives", -1, -7, 100, 100},
  };
  for (const Cas& c : cas) {
    TProprietes props;
    props.Ajouter(u"TailleDocumentPersonnaliseX"_qs, c.largeur);
    props.Ajouter(u"TailleDocumentPersonnaliseY"_qs, c.hauteur);
    TOptionsCibleImage options;
    options.LireProps(props);
    EXPECT_EQ(options.RenduImage().TailleDocumentPersonnaliseX(), c.largeurAttendue) << c.nom;
    EXPECT_EQ(options.RenduImage().TailleDocumentPersonnaliseY(), c.hauteurAttendue) << c.nom;
  }
}

TEST(OptionsCible, TaillesDesDocuments) {
  struct Cas {
    TypeFormatDocument format;
    QSize dixiemes;
  };
  // Sizes are in tenths of a millimetre, portrait: A5 is 148 by 210 mm, hence 1480 by 2100.
  for (const Cas& c : std::vector<Cas>{{impA5, {1480, 2100}}, {impA4, {2100, 2970}}, {impA3, {2970, 4200}}}) {
    TRenduImage rendu(c.format);
    EXPECT_EQ(rendu.TailleDocumentMM(), c.dixiemes) << c.format;
  }
  // Taken from the running screen, because the pixel sizes depend on it. At 96 pixels per inch, A4
  // is 210 * 96 / 25.4 = 793.7, so 794 wide, and 1122.5, so 1123 high.
  const QSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
  TRenduImage a4(impA4);
  EXPECT_EQ(a4.TailleDocumentPixel(), QSize(qRound(210 * ecran.width() / 25.4), qRound(297 * ecran.height() / 25.4)));
  TRenduImage perso(impPersonnalise);
  // With no unit set, custom sizes count as pixels. Two and three times the screen's pixels per
  // inch make 50.8 and 76.2 mm on any screen, hence 508 and 762 tenths.
  perso.SetTailleDocumentPersonnaliseX(2 * ecran.width());
  perso.SetTailleDocumentPersonnaliseY(3 * ecran.height());
  EXPECT_EQ(perso.TailleDocumentPixel(), QSize(2 * ecran.width(), 3 * ecran.height()));
  EXPECT_EQ(perso.TailleDocumentMM(), QSize(508, 762)) << "two inches by three";
}

TEST(OptionsCible, Copies) {
  TOptionsCibleImprimante source;
  source.FormatPapierDisponible() = {{u"A4"_qs, 9}, {u"Photo 10x15"_qs, 0}};
  source.SetNbCopies(2);
  // 11 is not among the formats listed above: Assign copies the number without matching it against
  // the list.
  source.SetFormatPapier(11);
  source.SetCopiesTriees(true);
  source.SetQualite(-4);
  source.SetNoirEtBlanc(true);
  source.SetLisibiliteNoirEtBlanc(true);
  source.SetUnDocumentParRessource(true);
  source.SetDeclencherAlerteCible(true);
  source.SetLimiteAlerteCible(50);
  source.MargesNonImprimable().SetGauche(0.4);
  TOptionsCibleImprimante copie;
  copie.Assign(source);
  // The second call finds a filled list in the target and has to replace it, not append to it.
  copie.Assign(source);
  EXPECT_EQ(copie.FormatPapierDisponible(), source.FormatPapierDisponible()) << "assigned twice, not doubled";
  EXPECT_EQ(copie.NbCopies(), 2);
  EXPECT_EQ(copie.FormatPapier(), 11);
  EXPECT_TRUE(copie.CopiesTriees());
  EXPECT_EQ(copie.Qualite(), -4);
  EXPECT_TRUE(copie.NoirEtBlanc());
  // Assign and the tree keep different sets: the legibility flag is saved in the tree but not
  // assigned, while the number of copies is assigned but not saved.
  EXPECT_FALSE(copie.LisibiliteNoirEtBlanc());
  EXPECT_TRUE(copie.UnDocumentParRessource());
  EXPECT_TRUE(copie.DeclencherAlerteCible());
  EXPECT_EQ(copie.LimiteAlerteCible(), 50);
  EXPECT_DOUBLE_EQ(copie.MargesNonImprimable().Gauche(), 0.4);

  TOptionsCiblePDF pdf;
  pdf.SetPDFMotDePasse(u"x"_qs);
  pdf.SetPDFProtegeParMdp(true);
  pdf.SetRepertoire(u"/srv/pdf"_qs);
  pdf.SetOuvertureFichier(true);
  pdf.SetConfirmationRepertoire(false);
  pdf.RenduImage().SetFormatDocument(impA3);
  TOptionsCiblePDF copiePdf;
  copiePdf.Assign(pdf);
  EXPECT_EQ(copiePdf.PDFMotDePasse(), u"x"_qs);
  EXPECT_TRUE(copiePdf.PDFProtegeParMdp());
  EXPECT_EQ(copiePdf.Repertoire(), u"/srv/pdf"_qs);
  // File opening is not carried over, unlike the directory and its confirmation.
  EXPECT_FALSE(copiePdf.OuvertureFichier());
  EXPECT_FALSE(copiePdf.ConfirmationRepertoire());
  EXPECT_EQ(copiePdf.RenduImage().FormatDocument(), impA3);
  // Protection options take the protection, not the image rendering.
  TOptionsCibleAvecProtectionPDF protection;
  protection.Assign(pdf);
  EXPECT_TRUE(protection.PDFProtegeParMdp());
  EXPECT_EQ(protection.RenduImage().FormatDocument(), impPersonnalise);
  // A source of another branch is refused.
  try {
    copiePdf.Assign(source);
    ADD_FAILURE();
  } catch (const EInvalidCast& e) {
    EXPECT_EQ(e.Message(), u"Transtypage de classe incorrect"_qs);
  }
  // CreerOptions gives a new object of the same class with default values, not a copy: the source
  // has A3, the result A4.
  const std::unique_ptr<TOptionsCible> nouvelles = pdf.CreerOptions();
  EXPECT_NE(dynamic_cast<TOptionsCiblePDF*>(nouvelles.get()), nullptr);
  EXPECT_EQ(static_cast<TOptionsCiblePDF*>(nouvelles.get())->RenduImage().FormatDocument(), impA4);
}

TEST(OptionsCible, MargesNonImprimables) {
  {
    // Fatal check: with a supplier already installed, the zero margins expected next would prove
    // nothing.
    ASSERT_EQ(Imprimantes(), nullptr);
    const TOptionsCibleImprimante sans;
    EXPECT_EQ(sans.MargesNonImprimable(), TMarges(0, 0, 0, 0)) << "no printer";
  }
  // 50 and 100 pixels at 600 ppi: 21.17 and 42.33 tenths of a millimetre, rounded up, in centimetres.
  const TImprimanteEssai imprimante(QPoint(50, 100));
  const TOptionsCibleImprimante avec;
  EXPECT_EQ(avec.MargesNonImprimable().Unite(), impCentimetre);
  EXPECT_DOUBLE_EQ(avec.MargesNonImprimable().Gauche(), 0.22);
  EXPECT_DOUBLE_EQ(avec.MargesNonImprimable().Haut(), 0.43);
  // Right and bottom get the same values as left and top, since the supplier gives a single
  // offset.
  EXPECT_DOUBLE_EQ(avec.MargesNonImprimable().Droite(), 0.22);
  EXPECT_DOUBLE_EQ(avec.MargesNonImprimable().Bas(), 0.43);
}

}  // namespace
}  // namespace orvane::impression
