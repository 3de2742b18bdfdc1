// The screenshot attachment takes the clipboard's picture as PNG, and is
// unavailable when the clipboard holds only text.
#include "assistance/ecrans/piece_jointe_capture_ecran.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace orvane {
namespace {

TEST(PieceJointeCaptureEcran, SelonLePressePapiers) {
  // The sides differ and one pixel has its own colour, so the checks after decoding would notice
  // swapped dimensions or a blank picture.
  QImage image(7, 5, QImage::Format_ARGB32);
  image.fill(Qt::red);
  image.setPixelColor(3, 2, Qt::blue);
  const struct {
    const char* nom;
    bool avecImage;
  } cas[] = {{"image", true}, {"texte seul", false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    QClipboard* pressePapiers = QGuiApplication::clipboard();
    // Emptied before each case so that the picture set by the first one cannot satisfy the
    // text-only one.
    pressePapiers->clear();
    if (c.avecImage)
      pressePapiers->setImage(image);
    else
      pressePapiers->setText(u"du texte"_qs);
    const IPtr<IPieceJointeCourrierAssistance> capture(Creer<TPieceJointeCaptureEcran>());
    EXPECT_FALSE(capture->EstSelectionnee());
    EXPECT_TRUE(capture->EstPieceJointeFichier());
    EXPECT_EQ(capture->GetNomFichier(), u"CaptureEcran.png"_qs);
    EXPECT_EQ(capture->GetLibelle(), u"la capture d'écran"_qs);
    EXPECT_EQ(capture->EstDisponible(), c.avecImage);
    QBuffer flux;
    flux.open(QIODevice::ReadWrite);
    // The return value follows availability: with only text the call must report false and leave
    // the buffer untouched, not write a partial file.
    EXPECT_EQ(capture->EcrireContenu(flux), c.avecImage);
    if (!c.avecImage) {
      EXPECT_TRUE(flux.data().isEmpty());
      continue;
    }
    EXPECT_TRUE(flux.data().startsWith("\x89PNG"));
    QImage relue;
    // An assertion that stops the test, because the size and pixel checks below mean nothing on a
    // picture that failed to decode.
    ASSERT_TRUE(relue.loadFromData(flux.data(), "PNG"));
    EXPECT_EQ(relue.size(), image.size());
    EXPECT_EQ(relue.pixelColor(3, 2), QColor(Qt::blue));
  }
  QGuiApplication::clipboard()->clear();
}

}  // namespace
}  // namespace orvane
