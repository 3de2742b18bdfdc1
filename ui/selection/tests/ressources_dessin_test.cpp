// The inventory of what a window draws: a window whose child paints a
// string of two glyphs, a picture and a text, listed with previews as
// references and as embedded pictures; a window that draws nothing traced
// gives no table.
#include "ui/selection/ressources_dessin.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/css_html.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/bases/info_debug.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <map>

namespace orvane {
namespace {

const QString kGlyphes = QString(QChar(C_icon_user)) + QChar(C_icon_cog);

// Paints the two glyphs, the picture "CocheVerte" and the text "a<b".
class TDessinateur : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    TCanvas canvas(peintre);
    DessinerGlyphe(canvas, QRect(0, 0, 40, 20), kGlyphes, kAlignementCentre, kAlignementCentre);
    ChargerPNGRessource(u"CocheVerte"_qs).Draw(canvas, QRect(40, 0, 24, 24));
    DessinerInfoChar(canvas, QRect(70, 0, 60, 20), TypeInfoChar::CreateBaseString(u"a<b"_qs, clNone, efsNormal),
                     kAlignementCentre);
  }
};

// The rows of a table by heading, in their order.
std::map<QString, QStringList> Sections(QString table) {
  std::map<QString, QStringList> sections;
  const QString debut = u"<table border=\"1\">"_qs;
  const QString fin = u"</table>"_qs;
  if (!table.startsWith(debut) || !table.endsWith(fin)) return {{u"forme"_qs, {table}}};
  table = table.mid(debut.size(), table.size() - debut.size() - fin.size());
  QString titre;
  for (const QString& ligne : table.split(u"</tr>"_qs, Qt::SkipEmptyParts)) {
    if (ligne.startsWith(u"<tr><th>"_qs))
      titre = ligne.mid(8, ligne.indexOf(u"</th>"_qs) - 8);
    else
      sections[titre] << ligne + u"</tr>"_qs;
  }
  return sections;
}

// The picture of an embedded data source.
QImage ImageIntegree(const QString& html) {
  static const QRegularExpression source(u"src=\"data:image/png;base64,([^\"]*)\""_qs);
  const auto trouve = source.match(html);
  if (!trouve.hasMatch()) return {};
  return QImage::fromData(QByteArray::fromBase64(trouve.captured(1).toLatin1()), "PNG");
}

class RessourcesDessin : public ::testing::Test {
 protected:
  void SetUp() override {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionCacheImages::IID, cache_);
    TDebuggerListeImage::SetTraceActive(true);
    fenetre_.resize(200, 60);
    dessinateur_->setGeometry(0, 0, 150, 30);
    fenetre_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre_));
  }
  void TearDown() override {
    TDebuggerListeImage::SetTraceActive(false);
    TDebuggerListeImage::Reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  }

  QSize Taille() const {
    const TGraphic* image = cache_->Image(u"CocheVerte"_qs);
    return {image->Largeur(), image->Hauteur()};
  }

  IPtr<IGestionCacheImages> cache_ = Creer<TGestionCacheImages>();
  QWidget fenetre_;
  TDessinateur* dessinateur_ = new TDessinateur(&fenetre_);
};

TEST_F(RessourcesDessin, GlyphesImageEtTexteParGenre) {
  const auto sections = Sections(ListerRessourcesDessin(&fenetre_, false));
  ASSERT_EQ(sections.size(), 3u) << sections.begin()->second.join(u'\n').toStdString();
  // A pair of cells per character, one preview: the first character's.
  EXPECT_EQ(sections.at(u"OrvaFont"_qs),
            QStringList{u"<tr><td>#f007</td><td> C_icon_user</td><td>#f013</td><td> C_icon_cog</td><td>"_qs +
                        GlyphVersHTML(C_icon_user, clNone, QString(), 0, QString()) + u"</td></tr>"_qs});
  // The picture's size is the cached picture's.
  EXPECT_EQ(sections.at(u"PngImage"_qs),
            QStringList{u"<tr><td>CocheVerte</td><td><img  resourceid=\"CocheVerte\"/></td>"
                        u"<td style=\"text-align: right;\">&nbsp;%1</td><td style=\"text-align: center;\">x</td>"
                        u"<td>%2&nbsp;</td></tr>"_qs.arg(Taille().width())
                            .arg(Taille().height())});
  EXPECT_EQ(sections.at(u"Texte brut"_qs), QStringList{u"<tr><td>a&lt;b</td></tr>"_qs});
}

TEST_F(RessourcesDessin, ApercusIntegres) {
  const auto sections = Sections(ListerRessourcesDessin(&fenetre_, true));
  ASSERT_EQ(sections.count(u"OrvaFont"_qs), 1u);
  ASSERT_EQ(sections.at(u"OrvaFont"_qs).size(), 1);
  const QImage glyphe = ImageIntegree(sections.at(u"OrvaFont"_qs).front());
  EXPECT_EQ(glyphe.size(), QSize(20, 20));
  EXPECT_TRUE(glyphe.hasAlphaChannel());
  ASSERT_EQ(sections.count(u"PngImage"_qs), 1u);
  const QString image = sections.at(u"PngImage"_qs).front();
  EXPECT_EQ(ImageIntegree(image).size(), Taille());
  EXPECT_TRUE(image.startsWith(u"<tr><td>CocheVerte</td><td><img "_qs));
  EXPECT_TRUE(image.endsWith(
      u"&nbsp;%1</td><td style=\"text-align: center;\">x</td><td>%2&nbsp;</td></tr>"_qs.arg(Taille().width())
          .arg(Taille().height())));
}

TEST_F(RessourcesDessin, RienDeTraceRienDeListe) {
  // What an earlier paint recorded is forgotten first.
  TDebuggerListeImage::TraceTexteBrut(u"ancien"_qs);
  QWidget vide;
  vide.resize(50, 50);
  vide.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&vide));
  EXPECT_EQ(ListerRessourcesDessin(&vide, true), QString());
  EXPECT_EQ(ListerRessourcesDessin(nullptr, false), QString());
  // Without the trace nothing is recorded.
  TDebuggerListeImage::SetTraceActive(false);
  EXPECT_EQ(ListerRessourcesDessin(&fenetre_, false), QString());
}

}  // namespace
}  // namespace orvane
