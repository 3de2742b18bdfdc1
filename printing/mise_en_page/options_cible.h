// The options of a report's output: the printer's copies, paper and colour,
// the size of generated page images, the protection of generated PDF files
// and their folder. Each target creates the kind it needs; the options carry
// the device's non-printable margins, copy one another (Assign, the source
// being of the class or a descendant) and are written to and read from a
// property tree.
//
//   TOptionsCiblePDF options;
//   options.LireProps(props);                 // the "ImageHTML" sub-tree first, when there is one
//   const QSize page = options.RenduImage().TailleDocumentMM();   // 2100 x 2970
//
// The PDF password is held and stored scrambled (TypeMotDePasseChiffre, no
// cipher); a clear value of an older tree is read once and replaced in that
// tree by its scrambled form. Main thread only.
#pragma once

#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "printing/mise_en_page/options_rapport.h"
#include "serialisation/xml/proprietes.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane::impression {

enum TypeFormatDocument : uint8_t { impA5, impA4, impA3, impPersonnalise };
enum TypeUniteImageImp : uint8_t { imgMillimetre, imgPixel };

// The size of a generated page image.
class TRenduImage {
 public:
  explicit TRenduImage(TypeFormatDocument format = impA4, TypeUniteImageImp unite = imgPixel)
      : FFormatDocument(format), FUniteDocumentPersonnalise(unite) {}

  // A5, A4 and A3 in screen pixels; the custom size as stored.
  QSize TailleDocumentPixel() const;
  // In tenths of a millimetre (A4: 2100 x 2970); the custom size through
  // TailleDocumentPersonnaliseMM.
  QSize TailleDocumentMM() const;
  // The custom size, screen pixels to tenths of a millimetre.
  QSize TailleDocumentPersonnaliseMM() const;
  // Both bounded to TailleMinDocPerso .. TailleMaxDocPerso.
  void SetTailleDocumentPersonnaliseX(int32_t valeur);
  void SetTailleDocumentPersonnaliseY(int32_t valeur);
  // The format, the custom size and its unit; not the bounds.
  void Assign(const TRenduImage& source);

  TypeFormatDocument FormatDocument() const { return FFormatDocument; }
  void SetFormatDocument(TypeFormatDocument v) { FFormatDocument = v; }
  int32_t TailleDocumentPersonnaliseX() const { return FTailleDocumentPersonnalise.width(); }
  int32_t TailleDocumentPersonnaliseY() const { return FTailleDocumentPersonnalise.height(); }
  TypeUniteImageImp UniteDocumentPersonnalise() const { return FUniteDocumentPersonnalise; }
  void SetUniteDocumentPersonnalise(TypeUniteImageImp v) { FUniteDocumentPersonnalise = v; }
  int32_t TailleMaxDocPerso() const { return FTailleMaxDocPerso; }
  void SetTailleMaxDocPerso(int32_t v) { FTailleMaxDocPerso = v; }
  int32_t TailleMinDocPerso() const { return FTailleMinDocPerso; }
  void SetTailleMinDocPerso(int32_t v) { FTailleMinDocPerso = v; }

 private:
  TypeFormatDocument FFormatDocument;
  QSize FTailleDocumentPersonnalise{1024, 768};
  TypeUniteImageImp FUniteDocumentPersonnalise;
  int32_t FTailleMaxDocPerso = 3000;
  int32_t FTailleMinDocPerso = 100;
};

class TOptionsCible {
 public:
  TOptionsCible() = default;
  virtual ~TOptionsCible() = default;
  TOptionsCible(const TOptionsCible&) = delete;
  TOptionsCible& operator=(const TOptionsCible&) = delete;

  // Each class reads or writes its parent's keys first.
  virtual void LireProps(TProprietes& props);
  virtual void EcrireProps(TProprietes& props) const;
  // Copies from a source of this class or a descendant; EInvalidCast
  // "Transtypage de classe incorrect" otherwise.
  virtual void Assign(const TOptionsCible& sourceParam);
  // New options of the same kind, with their defaults.
  virtual std::unique_ptr<TOptionsCible> CreerOptions() const { return std::make_unique<TOptionsCible>(); }

  TMarges& MargesNonImprimable() { return FMargesNonImprimable; }
  const TMarges& MargesNonImprimable() const { return FMargesNonImprimable; }
  bool UnDocumentParRessource() const { return FUnDocumentParRessource; }
  void SetUnDocumentParRessource(bool v) { FUnDocumentParRessource = v; }
  bool DeclencherAlerteCible() const { return FDeclencherAlerteCible; }
  void SetDeclencherAlerteCible(bool v) { FDeclencherAlerteCible = v; }
  int32_t LimiteAlerteCible() const { return FLimiteAlerteCible; }
  void SetLimiteAlerteCible(int32_t v) { FLimiteAlerteCible = v; }

 protected:
  // The source as T; EInvalidCast when it is not one.
  template <class T>
  static const T& Source(const TOptionsCible& sourceParam);

 private:
  TMarges FMargesNonImprimable;
  bool FUnDocumentParRessource = false;
  bool FDeclencherAlerteCible = false;
  int32_t FLimiteAlerteCible = 0;
};

// A paper a printer offers: its name and its Windows paper number (0 for a
// paper absent from the table of numbers).
struct TypeFormatPapierDisponible {
  QString Nom;
  int16_t Numero = 0;
  bool operator==(const TypeFormatPapierDisponible&) const = default;
};

class TOptionsCibleImprimante : public TOptionsCible {
 public:
  // Computes the non-printable margins.
  TOptionsCibleImprimante();

  void LireProps(TProprietes& props) override;
  void EcrireProps(TProprietes& props) const override;
  // The base copy; the available papers replaced by the source's; copies,
  // paper, sorting, quality and black and white (not its readability).
  void Assign(const TOptionsCible& sourceParam) override;
  std::unique_ptr<TOptionsCible> CreerOptions() const override { return std::make_unique<TOptionsCibleImprimante>(); }

  // In centimetres: left and top from the current printer's physical
  // offsets (tenths of a millimetre rounded up, / 100), right and bottom
  // the same; all 0 without a printer.
  void CalculerMargesNonImprimable();

  const std::vector<TypeFormatPapierDisponible>& FormatPapierDisponible() const { return FFormatPapierDisponible; }
  std::vector<TypeFormatPapierDisponible>& FormatPapierDisponible() { return FFormatPapierDisponible; }
  int32_t NbCopies() const { return FNbCopies; }
  void SetNbCopies(int32_t v) { FNbCopies = v; }
  int16_t FormatPapier() const { return FFormatPapier; }
  void SetFormatPapier(int16_t v) { FFormatPapier = v; }
  bool CopiesTriees() const { return FCopiesTriees; }
  void SetCopiesTriees(bool v) { FCopiesTriees = v; }
  int16_t Qualite() const { return FQualite; }
  void SetQualite(int16_t v) { FQualite = v; }
  bool NoirEtBlanc() const { return FNoirEtBlanc; }
  void SetNoirEtBlanc(bool v) { FNoirEtBlanc = v; }
  bool LisibiliteNoirEtBlanc() const { return FLisibiliteNoirEtBlanc; }
  void SetLisibiliteNoirEtBlanc(bool v) { FLisibiliteNoirEtBlanc = v; }

 private:
  int32_t FNbCopies = 1;
  int16_t FFormatPapier = 0;
  bool FCopiesTriees = false;
  int16_t FQualite = 0;
  std::vector<TypeFormatPapierDisponible> FFormatPapierDisponible;
  bool FNoirEtBlanc = false;
  bool FLisibiliteNoirEtBlanc = false;
};

class TOptionsCibleImage : public TOptionsCible {
 public:
  TOptionsCibleImage() : FRenduImage(impPersonnalise) {}

  // The image keys come from the sub-tree "ImageHTML" when the tree holds
  // one; they are always written in the tree itself.
  void LireProps(TProprietes& props) override;
  void EcrireProps(TProprietes& props) const override;
  std::unique_ptr<TOptionsCible> CreerOptions() const override { return std::make_unique<TOptionsCibleImage>(); }

  TRenduImage& RenduImage() { return FRenduImage; }
  const TRenduImage& RenduImage() const { return FRenduImage; }

 protected:
  explicit TOptionsCibleImage(TRenduImage rendu) : FRenduImage(rendu) {}

 private:
  TRenduImage FRenduImage;
};

class TOptionsCibleAvecProtectionPDF : public TOptionsCibleImage {
 public:
  TOptionsCibleAvecProtectionPDF() = default;

  void LireProps(TProprietes& props) override;
  void EcrireProps(TProprietes& props) const override;
  // The base copy of TOptionsCible, then the protection.
  void Assign(const TOptionsCible& sourceParam) override;
  std::unique_ptr<TOptionsCible> CreerOptions() const override {
    return std::make_unique<TOptionsCibleAvecProtectionPDF>();
  }

  bool PDFModifiable() const { return FPDFModifiable; }
  void SetPDFModifiable(bool v) { FPDFModifiable = v; }
  bool PDFImprimable() const { return FPDFImprimable; }
  void SetPDFImprimable(bool v) { FPDFImprimable = v; }
  bool PDFProtegeParMdp() const { return FPDFProtegeParMdp; }
  void SetPDFProtegeParMdp(bool v) { FPDFProtegeParMdp = v; }
  bool AutorisePDFImprimable() const { return FAutorisePDFImprimable; }
  void SetAutorisePDFImprimable(bool v) { FAutorisePDFImprimable = v; }
  // The password in clear: keep it only as long as needed, never trace it.
  QString PDFMotDePasse() const;
  void SetPDFMotDePasse(const QString& motDePasse) { FPDFMdp = TypeMotDePasseChiffre::Create(motDePasse); }
  bool InclurePolices() const { return FInclurePolices; }
  void SetInclurePolices(bool v) { FInclurePolices = v; }

 protected:
  explicit TOptionsCibleAvecProtectionPDF(TRenduImage rendu) : TOptionsCibleImage(rendu) {}

 private:
  bool FPDFModifiable = false;
  bool FPDFImprimable = true;
  bool FPDFProtegeParMdp = false;
  bool FAutorisePDFImprimable = true;
  TypeMotDePasseChiffre FPDFMdp = TypeMotDePasseChiffre::Create(QString());
  bool FInclurePolices = false;
};

class TOptionsCiblePDF : public TOptionsCibleAvecProtectionPDF {
 public:
  TOptionsCiblePDF() : TOptionsCibleAvecProtectionPDF(TRenduImage(impA4, imgMillimetre)) {}

  void LireProps(TProprietes& props) override;
  void EcrireProps(TProprietes& props) const override;
  // The protection copy, then the image rendering, the folder, one
  // document per resource, opening the folder and asking for it (not
  // opening the file).
  void Assign(const TOptionsCible& sourceParam) override;
  std::unique_ptr<TOptionsCible> CreerOptions() const override { return std::make_unique<TOptionsCiblePDF>(); }

  const QString& Repertoire() const { return FRepertoire; }
  void SetRepertoire(const QString& v) { FRepertoire = v; }
  bool OuvertureDossier() const { return FOuvertureDossier; }
  void SetOuvertureDossier(bool v) { FOuvertureDossier = v; }
  bool OuvertureFichier() const { return FOuvertureFichier; }
  void SetOuvertureFichier(bool v) { FOuvertureFichier = v; }
  bool ConfirmationRepertoire() const { return FConfirmationRepertoire; }
  void SetConfirmationRepertoire(bool v) { FConfirmationRepertoire = v; }

 private:
  QString FRepertoire;
  bool FOuvertureDossier = false;
  bool FOuvertureFichier = false;
  bool FConfirmationRepertoire = true;
};

class TOptionsCibleMaileva : public TOptionsCibleImage {
 public:
  TOptionsCibleMaileva() : TOptionsCibleImage(TRenduImage(impA4)) {}
  std::unique_ptr<TOptionsCible> CreerOptions() const override { return std::make_unique<TOptionsCibleMaileva>(); }
};

}  // namespace orvane::impression
