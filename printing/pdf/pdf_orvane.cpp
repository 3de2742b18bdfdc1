/*
 * Turns recorded report pages into a PDF built in memory, then delivers it to a byte array or a
 * file. CommencerDocument sets a Qt writer over a buffer on FBrut, DessinerPage replays one
 * recording per page, and TerminerDocument closes that chain, passes the bytes through Proteger
 * and writes them. A non-null FWriter marks a document as started.
 */
#include "printing/pdf/pdf_orvane.h"

#include "foundation/text/normalisation.h"
#include "platform/systeme/aleatoire.h"
#include "printing/mise_en_page/page_rapport.h"
#include "printing/pdf/protection_pdf.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cstdint>
#include <exception>

namespace orvane::impression {

namespace {

// The exact match keeps the size given instead of a nearby standard one. Portrait without margins
// keeps width and height as passed and the whole sheet drawable.
QPageLayout Disposition(const QSize& taillePoints) {
  return QPageLayout(QPageSize(taillePoints, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                     QMarginsF());
}

}  // namespace

TPDFOrvane::TPDFOrvane() = default;

TPDFOrvane::~TPDFOrvane() {
  if (FPeintre) FPeintre->end();
}

void TPDFOrvane::SetVersFichier(bool versFichier) {
  FVersFichier = versFichier;
  if (!versFichier) FFilename.clear();
}

void TPDFOrvane::SetFlux(QByteArray* flux) {
  FFilename.clear();
  // Borrowed, not owned: the array must live until TerminerDocument writes to it.
  FFlux = flux;
  FVersFichier = false;
}

QString TPDFOrvane::MotDePasseProprietaireAleatoire() {
  const QString alphabet = QString::fromUtf16(kAlphabetMotDePasseProprietaire);
  const auto taille = static_cast<uint32_t>(alphabet.size());
  // The largest multiple of the alphabet's size in a byte: above it a draw
  // would favour the first characters.
  const uint32_t limite = 256 - 256 % taille;
  QString motDePasse;
  while (motDePasse.size() < kLongueurMotDePasseProprietaire) {
    uint8_t octets[32];
    if (!plateforme::OctetsAleatoires(octets, sizeof octets)) throw EPDFException(u"OctetsAleatoires"_qs);
    for (const uint8_t octet : octets) {
      // With 31 characters, 256 % 31 = 8, so the limit is 248: bytes 248 to 255 are dropped and
      // each character matches exactly eight of the others.
      if (octet >= limite) continue;
      motDePasse += alphabet[static_cast<qsizetype>(octet % taille)];
      if (motDePasse.size() == kLongueurMotDePasseProprietaire) break;
    }
  }
  return motDePasse;
}

void TPDFOrvane::CommencerDocument() {
  if (FVersFichier && !FFilename.isEmpty()) {
    const QFileInfo info(FFilename);
    // Only the last part is changed: for /srv/pdf/été.pdf the prefix /srv/pdf/ is kept as given.
    const QString dossier = FFilename.left(FFilename.size() - info.fileName().size());
    FFilename = dossier + NomFichierAscii(info.fileName());
  }
  FBrut.clear();
  FTampon = std::make_unique<QBuffer>(&FBrut);
  FTampon->open(QIODevice::WriteOnly);
  FWriter = std::make_unique<QPdfWriter>(FTampon.get());
  FWriter->setCreator(QString::fromUtf16(kProducteurPDF));
  FWriter->setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
  FPeintre.reset();
  FPremierePage = true;
}

void TPDFOrvane::DessinerPage(const TEnregistrementPage& image, const QSize& taillePoints, int32_t resolutionParam) {
  if (!FWriter) return;
  // Set before the painter begins or newPage is called, so that it applies to the page about to
  // start.
  FWriter->setPageLayout(Disposition(taillePoints));
  if (FPremierePage) {
    FWriter->setResolution(resolutionParam);
    FPeintre = std::make_unique<QPainter>(FWriter.get());
    FPremierePage = false;
  } else {
    FWriter->newPage();
  }
  // Qt measures the page in its own resolution; the drawing is in the
  // target's pixels.
  const double echelle = static_cast<double>(FWriter->resolution()) / resolutionParam;
  FPeintre->save();
  FPeintre->scale(echelle, echelle);
  RejouerPage(*FPeintre, image, QPoint(0, 0));
  FPeintre->restore();
}

void TPDFOrvane::TerminerDocument() {
  if (!FWriter) return;
  // The painter ends before its writer goes away, and the writer before its buffer; FBrut is
  // complete only then.
  if (FPeintre) FPeintre->end();
  FPeintre.reset();
  FWriter.reset();
  FTampon.reset();
  const QByteArray pdf = Proteger(FBrut);
  FBrut.clear();
  if (!FVersFichier) {
    if (FFlux) *FFlux = pdf;
    return;
  }
  // QSaveFile replaces the target only at commit, so a failed write leaves an earlier file as it
  // was.
  QSaveFile fichier(FFilename);
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(pdf) != pdf.size() || !fichier.commit())
    throw EPDFException(SErreurEcriturePDF, {FFilename});
}

void TPDFOrvane::AbandonnerDocument() {
  if (FPeintre) FPeintre->end();
  FPeintre.reset();
  FWriter.reset();
  FTampon.reset();
  FBrut.clear();
}

QByteArray TPDFOrvane::Proteger(const QByteArray& pdf) const {
  TypeProtectionPDF protection;
  protection.Producteur = QString::fromUtf16(kProducteurPDF).toStdString();
  // A modifiable PDF is not encrypted: the user password and the printing choice are then not
  // passed on.
  protection.Chiffrer = !FModifiable;
  if (protection.Chiffrer) {
    protection.MotDePasseUtilisateur = FUserPassword.toStdString();
    protection.MotDePasseProprietaire = MotDePasseProprietaireAleatoire().toStdString();
    protection.Impression = FImprimable;
  }
  try {
    return QByteArray::fromStdString(ProtegerPDF(pdf.toStdString(), protection));
  } catch (const std::exception& e) {
    throw EPDFException(SErreurProtectionPDF, {QString::fromUtf8(e.what())});
  }
}

}  // namespace orvane::impression
