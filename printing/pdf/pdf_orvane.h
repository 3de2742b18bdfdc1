// The PDF exporter of reports: page drawings go one per page into a PDF
// written by Qt (fonts embedded as subsets), then a pass of qpdf sets the
// document information (Producer and Author "Orvane") and, unless the PDF
// is left modifiable, its protection: AES-256 encryption with a random
// owner password that is kept nowhere, an optional user password, printing
// allowed or not, accessibility always, nothing else.
//
//   TPDFOrvane pdf;
//   pdf.SetFlux(&octets);                        // or SetVersFichier(true) and SetFilename
//   pdf.SetImprimable(true);
//   pdf.CommencerDocument();
//   pdf.DessinerPage(page.Image(), QSize(595, 842), 600);
//   pdf.TerminerDocument();
//
// A failure raises EPDFException. Main thread only.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <memory>

class QBuffer;
class QPainter;
class QPdfWriter;

namespace orvane::impression {

class TEnregistrementPage;

OV_DECLARER_EXCEPTION(EPDFException, Exception);
OV_TEXTE_RESSOURCE(SErreurEcriturePDF, "Impossible d'écrire le fichier PDF %s");
OV_TEXTE_RESSOURCE(SErreurProtectionPDF, "Erreur lors de la protection du PDF : %s");

// The maker's name in the document information.
inline constexpr char16_t kProducteurPDF[] = u"Orvane";
// The owner password: 10 characters drawn from these 31.
inline constexpr char16_t kAlphabetMotDePasseProprietaire[] = u"23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr int kLongueurMotDePasseProprietaire = 10;

class TPDFOrvane {
 public:
  TPDFOrvane();
  ~TPDFOrvane();
  TPDFOrvane(const TPDFOrvane&) = delete;
  TPDFOrvane& operator=(const TPDFOrvane&) = delete;

  // To the file named by Filename (true) or to the stream (false, the name cleared).
  void SetVersFichier(bool versFichier);
  // The stream receives the PDF (its previous content replaced); the name is cleared.
  void SetFlux(QByteArray* flux);
  const QString& Filename() const { return FFilename; }
  void SetFilename(const QString& nom) { FFilename = nom; }

  // Starts a document: the file name's own part made a safe ASCII name.
  void CommencerDocument();
  // A page of that size in points, the page's drawing played at that
  // resolution (its pixels per inch).
  void DessinerPage(const TEnregistrementPage& image, const QSize& taillePoints, int32_t resolutionParam);
  // Ends the document: the information and the protection are set and
  // the PDF written. Nothing when no document is started.
  void TerminerDocument();
  // Drops the document started: nothing is written.
  void AbandonnerDocument();

  bool VersFichier() const { return FVersFichier; }
  bool Imprimable() const { return FImprimable; }
  void SetImprimable(bool v) { FImprimable = v; }
  bool Modifiable() const { return FModifiable; }
  void SetModifiable(bool v) { FModifiable = v; }
  // Kept whole (UTF-8 under AES-256); empty: none.
  void SetUserPassword(const QString& motDePasse) { FUserPassword = motDePasse; }
  // Streams written in hexadecimal (the protection pass compresses them again).
  void SetEncodageHexadecimal(bool v) { FEncodageHexadecimal = v; }

  // A fresh owner password from the system's random source.
  static QString MotDePasseProprietaireAleatoire();

 private:
  QByteArray Proteger(const QByteArray& pdf) const;

  bool FVersFichier = true;
  bool FImprimable = true;
  bool FModifiable = false;
  bool FEncodageHexadecimal = false;
  QString FFilename;
  QString FUserPassword;
  QByteArray* FFlux = nullptr;
  QByteArray FBrut;
  std::unique_ptr<QBuffer> FTampon;
  std::unique_ptr<QPdfWriter> FWriter;
  std::unique_ptr<QPainter> FPeintre;
  bool FPremierePage = true;
};

}  // namespace orvane::impression
