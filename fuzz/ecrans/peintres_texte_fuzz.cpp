// The text painters over any text (lone surrogates, control characters,
// long texts), rectangle, alignment, options and DrawText flags, on a small
// picture and on a canvas without device context: no crash, no hang, and
// the rectangles they answer keep to the sizes they were given.
#include "fuzz/ecrans/application_fuzz.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/ecriture_texte.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class TCaptureMuette : public orvane::ICaptureCanvas {
 public:
  void TextOut(int32_t, int32_t, const QString& texte) override { Longueur += texte.size(); }
  qsizetype Longueur = 0;
};

int16_t Entier16(const uint8_t* p) {
  int16_t n;
  std::memcpy(&n, p, sizeof n);
  return n;
}

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

// Fontconfig keeps what it loads for a fallback face (arbitrary characters
// ask for new ones) past its last reference: not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libfreetype.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  orvane::test::CreerApplicationFuzz<QGuiApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace orvane;
  constexpr size_t kEntete = 14;
  if (taille < kEntete) return 0;
  const uint8_t options = donnees[0] & 7;
  const int32_t alignement = donnees[1] % 5;
  uint32_t drapeaux;
  std::memcpy(&drapeaux, donnees + 2, sizeof drapeaux);
  drapeaux &= DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP |
              DT_NOPREFIX | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
  const QRect rectangle(Entier16(donnees + 6) % 200, Entier16(donnees + 8) % 200, Entier16(donnees + 10) % 600,
                        Entier16(donnees + 12) % 400);
  const QString texte(reinterpret_cast<const QChar*>(donnees + kEntete),
                      static_cast<qsizetype>((taille - kEntete) / sizeof(char16_t)));

  QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QFont police(u"Liberation Sans"_qs);
  police.setPixelSize(12);
  auto capture = std::make_shared<TCaptureMuette>();
  TCanvas sansContexte(capture);
  TCanvas peint(&image);
  for (TCanvas canvas : {peint, sansContexte}) {
    canvas.SetFont(police);
    const QRect xy = DessinerTexteXY(canvas, rectangle.left(), rectangle.top(), rectangle.width(), rectangle.height(),
                                     texte, alignement, 0, options);
    if (rectangle.height() > 0) Verifier(xy.height() <= rectangle.height());
    const QRect centre = DessinerTexteCentreVerticalement(canvas, rectangle, texte, alignement % 3, options);
    if (rectangle.width() >= 0 && !texte.isEmpty()) Verifier(centre.width() <= std::max(rectangle.width(), 0));
    QRect mesure = rectangle;
    canvas.DrawText(mesure, texte, drapeaux | DT_CALCRECT);
    Verifier(mesure.topLeft() == rectangle.topLeft() && mesure.width() >= 0 && mesure.height() >= 0);
    if ((drapeaux & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0 && rectangle.width() > 0)
      Verifier(mesure.width() <= rectangle.width());
    canvas.TextRect(rectangle, texte, drapeaux);
    EcrireTexteFormate(canvas, rectangle, texte, drapeaux);
    canvas.EcrireTexteDansRect(rectangle, texte, drapeaux, 2, 1);
    QRect centrage = rectangle;
    CentrerRectTexteVerticalement(canvas, centrage, texte, drapeaux, 1);
    Verifier(centrage.left() == rectangle.left() && centrage.width() == rectangle.width());
  }
  Verifier(texte.isEmpty() || capture->Longueur > 0);
  return 0;
}
